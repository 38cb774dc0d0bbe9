// POSIX: argv already holds the bytes as given.
#include "system/utf8_argv.hpp"

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void use_binary_stdio() {}

}  // namespace korrin
