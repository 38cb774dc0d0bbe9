#include "report/evidence_mask.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "model/evidence_labels.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kNotObtained = "未取得";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_alphanumeric(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool all_hex(std::string_view part) { return std::all_of(part.begin(), part.end(), is_hex); }

// One octet: a non-empty run of digits, leading zeros allowed, value at most 255.
bool is_octet(std::string_view part) {
  if (part.empty()) return false;
  unsigned value = 0;
  for (const char c : part) {
    if (!is_digit(c)) return false;
    // Stop early so a long run of digits cannot overflow.
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return false;
  }
  return true;
}

// The parts of `piece` between the separators; empty parts kept.
std::vector<std::string_view> parts_of(std::string_view piece, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = piece.find_first_of(separators, start);
    parts.push_back(piece.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) return parts;
    start = sep + 1;
  }
}

bool is_dotted_quad(std::string_view piece) {
  const auto parts = parts_of(piece, ".");
  return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), is_octet);
}

// True when some maximal streak of parts that pass `is_group` is exactly
// `count` long: six parts of a MAC, but not seven.
bool has_streak(const std::vector<std::string_view>& parts, std::size_t count, bool (*is_group)(std::string_view)) {
  std::size_t streak = 0;
  for (const auto part : parts) {
    if (is_group(part)) {
      ++streak;
      continue;
    }
    if (streak == count) return true;
    streak = 0;
  }
  return streak == count;
}

bool is_two_hex(std::string_view part) { return part.size() == 2 && all_hex(part); }

bool is_four_hex(std::string_view part) { return part.size() == 4 && all_hex(part); }

// Calls `test` on each maximal run of bytes that pass `in_run`. Bytes of
// multi-byte UTF-8 characters pass none of the tests below, so a byte-wise
// split equals a split by characters.
bool any_run(std::string_view value, bool (*in_run)(char), const std::function<bool(std::string_view)>& test) {
  std::size_t i = 0;
  while (i < value.size()) {
    if (!in_run(value[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < value.size() && in_run(value[i])) ++i;
    if (test(value.substr(start, i - start))) return true;
  }
  return false;
}

// Groups of at most four hex digits joined by ":", the last one possibly a
// dotted quad; with "::" or all eight groups. Times (12:30:45) have neither.
bool is_ipv6_run(std::string_view run) {
  while (!run.empty() && run.back() == '.') run.remove_suffix(1);
  const auto groups = parts_of(run, ":");
  if (groups.size() < 3) return false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto g = groups[i];
    const bool last = i + 1 == groups.size();
    if (!((g.size() <= 4 && all_hex(g)) || (last && is_dotted_quad(g)))) return false;
  }
  if (run.find("::") != std::string_view::npos) return std::any_of(run.begin(), run.end(), is_hex);
  return groups.size() == 8 && std::none_of(groups.begin(), groups.end(), [](auto g) { return g.empty(); });
}

bool is_url_scheme_char(char c) { return is_alphanumeric(c) || c == '+' || c == '-' || c == '.'; }

bool is_url_end(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The host of an authority ("user@host:port", "[v6]:port") without user and port.
std::string_view host_of(std::string_view authority) {
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    return authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
  }
  // More than one ":" is an address without brackets; one ends the port.
  if (std::count(authority.begin(), authority.end(), ':') == 1) authority = authority.substr(0, authority.find(':'));
  return authority;
}

// What a URL's path and what follows show: the path, and kMaskText after a
// "?" or "#" (a portal's query carries the MAC, BSSID and SSID it was given).
std::string path_shown(std::string_view tail) {
  const auto path_end = tail.find_first_of("?#");
  if (path_end == std::string_view::npos) return std::string(tail);
  return std::string(tail.substr(0, path_end + 1)) + std::string(kMaskText);
}

// A URL after its "scheme:" cut to scheme, host (masked when it is an
// address) and path; user and port are dropped.
std::string url_shown(std::string_view scheme, std::string_view rest) {
  const auto authority_end = rest.find_first_of("/?#");
  const auto authority = rest.substr(0, authority_end);
  const auto tail = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  const auto host = host_of(authority);
  const std::string shown_host = holds_address(host) ? std::string(kMaskText) : std::string(host);
  return std::string(scheme) + "//" + shown_host + path_shown(tail);
}

// One word of a value as mask_value shows it: an absolute URL in it
// ("http://…", "url=http://…"), one without scheme ("//host/…") or a path
// ("/login?…", a relative Location) cut as above; any other word unchanged.
std::string word_shown(std::string_view word) {
  if (const auto mark = word.find("://"); mark != std::string_view::npos) {
    std::size_t start = mark;
    while (start > 0 && is_url_scheme_char(word[start - 1])) --start;
    if (start < mark) {
      return std::string(word.substr(0, start)) + url_shown(word.substr(start, mark + 1 - start), word.substr(mark + 3));
    }
  }
  if (word.substr(0, 2) == "//") return url_shown("", word.substr(2));
  if (!word.empty() && word.front() == '/') return path_shown(word);
  return std::string(word);
}

// `value` with each word as word_shown shows it; the white space stays.
std::string with_urls_cut(std::string_view value) {
  std::string out;
  std::size_t i = 0;
  while (i < value.size()) {
    if (is_url_end(value[i])) {
      out += value[i++];
      continue;
    }
    const std::size_t start = i;
    while (i < value.size() && !is_url_end(value[i])) ++i;
    out += word_shown(value.substr(start, i - start));
  }
  return out;
}

}  // namespace

bool is_masked_label(std::string_view label) {
  for (const auto masked : label::masked) {
    if (label == masked) return true;
  }
  return false;
}

bool holds_ipv4_address(std::string_view value) {
  return any_run(value, [](char c) { return is_digit(c) || c == '.'; }, [](std::string_view run) {
    // A dot around the address is the sentence's or the next word's, not the address's.
    while (!run.empty() && run.front() == '.') run.remove_prefix(1);
    while (!run.empty() && run.back() == '.') run.remove_suffix(1);
    return is_dotted_quad(run);
  });
}

bool holds_mac_address(std::string_view value) {
  // Words of letters, digits and the separators: six two-digit parts joined
  // by ":" or "-" ("BSSID:0a:..." included), twelve digits bare, or three
  // four-digit parts joined by ".".
  const bool separated = any_run(value, [](char c) { return is_alphanumeric(c) || c == ':' || c == '-'; },
                                 [](std::string_view run) { return has_streak(parts_of(run, ":-"), 6, is_two_hex); });
  if (separated) return true;
  return any_run(value, [](char c) { return is_alphanumeric(c) || c == '.'; }, [](std::string_view run) {
    const auto parts = parts_of(run, ".");
    const bool bare = std::any_of(parts.begin(), parts.end(), [](auto p) { return p.size() == 12 && all_hex(p); });
    return bare || has_streak(parts, 3, is_four_hex);
  });
}

bool holds_ipv6_address(std::string_view value) {
  // A zone ("%12") ends the run; the address before it is what counts.
  return any_run(value, [](char c) { return is_hex(c) || c == ':' || c == '.'; }, is_ipv6_run);
}

bool holds_address(std::string_view value) {
  return holds_ipv4_address(value) || holds_mac_address(value) || holds_ipv6_address(value);
}

std::string mask_value(std::string_view value, bool always_sensitive) {
  if (trim(value).empty() || value == kNotObtained) return std::string(value);
  if (always_sensitive) return std::string(kMaskText);
  std::string shown = with_urls_cut(value);
  if (holds_address(shown)) return std::string(kMaskText);
  return shown;
}

std::string mask_evidence_value(std::string_view label, std::string_view value) {
  return mask_value(value, is_masked_label(label));
}

}  // namespace korrin
