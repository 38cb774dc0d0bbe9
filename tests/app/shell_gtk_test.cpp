// The real Linux shell in this process, under a display (ctest runs it with
// xvfb-run): the embedded page loads, the transport answers, and a slow
// command neither blocks the UI thread nor lets a later call jump the queue.
#include "app/shell_gtk.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

// Iterates the main loop until the page has loaded.
bool wait_loaded(WebKitWebView* view) {
  bool loaded = false;
  const gulong id = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer flag) {
                                       if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(flag) = true;
                                     }),
                                     &loaded);
  const gint64 deadline = g_get_monotonic_time() + 20'000'000;
  while (!loaded && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_signal_handler_disconnect(view, id);
  return loaded;
}

// A site folder whose stand-in ping answers after `delay_ms`, first on PATH.
fs::path standin_site(const std::string& name, int delay_ms) {
  const fs::path site = fs::temp_directory_path() / ("korrin-" + name + "-" + std::to_string(::getpid()));
  fs::create_directories(site);
  std::ofstream(site / "rules") << "ping | * | 0 | - | - | " << delay_ms << "\n";
  const std::string path = testing::binary_dir() + "standins:" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  setenv("KORRIN_STANDIN_SITE", site.c_str(), 1);
  return site;
}

Answer run_slow_or_dispatch(std::string_view name, const json& args) {
  if (name == "slow") {
    SystemRunner runner;
    const auto run = runner.run_tool("ping", {"-n", "1", "127.0.0.1"});
    if (!run.ok()) return failure(run.error());
    return json("slept");
  }
  return dispatch(name, args);
}

class GtkShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in ping that answers after two seconds.
    site_ = standin_site("shell-test", 2000);
    shell_.set_command_handler(run_slow_or_dispatch);
    context_ = build_app_context(embedded_assets());
    shell_.open(context_);
    ASSERT_TRUE(wait_loaded(shell_.web_view()));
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

TEST_F(GtkShellTest, RefusesACallWithoutACommandName) {
  // As on Windows: answered at once with the refusal. (A page off the app's
  // origin never loads here: every navigation off it is refused; the bridge's
  // own tests cover its refusal.)
  const auto refused = run_js(shell_.web_view(),
                              "try { await window.__korrin_invoke('', {}); return 'resolved'; }"
                              " catch (e) { return e; }");
  EXPECT_EQ(refused.json_text, R"("a page call needs a command name")") << refused.error;
}

// Closing the window, as a window manager would, while a page call runs a
// stand-in ping of 20 s: the running tool is cancelled and the worker joined
// at once. Its own ctest entry runs it in a process of its own, because a
// cancel refuses every later tool run of the process.
TEST(GtkShellClose, ClosingDuringALongToolEndsItAtOnce) {
  const fs::path site = standin_site("shell-close", 20'000);
  setenv("KORRIN_STANDIN_LOG", (site / "calls").c_str(), 1);
  GtkShell shell;
  shell.set_command_handler(run_slow_or_dispatch);
  shell.set_cancel(cancel_tool_runs);
  const AppContext context = build_app_context(embedded_assets());
  shell.open(context);
  ASSERT_TRUE(wait_loaded(shell.web_view()));
  const auto posted = run_js(shell.web_view(), "window.__korrin_invoke('slow', {}); return true;");
  ASSERT_EQ(posted.json_text, "true") << posted.error;
  const gint64 started_by = g_get_monotonic_time() + 10'000'000;
  while (!fs::exists(site / "calls") && g_get_monotonic_time() < started_by) g_main_context_iteration(nullptr, FALSE);
  ASSERT_TRUE(fs::exists(site / "calls")) << "the stand-in ping never started";

  const auto closing = std::chrono::steady_clock::now();
  gtk_window_close(GTK_WINDOW(shell.window()));
  const gint64 closed_by = g_get_monotonic_time() + 30'000'000;
  while (shell.window() != nullptr && g_get_monotonic_time() < closed_by) g_main_context_iteration(nullptr, FALSE);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closing);
  ASSERT_EQ(shell.window(), nullptr);
  std::printf("closed during a 20 s tool: window gone and worker joined after %lld ms\n",
              static_cast<long long>(took.count()));
  EXPECT_LT(took, std::chrono::seconds(5));

  // No stand-in ping is left running.
  const fs::path ping = fs::path(testing::binary_dir()) / "standins" / "ping";
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    if (!error) {
      EXPECT_NE(fs::weakly_canonical(exe), fs::weakly_canonical(ping)) << entry.path();
    }
  }
  fs::remove_all(site);
}

}  // namespace
}  // namespace korrin
