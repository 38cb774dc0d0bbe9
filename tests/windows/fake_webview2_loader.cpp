// A stand-in WebView2Loader.dll for tests under wine, which has no WebView2;
// built a second time as the installed runtime's client DLL
// (EmbeddedBrowserWebView.dll), whose environment entry plays the same.
// KORRIN_FAKE_WEBVIEW2 picks what it plays:
//   (unset)         no runtime is installed;
//   runtime-broken  a runtime whose environment fails to start;
//   runtime-flaky   the first environment of the process fails (in its
//                   completion), the next one plays as scripted;
//   scripted        a runtime that plays a page: it requests assets, tries
//                   navigations and sends page calls, then closes the window;
//   browser-failed  its browser process exits once the page is opened;
//   renderer-failed the page's renderer exits once; the window closes after
//                   the reload;
//   close-mid-call  the page calls ping_once (the stand-in site makes it
//                   slow), and the window is closed while it runs; "closing"
//                   is logged with the Unix time in milliseconds;
//   wait-forward    once the page is opened the window is minimised
//                   ("minimised"); when it is restored and in front again
//                   (another start brought it forward) "brought forward" is
//                   logged and the window closed, after 60 s "never brought
//                   forward".
// Each environment start logs the Unix time in milliseconds, whether the
// probe DLL korrin-probe.dll could be loaded by name (the test puts one
// beside the exe and in the working folder), and, as the environment is
// handed over, the state of the window: it is to be shown and painted by then.
// KORRIN_FAKE_WEBVIEW2_LOG names a file where each call and observation is
// appended as one line, for the test script to check.
//
// It implements the interfaces as the shell declares them
// (app/com_webview2.hpp), so it checks the shell's use of them, not the
// slot order against the real runtime.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/com_webview2.hpp"
#include "system/wide.hpp"

using namespace korrin::wv2;

namespace {

std::string mode() {
  const char* m = std::getenv("KORRIN_FAKE_WEBVIEW2");
  return m != nullptr ? m : "";
}

void log_line(const std::string& line) {
  const char* path = std::getenv("KORRIN_FAKE_WEBVIEW2_LOG");
  if (path == nullptr) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

LPWSTR co_text(const std::string& utf8) {
  const std::wstring w = korrin::widen(utf8);
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((w.size() + 1) * sizeof(wchar_t)));
  std::memcpy(out, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
  return out;
}

// Runs `work` later from this thread's message loop, as the runtime's
// callbacks arrive.
std::vector<std::function<void()>>& later_queue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

void later(std::function<void()> work, UINT ms = 1) {
  later_queue().push_back(std::move(work));
  SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (later_queue().empty()) return;
    auto work = std::move(later_queue().front());
    later_queue().erase(later_queue().begin());
    work();
  });
}

template <class I>
struct Object : I {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = static_cast<I*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs;
    if (left == 0) delete this;
    return left;
  }
  virtual ~Object() = default;
  std::atomic<ULONG> refs{1};
};

#define SKIP(n) \
  HRESULT STDMETHODCALLTYPE slot_##n() override { return E_NOTIMPL; }

struct Response : Object<ICoreWebView2WebResourceResponse> {
  int status = 0;
  std::string headers;
  std::string body;
};

struct Request : Object<ICoreWebView2WebResourceRequest> {
  std::string uri;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = co_text(uri);
    return S_OK;
  }
};

struct ResourceArgs : Object<ICoreWebView2WebResourceRequestedEventArgs> {
  Request* request = new Request;
  Response* response = nullptr;
  ~ResourceArgs() override {
    request->Release();
    if (response != nullptr) response->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override {
    request->AddRef();
    *out = request;
    return S_OK;
  }
  SKIP(04)
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* r) override {
    r->AddRef();
    response = static_cast<Response*>(r);
    return S_OK;
  }
};

struct MessageArgs : Object<ICoreWebView2WebMessageReceivedEventArgs> {
  std::string source, message;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override {
    *out = co_text(source);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* out) override {
    *out = co_text(message);
    return S_OK;
  }
};

struct NavigationArgs : Object<ICoreWebView2NavigationStartingEventArgs> {
  std::string uri;
  BOOL cancel = FALSE;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = co_text(uri);
    return S_OK;
  }
  SKIP(04) SKIP(05) SKIP(06) SKIP(07)
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL c) override {
    cancel = c;
    return S_OK;
  }
};

struct NewWindowArgs : Object<ICoreWebView2NewWindowRequestedEventArgs> {
  std::string uri;
  BOOL handled = FALSE;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    *out = co_text(uri);
    return S_OK;
  }
  SKIP(04) SKIP(05)
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL h) override {
    handled = h;
    return S_OK;
  }
};

struct ProcessFailedArgs : Object<ICoreWebView2ProcessFailedEventArgs> {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* out) override {
    *out = kind;
    return S_OK;
  }
};

struct Settings : Object<ICoreWebView2Settings3> {
  static HRESULT put(const char* name, BOOL value) {
    log_line(std::string("setting ") + name + "=" + (value ? "1" : "0"));
    return S_OK;
  }
  SKIP(03)
  HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL v) override { return put("IsScriptEnabled", v); }
  SKIP(05)
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL v) override { return put("IsWebMessageEnabled", v); }
  SKIP(07) SKIP(08) SKIP(09) SKIP(10) SKIP(11)
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL v) override { return put("AreDevToolsEnabled", v); }
  SKIP(13)
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL v) override {
    return put("AreDefaultContextMenusEnabled", v);
  }
  SKIP(15) SKIP(16) SKIP(17)
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL v) override { return put("IsZoomControlEnabled", v); }
  SKIP(19) SKIP(20) SKIP(21) SKIP(22) SKIP(23)
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL v) override {
    return put("AreBrowserAcceleratorKeysEnabled", v);
  }
};

struct WebView;
WebView* g_view = nullptr;
HWND g_parent = nullptr;

struct WebView : Object<ICoreWebView2> {
  ICoreWebView2NavigationStartingEventHandler* on_navigation = nullptr;
  ICoreWebView2NavigationStartingEventHandler* on_frame_navigation = nullptr;
  ICoreWebView2NewWindowRequestedEventHandler* on_new_window = nullptr;
  ICoreWebView2WebMessageReceivedEventHandler* on_message = nullptr;
  ICoreWebView2WebResourceRequestedEventHandler* on_resource = nullptr;
  ICoreWebView2ProcessFailedEventHandler* on_process_failed = nullptr;
  std::vector<std::string> answers;
  bool scenario_started = false;

  template <class H>
  static HRESULT keep(H*& slot, H* handler, EventRegistrationToken* token, const char* name) {
    handler->AddRef();
    slot = handler;
    token->value = 1;
    log_line(std::string("add ") + name);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override {
    *out = new Settings;
    return S_OK;
  }
  SKIP(04)
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  SKIP(06)
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return keep(on_navigation, h, t, "NavigationStarting");
  }
  SKIP(08) SKIP(09) SKIP(10) SKIP(11) SKIP(12) SKIP(13) SKIP(14) SKIP(15) SKIP(16)
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                        EventRegistrationToken* t) override {
    return keep(on_frame_navigation, h, t, "FrameNavigationStarting");
  }
  SKIP(18) SKIP(19) SKIP(20) SKIP(21) SKIP(22) SKIP(23) SKIP(24)
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                              EventRegistrationToken* t) override {
    return keep(on_process_failed, h, t, "ProcessFailed");
  }
  SKIP(26)
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    const std::string text = korrin::narrow(script);
    log_line(std::string("script installs __korrin_invoke=") +
             (text.find("'__korrin_invoke'") != std::string::npos ? "1" : "0") + " origin=" +
             (text.find("'https://korrin.invalid'") != std::string::npos ? "1" : "0"));
    handler->AddRef();
    later([handler] {
      handler->Invoke(S_OK, L"script-1");
      handler->Release();
    });
    return S_OK;
  }
  SKIP(28) SKIP(29) SKIP(30)
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
    answers.push_back(korrin::narrow(json));
    log_line("answer " + answers.back());
    return S_OK;
  }
  SKIP(33)
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return keep(on_message, h, t, "WebMessageReceived");
  }
  SKIP(35) SKIP(36) SKIP(37) SKIP(38) SKIP(39) SKIP(40) SKIP(41) SKIP(42) SKIP(43)
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return keep(on_new_window, h, t, "NewWindowRequested");
  }
  SKIP(45) SKIP(46) SKIP(47) SKIP(48) SKIP(49) SKIP(50) SKIP(51) SKIP(52) SKIP(53) SKIP(54)
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* h,
                                                     EventRegistrationToken* t) override {
    return keep(on_resource, h, t, "WebResourceRequested");
  }
  SKIP(56)
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                          COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    log_line("filter " + korrin::narrow(uri) + " context=" + std::to_string(static_cast<int>(context)));
    return S_OK;
  }
};

struct KeyArgs : Object<ICoreWebView2AcceleratorKeyPressedEventArgs> {
  UINT key = 0;
  BOOL handled = FALSE;
  HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* out) override {
    *out = COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* out) override {
    *out = key;
    return S_OK;
  }
  SKIP(05) SKIP(06) SKIP(07)
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL v) override {
    handled = v;
    return S_OK;
  }
};

struct Controller;
Controller* g_controller = nullptr;

struct Controller : Object<ICoreWebView2Controller> {
  WebView* view = new WebView;
  double zoom = 1.0;
  ICoreWebView2AcceleratorKeyPressedEventHandler* on_key = nullptr;
  Controller() {
    g_view = view;
    g_controller = this;
  }
  SKIP(03)
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL v) override {
    log_line(std::string("visible=") + (v ? "1" : "0"));
    return S_OK;
  }
  SKIP(05)
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT r) override {
    log_line("bounds " + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* out) override {
    *out = zoom;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double v) override {
    zoom = v;
    return S_OK;
  }
  SKIP(09) SKIP(10) SKIP(11)
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override { return S_OK; }
  SKIP(13) SKIP(14) SKIP(15) SKIP(16) SKIP(17) SKIP(18)
  HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* h,
                                                      EventRegistrationToken* t) override {
    h->AddRef();
    on_key = h;
    t->value = 1;
    log_line("add AcceleratorKeyPressed");
    return S_OK;
  }
  SKIP(20) SKIP(21) SKIP(22)
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override {
    log_line("controller closed");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override {
    view->AddRef();
    *out = view;
    return S_OK;
  }
};

struct Environment : Object<ICoreWebView2Environment> {
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    g_parent = parent;
    handler->AddRef();
    later([handler] {
      auto* controller = new Controller;
      handler->Invoke(S_OK, controller);
      controller->Release();
      handler->Release();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** out) override {
    auto* r = new Response;
    r->status = status;
    r->headers = korrin::narrow(headers);
    char buffer[4096];
    ULONG got = 0;
    LARGE_INTEGER zero{};
    content->Seek(zero, STREAM_SEEK_SET, nullptr);
    while (SUCCEEDED(content->Read(buffer, sizeof buffer, &got)) && got > 0) r->body.append(buffer, got);
    *out = r;
    return S_OK;
  }
};

// ---- the scripted page ------------------------------------------------------

std::string one_line(std::string s) {
  for (char& c : s) {
    if (c == '\r' || c == '\n') c = '|';
  }
  return s;
}

void request_resource(const std::string& uri) {
  auto* args = new ResourceArgs;
  args->request->uri = uri;
  g_view->on_resource->Invoke(g_view, args);
  if (args->response == nullptr) {
    log_line("resource " + uri + " unanswered");
  } else {
    const bool document = args->response->body.find("<div id=\"root\">") != std::string::npos;
    log_line("resource " + uri + " status=" + std::to_string(args->response->status) +
             " document=" + (document ? "1" : "0") + " bytes=" + std::to_string(args->response->body.size()) +
             " headers=" + one_line(args->response->headers));
  }
  args->Release();
}

void navigate(const std::string& uri, bool frame) {
  auto* args = new NavigationArgs;
  args->uri = uri;
  (frame ? g_view->on_frame_navigation : g_view->on_navigation)->Invoke(g_view, args);
  log_line(std::string(frame ? "frame-navigation " : "navigation ") + uri + " cancel=" + (args->cancel ? "1" : "0"));
  args->Release();
}

void new_window(const std::string& uri) {
  auto* args = new NewWindowArgs;
  args->uri = uri;
  g_view->on_new_window->Invoke(g_view, args);
  log_line("new-window " + uri + " handled=" + (args->handled ? "1" : "0"));
  args->Release();
}

void send(const std::string& source, const std::string& message) {
  auto* args = new MessageArgs;
  args->source = source;
  args->message = message;
  g_view->on_message->Invoke(g_view, args);
  args->Release();
}

long long unix_ms();

// The window as the user sees it: its background in the corner and whether
// anything (the starting text) is drawn over the middle.
void log_window_before_environment() {
  const HWND hwnd = FindWindowW(L"korrin", nullptr);
  if (hwnd == nullptr) {
    log_line("environment-completing window=none");
    return;
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  std::string background = "unknown";
  bool painted = false;
  const HDC window_dc = GetDC(hwnd);
  const HDC memory = CreateCompatibleDC(window_dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr && width > 0 && height > 0) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, window_dc, 0, 0, SRCCOPY);
    const auto* pixels = static_cast<const unsigned*>(bits);
    const unsigned corner = pixels[0] & 0xFFFFFF;
    char text[8];
    std::snprintf(text, sizeof text, "%06X", corner);
    background = text;
    for (int y = height / 3; y < 2 * height / 3 && !painted; ++y) {
      for (int x = width / 4; x < 3 * width / 4; ++x) {
        if ((pixels[y * width + x] & 0xFFFFFF) != corner) {
          painted = true;
          break;
        }
      }
    }
    SelectObject(memory, old);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, window_dc);
  log_line(std::string("environment-completing window=korrin visible=") + (IsWindowVisible(hwnd) ? "1" : "0") +
           " background=" + background + " painted=" + (painted ? "1" : "0"));
}

void log_window() {
  wchar_t title[64] = {}, cls[64] = {};
  GetWindowTextW(g_parent, title, 64);
  GetClassNameW(g_parent, cls, 64);
  RECT client{};
  GetClientRect(g_parent, &client);
  log_line("window class=" + korrin::narrow(cls) + " title=" + korrin::narrow(title) +
           " client=" + std::to_string(client.right - client.left) + "x" + std::to_string(client.bottom - client.top) +
           " visible=" + (IsWindowVisible(g_parent) ? "1" : "0"));
}

void play(int waited_ms) {
  // Three answers are due (the foreign page's call gets none).
  if (g_view->answers.size() < 3 && waited_ms < 20000) {
    later([waited_ms] { play(waited_ms + 50); }, 50);
    return;
  }
  // A little longer, so an answer that should not come has time to.
  later(
      [] {
        log_line("closing");
        PostMessageW(g_parent, WM_CLOSE, 0, 0);
      },
      300);
}

// A key as the runtime reports it, with Ctrl held or not; logs whether the
// shell took it and the zoom after it.
void press_key(UINT key, bool control) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_CONTROL] = control ? 0x80 : 0;
  SetKeyboardState(state);
  auto* args = new KeyArgs;
  args->key = key;
  g_controller->on_key->Invoke(g_controller, args);
  char zoom[16];
  std::snprintf(zoom, sizeof zoom, "%.2f", g_controller->zoom);
  log_line("key " + std::to_string(key) + " ctrl=" + (control ? "1" : "0") + " handled=" + (args->handled ? "1" : "0") +
           " zoom=" + zoom);
  args->Release();
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

void fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  auto* args = new ProcessFailedArgs;
  args->kind = kind;
  log_line("process-failed kind=" + std::to_string(static_cast<int>(kind)));
  g_view->on_process_failed->Invoke(g_view, args);
  args->Release();
}

long long unix_ms() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<long long>((ticks - 116444736000000000ull) / 10000);
}

void close_window() {
  log_line("closing " + std::to_string(unix_ms()));
  PostMessageW(g_parent, WM_CLOSE, 0, 0);
}

void start_scenario() {
  log_window();
  request_resource("https://korrin.invalid/index.html");
  request_resource("https://korrin.invalid/assets/missing.js?v=1");
  request_resource("https://korrin.invalid/");
  navigate("https://korrin.invalid/index.html", false);
  navigate("file:///C:/Windows/win.ini", false);
  navigate("javascript:alert(1)", false);
  navigate("https://korrin.invalid/index.html", true);
  navigate("about:blank", true);
  // A look-alike host; as a frame, so nothing is handed to a browser.
  navigate("https://korrin.invalid.example/", true);
  new_window("https://korrin.invalid/index.html");
  const std::string app = "https://korrin.invalid/index.html";
  send(app, R"({"document":"doc-1","id":1,"command":"health_check","args":{}})");
  send(app, R"({"document":"doc-1","id":2,"command":"Health_Check","args":{}})");
  send(app, R"({"document":"doc-1","id":3,"args":{}})");
  send("https://evil.example/", R"({"document":"doc-1","id":4,"command":"health_check","args":{}})");
  send(app, R"({"id":5,"command":"health_check"})");
  for (const auto& [key, control] : {std::pair<UINT, bool>{VK_OEM_PLUS, true}, {VK_ADD, true}, {VK_OEM_MINUS, true},
                                     {'0', true}, {VK_OEM_PLUS, false}, {'R', true}, {VK_F5, false}}) {
    press_key(key, control);
  }
  play(0);
}

void wait_forward(int waited_ms) {
  if (!IsIconic(g_parent) && GetForegroundWindow() == g_parent) {
    log_line("brought forward");
    close_window();
  } else if (waited_ms >= 60000) {
    log_line("never brought forward");
    close_window();
  } else {
    later([waited_ms] { wait_forward(waited_ms + 50); }, 50);
  }
}

HRESULT STDMETHODCALLTYPE WebView::Navigate(LPCWSTR uri) {
  log_line("navigate " + korrin::narrow(uri));
  if (scenario_started) return S_OK;
  scenario_started = true;
  const std::string m = mode();
  if (m == "wait-forward") {
    later([] {
      ShowWindow(g_parent, SW_MINIMIZE);
      log_line(std::string("minimised iconic=") + (IsIconic(g_parent) ? "1" : "0"));
      wait_forward(0);
    }, 20);
  } else if (m == "browser-failed") {
    later([] { fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED); }, 20);
  } else if (m == "renderer-failed") {
    later([] { fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED); }, 20);
  } else if (m == "close-mid-call") {
    later([] {
      send("https://korrin.invalid/index.html",
           R"({"document":"doc-1","id":1,"command":"ping_once","args":{"target":"127.0.0.1","sequence":1}})");
      later(close_window, 1000);
    }, 20);
  } else {
    later(start_scenario, 20);
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE WebView::Reload() {
  log_line("reload");
  later(close_window, 200);
  return S_OK;
}

HRESULT start_environment(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  static int started = 0;
  ++started;
  const HMODULE probe = LoadLibraryW(L"korrin-probe.dll");
  log_line("environment-start " + std::to_string(unix_ms()) + " probe-loaded=" + (probe != nullptr ? "1" : "0"));
  if (probe != nullptr) FreeLibrary(probe);
  const std::string m = mode();
  if (m != "scripted" && m != "browser-failed" && m != "renderer-failed" && m != "close-mid-call" &&
      m != "runtime-flaky" && m != "wait-forward") {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  handler->AddRef();
  if (m == "runtime-flaky" && started == 1) {
    later([handler] {
      handler->Invoke(HRESULT_FROM_WIN32(ERROR_BUSY), nullptr);
      handler->Release();
    });
    return S_OK;
  }
  later([handler] {
    log_window_before_environment();
    auto* environment = new Environment;
    handler->Invoke(S_OK, environment);
    environment->Release();
    handler->Release();
  });
  return S_OK;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(
    PCWSTR, LPWSTR* version) {
  log_line("GetAvailableCoreWebView2BrowserVersionString");
  *version = nullptr;
  if (mode().empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  *version = co_text("0.0.0.0");
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR, PCWSTR user_data, ICoreWebView2EnvironmentOptions*,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  log_line("CreateCoreWebView2EnvironmentWithOptions user-data=" + korrin::narrow(user_data != nullptr ? user_data : L""));
  return start_environment(handler);
}

// The client DLL's entry; it logs its own path so a test sees which
// installed version was taken.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool check_running_instance, int runtime_type, PCWSTR user_data, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&start_environment), &self);
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(self, path, MAX_PATH);
  log_line("CreateWebViewEnvironmentWithOptionsInternal dll=" + korrin::narrow(path) +
           " check=" + std::to_string(check_running_instance) + " type=" + std::to_string(runtime_type) +
           " options=" + (options != nullptr ? "set" : "null") +
           " user-data=" + korrin::narrow(user_data != nullptr ? user_data : L""));
  return start_environment(handler);
}

// The process is ending: logged with the Unix time in milliseconds, so a test
// sees how long the program took after the close, apart from wine's own exit.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) log_line("detached " + std::to_string(unix_ms()));
  return TRUE;
}
