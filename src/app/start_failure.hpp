#pragma once
// What a worker who double-clicked korrin.exe sees when it cannot start:
// stderr goes nowhere without a console, so the cause and the fix are also
// shown in a message box there.
#include <string>
#include <string_view>

namespace korrin {

// The Japanese text of the box for the one English line of a failed start:
// the cause, what to do, and the English line itself for the support desk.
std::string start_failure_message(std::string_view reason);

// Shows start_failure_message(reason) when the program has no console or
// stderr to write to (started from Explorer); does nothing otherwise, and
// nothing on Linux, where the line on stderr is the whole report.
void tell_start_failure(std::string_view reason);

}  // namespace korrin
