#pragma once
// Reason texts for JSON values of the wrong kind, worded alike for every
// decoder: "invalid type: <found>, expected <what>".
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace korrin {

// How a value reads inside a reason: null, boolean `true`, integer `5`,
// floating point `1.5`, string "x", sequence, map.
std::string describe_json_value(const json& value);

// "invalid type: <describe_json_value(found)>, expected <expected>"
std::string invalid_type_reason(const json& found, std::string_view expected);

}  // namespace korrin
