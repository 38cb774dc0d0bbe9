#pragma once
// IPv4 addresses in strict dotted-quad form only: four decimal numbers 0-255,
// no leading zeros, signs or spaces, at most 15 characters.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korrin {

using Ipv4Address = std::array<std::uint8_t, 4>;

std::optional<Ipv4Address> parse_ipv4(std::string_view text);

std::string ipv4_text(const Ipv4Address& address);

}  // namespace korrin
