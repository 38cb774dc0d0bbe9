#pragma once
// The one field reader of the bridge: every JSON value the page sends, an
// argument object or a record inside it, is read through these, with the
// reader's reason texts ("missing field `target`", "invalid type: string
// \"5\", expected u64", ...). A fault throws DecodeError; `decoded` turns it
// into the failure of an Expected at a record decoder's edge.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"

namespace korrin {

// The one error of a failed decode: the reason, or for an argument the
// bridge's whole failure text.
struct DecodeError {
  std::string text;
};

// How a value reads inside a reason: null, boolean `true`, integer `5`,
// floating point `1.5`, string "x", sequence, map.
std::string describe_json_value(const json& value);

// "invalid type: <describe_json_value(found)>, expected <expected>"
std::string invalid_type_reason(const json& found, std::string_view expected);

// Readers of one value; each throws DecodeError with its reason.
namespace read {

// A JSON string, unchanged.
std::string text(const json& v);

// JSON true or false only.
bool boolean(const json& v);

// A JSON integer 0..`max` written without fraction or exponent; `kind` names
// the expected type in reasons ("u64", "u16").
std::uint64_t unsigned_integer(const json& v, std::uint64_t max = std::numeric_limits<std::uint64_t>::max(),
                               std::string_view kind = "u64");

// Null: nothing; else unsigned_integer.
std::optional<std::uint64_t> optional_unsigned(const json& v,
                                               std::uint64_t max = std::numeric_limits<std::uint64_t>::max(),
                                               std::string_view kind = "u64");

// Null: nothing; else text.
std::optional<std::string> optional_text(const json& v);

// A JSON string that is one of `names`: its index ("unknown variant `x`,
// expected one of `a`, `b`").
std::size_t variant(const json& v, std::span<const std::string_view> names);

// A JSON array of at most `most` elements, each through `decode`.
template <class Decode>
auto list(const json& v, Decode decode, std::size_t most = std::numeric_limits<std::size_t>::max()) {
  if (!v.is_array()) throw DecodeError{invalid_type_reason(v, "a sequence")};
  if (v.size() > most) {
    throw DecodeError{"invalid length " + std::to_string(v.size()) + ", expected at most " + std::to_string(most) +
                      " elements"};
  }
  std::vector<decltype(decode(v))> out;
  out.reserve(v.size());
  for (const auto& element : v) out.push_back(decode(element));
  return out;
}

}  // namespace read

// One field of a record: its key and how its value lands in the record.
// An optional field may be absent; a required one must occur.
template <class Record>
struct Field {
  std::string_view key;
  void (*set)(Record& record, const json& value);
  bool required = true;
};

// Decodes a JSON object into `Record` by its fields in declared order. Keys
// match exactly and others are ignored; each known key is read as it comes in
// the object, and once all are read the required fields are tested for
// presence in declared order ("missing field `<key>`"). Any other value is
// "invalid type: ..., expected struct <name>"; with `positional`, an array of
// exactly one value per required field (they come first) is read in declared
// order as well.
template <class Record, std::size_t N>
Record decode_record(const json& v, std::string_view name, const Field<Record> (&fields)[N],
                     bool positional = false) {
  Record out{};
  if (positional && v.is_array()) {
    std::size_t required = 0;
    while (required < N && fields[required].required) ++required;
    if (v.size() < required) {
      throw DecodeError{"invalid length " + std::to_string(v.size()) + ", expected struct " + std::string(name) +
                        " with " + std::to_string(required) + " elements"};
    }
    if (v.size() > required) {
      throw DecodeError{"invalid length " + std::to_string(v.size()) + ", expected fewer elements in array"};
    }
    for (std::size_t i = 0; i < required; ++i) fields[i].set(out, v[i]);
    return out;
  }
  if (!v.is_object()) throw DecodeError{invalid_type_reason(v, "struct " + std::string(name))};
  std::bitset<N> seen;
  for (const auto& [key, value] : v.items()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (key == fields[i].key) {
        fields[i].set(out, value);
        seen.set(i);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (fields[i].required && !seen.test(i)) throw DecodeError{"missing field `" + std::string(fields[i].key) + "`"};
  }
  return out;
}

// `decode(v)` as an Expected: a DecodeError becomes the failure text.
template <class Decode>
auto decoded(const json& v, Decode decode) -> Expected<decltype(decode(v))> {
  try {
    return decode(v);
  } catch (DecodeError& e) {
    return failure(std::move(e.text));
  }
}

// The value of a decoder's answer; its failure thrown back as DecodeError.
template <class T>
T value_or_throw(Expected<T> decoded) {
  if (!decoded) throw DecodeError{decoded.error()};
  return std::move(decoded).value();
}

}  // namespace korrin
