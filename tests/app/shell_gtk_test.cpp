// The real Linux shell in this process, under a display (ctest runs it with
// xvfb-run): the embedded page loads, the transport answers, and a slow
// command neither blocks the UI thread nor lets a later call jump the queue.
#include "app/shell_gtk.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/dispatcher.hpp"
#include "support/test_paths.hpp"
#include "system/process.hpp"

namespace korrin {
namespace {

namespace fs = std::filesystem;

struct JsResult {
  bool done = false;
  std::string json_text;
  std::string error;
};

// Runs an async function body in the page and iterates the main loop until
// its promise settles; the answer comes back as JSON text.
JsResult run_js(WebKitWebView* view, const std::string& body, int timeout_ms = 20'000) {
  JsResult result;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* r = static_cast<JsResult*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), async, &error);
        if (value != nullptr) {
          char* text = jsc_value_to_json(value, 0);
          r->json_text = text != nullptr ? text : "undefined";
          g_free(text);
          g_object_unref(value);
        } else {
          r->error = error != nullptr ? error->message : "unknown";
          if (error != nullptr) g_error_free(error);
        }
        r->done = true;
      },
      &result);
  const gint64 deadline = g_get_monotonic_time() + timeout_ms * 1000;
  while (!result.done && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, FALSE), g_usleep(1000);
  return result;
}

class GtkShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in ping that answers after two seconds.
    site_ = fs::temp_directory_path() / ("korrin-shell-test-" + std::to_string(::getpid()));
    fs::create_directories(site_);
    std::ofstream(site_ / "rules") << "ping | * | 0 | - | - | 2000\n";
    const std::string path = testing::binary_dir() + "standins:" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    setenv("KORRIN_STANDIN_SITE", site_.c_str(), 1);

    shell_.set_command_handler([](std::string_view name, const json& args) -> Answer {
      if (name == "slow") {
        SystemRunner runner;
        const auto run = runner.run_tool("ping", {"-n", "1", "127.0.0.1"});
        if (!run.ok()) return failure(run.error());
        return json("slept");
      }
      return dispatch(name, args);
    });
    context_ = build_app_context(embedded_assets());
    shell_.open(context_);
    bool loaded = false;
    const gulong id = g_signal_connect(shell_.web_view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer flag) {
                                         if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                                       }),
                                       &loaded);
    const gint64 deadline = g_get_monotonic_time() + 20'000'000;
    while (!loaded && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(shell_.web_view(), id);
    ASSERT_TRUE(loaded);
  }
  void TearDown() override { fs::remove_all(site_); }

  fs::path site_;
  AppContext context_;
  GtkShell shell_;
};

TEST_F(GtkShellTest, PageLoadsAndTheTransportAnswers) {
  EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(shell_.window())), std::string("korrin"));
  const auto rendered = run_js(shell_.web_view(),
                               "return [location.href, document.querySelector('#root').textContent.includes('現場診断ツール')];");
  EXPECT_EQ(rendered.json_text, R"(["korrin://app/index.html",true])") << rendered.error;

  // Stringified in the page, so the key order is the page's own.
  const auto health =
      run_js(shell_.web_view(), "return JSON.stringify(await window.__korrin_invoke('health_check', {}));");
  EXPECT_EQ(json::parse(health.json_text.empty() ? "null" : health.json_text),
            json(R"({"status":"ok","app":"Korrin","platform":"linux","message":"The native command bridge is ready."})"))
      << health.error;

  const auto unknown = run_js(shell_.web_view(),
                              "try { await window.__korrin_invoke('Health_Check', {}); return 'resolved'; }"
                              " catch (e) { return [typeof e, e]; }");
  EXPECT_EQ(unknown.json_text, R"(["string","Command Health_Check not found"])") << unknown.error;

  const auto bad_args = run_js(shell_.web_view(),
                               "try { await window.__korrin_invoke('build_report', {masked: 'true'}); }"
                               " catch (e) { return e; }");
  EXPECT_NE(bad_args.json_text.find("build_report"), std::string::npos) << bad_args.error;

  const auto deep = run_js(shell_.web_view(),
                           "let a = 0; for (let i = 0; i < 5000; i++) a = [a];"
                           " try { await window.__korrin_invoke('health_check', {a}); return 'resolved'; }"
                           " catch (e) { return e; }");
  EXPECT_EQ(deep.json_text, R"("invalid args for command health_check: nested deeper than 64 levels")") << deep.error;
}

TEST_F(GtkShellTest, SlowCommandKeepsTheUiThreadFreeAndLaterCallsWait) {
  int ticks = 0;
  const guint timer = g_timeout_add(50, [](gpointer n) -> gboolean {
    ++*static_cast<int*>(n);
    return G_SOURCE_CONTINUE;
  }, &ticks);
  const auto order = run_js(shell_.web_view(),
                            "const order = [];"
                            "const slow = window.__korrin_invoke('slow', {}).then((v) => order.push('slow:' + v));"
                            "const fast = window.__korrin_invoke('health_check', {}).then((v) => order.push('health:' + v.status));"
                            "await Promise.all([slow, fast]);"
                            "return order;");
  g_source_remove(timer);
  EXPECT_EQ(order.json_text, R"(["slow:slept","health:ok"])") << order.error;
  // Two seconds of a blocked command; the UI thread went on ticking.
  EXPECT_GE(ticks, 10);
}

TEST_F(GtkShellTest, PagePolicyRefusesInlineScriptAndEval) {
  const auto result = run_js(shell_.web_view(),
                             "const s = document.createElement('script');"
                             "s.textContent = 'window.__inline_ran = true';"
                             "document.body.appendChild(s);"
                             "const img = document.createElement('img');"
                             "img.setAttribute('src', 'x'); img.setAttribute('onerror', 'window.__handler_ran = true');"
                             "document.body.appendChild(img);"
                             "await new Promise((r) => setTimeout(r, 300));"
                             "return [window.__inline_ran === true, window.__handler_ran === true];");
  EXPECT_EQ(result.json_text, "[false,false]") << result.error;
}

}  // namespace
}  // namespace korrin
