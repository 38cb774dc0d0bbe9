#pragma once
// JSON read from outside (command arguments, page messages, tool output) with
// a bound on nesting. The library builds, copies and frees values
// recursively, so a deep enough text overflows the stack; the bound is
// checked while reading, before anything deeper is built.
//
// The values are built here from the parser's events rather than by the
// library, in time linear in the text: its DOM callback scans the whole
// parent after every object, and its insertion-ordered objects look every
// new key up among all the keys before it, so long arrays of objects or
// objects of many keys took minutes.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korrin {

// Containers nested deeper than this are refused; the top-level container is level 1.
inline constexpr int kJsonDepthLimit = 64;

// Thrown by parse_json_bounded for a text nested past its limit.
struct JsonTooDeep : std::runtime_error {
  JsonTooDeep() : std::runtime_error("nested deeper than " + std::to_string(kJsonDepthLimit) + " levels") {}
};

namespace json_read {

// Builds the value of a text from the parser's events. A key given twice
// keeps its first place and its last value, as the library's parse does.
template <class Json>
class Builder final : public Json::json_sax_t {
 public:
  using String = typename Json::string_t;

  // `limit`: containers open at once before JsonTooDeep. `top_level_only`:
  // containers below the top are left out, with their keys, and a syntax
  // error leaves a discarded value instead of throwing.
  Builder(int limit, bool top_level_only) : limit_(limit), top_level_only_(top_level_only) {}

  Json take() {
    if (errored_) return Json(Json::value_t::discarded);
    return std::move(root_);
  }

  bool null() override { return put(Json(nullptr)), true; }
  bool boolean(bool v) override { return put(Json(v)), true; }
  bool number_integer(typename Json::number_integer_t v) override { return put(Json(v)), true; }
  bool number_unsigned(typename Json::number_unsigned_t v) override { return put(Json(v)), true; }
  bool number_float(typename Json::number_float_t v, const String&) override { return put(Json(v)), true; }
  bool string(String& v) override { return put(Json(std::move(v))), true; }
  bool binary(typename Json::binary_t& v) override { return put(Json(std::move(v))), true; }
  bool key(String& k) override {
    if (skipped_ == 0) key_ = std::move(k);
    return true;
  }
  bool start_object(std::size_t) override { return open(Json(Json::value_t::object)), true; }
  bool start_array(std::size_t) override { return open(Json(Json::value_t::array)), true; }
  bool end_object() override { return close(), true; }
  bool end_array() override { return close(), true; }

  bool parse_error(std::size_t, const std::string&, const typename Json::exception& e) override {
    if (top_level_only_) {
      errored_ = true;
      return false;
    }
    // Thrown as the library's parse throws it.
    if (const auto* parse = dynamic_cast<const typename Json::parse_error*>(&e)) throw *parse;
    if (const auto* range = dynamic_cast<const typename Json::out_of_range*>(&e)) throw *range;
    throw std::runtime_error(e.what());
  }

 private:
  using Object = typename Json::object_t;
  // The insertion-ordered object is a vector of pairs underneath.
  static constexpr bool kVectorObject = requires { typename Object::Container; };
  static constexpr std::size_t kIndexedFrom = 16;

  // Places `value` where the parser is: the root, the next element of the
  // open array or the value of the last key of the open object.
  Json* put(Json&& value) {
    if (skipped_ > 0) return nullptr;
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    auto& object = parent.template get_ref<Object&>();
    if constexpr (kVectorObject) {
      if (const auto at = find_key(object)) {
        auto& slot = (object.begin() + static_cast<std::ptrdiff_t>(*at))->second;
        slot = std::move(value);
        return &slot;
      }
      if (!keys_.back().empty()) keys_.back().emplace(key_, object.size());
      return &object.Object::Container::emplace_back(key_, std::move(value)).second;
    } else {
      return &(object[key_] = std::move(value));
    }
  }

  // The place of the last key in the innermost open object. Small objects
  // are searched; from kIndexedFrom keys on, an index is kept.
  std::optional<std::size_t> find_key(Object& object) {
    auto& index = keys_.back();
    if (index.empty()) {
      if (object.size() < kIndexedFrom) {
        for (std::size_t i = 0; i < object.size(); ++i) {
          if ((object.begin() + static_cast<std::ptrdiff_t>(i))->first == key_) return i;
        }
        return std::nullopt;
      }
      for (std::size_t i = 0; i < object.size(); ++i) {
        index.emplace((object.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
      }
    }
    const auto at = index.find(key_);
    if (at == index.end()) return std::nullopt;
    return at->second;
  }

  void open(Json&& empty) {
    if (skipped_ > 0 || (top_level_only_ && !open_.empty())) {
      // Left out, and so is a value its key had before.
      if (skipped_++ == 0) drop_key();
      return;
    }
    if (open_.size() >= static_cast<std::size_t>(limit_)) throw JsonTooDeep();
    const bool object = empty.is_object();
    open_.push_back(put(std::move(empty)));
    if (object) keys_.emplace_back();
  }

  void close() {
    if (skipped_ > 0) {
      --skipped_;
      return;
    }
    if (open_.back()->is_object()) keys_.pop_back();
    open_.pop_back();
    if (open_.empty() && dropped_) remove_dropped();
  }

  void drop_key() {
    if (open_.back()->is_array()) return;
    if constexpr (kVectorObject) {
      // Marked here and removed at the end, so that many of them stay linear.
      auto& object = open_.back()->template get_ref<Object&>();
      const auto at = find_key(object);
      if (!at) return;
      (object.begin() + static_cast<std::ptrdiff_t>(*at))->second = Json(Json::value_t::discarded);
      dropped_ = true;
    } else {
      open_.back()->erase(key_);
    }
  }

  void remove_dropped() {
    if constexpr (kVectorObject) {
      Json kept(Json::value_t::object);
      auto& object = kept.template get_ref<Object&>();
      for (auto& [name, value] : root_.template get_ref<Object&>()) {
        if (!value.is_discarded()) object.Object::Container::emplace_back(name, std::move(value));
      }
      root_ = std::move(kept);
    }
  }

  int limit_;
  bool top_level_only_;
  Json root_;
  std::vector<Json*> open_;                                    // the containers open, outermost first
  std::vector<std::unordered_map<String, std::size_t>> keys_;  // per open object: its keys' places, once many
  String key_;
  std::size_t skipped_ = 0;  // containers open inside one left out
  bool dropped_ = false;
  bool errored_ = false;
};

}  // namespace json_read

// As Json::parse (a syntax error throws the library's exception), but a
// container past `limit` levels throws JsonTooDeep.
template <class Json>
Json parse_json_bounded(std::string_view text, int limit = kJsonDepthLimit) {
  json_read::Builder<Json> builder(limit, false);
  Json::sax_parse(text, &builder);
  return builder.take();
}

// The top-level value with every container below it left out, and so the key
// of such a container; any depth is read. Discarded when the text is no JSON.
template <class Json>
Json parse_json_top_level(std::string_view text) {
  json_read::Builder<Json> builder(1, true);
  Json::sax_parse(text, &builder);
  return builder.take();
}

}  // namespace korrin
