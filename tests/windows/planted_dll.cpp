// A DLL planted beside a program under a system DLL's name: loading it
// leaves a mark beside itself ("<its path>.ran"). It exports nothing, so a
// program bound to it would fail its first call; the mark is what counts.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(self, path, MAX_PATH * 4);
  const std::wstring mark = std::wstring(path, n) + L".ran";
  const HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}
