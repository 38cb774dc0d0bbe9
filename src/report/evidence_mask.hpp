#pragma once
// Masking of evidence values for a report that is shared outside the site.
#include <string>
#include <string_view>

namespace korrin {

// What replaces a sensitive value: "[マスク済み]".
inline constexpr std::string_view kMaskText = "[マスク済み]";

// True when the whole label is one of the always-masked labels (byte for byte).
bool is_masked_label(std::string_view label);

// True when some run of digits and dots in `value` is a dotted quad (0..255 each).
bool holds_ipv4_address(std::string_view value);

// True when some white-space separated word is six two-digit hex parts joined by ":" or "-".
bool holds_mac_address(std::string_view value);

// The one masking rule of every report: a value that is `always_sensitive`
// (an identifying field) or holds an IPv4 or MAC address becomes kMaskText
// whole, except blank ones and exactly "未取得"; everything else stays.
std::string mask_value(std::string_view value, bool always_sensitive);

// The value a masked report prints: sensitive values become kMaskText whole,
// except blank ones and exactly "未取得"; everything else stays unchanged.
std::string mask_evidence_value(std::string_view label, std::string_view value);

}  // namespace korrin
