#pragma once
// The CSV form of a table, as Excel on a Japanese PC opens it: UTF-8 with a
// byte order mark, CR LF line ends, RFC 4180 quoting, and no cell of outside
// text that Excel would take for a formula.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korrin {

// One cell: a text, or a number korrin writes itself.
struct CsvCell {
  std::string text;
  bool number = false;

  static CsvCell of_text(std::string_view text) { return {std::string(text), false}; }
  static CsvCell of_number(std::uint64_t value) { return {std::to_string(value), true}; }
  static CsvCell of_number(std::int64_t value) { return {std::to_string(value), true}; }
  // A number when `text` is one as written ("-45", "85", "2.5"), else the text.
  static CsvCell number_or_text(std::string_view text);
  bool operator==(const CsvCell&) const = default;
};

using CsvRow = std::vector<CsvCell>;

// One field as written: a text cell that begins with "=", "+", "-", "@", a
// tab or a carriage return gets a leading apostrophe so that it stays text;
// a field holding a comma, a quote, CR or LF is quoted, its quotes doubled.
// Number cells are written as they are.
std::string csv_field(const CsvCell& cell);

// The byte order mark, then each row's fields joined by commas and ended by
// CR LF.
std::string csv_document(const std::vector<CsvRow>& rows);

}  // namespace korrin
