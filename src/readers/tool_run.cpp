#include "readers/tool_run.hpp"

#include "system/text.hpp"

namespace korrin {

Expected<std::string> stdout_or_error(const ToolRun& run) {
  if (!run) return failure(cap_tool_text(run.error()));
  if (run->exit_code != 0) return failure(cap_tool_text(trim(run->stderr_text)));
  return run->stdout_text;
}

}  // namespace korrin
