#pragma once
// The command bridge: the table of commands the page may call and the one
// place where a failure becomes the call's error text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/args.hpp"
#include "model/diagnostic_result.hpp"
#include "base/expected.hpp"

namespace korrin {

// One JSON answer or one failure text.
using Answer = Expected<json>;

struct Command {
  std::string_view name;
  std::function<Answer(const Args&)> handler;
};

// Every command, in the order the page's table lists them.
const std::vector<Command>& command_table();

// Matches the name byte for byte, decodes the arguments, runs the handler.
Answer dispatch(std::string_view name, const json& args);

// Decodes the arguments and runs the command's handler; anything it throws
// becomes the call's failure text.
Answer run_command(const Command& command, const json& args);

// Compact JSON, keys in declared order, non-ASCII as UTF-8.
std::string encode_answer(const json& value);

}  // namespace korrin
