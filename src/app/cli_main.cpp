// korrin-cli COMMAND [ARGS]: one command through the same dispatcher as the
// page. 0 with the JSON answer on stdout, 1 with the failure text on stderr,
// 2 with a usage line for a malformed call.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/dispatcher.hpp"
#include "system/utf8_argv.hpp"

namespace {

int usage(const char* why) {
  std::cerr << "korrin-cli: " << why << "\n"
            << "usage: korrin-cli COMMAND [ARGS]\n"
            << "  ARGS is one JSON object, {} when absent\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  korrin::use_binary_stdio();
  const auto arguments = korrin::utf8_arguments(argc, argv);
  if (arguments.size() < 2 || arguments.size() > 3) return usage("expected a command name and at most one JSON object");
  korrin::json args = korrin::json::object();
  if (arguments.size() == 3) {
    try {
      args = korrin::json::parse(arguments[2]);
    } catch (const korrin::json::exception&) {
      return usage("ARGS is not valid JSON");
    }
    if (!args.is_object()) return usage("ARGS must be one JSON object");
  }
  const auto answer = korrin::dispatch(arguments[1], args);
  if (!answer) {
    std::cerr << answer.error() << "\n";
    return 1;
  }
  std::cout << korrin::encode_answer(answer.value()) << "\n";
  return std::cout.good() ? 0 : 1;
}
