#include "app/window_webview2.hpp"

#include <string>

#include "app/shell.hpp"
#include "system/os_error.hpp"
#include "system/wide.hpp"

namespace korrin {

HWND create_app_window(const WindowConfig& w, WNDPROC procedure, void* self) {
  constexpr wchar_t kWindowClass[] = L"korrin";
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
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
  const UINT dpi = GetDpiForWindow(hwnd);
  RECT frame{0, 0, MulDiv(w.width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
             MulDiv(w.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
  AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
  SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return hwnd;
}

}  // namespace korrin
