// The control of planted_dlls.sh: a program that imports the IP helper, DNS
// and WinHTTP DLLs the usual way, so the loader binds them before main. It
// calls none of them (a planted copy exports nothing).
#include <windows.h>
#include <iphlpapi.h>
#include <windns.h>
#include <winhttp.h>

int main(int argc, char**) {
  if (argc > 1000) {
    GetNumberOfInterfaces(nullptr);
    DnsFree(nullptr, DnsFreeFlat);
    WinHttpCloseHandle(nullptr);
  }
  return 0;
}
