#include "app/args.hpp"

#include "model/json_reason.hpp"

namespace korrin {

const json& Args::require(std::string_view key) const {
  const auto it = object_.find(key);
  if (it == object_.end()) {
    throw ArgumentError{"command " + std::string(command_) + " missing required key " + std::string(key)};
  }
  return *it;
}

void Args::invalid(std::string_view key, const std::string& reason) const {
  throw ArgumentError{"invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
                      "`: " + reason};
}

std::string Args::required_string(std::string_view key) const {
  const json& v = require(key);
  if (!v.is_string()) invalid(key, invalid_type_reason(v, "a string"));
  return v.get<std::string>();
}

std::optional<std::string> Args::optional_string(std::string_view key) const {
  const auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) invalid(key, invalid_type_reason(*it, "a string"));
  return it->get<std::string>();
}

bool Args::boolean(std::string_view key) const {
  const json& v = require(key);
  if (!v.is_boolean()) invalid(key, invalid_type_reason(v, "a boolean"));
  return v.get<bool>();
}

std::uint64_t Args::unsigned_integer(std::string_view key) const {
  const json& v = require(key);
  // The reader keeps integers as integers; a fraction, an exponent or a value
  // past 2^64-1 arrives as floating point and is refused here.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
    invalid(key, "invalid value: integer `" + std::to_string(n) + "`, expected u64");
  }
  invalid(key, invalid_type_reason(v, "u64"));
}

std::vector<std::string> Args::string_list(std::string_view key, std::size_t most) const {
  const json& v = require(key);
  if (!v.is_array()) invalid(key, invalid_type_reason(v, "a sequence"));
  if (v.size() > most) {
    invalid(key, "invalid length " + std::to_string(v.size()) + ", expected at most " + std::to_string(most) +
                     " elements");
  }
  std::vector<std::string> texts;
  texts.reserve(v.size());
  for (const auto& element : v) {
    if (!element.is_string()) invalid(key, invalid_type_reason(element, "a string"));
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

std::vector<DiagnosticResult> Args::results(std::string_view key) const {
  const json& v = require(key);
  auto decoded = decode_results(v);
  if (!decoded) invalid(key, decoded.error());
  return std::move(decoded).value();
}

}  // namespace korrin
