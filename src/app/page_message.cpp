#include "app/page_message.hpp"

namespace korrin {

std::optional<PageMessage> parse_page_message(std::string_view json_text) {
  const json message = json::parse(json_text, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto document = message.find("document");
  const auto id = message.find("id");
  if (document == message.end() || !document->is_string()) return std::nullopt;
  if (id == message.end() || !id->is_number_unsigned()) return std::nullopt;
  PageMessage out;
  out.document = document->get<std::string>();
  out.call.id = id->get<std::uint64_t>();
  const auto command = message.find("command");
  if (command != message.end() && command->is_string()) out.call.command = command->get<std::string>();
  const auto args = message.find("args");
  out.call.args_json = args == message.end() ? "{}" : args->dump();
  return out;
}

std::string encode_page_answer(std::string_view document, const PageAnswer& answer) {
  json head = json::object();
  head["document"] = std::string(document);
  head["id"] = answer.id;
  head["ok"] = answer.ok;
  if (!answer.ok) head["error"] = answer.text;
  std::string text = head.dump(-1, ' ', false, json::error_handler_t::replace);
  if (answer.ok) {
    // The answer is JSON already (encode_answer): spliced in, not reparsed.
    text.pop_back();
    text += ",\"value\":";
    text += answer.text;
    text += '}';
  }
  return text;
}

}  // namespace korrin
