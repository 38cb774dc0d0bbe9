#pragma once
// The step every reader takes between running its tool and parsing it.
#include <string>

#include "base/expected.hpp"
#include "system/process.hpp"

namespace korrin {

// The standard output of a tool that started and exited 0. Otherwise the
// failure text, capped as tool text: the runner's start-failure text, or the
// trimmed standard error of a non-zero exit. A reader that words the exit
// otherwise looks at `run` itself.
Expected<std::string> stdout_or_error(const ToolRun& run);

}  // namespace korrin
