#pragma once
// What the tools print, as UTF-8 text. Windows console tools write in the
// console's code page when their output is a pipe (Shift_JIS on Japanese
// Windows), some builds write UTF-8, and the PowerShell scripts ask for UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace korrin {

// Valid UTF-8 as it is; else, on Windows, the bytes read from the OEM code
// page; where that fails (or on POSIX) UTF-8 with replacement.
std::string decode_tool_output(std::string_view bytes);

// The bytes converted from the system's OEM code page; nothing where the
// bytes do not convert cleanly, and always nothing on POSIX.
std::optional<std::string> decode_oem_code_page(std::string_view bytes);

// The system's OEM code page (932 on Japanese Windows); 0 on POSIX.
unsigned oem_code_page();

}  // namespace korrin
