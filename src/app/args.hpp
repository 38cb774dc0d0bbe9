#pragma once
// One command's argument object, read key by key through the bridge's field
// reader in the order the handler asks. A fault throws DecodeError with the
// bridge's whole failure text ("command <name> missing required key <key>",
// "invalid args `<key>` for command `<name>`: <reason>"); the dispatcher
// answers it, so a handler stops at its first fault. A command that reports
// on its way tells the caller through progress().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/diagnostic_result.hpp"
#include "model/json_fields.hpp"

namespace korrin {

// Where a running command's progress values go: called from any of its
// threads, one call at a time, never after the command has answered.
using ProgressSink = std::function<void(const json& value)>;

class Args {
 public:
  Args(std::string_view command, const json& object, const ProgressSink* progress = nullptr)
      : command_(command), object_(object), progress_(progress) {}

  // One progress value of the running call; nowhere when the caller wants none.
  void progress(const json& value) const {
    if (progress_ != nullptr && *progress_) (*progress_)(value);
  }

  // A JSON string, unchanged. Absent: missing; null: invalid.
  std::string required_string(std::string_view key) const { return required(key, read::text); }
  // Absent or null: nothing; a JSON string: that text.
  std::optional<std::string> optional_string(std::string_view key) const { return optional(key, read::text); }
  // JSON true or false only.
  bool boolean(std::string_view key) const { return required(key, read::boolean); }
  // Absent or null: nothing; else JSON true or false only.
  std::optional<bool> optional_boolean(std::string_view key) const { return optional(key, read::boolean); }
  // A JSON integer 0..2^64-1 written without fraction or exponent.
  std::uint64_t unsigned_integer(std::string_view key) const {
    return required(key, [](const json& v) { return read::unsigned_integer(v); });
  }
  // A JSON array of at most `most` strings, each unchanged.
  std::vector<std::string> string_list(std::string_view key, std::size_t most) const {
    return required(key, [most](const json& v) { return read::list(v, read::text, most); });
  }
  // A result list by the record decoding rules.
  std::vector<DiagnosticResult> results(std::string_view key) const {
    return required(key, [](const json& v) { return value_or_throw(decode_results(v)); });
  }
  // The value through the record's decoder. Absent: missing.
  template <class T>
  T record(std::string_view key, Expected<T> (*decode)(const json&)) const {
    return required(key, [decode](const json& v) { return value_or_throw(decode(v)); });
  }
  // Absent or null: nothing; else the value through the record's decoder.
  template <class T>
  std::optional<T> optional_record(std::string_view key, Expected<T> (*decode)(const json&)) const {
    return optional(key, [decode](const json& v) { return value_or_throw(decode(v)); });
  }

 private:
  template <class Decode>
  using Decoded = std::invoke_result_t<Decode, const json&>;

  template <class Decode>
  Decoded<Decode> required(std::string_view key, Decode decode) const {
    const auto it = object_.find(key);
    if (it == object_.end()) missing(key);
    return through(key, *it, decode);
  }

  template <class Decode>
  std::optional<Decoded<Decode>> optional(std::string_view key, Decode decode) const {
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return std::nullopt;
    return through(key, *it, decode);
  }

  template <class Decode>
  Decoded<Decode> through(std::string_view key, const json& value, Decode decode) const {
    try {
      return decode(value);
    } catch (const DecodeError& e) {
      invalid(key, e.text);
    }
  }

  [[noreturn]] void missing(std::string_view key) const;
  [[noreturn]] void invalid(std::string_view key, const std::string& reason) const;

  std::string_view command_;
  const json& object_;
  const ProgressSink* progress_;
};

}  // namespace korrin
