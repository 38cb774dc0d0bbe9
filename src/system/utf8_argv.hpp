#pragma once
// The program's command-line arguments as UTF-8 texts. Windows reads the
// wide command line (argv is in the ANSI code page there); POSIX takes argv.
#include <string>
#include <vector>

namespace korrin {

std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace korrin
