// The real Linux shell in this process, under a display (ctest runs it with
// xvfb-run): the embedded page loads, the transport answers, and a slow
// command neither blocks the UI thread nor lets a later call jump the queue.
#include "app/shell_gtk.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/dispatcher.hpp"
#include "readers/ip_configuration.hpp"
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

Answer run_slow_or_dispatch(std::string_view name, const json& args, const ProgressSink& progress) {
  if (name == "steps") {
    progress(json{{"n", 1}});
    progress(json{{"n", 2}});
    return json("done");
  }
  if (name == "slow") {
    SystemRunner runner;
    const auto run = runner.run_tool("ping", {"-n", "1", "127.0.0.1"});
    if (!run.ok()) return failure(run.error());
    return json("slept");
  }
  return dispatch(name, args, progress);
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

// Progress reaches the call's callback before its answer settles the
// promise; progress carrying another document's token (the page before a
// reload) calls nothing.
TEST_F(GtkShellTest, ProgressReachesItsCallbackBeforeTheAnswer) {
  const auto seen = run_js(shell_.web_view(),
                           "const seen = [];"
                           "const slow = window.__korrin_invoke('slow', {}, (p) => seen.push('slow:' + JSON.stringify(p)));"
                           "for (let id = 1; id <= 3; id++) window.__korrin_receive({document: 'before-reload', id, progress: 9});"
                           "const v = await window.__korrin_invoke('steps', {}, (p) => seen.push(p.n));"
                           "seen.push(v, await slow);"
                           "seen.push(await window.__korrin_invoke('steps', {}));"
                           "return seen;");
  EXPECT_EQ(seen.json_text, R"([1,2,"done","slept","done"])") << seen.error;
}

// Keys that would reload the page or step its history never reach it;
// typing and the editing keys do. The context menu loses its reload and
// history entries and keeps copy and select all.
TEST(GtkKeys, ReloadAndHistoryKeysAreSwallowedEditingKeysAreNot) {
  const auto none = static_cast<GdkModifierType>(0);
  const struct {
    guint keyval;
    GdkModifierType state;
    bool swallowed;
  } cases[] = {
      {GDK_KEY_F5, none, true},
      {GDK_KEY_F5, GDK_CONTROL_MASK, true},
      {GDK_KEY_r, GDK_CONTROL_MASK, true},
      {GDK_KEY_R, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK), true},
      {GDK_KEY_Left, GDK_MOD1_MASK, true},
      {GDK_KEY_Right, GDK_MOD1_MASK, true},
      {GDK_KEY_Back, none, true},
      {GDK_KEY_Forward, none, true},
      {GDK_KEY_Reload, none, true},
      {GDK_KEY_r, none, false},
      {GDK_KEY_R, GDK_SHIFT_MASK, false},
      {GDK_KEY_c, GDK_CONTROL_MASK, false},
      {GDK_KEY_v, GDK_CONTROL_MASK, false},
      {GDK_KEY_a, GDK_CONTROL_MASK, false},
      {GDK_KEY_Left, none, false},
      {GDK_KEY_Left, GDK_SHIFT_MASK, false},
      {GDK_KEY_Left, GDK_CONTROL_MASK, false},
      {GDK_KEY_BackSpace, none, false},
      {GDK_KEY_F6, none, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reloads_or_navigates(c.keyval, c.state), c.swallowed) << gdk_keyval_name(c.keyval) << " " << c.state;
  }
}

TEST(GtkKeys, CtrlWithPlusMinusAndZeroZoomsOtherKeysDoNot) {
  const auto none = static_cast<GdkModifierType>(0);
  const auto ctrl = GDK_CONTROL_MASK;
  const auto ctrl_shift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  const struct {
    guint keyval;
    GdkModifierType state;
    std::optional<ZoomStep> step;
  } cases[] = {
      {GDK_KEY_plus, ctrl_shift, ZoomStep::in},      {GDK_KEY_equal, ctrl, ZoomStep::in},
      {GDK_KEY_semicolon, ctrl, ZoomStep::in},       {GDK_KEY_KP_Add, ctrl, ZoomStep::in},
      {GDK_KEY_minus, ctrl, ZoomStep::out},          {GDK_KEY_KP_Subtract, ctrl, ZoomStep::out},
      {GDK_KEY_0, ctrl, ZoomStep::reset},            {GDK_KEY_KP_0, ctrl, ZoomStep::reset},
      {GDK_KEY_plus, none, std::nullopt},            {GDK_KEY_minus, GDK_SHIFT_MASK, std::nullopt},
      {GDK_KEY_0, none, std::nullopt},               {GDK_KEY_minus, static_cast<GdkModifierType>(ctrl | GDK_MOD1_MASK), std::nullopt},
      {GDK_KEY_r, ctrl, std::nullopt},               {GDK_KEY_a, ctrl, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoom_key(c.keyval, c.state), c.step) << gdk_keyval_name(c.keyval) << " " << c.state;
    // A zoom key is never a reload key, so both filters can run on one press.
    if (c.step) {
      EXPECT_FALSE(reloads_or_navigates(c.keyval, c.state)) << gdk_keyval_name(c.keyval);
    }
  }
}

// A key press as the display would deliver it to the view.
gboolean press(GtkWidget* widget, guint keyval, GdkModifierType state) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = state;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  GdkDisplay* display = gtk_widget_get_display(widget);
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gboolean handled = FALSE;
  g_signal_emit_by_name(widget, "key-press-event", &event->key, &handled);
  gdk_event_free(event);
  return handled;
}

TEST_F(GtkShellTest, ReloadKeysAndMenuEntriesNeverReachThePage) {
  GtkWidget* view = GTK_WIDGET(shell_.web_view());
  gtk_widget_grab_focus(view);
  const auto marked = run_js(shell_.web_view(),
                             "window.__visit = 'kept'; window.__keys = [];"
                             "window.addEventListener('keydown', (e) => window.__keys.push((e.ctrlKey ? 'C-' : '') + e.key));"
                             "return true;");
  ASSERT_EQ(marked.json_text, "true") << marked.error;
  const auto ctrl = GDK_CONTROL_MASK;
  EXPECT_TRUE(press(view, GDK_KEY_F5, static_cast<GdkModifierType>(0)));
  EXPECT_TRUE(press(view, GDK_KEY_r, ctrl));
  EXPECT_TRUE(press(view, GDK_KEY_R, static_cast<GdkModifierType>(ctrl | GDK_SHIFT_MASK)));
  EXPECT_TRUE(press(view, GDK_KEY_Left, GDK_MOD1_MASK));
  press(view, GDK_KEY_x, static_cast<GdkModifierType>(0));
  press(view, GDK_KEY_a, ctrl);
  const auto keys = run_js(shell_.web_view(),
                           "for (let i = 0; i < 100 && window.__keys.length < 2; i++) await new Promise((r) => setTimeout(r, 20));"
                           "await new Promise((r) => setTimeout(r, 300));"
                           "return [window.__visit, window.__keys];");
  EXPECT_EQ(keys.json_text, R"(["kept",["x","C-a"]])") << keys.error;

  WebKitContextMenu* menu = webkit_context_menu_new();
  for (const auto action : {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                            WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
                            WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}) {
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(action));
  }
  auto* hit = static_cast<WebKitHitTestResult*>(g_object_new(WEBKIT_TYPE_HIT_TEST_RESULT, nullptr));
  GdkEvent* click = gdk_event_new(GDK_BUTTON_PRESS);
  gboolean suppressed = TRUE;
  g_signal_emit_by_name(view, "context-menu", menu, click, hit, &suppressed);
  EXPECT_FALSE(suppressed);  // the menu still opens
  std::vector<WebKitContextMenuAction> left;
  for (GList* at = webkit_context_menu_get_items(menu); at != nullptr; at = at->next) {
    left.push_back(webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(at->data)));
  }
  EXPECT_EQ(left, (std::vector<WebKitContextMenuAction>{WEBKIT_CONTEXT_MENU_ACTION_COPY,
                                                        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}));
  gdk_event_free(click);
  g_object_unref(hit);
  g_object_unref(menu);
}

// A wheel turn as the display would deliver it to the view.
gboolean wheel(GtkWidget* widget, GdkScrollDirection direction, GdkModifierType state) {
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->scroll.send_event = TRUE;
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.state = state;
  event->scroll.direction = direction;
  GdkDisplay* display = gtk_widget_get_display(widget);
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
  gboolean handled = FALSE;
  g_signal_emit_by_name(widget, "scroll-event", &event->scroll, &handled);
  gdk_event_free(event);
  return handled;
}

// The worker's own zoom: Ctrl + wheel and Ctrl + +/-/0 change the view's
// level; the page sees the larger CSS pixels, and the wheel alone still scrolls.
TEST_F(GtkShellTest, CtrlWheelAndCtrlPlusMinusZeroZoomThePage) {
  WebKitWebView* web = shell_.web_view();
  GtkWidget* view = GTK_WIDGET(web);
  gtk_widget_grab_focus(view);
  const auto ctrl = GDK_CONTROL_MASK;
  ASSERT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.0);
  EXPECT_TRUE(press(view, GDK_KEY_plus, static_cast<GdkModifierType>(ctrl | GDK_SHIFT_MASK)));
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.1);
  EXPECT_TRUE(wheel(view, GDK_SCROLL_UP, ctrl));
  EXPECT_TRUE(wheel(view, GDK_SCROLL_UP, ctrl));
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.5);
  const auto width = run_js(web, "return window.innerWidth;");
  EXPECT_LT(std::stoi(width.json_text), 800) << width.error;  // 800 window pixels hold fewer CSS pixels
  EXPECT_TRUE(press(view, GDK_KEY_minus, ctrl));
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.25);
  EXPECT_TRUE(wheel(view, GDK_SCROLL_DOWN, ctrl));
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.1);
  // The view's own handler takes the plain wheel (it scrolls); the zoom stays.
  wheel(view, GDK_SCROLL_DOWN, static_cast<GdkModifierType>(0));
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.1);
  EXPECT_TRUE(press(view, GDK_KEY_0, ctrl));
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(web), 1.0);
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

// A broken pasted target: the page's JSON.stringify writes the lone
// surrogate as \ud800, which no JSON reader takes. The call is still
// answered, so the page's busy state ends, and the next call is served.
TEST_F(GtkShellTest, ArgumentsThatCannotBeReadAreAnswered) {
  const auto answer = run_js(shell_.web_view(),
                             "try { await window.__korrin_invoke('check_common_ports',"
                             " { target: '\\ud800', confirmed: true }); return 'resolved'; }"
                             " catch (e) { return e; }");
  EXPECT_EQ(answer.json_text, R"("invalid args for command check_common_ports: not JSON")") << answer.error;
  const auto next = run_js(shell_.web_view(), "return typeof (await window.__korrin_invoke('health_check', {}));");
  EXPECT_EQ(next.json_text, R"("object")") << next.error;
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

// Closing the window while a command reads the longest configuration output
// that is read at all (what the diagnosis does once its tool has ended):
// the read cannot be cancelled, but it is bounded, so the close waits only
// for that. The bound here is against an unbounded read (an output of this
// size once held the close for over 30 s); the figure against the second a
// worker would wait is the benchmark's (bench/json_bench.cpp). Unoptimised
// sanitized builds read about ten times slower.
#ifdef NDEBUG
constexpr auto kCloseFarTooLong = std::chrono::seconds(3);
#else
constexpr auto kCloseFarTooLong = std::chrono::seconds(30);
#endif

TEST(GtkShellClose, ClosingDuringALongReadWaitsOnlyForTheBoundedRead) {
  std::string at_limit = R"([{"InterfaceAlias":"Wi-Fi","IPv4Address":"192.168.10.5"})";
  while (at_limit.size() + 4 < kConfigurationReadLimit) at_limit += ",{}";
  at_limit += "]";
  std::atomic<bool> reading = false, read = false;
  GtkShell shell;
  shell.set_command_handler([&](std::string_view, const json&, const ProgressSink&) -> Answer {
    reading = true;
    const bool ok = parse_ip_configuration(at_limit).ok();
    read = true;
    return json(ok);
  });
  const AppContext context = build_app_context(embedded_assets());
  shell.open(context);
  ASSERT_TRUE(wait_loaded(shell.web_view()));
  const auto posted = run_js(shell.web_view(), "window.__korrin_invoke('get_ip_configuration', {}); return true;");
  ASSERT_EQ(posted.json_text, "true") << posted.error;
  const gint64 started_by = g_get_monotonic_time() + 10'000'000;
  while (!reading && g_get_monotonic_time() < started_by) g_main_context_iteration(nullptr, FALSE);
  ASSERT_TRUE(reading) << "the read never started";

  const auto closing = std::chrono::steady_clock::now();
  const bool read_before_close = read;
  gtk_window_close(GTK_WINDOW(shell.window()));
  const gint64 closed_by = g_get_monotonic_time() + 30'000'000;
  while (shell.window() != nullptr && g_get_monotonic_time() < closed_by) g_main_context_iteration(nullptr, FALSE);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closing);
  ASSERT_EQ(shell.window(), nullptr);
  EXPECT_FALSE(read_before_close) << "the read ended before the close began";
  EXPECT_TRUE(read) << "the worker was not joined";
  std::printf("closed during a read of %zu bytes: window gone and worker joined after %lld ms\n", at_limit.size(),
              static_cast<long long>(took.count()));
  EXPECT_LT(took, kCloseFarTooLong);
}

}  // namespace
}  // namespace korrin
