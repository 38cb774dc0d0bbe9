#include <cstdio>
#include <optional>

#include "app/big_stack_thread.hpp"
#include "app/dispatcher.hpp"
#include "app/shell.hpp"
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
  shell->set_command_handler([](std::string_view name, const json& args) { return dispatch(name, args); });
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
    return 101;
  }
  if (!context) {
    std::fprintf(stderr, "failed to create the application context: %s\n", context_error.c_str());
    return 101;
  }
  try {
    shell->run(*context);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error while running the korrin application: %s\n", e.what());
    return 101;
  }
  return 0;
}

}  // namespace korrin
