#pragma once
// Decoding of one command's argument object, kind by kind. A fault throws
// ArgumentError with the bridge's full failure text; the dispatcher catches it,
// so handlers read their arguments in table order and stop at the first fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostic_result.hpp"

namespace korrin {

struct ArgumentError {
  std::string text;
};

class Args {
 public:
  Args(std::string_view command, const json& object) : command_(command), object_(object) {}

  // A JSON string, unchanged. Absent or null: missing / invalid.
  std::string required_string(std::string_view key) const;
  // Absent or null: nothing; a JSON string: that text.
  std::optional<std::string> optional_string(std::string_view key) const;
  // JSON true or false only.
  bool boolean(std::string_view key) const;
  // A JSON integer 0..2^64-1 written without fraction or exponent.
  std::uint64_t unsigned_integer(std::string_view key) const;
  // A JSON array of at most `most` strings, each unchanged.
  std::vector<std::string> string_list(std::string_view key, std::size_t most) const;
  // A result list by the record decoding rules.
  std::vector<DiagnosticResult> results(std::string_view key) const;
  // Absent or null: nothing; else the value through `decode`, whose failure
  // text becomes the reason.
  template <class T>
  std::optional<T> optional_record(std::string_view key, Expected<T> (*decode)(const json&)) const {
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return std::nullopt;
    auto decoded = decode(*it);
    if (!decoded) invalid(key, decoded.error());
    return std::move(decoded).value();
  }

 private:
  const json& require(std::string_view key) const;
  [[noreturn]] void invalid(std::string_view key, const std::string& reason) const;

  std::string_view command_;
  const json& object_;
};

}  // namespace korrin
