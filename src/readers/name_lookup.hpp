#pragma once
// A host name to its first IPv4 address through the system's DNS client
// (Windows).
#include <chrono>
#include <string_view>

#include "readers/network_readers.hpp"

namespace korrin {

// A lookup waits this long at most.
inline constexpr std::chrono::seconds kNameLookupBound{5};

// The first A record of `name`: resolved with the dotted address; refused
// with the system's text when the name does not resolve or no answer came
// within kNameLookupBound; not_run when no lookup could be started.
NameLookup lookup_name_api(std::string_view name);

}  // namespace korrin
