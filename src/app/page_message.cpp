#include "app/page_message.hpp"

#include "system/json_depth.hpp"

namespace korrin {

json page_message_head(std::string_view json_text) { return parse_json_top_level<json>(json_text); }

namespace {

// The top-level scalars of a message read up to its first fault: the page
// writes document and id before the arguments, so they survive a fault there.
class HeadBeforeFault final : public nlohmann::json_sax<json> {
 public:
  json head = json::object();

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(v); }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return ++depth_, true; }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return ++depth_, true; }
  bool end_array() override { return --depth_, true; }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool put(json v) {
    if (depth_ == 1 && !head.contains(key_)) head[key_] = std::move(v);
    return true;
  }
  int depth_ = 0;
  std::string key_;
};

json head_before_fault(std::string_view json_text) {
  HeadBeforeFault sax;
  json::sax_parse(json_text.begin(), json_text.end(), &sax);
  return std::move(sax.head);
}

}  // namespace

std::optional<PageMessage> parse_page_message(std::string_view json_text) {
  json message;
  std::string fault;
  try {
    // The arguments sit one level down in the message.
    message = parse_json_bounded<json>(json_text, kJsonDepthLimit + 1);
  } catch (const json::exception&) {
    message = head_before_fault(json_text);
    fault = "not JSON";
  } catch (const JsonTooDeep& e) {
    message = page_message_head(json_text);
    fault = e.what();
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
  if (args != message.end() && fault.empty()) out.call.args = std::move(*args);
  out.call.args_fault = std::move(fault);
  return out;
}

namespace {

// The head's JSON with `key` and the JSON text `value` spliced in last: the
// value is encoded already (encode_answer), so it is not reparsed.
std::string with_value(const json& head, std::string_view key, std::string_view value) {
  std::string text = head.dump(-1, ' ', false, json::error_handler_t::replace);
  text.pop_back();
  text += ",\"";
  text += key;
  text += "\":";
  text += value;
  text += '}';
  return text;
}

json message_head(std::string_view document, std::uint64_t id) {
  json head = json::object();
  head["document"] = std::string(document);
  head["id"] = id;
  return head;
}

}  // namespace

std::string encode_page_answer(std::string_view document, const PageAnswer& answer) {
  json head = message_head(document, answer.id);
  head["ok"] = answer.ok;
  if (answer.ok) return with_value(head, "value", answer.text);
  head["error"] = answer.text;
  return head.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string encode_page_progress(std::string_view document, std::uint64_t page_id, std::string_view value) {
  return with_value(message_head(document, page_id), "progress", value);
}

}  // namespace korrin
