#include "app/page_message.hpp"

#include "system/json_depth.hpp"

namespace korrin {

json page_message_head(std::string_view json_text) { return parse_json_top_level<json>(json_text); }

std::optional<PageMessage> parse_page_message(std::string_view json_text) {
  json message;
  bool too_deep = false;
  try {
    // The arguments sit one level down in the message.
    message = parse_json_bounded<json>(json_text, kJsonDepthLimit + 1);
  } catch (const json::exception&) {
    return std::nullopt;
  } catch (const JsonTooDeep&) {
    message = page_message_head(json_text);
    too_deep = true;
  }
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
  out.call.args_too_deep = too_deep;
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
