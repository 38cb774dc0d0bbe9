#pragma once
// UTF-8 as the program holds all text: sequences, code points and the lossy
// decoding of bytes that may not be UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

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

// The code point of the well-formed UTF-8 sequence starting at text[i], and
// the sequence's length in bytes. For text that is valid UTF-8 (decoded).
struct CodePoint {
  char32_t value;
  std::size_t length;
};
CodePoint code_point_at(std::string_view text, std::size_t i);

}  // namespace korrin
