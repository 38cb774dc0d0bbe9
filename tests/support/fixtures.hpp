#pragma once
// Files the tests read: any file's bytes, and the recorded tool outputs under
// tests/fixtures/windows-tools, raw or decoded as the runner would.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "system/text.hpp"

namespace korrin::testing {

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string raw_fixture(const std::string& relative) {
  return read_bytes(std::string(KORRIN_FIXTURES) + "/windows-tools/" + relative);
}

// The text a reader gets from the runner for this recorded output.
inline std::string decoded_fixture(const std::string& relative) { return decode_utf8_lossy(raw_fixture(relative)); }

}  // namespace korrin::testing
