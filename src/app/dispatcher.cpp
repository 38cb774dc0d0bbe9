#include "app/dispatcher.hpp"

#include <exception>
#include <new>

#include "system/json_writer.hpp"
#include "system/text.hpp"

namespace korrin {

Answer run_command(const Command& command, const json& args) {
  // A non-object argument value reads as an empty object: every key absent.
  static const json empty = json::object();
  const Args decoded(command.name, args.is_object() ? args : empty);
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

Answer dispatch(std::string_view name, const json& args) {
  for (const auto& command : command_table()) {
    if (command.name == name) return run_command(command, args);
  }
  // The name as sent, but always as text: the answer is a JSON string.
  return failure("Command " + decode_utf8_lossy(name) + " not found");
}

std::string encode_answer(const json& value) {
  return write_compact_json(value);
}

}  // namespace korrin
