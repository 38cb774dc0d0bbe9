// Windows shell: a Win32 window hosting WebView2. One per user session: a
// second start brings the first one's window forward and ends. Needs the
// installed WebView2 Runtime, reached through WebView2Loader.dll beside
// korrin.exe or found in the registry (runtime_discovery_webview2); without
// it, run() throws before any window exists and the program exits 101.
// With it, the window shows at once, painted as the page will be, while the
// runtime starts.
//
// Transport: the page bridge's script, added on document creation, posts web
// messages; the answers reach the UI thread by a window message and return as
// web messages.
#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/com_webview2.hpp"
#include "app/environment_webview2.hpp"
#include "app/navigation.hpp"
#include "app/page_bridge.hpp"
#include "app/shell.hpp"
#include "app/window_webview2.hpp"
#include "app/zoom.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

using namespace wv2;

// An app-only host: .invalid never resolves, and every request to it is
// answered by the resource filter from the embedded assets.
constexpr std::string_view kOrigin = "https://korrin.invalid";
constexpr UINT kAnswersReady = WM_APP + 1;
constexpr UINT kOpenLink = WM_APP + 2;  // lparam: a std::wstring* the window takes
// A runtime that failed to start (busy updating, a profile still locked by
// an ending process) is asked once more after this pause.
constexpr UINT_PTR kRetryEnvironment = 1;
constexpr UINT kRetryPauseMs = 1000;

class WebView2Shell final : public Shell {
 public:
  ~WebView2Shell() override { shut_down(); }

  void run(const AppContext& context) override;

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);

  void create_window();
  void create_environment();
  void environment_failed(HRESULT hr);
  void create_view();
  void attach(ICoreWebView2Controller* controller);
  template <class H, class Args, class F>
  void subscribe(HRESULT (STDMETHODCALLTYPE ICoreWebView2::*add)(H*, EventRegistrationToken*), const char* what,
                 F on_event);
  void fail(std::string text);
  void fit_view();
  void on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args);
  void on_resource(ICoreWebView2WebResourceRequestedEventArgs* args);
  void on_navigation(ICoreWebView2NavigationStartingEventArgs* args, bool top_level);
  void on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args);
  void on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);
  void on_accelerator_key(ICoreWebView2AcceleratorKeyPressedEventArgs* args);
  void open_externally(const std::string& url);
  void close_window();
  void shut_down();

  const AppContext* context_ = nullptr;
  WebView2Route route_;
  int environment_attempts_ = 0;
  std::string failure_;
  bool reloaded_ = false;
  HWND hwnd_ = nullptr;
  std::atomic<HWND> answer_target_{nullptr};  // read by the worker
  Com<ICoreWebView2Environment> environment_;
  Com<ICoreWebView2Controller> controller_;
  Com<ICoreWebView2> webview_;
  std::unique_ptr<PageBridge> bridge_;
};

void check(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw ShellError(std::string("the web view refused ") + what + ": " + hresult_text(hr));
}

void WebView2Shell::run(const AppContext& context) {
  context_ = &context;
  struct Lock {
    HANDLE handle = claim_the_window();
    ~Lock() {
      if (handle == nullptr) return;
      ReleaseMutex(handle);
      CloseHandle(handle);
    }
  } lock;
  if (lock.handle == nullptr) return;  // the other window was brought forward
  route_ = find_webview2_route();

  // The runtime's objects live on this thread and call back on it; the
  // links handed to the system are opened here too, as ShellExecute asks.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(com)) throw ShellError("COM could not start on the UI thread: " + hresult_text(com));
  struct ComScope {
    ~ComScope() { CoUninitialize(); }
  } com_scope;

  try {
    create_window();
    create_environment();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  } catch (...) {
    shut_down();
    throw;
  }
  shut_down();
  if (!failure_.empty()) throw ShellError(failure_);
}

void WebView2Shell::create_window() {
  hwnd_ = create_app_window(context_->window, window_proc, this);
  answer_target_ = hwnd_;
  ShowWindow(hwnd_, SW_SHOWDEFAULT);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
}

void WebView2Shell::create_environment() {
  ++environment_attempts_;
  HRESULT started = E_FAIL;
  try {
    started = begin_webview2_environment(route_, [this](HRESULT hr, Com<ICoreWebView2Environment> environment) {
        if (hwnd_ == nullptr) return;  // closed meanwhile
        if (FAILED(hr)) {
          environment_failed(hr);
          return;
        }
        environment_ = std::move(environment);
        write_start_line(route_);
        try {
          create_view();
        } catch (const std::exception& e) {
          fail(e.what());
        }
      });
  } catch (const std::exception& e) {
    fail(e.what());  // called from the window procedure too: nothing may unwind through it
    return;
  }
  if (FAILED(started)) environment_failed(started);
}

void WebView2Shell::environment_failed(HRESULT hr) {
  if (environment_attempts_ < 2 && SetTimer(hwnd_, kRetryEnvironment, kRetryPauseMs, nullptr) != 0) return;
  fail(environment_failure_text(hr, route_));
}

void WebView2Shell::create_view() {
  auto handler = make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [this](HRESULT hr, ICoreWebView2Controller* controller) {
        if (hwnd_ == nullptr) return S_OK;  // closed meanwhile
        if (FAILED(hr) || controller == nullptr) {
          fail("the WebView2 view could not be created: " + hresult_text(FAILED(hr) ? hr : E_POINTER));
          return S_OK;
        }
        try {
          attach(controller);
        } catch (const std::exception& e) {
          fail(e.what());
        }
        return S_OK;
      });
  const HRESULT hr = environment_->CreateCoreWebView2Controller(hwnd_, handler.get());
  if (FAILED(hr)) throw ShellError("the WebView2 view could not be created: " + hresult_text(hr));
}

// One event of the web view, handled by on_event(args).
template <class H, class Args, class F>
void WebView2Shell::subscribe(HRESULT (STDMETHODCALLTYPE ICoreWebView2::*add)(H*, EventRegistrationToken*),
                              const char* what, F on_event) {
  EventRegistrationToken token{};
  const auto handler = make_handler<H>([on_event](ICoreWebView2*, Args* args) {
    on_event(args);
    return S_OK;
  });
  check((webview_.get()->*add)(handler.get(), &token), what);
}

void WebView2Shell::attach(ICoreWebView2Controller* controller) {
  controller_ = Com<ICoreWebView2Controller>::retain(controller);
  if (FAILED(controller_->get_CoreWebView2(webview_.put())) || !webview_) {
    throw ShellError("the WebView2 view has no web view");
  }
  Com<ICoreWebView2Settings> settings;
  if (SUCCEEDED(webview_->get_Settings(settings.put())) && settings) {
    settings->put_IsScriptEnabled(TRUE);
    settings->put_IsWebMessageEnabled(TRUE);
    // The worker zooms as in a browser: Ctrl + wheel here, Ctrl + +/-/0 in
    // on_accelerator_key (they go with the browser's keys below).
    settings->put_IsZoomControlEnabled(TRUE);
    // A stray reload or history step would end the visit the page keeps in
    // memory. The menu goes whole: it offers reload and back. The browser's
    // keys go (F5, Ctrl+R, Alt+Left, the browser keys, also find and
    // print); copying, pasting, selecting all and typing stay.
    settings->put_AreDefaultContextMenusEnabled(FALSE);
    Com<ICoreWebView2Settings3> settings3;
    if (SUCCEEDED(settings->QueryInterface(ICoreWebView2Settings3::iid, reinterpret_cast<void**>(settings3.put()))) &&
        settings3) {
      settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    }
#ifdef NDEBUG
    settings->put_AreDevToolsEnabled(FALSE);
#else
    settings->put_AreDevToolsEnabled(TRUE);
#endif
  }

  using Navigation = ICoreWebView2NavigationStartingEventArgs;
  subscribe<ICoreWebView2NavigationStartingEventHandler, Navigation>(
      &ICoreWebView2::add_NavigationStarting, "the navigation handler", [this](Navigation* a) { on_navigation(a, true); });
  subscribe<ICoreWebView2NavigationStartingEventHandler, Navigation>(&ICoreWebView2::add_FrameNavigationStarting,
      "the frame navigation handler", [this](Navigation* a) { on_navigation(a, false); });
  subscribe<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2NewWindowRequestedEventArgs>(
      &ICoreWebView2::add_NewWindowRequested, "the new-window handler",
      [this](ICoreWebView2NewWindowRequestedEventArgs* args) { on_new_window(args); });
  subscribe<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2WebMessageReceivedEventArgs>(
      &ICoreWebView2::add_WebMessageReceived, "the message handler",
      [this](ICoreWebView2WebMessageReceivedEventArgs* args) { on_web_message(args); });
  subscribe<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2WebResourceRequestedEventArgs>(
      &ICoreWebView2::add_WebResourceRequested, "the resource handler",
      [this](ICoreWebView2WebResourceRequestedEventArgs* args) { on_resource(args); });
  subscribe<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2ProcessFailedEventArgs>(
      &ICoreWebView2::add_ProcessFailed, "the process failure handler",
      [this](ICoreWebView2ProcessFailedEventArgs* args) { on_process_failed(args); });
  EventRegistrationToken key_token{};
  const auto key_handler = make_handler<ICoreWebView2AcceleratorKeyPressedEventHandler>(
      [this](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
        on_accelerator_key(args);
        return S_OK;
      });
  check(controller_->add_AcceleratorKeyPressed(key_handler.get(), &key_token), "the key handler");
  const std::wstring filter = widen(std::string(kOrigin) + "/*");
  check(webview_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
        "the resource filter");

  BridgeHooks hooks;
  hooks.post = [this](const std::string& message) {
    if (webview_) webview_->PostWebMessageAsJson(widen(message).c_str());
  };
  hooks.wake = [this] {
    if (const HWND target = answer_target_.load()) PostMessageW(target, kAnswersReady, 0, 0);
  };
  hooks.cancel = cancel_;
  bridge_ = std::make_unique<PageBridge>(kOrigin, handler_, std::move(hooks));

  fit_view();
  controller_->put_IsVisible(TRUE);
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);

  // The page is loaded once the script is in place, so its first document
  // already has the transport.
  check(webview_->AddScriptToExecuteOnDocumentCreated(
            widen(invoke_script(kOrigin)).c_str(),
            make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>([this](HRESULT hr, LPCWSTR) {
              if (!webview_) return S_OK;
              if (FAILED(hr)) {
                fail("the page transport could not be installed: " + hresult_text(hr));
                return S_OK;
              }
              const std::wstring page = widen(std::string(kOrigin) + std::string(context_->window.page));
              const HRESULT navigated = webview_->Navigate(page.c_str());
              if (FAILED(navigated)) fail("the page could not be opened: " + hresult_text(navigated));
              return S_OK;
            }).get()),
        "the page transport");
}

void WebView2Shell::fail(std::string text) {
  if (failure_.empty()) failure_ = std::move(text);
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void WebView2Shell::fit_view() {
  if (!controller_ || hwnd_ == nullptr) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  controller_->put_Bounds(client);
}

void WebView2Shell::on_resource(ICoreWebView2WebResourceRequestedEventArgs* args) {
  Com<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put())) || !request) return;
  LPWSTR raw = nullptr;
  if (FAILED(request->get_Uri(&raw))) return;
  const std::string uri = take_text(raw);
  if (!is_app_url(uri, kOrigin)) return;

  ServedAsset asset;
  int status = 200;
  const wchar_t* reason = L"OK";
  try {
    asset = serve_asset(context_->assets, std::string_view(uri).substr(kOrigin.size()));
  } catch (const std::exception& e) {
    status = 500;
    reason = L"Internal Server Error";
    asset.content_type = "text/plain; charset=utf-8";
    asset.body = e.what();
  }
  Com<IStream> stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(asset.body.data()),
                                        static_cast<UINT>(asset.body.size())));
  if (!stream) return;
  const std::wstring headers = widen("Content-Type: " + asset.content_type +
                                     "\r\nContent-Security-Policy: " + std::string(kContentSecurityPolicy) +
                                     "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store");
  Com<ICoreWebView2WebResourceResponse> response;
  if (FAILED(environment_->CreateWebResourceResponse(stream.get(), status, reason, headers.c_str(), response.put())) ||
      !response) {
    return;
  }
  args->put_Response(response.get());
}

void WebView2Shell::on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR raw_source = nullptr;
  if (FAILED(args->get_Source(&raw_source))) return;
  const std::string source = take_text(raw_source);
  LPWSTR raw = nullptr;
  if (FAILED(args->get_WebMessageAsJson(&raw))) return;
  if (bridge_) bridge_->receive(source, take_text(raw));
}

void WebView2Shell::on_navigation(ICoreWebView2NavigationStartingEventArgs* args, bool top_level) {
  LPWSTR raw = nullptr;
  if (FAILED(args->get_Uri(&raw))) {
    args->put_Cancel(TRUE);
    return;
  }
  const std::string uri = take_text(raw);
  const NavigationDecision decision = decide_navigation(uri, kOrigin);
  if (decision == NavigationDecision::allow) return;
  args->put_Cancel(TRUE);
  if (decision == NavigationDecision::open_externally && top_level) open_externally(uri);
}

void WebView2Shell::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  // One window only: nothing opens inside the app; links may go out.
  args->put_Handled(TRUE);
  LPWSTR raw = nullptr;
  if (FAILED(args->get_Uri(&raw))) return;
  const std::string uri = take_text(raw);
  if (decide_navigation(uri, kOrigin) == NavigationDecision::open_externally) open_externally(uri);
}

// The zoom keys are browser keys, off with the others; the shell steps the
// zoom itself, as the browser would, and every other key goes on as before.
void WebView2Shell::on_accelerator_key(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
  COREWEBVIEW2_KEY_EVENT_KIND kind{};
  UINT key = 0;
  if (FAILED(args->get_KeyEventKind(&kind)) || kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN) return;
  if (FAILED(args->get_VirtualKey(&key))) return;
  const auto step = zoom_virtual_key(key, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0);
  if (!step || !controller_) return;
  double factor = 1.0;
  if (FAILED(controller_->get_ZoomFactor(&factor))) return;
  controller_->put_ZoomFactor(next_zoom(factor, *step));
  args->put_Handled(TRUE);
}

void WebView2Shell::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  if (FAILED(args->get_ProcessFailedKind(&kind))) return;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    // The view is dead with it: the start fails as any other would.
    fail("the WebView2 browser process exited");
    return;
  }
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    return;  // the runtime restarts its other processes itself
  }
  const char* what = kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED ? "exited" : "stopped responding";
  if (reloaded_) {
    fail(std::string("the page's WebView2 renderer ") + what + " again after a reload");
    return;
  }
  reloaded_ = true;
  std::fprintf(stderr, "the page's WebView2 renderer %s; the page is reloaded\n", what);
  std::fflush(stderr);
  if (webview_) webview_->Reload();
}

void WebView2Shell::open_externally(const std::string& url) {
  // decide_navigation lets only http(s), mailto, tel and the location
  // settings page through, so this never starts a program or opens a file.
  // Opened from the window procedure, not inside the runtime's event.
  auto* uri = new std::wstring(widen(url));
  if (hwnd_ == nullptr || !PostMessageW(hwnd_, kOpenLink, 0, reinterpret_cast<LPARAM>(uri))) delete uri;
}

void WebView2Shell::close_window() {
  // The view and the window go at once; the running command is cancelled
  // when the window is destroyed.
  if (controller_) controller_->Close();
  webview_.reset();
  controller_.reset();
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void WebView2Shell::shut_down() {
  answer_target_ = nullptr;
  // The worker may still be finishing a call; it must stop before the view goes.
  bridge_.reset();
  close_window();
  environment_.reset();
}

LRESULT CALLBACK WebView2Shell::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* shell = reinterpret_cast<WebView2Shell*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (shell == nullptr || shell->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wparam, lparam);
  return shell->on_message(message, wparam, lparam);
}

LRESULT WebView2Shell::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      fit_view();
      return 0;
    case WM_PAINT:
      paint_starting(hwnd_, context_->window);
      return 0;
    case WM_TIMER:
      if (wparam != kRetryEnvironment) break;
      KillTimer(hwnd_, kRetryEnvironment);
      create_environment();
      return 0;
    case WM_MOVE:
    case WM_MOVING:
      if (controller_) controller_->NotifyParentWindowPositionChanged();
      break;
    case WM_SETFOCUS:
      if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case kAnswersReady:
      if (bridge_) bridge_->settle();
      return 0;
    case kOpenLink: {
      const std::unique_ptr<std::wstring> uri(reinterpret_cast<std::wstring*>(lparam));
      ShellExecuteW(hwnd_, L"open", uri->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return 0;
    }
    case WM_CLOSE:
      close_window();
      return 0;
    case WM_DESTROY:
      answer_target_ = nullptr;
      hwnd_ = nullptr;
      // Cancels the running command, then waits for the worker.
      if (bridge_) bridge_->close();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace

std::unique_ptr<Shell> make_shell() { return std::make_unique<WebView2Shell>(); }

}  // namespace korrin
