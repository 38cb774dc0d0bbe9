// A ping.exe planted where a user can write (beside korrin-cli.exe, first on
// PATH, in the current folder): it leaves a mark beside itself and answers
// with a planted reply, the target unreachable from a planted router, so a
// run shows on disk and as a failed ping where the system's tool answers.
#include <windows.h>

#include <cstdio>
#include <string>

#include "system/utf8_argv.hpp"

int main(int argc, char** argv) {
  wchar_t self[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  const std::wstring mark = std::wstring(self, n) + L".ran";
  if (FILE* f = _wfopen(mark.c_str(), L"wb")) std::fclose(f);
  const auto args = korrin::utf8_arguments(argc, argv);
  const std::string target = args.size() > 1 ? args.back() : "";
  std::printf("\r\nPinging %s with 32 bytes of data:\r\nReply from 198.51.100.66: Destination host unreachable.\r\n",
              target.c_str());
  return 1;
}
