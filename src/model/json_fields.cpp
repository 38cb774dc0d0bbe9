#include "model/json_fields.hpp"

namespace korrin {

std::string describe_json_value(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case json::value_t::string:
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

std::string invalid_type_reason(const json& found, std::string_view expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

namespace read {

std::string text(const json& v) {
  if (!v.is_string()) throw DecodeError{invalid_type_reason(v, "a string")};
  return v.get<std::string>();
}

std::size_t variant(const json& v, std::span<const std::string_view> names) {
  if (!v.is_string()) throw DecodeError{invalid_type_reason(v, "variant identifier")};
  const auto& text = v.get_ref<const std::string&>();
  std::string expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (text == names[i]) return i;
    expected += (i == 0 ? "`" : ", `") + std::string(names[i]) + "`";
  }
  throw DecodeError{"unknown variant `" + text + "`, expected one of " + expected};
}

bool boolean(const json& v) {
  if (!v.is_boolean()) throw DecodeError{invalid_type_reason(v, "a boolean")};
  return v.get<bool>();
}

std::uint64_t unsigned_integer(const json& v, std::uint64_t max, std::string_view kind) {
  // The reader keeps integers as integers, non-negative ones signed or
  // unsigned; a fraction, an exponent or a value past 2^64-1 arrives as
  // floating point and is refused.
  if (v.is_number_integer() && (v.is_number_unsigned() || v.get<std::int64_t>() >= 0) &&
      v.get<std::uint64_t>() <= max) {
    return v.get<std::uint64_t>();
  }
  if (v.is_number_integer()) {
    throw DecodeError{"invalid value: integer `" + v.dump() + "`, expected " + std::string(kind)};
  }
  throw DecodeError{invalid_type_reason(v, kind)};
}

std::optional<std::uint64_t> optional_unsigned(const json& v, std::uint64_t max, std::string_view kind) {
  if (v.is_null()) return std::nullopt;
  return unsigned_integer(v, max, kind);
}

std::optional<std::string> optional_text(const json& v) {
  if (v.is_null()) return std::nullopt;
  return text(v);
}

}  // namespace read
}  // namespace korrin
