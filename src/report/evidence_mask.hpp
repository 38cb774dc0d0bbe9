#pragma once
// Masking of evidence values for a report that is shared outside the site.
#include <string>
#include <string_view>

namespace korrin {

// What replaces a sensitive value: "[マスク済み]".
inline constexpr std::string_view kMaskText = "[マスク済み]";

// True when the whole label is one of the always-masked labels (byte for byte).
bool is_masked_label(std::string_view label);

// The tests below look inside words: an address bounded by any character
// that cannot be part of it counts ("for 192.168.1.7.", "BSSID:…", "(…)",
// "mac=…,").

// True when some run of digits and dots in `value`, without the dots at its
// ends, is a dotted quad (0..255 each).
bool holds_ipv4_address(std::string_view value);

// True when `value` holds six two-digit hex parts joined by ":" or "-" (not
// seven), twelve hex digits bare, or three four-digit hex parts joined by ".".
bool holds_mac_address(std::string_view value);

// True when some run of hex digits, ":" and "." is an IPv6 address: groups of
// at most four hex digits with "::", or eight of them; a zone ("%12") after
// it changes nothing. Times such as 12:30:45 are none.
bool holds_ipv6_address(std::string_view value);

// Any of the three.
bool holds_address(std::string_view value);

// The one masking rule of every report: blank values and exactly "未取得"
// stay; an `always_sensitive` value (an identifying field) becomes kMaskText
// whole. In any other value each URL word ("http://…", "//…", a path "/…")
// keeps only its scheme, host and path (the host masked when it is an
// address, user and port dropped; what follows its "?" or "#" becomes
// kMaskText); what then still holds an address becomes kMaskText whole,
// and the rest stays as it is.
std::string mask_value(std::string_view value, bool always_sensitive);

// The value a masked report prints: sensitive values become kMaskText whole,
// except blank ones and exactly "未取得"; everything else stays unchanged.
std::string mask_evidence_value(std::string_view label, std::string_view value);

}  // namespace korrin
