#pragma once
// The readers of this PC, made once per process: on Windows the system's
// network APIs, with the tools where an API is missing; the tools elsewhere.
// KORRIN_READERS=tools, read at the first call, makes Windows use the tools
// throughout (support on a PC where an API misbehaves, and the tests of
// that path).
#include <optional>
#include <string_view>

#include "readers/network_readers.hpp"

namespace korrin {

enum class ReaderChoice { system_apis, tools };

// KORRIN_READERS's value to a choice: "tools" (any letter case, blanks
// around ignored) is the tools; unset, empty or anything else the default.
ReaderChoice reader_choice_of(std::optional<std::string_view> setting);

// Shared by every call and thread; the readers keep no state between calls.
NetworkReaders& system_readers();

// The two sets system_readers chooses from, for the benchmark that sets them
// side by side: the tools' outputs, and (Windows only) the system's APIs with
// the tools where an API is missing.
NetworkReaders& system_tool_readers();
#ifdef _WIN32
NetworkReaders& system_api_readers();
#endif

}  // namespace korrin
