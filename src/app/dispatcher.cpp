#include "app/dispatcher.hpp"

#include <exception>
#include <new>

#include "system/json_writer.hpp"
#include "system/utf8.hpp"

namespace korrin {
namespace {

// Characters of an unknown command's name quoted in its failure text.
constexpr std::size_t kQuotedNameCap = 64;

// The first `most` characters of valid UTF-8 `text`, "…" after them when cut.
std::string cap_characters(const std::string& text, std::size_t most) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < most && at < text.size(); ++n) at += utf8_sequence_at(text, at).length;
  return at < text.size() ? text.substr(0, at) + "…" : text;
}

}  // namespace

Answer run_command(const Command& command, const json& args, const ProgressSink& progress) {
  // A non-object argument value reads as an empty object: every key absent.
  static const json empty = json::object();
  const Args decoded(command.name, args.is_object() ? args : empty, &progress);
  try {
    return command.handler(decoded);
  } catch (const DecodeError& e) {
    return failure(e.text);
  } catch (const std::bad_alloc&) {
    // The handler's memory is freed by now, so this short text fits.
    return failure("command " + std::string(command.name) + " failed: out of memory");
  } catch (const std::exception& e) {
    // Not expected from any handler; answer instead of taking the window down.
    return failure("command " + std::string(command.name) + " failed: " + e.what());
  }
}

Answer dispatch(std::string_view name, const json& args, const ProgressSink& progress) {
  for (const auto& command : command_table()) {
    if (command.name == name) return run_command(command, args, progress);
  }
  // The name as sent, but always as text (the answer is a JSON string), and
  // only its start: a page could send megabytes of it.
  return failure("Command " + cap_characters(decode_utf8_lossy(name), kQuotedNameCap) + " not found");
}

Answer answer_command(const CommandHandler& handler, std::string_view command, const json& args,
                      std::string_view args_fault, const ProgressSink& progress) {
  const std::string name(command);
  if (!args_fault.empty()) return failure("invalid args for command " + name + ": " + std::string(args_fault));
  try {
    return handler(command, args.is_null() ? json::object() : args, progress);
  } catch (const std::exception& e) {
    return failure("command " + name + " failed: " + e.what());
  }
}

std::string encode_answer(const json& value) {
  return write_compact_json(value);
}

}  // namespace korrin
