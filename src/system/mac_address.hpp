#pragma once
// MAC addresses as the system's tools print them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace korrin {

// Six two-digit hexadecimal parts joined by "-" or by ":" (as arp and netsh
// print them), any letter case: the 48-bit value; else nothing.
std::optional<std::uint64_t> parse_mac_address(std::string_view text);

}  // namespace korrin
