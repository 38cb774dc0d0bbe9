#pragma once
// Looks at processes a test's tools left behind, by their process id.
#include <chrono>

namespace korrin::testing {

// True while the process runs; false once it has ended (a zombie counts as
// ended) or no such process exists.
bool process_is_running(unsigned long pid);

// Waits up to `limit` for the process to end; true when it did.
bool process_ends_within(unsigned long pid, std::chrono::milliseconds limit);

}  // namespace korrin::testing
