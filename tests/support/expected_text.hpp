#pragma once
// An operation's outcome as tests compare it: nothing on success, else the
// failure text.
#include <optional>
#include <string>

#include "base/expected.hpp"

namespace korrin::testing {

inline std::optional<std::string> failure_text(const Expected<void>& done) {
  if (done) return std::nullopt;
  return done.error();
}

}  // namespace korrin::testing
