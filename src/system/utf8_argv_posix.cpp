// POSIX: argv already holds the bytes as given.
#include <cstdio>

#include "system/utf8_argv.hpp"

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void use_binary_stdio() {}

bool write_standard_output(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace korrin
