#pragma once
// Text and timing helpers shared by every reader of tool output.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korrin {

// The UTF-8 sequence starting at bytes[i]: its length when well formed,
// else the length of its maximal ill-formed subpart (at least 1).
struct Utf8Sequence {
  std::size_t length;
  bool well_formed;
};
Utf8Sequence utf8_sequence_at(std::string_view bytes, std::size_t i);

// Bytes read as UTF-8; each maximal ill-formed subpart becomes one U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// Strips characters with the Unicode White_Space property (U+3000 included)
// from both ends; inner white space stays.
std::string trim(std::string_view text);

// `value` unchanged when it holds any non-white-space character, else `fallback`.
std::string non_blank_or(std::string_view value, std::string_view fallback);

// The words of `text` between runs of White_Space (U+3000 included); no empty words.
std::vector<std::string_view> split_white_space(std::string_view text);

// Bytes of a tool's text kept in an answer.
inline constexpr std::size_t kToolTextCap = 4096;

// `text` when it fits in `cap` bytes; else its first characters up to `cap`
// bytes, cut at a character boundary, then "…" and the whole size:
// "<kept>… (16777216 bytes)". For error texts taken from a tool.
std::string cap_tool_text(std::string_view text, std::size_t cap = kToolTextCap);

// An exit code as messages show it: Some(1), Some(-1).
std::string exit_code_text(std::int32_t code);

using MonotonicClock = std::chrono::steady_clock;

// Whole milliseconds in `d`, fractions dropped; negative durations give 0.
std::uint64_t whole_ms(std::chrono::nanoseconds d);

// Whole milliseconds elapsed on the monotonic clock since `start`.
std::uint64_t elapsed_ms(MonotonicClock::time_point start);

}  // namespace korrin
