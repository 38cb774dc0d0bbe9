#include "system/text.hpp"

#include <charconv>

#include "system/utf8.hpp"

namespace korrin {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Start of the last code point of valid UTF-8 `s` (s non-empty).
std::size_t last_code_point_start(std::string_view s) {
  std::size_t i = s.size() - 1;
  while (i > 0 && is_continuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::size_t white_space_length_at(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return is_white_space(b0) ? 1 : 0;
  // A continuation byte, inside a character, is not well formed on its own.
  const Utf8Sequence sequence = utf8_sequence_at(text, i);
  if (!sequence.well_formed) return 0;
  return is_white_space(code_point_at(text, i).value) ? sequence.length : 0;
}


std::string trim(std::string_view text) {
  while (!text.empty()) {
    const CodePoint first = code_point_at(text, 0);
    if (!is_white_space(first.value)) break;
    text.remove_prefix(first.length);
  }
  while (!text.empty()) {
    const std::size_t start = last_code_point_start(text);
    if (!is_white_space(code_point_at(text, start).value)) break;
    text.remove_suffix(text.size() - start);
  }
  return std::string(text);
}

std::string non_blank_or(std::string_view value, std::string_view fallback) {
  return trim(value).empty() ? std::string(fallback) : std::string(value);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t word_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const CodePoint c = code_point_at(text, i);
    if (is_white_space(c.value)) {
      if (i > word_start) words.push_back(text.substr(word_start, i - word_start));
      word_start = i + c.length;
    }
    i += c.length;
  }
  if (text.size() > word_start) words.push_back(text.substr(word_start));
  return words;
}

namespace {

bool is_replaced_control(unsigned char c) { return c < 0x20 && c != '\t' && c != '\r' && c != '\n'; }

std::string without_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (is_replaced_control(static_cast<unsigned char>(c))) {
      out += kReplacement;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string cap_tool_text(std::string_view text, std::size_t cap) {
  if (text.size() <= cap) return without_controls(text);
  std::size_t end = cap;
  // Back to the first byte of the character that does not fit.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return without_controls(text.substr(0, end)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

std::string tool_text(std::string_view text, std::size_t cap) {
  constexpr std::string_view kEllipsis = "\u2026";
  std::string out;
  std::size_t i = 0;
  // Only what can be kept is read: a 10 MB text costs no more than `cap`.
  while (i < text.size()) {
    const std::size_t length = utf8_sequence_at(text, i).length;
    const bool control = is_replaced_control(static_cast<unsigned char>(text[i]));
    const std::size_t width = control ? kReplacement.size() : length;
    if (out.size() + width > cap) break;
    out.append(control ? kReplacement : text.substr(i, length));
    i += length;
  }
  if (i == text.size()) return out;
  while (!out.empty() && out.size() + kEllipsis.size() > cap) out.resize(last_code_point_start(out));
  if (out.size() + kEllipsis.size() <= cap) out += kEllipsis;
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
  // from_chars takes a "-" but not a "+"; one sign at most.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string exit_code_text(std::int32_t code) { return "終了コード " + std::to_string(code); }

}  // namespace korrin
