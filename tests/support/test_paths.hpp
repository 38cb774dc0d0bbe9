#pragma once
// Where the test programs built beside the test binary live.
#include <string>

namespace korrin::testing {

// Folder of the running test binary, with a trailing separator.
std::string binary_dir();

// A helper program built beside the test binary ("korrin-test-child", ...),
// with the platform's executable suffix.
std::string helper_path(const std::string& name);

// What separates the folders of PATH: ':', or ';' on Windows.
char path_list_separator();

}  // namespace korrin::testing
