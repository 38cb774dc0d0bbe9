#pragma once
// Compact JSON text of a value: keys in their stored order, non-ASCII as
// UTF-8 (not escaped), ill-formed UTF-8 in strings replaced by U+FFFD. The
// same text the JSON library writes, made in one pass over each string.
#include <string>

#include "base/json.hpp"

namespace korrin {

std::string write_compact_json(const json& value);

}  // namespace korrin
