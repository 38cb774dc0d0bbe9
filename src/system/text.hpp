#pragma once
// Text helpers shared by every reader of tool output: white space, lines,
// ASCII case, integers, the cap of a tool text and the exit code text.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korrin {

// The Unicode White_Space property (U+3000 included).
bool is_white_space(char32_t c);

// Byte length of the White_Space character starting at text[i], 0 for any
// other character. Any byte index will do: inside a character, or at a byte
// that is not well-formed UTF-8, the answer is 0.
std::size_t white_space_length_at(std::string_view text, std::size_t i);

// Strips characters with the Unicode White_Space property (U+3000 included)
// from both ends; inner white space stays.
std::string trim(std::string_view text);

// `value` unchanged when it holds any non-white-space character, else `fallback`.
std::string non_blank_or(std::string_view value, std::string_view fallback);

// The words of `text` between runs of White_Space (U+3000 included); no empty words.
std::vector<std::string_view> split_white_space(std::string_view text);

// The lines of `text`, split at each "\n" and without the "\r" of a "\r\n";
// a line break at the very end closes the last line and starts no empty one.
//   for (const std::string_view line : lines_of(text)) ...
class LineRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    iterator() = default;
    iterator(std::string_view text, std::size_t start) : text_(text), start_(start) { find_end(); }

    std::string_view operator*() const {
      std::string_view line = text_.substr(start_, end_ - start_);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      return line;
    }
    iterator& operator++() {
      start_ = end_ == text_.size() ? end_ : end_ + 1;
      find_end();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return start_ == other.start_; }

   private:
    void find_end() {
      const auto line_feed = text_.find('\n', start_);
      end_ = line_feed == std::string_view::npos ? text_.size() : line_feed;
    }

    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
  };

  explicit LineRange(std::string_view text) : text_(text) {}
  iterator begin() const { return iterator(text_, 0); }
  iterator end() const { return iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

inline LineRange lines_of(std::string_view text) { return LineRange(text); }

// `text` with the ASCII letters A-Z in lower case; every other byte (UTF-8
// included) stays as it is.
std::string ascii_lower(std::string_view text);

// Equal byte for byte once ASCII letters are folded to one case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// `text` as a whole decimal 32-bit integer: one optional "+" or "-", then
// ASCII digits and nothing else. Nothing when it is not one or out of range.
std::optional<std::int32_t> parse_int32(std::string_view text);

// Bytes of a tool's text kept in an answer.
inline constexpr std::size_t kToolTextCap = 4096;

// `text` when it fits in `cap` bytes; else its first characters up to `cap`
// bytes, cut at a character boundary, then "…" and the whole size:
// "<kept>… (16777216 bytes)". For error texts taken from a tool; controls
// are replaced as by tool_text.
std::string cap_tool_text(std::string_view text, std::size_t cap = kToolTextCap);

// Bytes of one field read from a tool (a name, a state, an address) and of
// one free text (a message) kept in a record.
inline constexpr std::size_t kToolFieldCap = 256;
inline constexpr std::size_t kToolFreeTextCap = 4096;

// A text read from a tool, fit for a record: each NUL and other C0 control
// but tab, CR and LF becomes U+FFFD (raw ESC or NUL must not reach a report
// file), and a text past `cap` bytes keeps its first characters, cut at a
// character boundary, and ends in "…", at most `cap` bytes in all.
std::string tool_text(std::string_view text, std::size_t cap);
inline std::string tool_field(std::string_view text) { return tool_text(text, kToolFieldCap); }

// An exit code as messages show it: 終了コード 1, 終了コード -1.
std::string exit_code_text(std::int32_t code);

}  // namespace korrin
