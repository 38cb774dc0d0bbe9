#include "report/evidence_mask.hpp"

#include "model/evidence_labels.hpp"
#include "system/text.hpp"

namespace korrin {

namespace {

constexpr std::string_view kNotObtained = "未取得";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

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

bool is_dotted_quad(std::string_view piece) {
  int parts = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = piece.find('.', start);
    const auto part = piece.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (++parts > 4 || !is_octet(part)) return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

bool is_mac_word(std::string_view word) {
  int parts = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = word.find_first_of(":-", start);
    const auto part = word.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
    if (++parts > 6 || part.size() != 2 || !is_hex(part[0]) || !is_hex(part[1])) return false;
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return parts == 6;
}

}  // namespace

bool is_masked_label(std::string_view label) {
  for (const auto masked : label::masked) {
    if (label == masked) return true;
  }
  return false;
}

bool holds_ipv4_address(std::string_view value) {
  // Bytes of multi-byte UTF-8 characters are neither digits nor dots, so a
  // byte-wise split equals a split by characters.
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = start;
    while (end < value.size() && (is_digit(value[end]) || value[end] == '.')) ++end;
    if (end > start && is_dotted_quad(value.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool holds_mac_address(std::string_view value) {
  for (const auto word : split_white_space(value)) {
    if (is_mac_word(word)) return true;
  }
  return false;
}

std::string mask_value(std::string_view value, bool always_sensitive) {
  const bool sensitive = always_sensitive || holds_ipv4_address(value) || holds_mac_address(value);
  if (!sensitive || trim(value).empty() || value == kNotObtained) return std::string(value);
  return std::string(kMaskText);
}

std::string mask_evidence_value(std::string_view label, std::string_view value) {
  return mask_value(value, is_masked_label(label));
}

}  // namespace korrin
