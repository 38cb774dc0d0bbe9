// korrin-cli [--progress] COMMAND [ARGS]: one command through the same
// dispatcher as the page. 0 with the JSON answer on stdout, 1 with the failure
// text on stderr, 2 with a usage line for a malformed call. With --progress
// the command's progress values come first on stderr, one JSON line each.
#include <cstdio>
#include <new>
#include <string>

#include "app/dispatcher.hpp"
#include "system/dll_search.hpp"
#include "system/json_depth.hpp"
#include "system/utf8_argv.hpp"

namespace {

int usage(const std::string& why) {
  korrin::write_standard_error("korrin-cli: " + why + "\n" +
                               "usage: korrin-cli COMMAND [ARGS]\n"
                               "  ARGS is one JSON object, {} when absent\n"
                               "  --progress before COMMAND: its progress values on stderr, one JSON line each\n");
  return 2;
}

// The answer is only delivered once it is flushed: a full disk or a closed
// pipe must not read as success. A console shows it (and the failure texts)
// as text, a pipe or a file gets UTF-8.
int print_answer(const std::string& text) {
  if (korrin::write_standard_output(text + "\n")) return 0;
  korrin::write_standard_error("korrin-cli: the answer could not be written to standard output\n");
  return 1;
}

int run(int argc, char** argv) {
  auto arguments = korrin::utf8_arguments(argc, argv);
  korrin::ProgressSink progress;
  if (arguments.size() > 1 && arguments[1] == "--progress") {
    arguments.erase(arguments.begin() + 1);
    progress = [](const korrin::json& value) { korrin::write_standard_error(korrin::encode_answer(value) + "\n"); };
  }
  if (arguments.size() < 2 || arguments.size() > 3) return usage("expected a command name and at most one JSON object");
  korrin::json args = korrin::json::object();
  if (arguments.size() == 3) {
    try {
      args = korrin::parse_json_bounded<korrin::json>(arguments[2]);
    } catch (const korrin::json::exception&) {
      return usage("ARGS is not valid JSON");
    } catch (const korrin::JsonTooDeep& e) {
      return usage(std::string("ARGS is ") + e.what());
    }
    if (!args.is_object()) return usage("ARGS must be one JSON object");
  }
  const auto answer = korrin::dispatch(arguments[1], args, progress);
  if (!answer) {
    korrin::write_standard_error(answer.error() + "\n");
    return 1;
  }
  return print_answer(korrin::encode_answer(answer.value()));
}

}  // namespace

int main(int argc, char** argv) {
  korrin::restrict_dll_search();
  korrin::use_binary_stdio();
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Nothing left to build a longer message with.
    std::fputs("korrin-cli: out of memory\n", stderr);
    return 1;
  }
}
