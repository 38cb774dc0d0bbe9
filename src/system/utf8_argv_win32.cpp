// Windows: CommandLineToArgvW over the wide command line, narrowed to UTF-8.
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "system/utf8_argv.hpp"
#include "system/wide.hpp"

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(narrow(wide[i]));
  LocalFree(wide);
  return out;
}

void use_binary_stdio() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

bool write_standard(DWORD which, std::FILE* stream, std::string_view text) {
  const HANDLE out = GetStdHandle(which);
  DWORD mode = 0;
  if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
  }
  std::fflush(stream);
  const std::wstring wide = widen(text);
  // Bounded pieces: old consoles refuse very large single writes.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t n = wide.size() - at < kPiece ? wide.size() - at : kPiece;
    // Never split a surrogate pair between two writes.
    if (at + n < wide.size() && wide[at + n - 1] >= 0xD800 && wide[at + n - 1] <= 0xDBFF) --n;
    DWORD written = 0;
    if (!WriteConsoleW(out, wide.data() + at, static_cast<DWORD>(n), &written, nullptr) || written == 0) return false;
    at += written;
  }
  return true;
}

}  // namespace

bool write_standard_output(std::string_view text) { return write_standard(STD_OUTPUT_HANDLE, stdout, text); }

bool write_standard_error(std::string_view text) { return write_standard(STD_ERROR_HANDLE, stderr, text); }

}  // namespace korrin
