#pragma once
// Files the tests read: any file's bytes, and the recorded tool outputs under
// tests/fixtures/windows-tools, raw or decoded as the runner would.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "system/utf8.hpp"

namespace korrin::testing {

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where a recorded output lies: "arp/en.txt" and the like.
inline std::string fixture_path(const std::string& relative) {
  return std::string(KORRIN_FIXTURES) + "/windows-tools/" + relative;
}

inline std::string raw_fixture(const std::string& relative) { return read_bytes(fixture_path(relative)); }

// The text a reader gets from the runner for this recorded output on POSIX
// (UTF-8 with replacement).
inline std::string decoded_fixture(const std::string& relative) { return decode_utf8_lossy(raw_fixture(relative)); }

// A Shift_JIS recorded output as Japanese Windows gives it to the readers:
// decoded from code page 932 by Python (fixtures/make_decoded.py).
inline std::string cp932_fixture(std::string relative) {
  relative.replace(relative.find('/'), 1, "--");
  return read_bytes(std::string(KORRIN_FIXTURES) + "/decoded-cp932/" + relative);
}

}  // namespace korrin::testing
