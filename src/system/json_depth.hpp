#pragma once
// JSON read from outside (command arguments, page messages, tool output) with
// a bound on nesting. The library builds, copies and frees values
// recursively, so a deep enough text overflows the stack; the bound is
// checked while parsing, before anything deeper is built.
#include <stdexcept>
#include <string>
#include <string_view>

namespace korrin {

// Containers nested deeper than this are refused; the top-level container is level 1.
inline constexpr int kJsonDepthLimit = 64;

// Thrown by parse_json_bounded for a text nested past its limit.
struct JsonTooDeep : std::runtime_error {
  JsonTooDeep() : std::runtime_error("nested deeper than " + std::to_string(kJsonDepthLimit) + " levels") {}
};

// As Json::parse (a syntax error throws the library's exception), but a
// container past `limit` levels throws JsonTooDeep.
template <class Json>
Json parse_json_bounded(std::string_view text, int limit = kJsonDepthLimit) {
  const typename Json::parser_callback_t refuse_deep = [limit](int depth, typename Json::parse_event_t event, Json&) {
    // `depth` counts the containers already open around this one.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth >= limit) {
      throw JsonTooDeep();
    }
    return true;
  };
  return Json::parse(text, refuse_deep);
}

}  // namespace korrin
