// Windows shell: a Win32 window hosting WebView2. Needs the installed
// WebView2 Runtime, reached through WebView2Loader.dll beside korrin.exe or
// found in the registry (runtime_discovery_webview2); without it, run()
// throws before any window exists and the program exits 101.
//
// Transport: a script added on document creation installs
// window.__korrin_invoke; it posts {document, id, command, args} as a web
// message and keeps the pending promises by id. Calls go to the command
// queue; its answers come back to the UI thread through a posted window
// message and return as web messages that settle the promises.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "app/navigation.hpp"
#include "app/page_message.hpp"
#include "app/runtime_discovery_webview2.hpp"
#include "app/shell.hpp"
#include "app/com_webview2.hpp"
#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

using namespace wv2;

// An app-only host: .invalid never resolves, and every request to it is
// answered by the resource filter from the embedded assets.
constexpr std::string_view kOrigin = "https://korrin.invalid";
constexpr wchar_t kWindowClass[] = L"korrin";
constexpr UINT kAnswersReady = WM_APP + 1;
constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr const char* kInvokeScript = R"JS((() => {
  const webview = window.chrome && window.chrome.webview;
  if (!webview || window.location.origin !== '%ORIGIN%' || window !== window.top) return;
  const documentToken = crypto.randomUUID();
  const pending = new Map();
  let nextId = 1;
  webview.addEventListener('message', (event) => {
    const m = event.data;
    if (!m || m.document !== documentToken || !pending.has(m.id)) return;
    const settle = pending.get(m.id);
    pending.delete(m.id);
    if (m.ok) settle.resolve(m.value);
    else settle.reject(String(m.error));
  });
  const invoke = (command, args) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      webview.postMessage({ document: documentToken, id, command: String(command), args: args === undefined ? {} : args });
    });
  Object.defineProperty(window, '__korrin_invoke', { value: invoke, writable: false, configurable: false });
})();)JS";

// One owned COM reference.
template <class T>
class Com {
 public:
  Com() = default;
  explicit Com(T* adopted) : p_(adopted) {}
  ~Com() { reset(); }
  Com(Com&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Com& operator=(Com&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  static Com retain(T* p) {
    if (p != nullptr) p->AddRef();
    return Com(p);
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T** put() {
    reset();
    return &p_;
  }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// A handler object for interface I whose Invoke calls a function. The
// runtime may call it after the caller's frame is gone, so it owns its state.
template <class I, class Method = decltype(&I::Invoke)>
class Handler;

template <class I, class C, class... Params>
class Handler<I, HRESULT (STDMETHODCALLTYPE C::*)(Params...)> final : public I {
 public:
  explicit Handler(std::function<HRESULT(Params...)> fn) : fn_(std::move(fn)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, kIidUnknown) || IsEqualIID(riid, I::iid)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Params... params) override {
    // Nothing may unwind into the runtime.
    try {
      return fn_(params...);
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  std::atomic<ULONG> refs_{1};
  std::function<HRESULT(Params...)> fn_;
};

template <class I, class F>
Com<I> make_handler(F&& fn) {
  return Com<I>(new Handler<I>(std::forward<F>(fn)));
}

// Texts the runtime allocates with CoTaskMemAlloc, as UTF-8.
std::string take_text(LPWSTR text) {
  if (text == nullptr) return {};
  std::string out = narrow(text);
  CoTaskMemFree(text);
  return out;
}

// The runtime keeps its profile here, not beside the exe: a USB stick may
// be read-only.
std::wstring user_data_folder() {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)) || local == nullptr) {
    CoTaskMemFree(local);
    throw ShellError("the local application data folder is not available for the WebView2 profile");
  }
  std::wstring folder = std::wstring(local) + L"\\korrin\\WebView2";
  CoTaskMemFree(local);
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);  // the runtime reports a real failure
  return folder;
}

class WebView2Shell final : public Shell {
 public:
  ~WebView2Shell() override { shut_down(); }

  void register_link_opener() override { links_open_externally_ = true; }
  void run(const AppContext& context) override;

 private:
  struct Pending {
    std::string document;
    std::uint64_t page_id;
  };

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);

  void create_environment(const WebView2Route& route);
  void create_window();
  void create_view();
  void attach(ICoreWebView2Controller* controller);
  void fail(std::string text);
  void fit_view();
  void settle_answers();
  void on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args);
  void on_resource(ICoreWebView2WebResourceRequestedEventArgs* args);
  void on_navigation(ICoreWebView2NavigationStartingEventArgs* args, bool top_level);
  void on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args);
  void open_externally(const std::string& url);
  void shut_down();

  const AppContext* context_ = nullptr;
  bool links_open_externally_ = false;
  std::string failure_;
  HWND hwnd_ = nullptr;
  std::atomic<HWND> answer_target_{nullptr};  // read by the worker
  Com<ICoreWebView2Environment> environment_;
  Com<ICoreWebView2Controller> controller_;
  Com<ICoreWebView2> webview_;
  std::unique_ptr<CommandQueue> queue_;
  std::mutex answers_mutex_;
  std::deque<PageAnswer> answers_;             // worker -> UI thread
  std::map<std::uint64_t, Pending> pending_;  // UI thread only
  std::uint64_t next_id_ = 1;
};

void WebView2Shell::run(const AppContext& context) {
  context_ = &context;
  const WebView2Route route = find_webview2_route();

  // The runtime's objects live on this thread and call back on it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(com)) throw ShellError("COM could not start on the UI thread: " + hresult_text(com));
  struct ComScope {
    ~ComScope() { CoUninitialize(); }
  } com_scope;

  try {
    create_environment(route);
    create_window();
    create_view();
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

void WebView2Shell::create_environment(const WebView2Route& route) {
  struct Outcome {
    bool done = false;
    HRESULT hr = E_FAIL;
  };
  auto outcome = std::make_shared<Outcome>();
  auto handler = make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [this, outcome](HRESULT hr, ICoreWebView2Environment* environment) {
        outcome->done = true;
        outcome->hr = environment != nullptr ? hr : (FAILED(hr) ? hr : E_POINTER);
        if (SUCCEEDED(outcome->hr)) environment_ = Com<ICoreWebView2Environment>::retain(environment);
        return S_OK;
      });
  const std::wstring data = user_data_folder();
  const HRESULT started = route.create_environment(data.c_str(), handler.get());
  if (FAILED(started)) {
    throw ShellError("the WebView2 environment could not be created: " + hresult_text(started) +
                     " (route: " + route.name + ")");
  }
  // No window yet: the completion arrives through this thread's messages.
  MSG msg;
  while (!outcome->done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (!outcome->done || FAILED(outcome->hr)) {
    throw ShellError("the WebView2 environment could not be created: " + hresult_text(outcome->hr) +
                     " (route: " + route.name + ")");
  }
  // The one start line: which runtime this run uses, for whoever reads a
  // redirected stderr on a PC where the window misbehaves.
  std::fprintf(stderr, "%s %s: WebView2 Runtime %s through %s\n", std::string(context_->app.product_name).c_str(),
               std::string(context_->app.version).c_str(), route.version.c_str(), route.name.c_str());
  std::fflush(stderr);
}

void WebView2Shell::create_window() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  if (RegisterClassExW(&wc) == 0) throw ShellError("the window class could not be registered: " + last_os_error_text());

  const WindowConfig& w = context_->window;
  DWORD style = w.decorated ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!w.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  const std::wstring title = widen(w.title);
  // Created hidden at the system's place; sized once its monitor's DPI is known.
  hwnd_ = CreateWindowExW(0, kWindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, nullptr, nullptr, instance, this);
  if (hwnd_ == nullptr) throw ShellError("the window could not be created: " + last_os_error_text());
  const UINT dpi = GetDpiForWindow(hwnd_);
  RECT frame{0, 0, MulDiv(w.width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
             MulDiv(w.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
  AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  answer_target_ = hwnd_;
  ShowWindow(hwnd_, SW_SHOWDEFAULT);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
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

void WebView2Shell::attach(ICoreWebView2Controller* controller) {
  controller_ = Com<ICoreWebView2Controller>::retain(controller);
  if (FAILED(controller_->get_CoreWebView2(webview_.put())) || !webview_) {
    throw ShellError("the WebView2 view has no web view");
  }
  Com<ICoreWebView2Settings> settings;
  if (SUCCEEDED(webview_->get_Settings(settings.put())) && settings) {
    settings->put_IsScriptEnabled(TRUE);
    settings->put_IsWebMessageEnabled(TRUE);
    settings->put_IsZoomControlEnabled(FALSE);
#ifdef NDEBUG
    settings->put_AreDevToolsEnabled(FALSE);
#else
    settings->put_AreDevToolsEnabled(TRUE);
#endif
  }

  auto check = [](HRESULT hr, const char* what) {
    if (FAILED(hr)) throw ShellError(std::string("the web view refused ") + what + ": " + hresult_text(hr));
  };
  EventRegistrationToken token{};
  check(webview_->add_NavigationStarting(
            make_handler<ICoreWebView2NavigationStartingEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                  on_navigation(args, true);
                  return S_OK;
                })
                .get(),
            &token),
        "the navigation handler");
  check(webview_->add_FrameNavigationStarting(
            make_handler<ICoreWebView2NavigationStartingEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                  on_navigation(args, false);
                  return S_OK;
                })
                .get(),
            &token),
        "the frame navigation handler");
  check(webview_->add_NewWindowRequested(make_handler<ICoreWebView2NewWindowRequestedEventHandler>(
                                             [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
                                               on_new_window(args);
                                               return S_OK;
                                             })
                                             .get(),
                                         &token),
        "the new-window handler");
  check(webview_->add_WebMessageReceived(make_handler<ICoreWebView2WebMessageReceivedEventHandler>(
                                             [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                                               on_web_message(args);
                                               return S_OK;
                                             })
                                             .get(),
                                         &token),
        "the message handler");
  check(webview_->add_WebResourceRequested(
            make_handler<ICoreWebView2WebResourceRequestedEventHandler>(
                [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                  on_resource(args);
                  return S_OK;
                })
                .get(),
            &token),
        "the resource handler");
  const std::wstring filter = widen(std::string(kOrigin) + "/*");
  check(webview_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
        "the resource filter");

  queue_ = std::make_unique<CommandQueue>(handler_, [this](PageAnswer answer) {
    {
      std::lock_guard lock(answers_mutex_);
      answers_.push_back(std::move(answer));
    }
    if (const HWND target = answer_target_.load()) PostMessageW(target, kAnswersReady, 0, 0);
  });

  fit_view();
  controller_->put_IsVisible(TRUE);
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);

  std::string script = kInvokeScript;
  script.replace(script.find("%ORIGIN%"), 8, kOrigin);
  // The page is loaded once the script is in place, so its first document
  // already has the transport.
  check(webview_->AddScriptToExecuteOnDocumentCreated(
            widen(script).c_str(), make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
                                       [this](HRESULT hr, LPCWSTR) {
                                         if (!webview_) return S_OK;
                                         if (FAILED(hr)) {
                                           fail("the page transport could not be installed: " + hresult_text(hr));
                                           return S_OK;
                                         }
                                         const std::wstring page =
                                             widen(std::string(kOrigin) + std::string(context_->window.page));
                                         const HRESULT navigated = webview_->Navigate(page.c_str());
                                         if (FAILED(navigated)) {
                                           fail("the page could not be opened: " + hresult_text(navigated));
                                         }
                                         return S_OK;
                                       })
                                       .get()),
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
  // Only the app's own page may call commands; anything else gets no answer.
  if (!is_app_url(take_text(raw_source), kOrigin)) return;
  LPWSTR raw = nullptr;
  if (FAILED(args->get_WebMessageAsJson(&raw))) return;
  std::optional<PageMessage> message = parse_page_message(take_text(raw));
  if (!message) return;
  if (message->call.command.empty()) {
    const PageAnswer refused{message->call.id, false, "a page call needs a command name"};
    webview_->PostWebMessageAsJson(widen(encode_page_answer(message->document, refused)).c_str());
    return;
  }
  PageCall call = std::move(message->call);
  const std::uint64_t page_id = call.id;
  call.id = next_id_++;
  pending_[call.id] = Pending{std::move(message->document), page_id};
  queue_->post(std::move(call));
}

void WebView2Shell::settle_answers() {
  std::deque<PageAnswer> ready;
  {
    std::lock_guard lock(answers_mutex_);
    ready.swap(answers_);
  }
  for (PageAnswer& answer : ready) {
    const auto it = pending_.find(answer.id);
    if (it == pending_.end()) continue;
    const Pending p = std::move(it->second);
    pending_.erase(it);
    answer.id = p.page_id;
    // Posted to whatever document is loaded now; only the one that holds
    // the token takes it.
    if (webview_) webview_->PostWebMessageAsJson(widen(encode_page_answer(p.document, answer)).c_str());
  }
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

void WebView2Shell::open_externally(const std::string& url) {
  // decide_navigation lets only http(s), mailto, tel and the location
  // settings page through, so this never starts a program or opens a file.
  if (!links_open_externally_) return;
  ShellExecuteW(hwnd_, L"open", widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void WebView2Shell::shut_down() {
  answer_target_ = nullptr;
  // The worker may still be finishing a call; it must stop before the view goes.
  queue_.reset();
  if (controller_) controller_->Close();
  webview_.reset();
  controller_.reset();
  environment_.reset();
  pending_.clear();
  if (hwnd_ != nullptr) {
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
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
      settle_answers();
      return 0;
    case WM_DESTROY:
      answer_target_ = nullptr;
      hwnd_ = nullptr;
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
