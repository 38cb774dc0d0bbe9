#include "app/window_webview2.hpp"

#include <string>

#include "app/shell.hpp"
#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

namespace {

constexpr wchar_t kWindowClass[] = L"korrin";
// Per session (Local\): each signed-in user has a profile of their own.
constexpr wchar_t kLockName[] = L"Local\\korrin-window";

COLORREF colour(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The per-monitor DPI functions came with Windows 10 1607; resolved here so
// that an older system starts at the system DPI instead of refusing the exe.
struct DpiFunctions {
  using ForWindow = UINT(WINAPI*)(HWND);
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  ForWindow for_window = nullptr;
  AdjustForDpi adjust = nullptr;
  DpiFunctions() {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return;
    for_window = reinterpret_cast<ForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    adjust = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
  }
};

const DpiFunctions& dpi_functions() {
  static const DpiFunctions functions;
  return functions;
}

UINT window_dpi(HWND hwnd) {
  if (const auto for_window = dpi_functions().for_window) {
    if (const UINT dpi = for_window(hwnd)) return dpi;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void adjust_frame(RECT& frame, DWORD style, UINT dpi) {
  if (const auto adjust = dpi_functions().adjust) {
    if (adjust(&frame, style, FALSE, 0, dpi)) return;
  }
  AdjustWindowRectEx(&frame, style, FALSE, 0);
}

}  // namespace

HWND create_app_window(const WindowConfig& w, WNDPROC procedure, void* self) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The page's colour from the first paint: no white flash before it loads.
  wc.hbrBackground = CreateSolidBrush(colour(w.background_rgb));
  wc.lpszClassName = kWindowClass;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  if (RegisterClassExW(&wc) == 0) throw ShellError("the window class could not be registered: " + last_os_error_text());

  DWORD style = w.decorated ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!w.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  const std::wstring title = widen(w.title);
  // Created hidden at the system's place; sized once its monitor's DPI is known.
  const HWND hwnd = CreateWindowExW(0, kWindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, nullptr, nullptr, instance, self);
  if (hwnd == nullptr) throw ShellError("the window could not be created: " + last_os_error_text());
  const UINT dpi = window_dpi(hwnd);
  RECT frame{0, 0, MulDiv(w.width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
             MulDiv(w.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
  adjust_frame(frame, style, dpi);
  SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return hwnd;
}

void paint_starting(HWND hwnd, const WindowConfig& w) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(hwnd, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  const int dpi = static_cast<int>(window_dpi(hwnd));
  // The page's own face and size; font linking supplies the kana elsewhere.
  const HFONT font = CreateFontW(-MulDiv(16, dpi, USER_DEFAULT_SCREEN_DPI), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"Yu Gothic UI");
  const HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour(w.text_rgb));
  std::wstring text = widen(w.starting_text);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old != nullptr) SelectObject(dc, old);
  if (font != nullptr) DeleteObject(font);
  EndPaint(hwnd, &paint);
}

HANDLE claim_the_window() {
  const HANDLE lock = CreateMutexW(nullptr, FALSE, kLockName);
  if (lock == nullptr) throw ShellError("the one-window lock could not be made: " + last_os_error_text());
  // Bounded: the other one may be just starting (no window yet) or just
  // ending (the lock comes free).
  for (int waited_ms = 0; waited_ms < 10000; waited_ms += 100) {
    const DWORD taken = WaitForSingleObject(lock, waited_ms == 0 ? 0 : 100);
    if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) return lock;
    if (const HWND other = FindWindowW(kWindowClass, nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(other, &process);
      // This process was just started by the user and may take the
      // foreground; it hands that right on to the window it shows.
      AllowSetForegroundWindow(process);
      if (IsIconic(other)) ShowWindowAsync(other, SW_RESTORE);
      SetForegroundWindow(other);
      break;
    }
  }
  CloseHandle(lock);
  return nullptr;
}

}  // namespace korrin
