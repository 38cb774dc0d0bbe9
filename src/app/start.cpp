#include <cstdio>
#include <optional>
#include <string>

#include "app/big_stack_thread.hpp"
#include "app/dispatcher.hpp"
#include "app/shell.hpp"
#include "app/start_failure.hpp"
#include "system/process.hpp"

namespace korrin {

AppContext build_app_context(std::span<const EmbeddedAsset> assets) {
  AppContext context;
  context.assets = assets;
  // Checked here so that a broken build fails at start, not on first paint.
  const auto document = serve_asset(assets, context.window.page);
  if (document.path != context.window.page || document.body.empty()) {
    throw std::runtime_error("the page document is not embedded");
  }
  return context;
}

int start_app(std::unique_ptr<Shell> shell, std::span<const EmbeddedAsset> assets) {
  shell->set_command_handler(dispatch);
  shell->set_cancel(cancel_tool_runs);

  std::optional<AppContext> context;
  std::string context_error;
  const bool ran = run_on_thread_with_stack(kContextStackBytes, "korrin-context", [&] {
    try {
      context = build_app_context(assets);
    } catch (const std::exception& e) {
      context_error = e.what();
    }
  });
  if (!ran) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    tell_start_failure("unable to create thread with 8MiB stack");
    return 101;
  }
  if (!context) {
    const std::string line = "failed to create the application context: " + context_error;
    std::fprintf(stderr, "%s\n", line.c_str());
    tell_start_failure(line);
    return 101;
  }
  try {
    shell->run(*context);
  } catch (const std::exception& e) {
    const std::string line = std::string("error while running the korrin application: ") + e.what();
    std::fprintf(stderr, "%s\n", line.c_str());
    tell_start_failure(line);
    return 101;
  }
  return 0;
}

}  // namespace korrin
