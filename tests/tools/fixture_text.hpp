#pragma once
// Recorded tool outputs, read as raw bytes and decoded as the runner would.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "system/text.hpp"

namespace korrin::testing {

inline std::string raw_fixture(const std::string& relative) {
  const std::string path = std::string(KORRIN_FIXTURES) + "/windows-tools/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text a reader gets from the runner for this recorded output.
inline std::string decoded_fixture(const std::string& relative) { return decode_utf8_lossy(raw_fixture(relative)); }

}  // namespace korrin::testing
