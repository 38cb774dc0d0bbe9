#pragma once
// UTF-8 <-> UTF-16 at the edge of Windows calls. Inside the program every
// text is UTF-8; these are called right at the system call. Portable code:
// unpaired surrogates and ill-formed UTF-8 turn into U+FFFD.
#include <string>
#include <string_view>

namespace korrin {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace korrin
