#pragma once
// The command bridge: the table of commands the page may call, and
// answer_command, the one place where a failure becomes the call's text.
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

// What serves a call: a command name, its argument value and where its
// progress values go (an empty sink: nowhere).
using CommandHandler =
    std::function<Answer(std::string_view command, const json& args, const ProgressSink& progress)>;

struct Command {
  std::string_view name;
  std::function<Answer(const Args&)> handler;
};

// Every command, in the order the page's table lists them.
const std::vector<Command>& command_table();

// Matches the name byte for byte, decodes the arguments, runs the handler.
Answer dispatch(std::string_view name, const json& args, const ProgressSink& progress = {});

// Decodes the arguments and runs the command's handler; anything it throws
// becomes the call's failure text.
Answer run_command(const Command& command, const json& args, const ProgressSink& progress = {});

// A page call through `handler`, never throwing: arguments that could not be
// read (`args_fault` not empty) are refused with "invalid args for command
// <name>: <fault>" before anything runs; null arguments read as {}; whatever
// the handler throws becomes "command <name> failed: <what>".
Answer answer_command(const CommandHandler& handler, std::string_view command, const json& args,
                      std::string_view args_fault = {}, const ProgressSink& progress = {});

// Compact JSON, keys in declared order, non-ASCII as UTF-8.
std::string encode_answer(const json& value);

}  // namespace korrin
