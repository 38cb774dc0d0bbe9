// POSIX: argv already holds the bytes as given.
#include <cstdio>

#include "system/utf8_argv.hpp"

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void use_binary_stdio() {}

namespace {

bool write_all(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

bool write_standard_output(std::string_view text) { return write_all(stdout, text); }

bool write_standard_error(std::string_view text) { return write_all(stderr, text); }

}  // namespace korrin
