#pragma once
// The one JSON value type of the program: keys keep their insertion order,
// so every answer lists its fields as declared.
#include <nlohmann/json.hpp>

namespace korrin {

using json = nlohmann::ordered_json;

}  // namespace korrin
