#include "system/json_depth.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "base/json.hpp"

namespace korrin {
namespace {

std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The read gives what the library's own parse gives, keys in the same order.
TEST(JsonBounded, SameValueAsTheLibrary) {
  const char* texts[] = {
      R"({"b":1,"a":[true,false,null],"c":{"d":"東京","e":-5,"f":1.5e3,"g":18446744073709551615}})",
      // A key given twice keeps its first place and its last value.
      R"({"a":1,"b":2,"a":{"x":[1]},"c":3,"b":4})",
      R"([[],{},[{}],{"":""}])",
      R"("[[[[ \"]]]] {{")",
      "42",
      " null ",
      R"({"a":"\u00e9\ud83d\ude00"})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const json expected = json::parse(text);
    const json read = parse_json_bounded<json>(text);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.dump(), expected.dump());
  }
}

TEST(JsonBounded, SyntaxErrorsAreTheLibrarysExceptions) {
  const char* texts[] = {"", "[1,", R"({"a" 1})", "[1] x", "tru", R"({"a":1,})", "[1e400]", "\"\\x\""};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::string expected;
    int expected_id = 0;
    try {
      const json value = json::parse(text);
    } catch (const json::exception& e) {
      expected = e.what();
      expected_id = e.id;
    }
    ASSERT_FALSE(expected.empty());
    try {
      const json value = parse_json_bounded<json>(text);
      ADD_FAILURE() << "read " << value.dump();
    } catch (const json::parse_error& e) {
      EXPECT_EQ(e.what(), expected);
      EXPECT_EQ(e.id, expected_id);
    } catch (const json::out_of_range& e) {
      EXPECT_EQ(e.what(), expected);
      EXPECT_EQ(e.id, expected_id);
    }
  }
}

TEST(JsonBounded, DepthBound) {
  EXPECT_NO_THROW(parse_json_bounded<json>(nested(64)));
  EXPECT_NO_THROW(parse_json_bounded<json>(R"({"a":)" + nested(63) + "}"));
  try {
    const json value = parse_json_bounded<json>(nested(65));
    ADD_FAILURE() << "read " << value.dump();
  } catch (const JsonTooDeep& e) {
    EXPECT_STREQ(e.what(), "nested deeper than 64 levels");
  }
  EXPECT_THROW(parse_json_bounded<json>(R"({"a":)" + nested(64) + "}"), JsonTooDeep);
  EXPECT_THROW(parse_json_bounded<json>(nested(1'000'000)), JsonTooDeep);
  EXPECT_THROW(parse_json_bounded<json>(nested(3), 2), JsonTooDeep);
  EXPECT_NO_THROW(parse_json_bounded<json>(nested(2), 2));
  // Brackets inside strings are no nesting.
  EXPECT_EQ(parse_json_bounded<json>("[\"" + nested(100) + "\\\"" + nested(100) + "\"]").size(), 1u);
  // Whichever comes first in the text: the syntax error or the level too deep.
  EXPECT_THROW(parse_json_bounded<json>("[1 2," + nested(100) + "]"), json::parse_error);
  EXPECT_THROW(parse_json_bounded<json>("[" + std::string(100, '[') + "1 2"), JsonTooDeep);
}

// Long arrays of objects and objects of many keys: each took the library's
// read minutes. The bound is only against that; the real figures are the
// benchmark's (bench/json_bench.cpp). Unoptimised sanitized builds run the
// library's own parser about ten times slower.
#ifdef NDEBUG
constexpr auto kFarTooLong = std::chrono::seconds(20);
#else
constexpr auto kFarTooLong = std::chrono::seconds(200);
#endif

TEST(JsonBounded, LongArrayOfObjectsInLinearTime) {
  std::string objects = "[";
  for (int i = 0; i < 400'000; ++i) objects += "{},";
  objects.back() = ']';
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(parse_json_bounded<json>(objects).size(), 400'000u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kFarTooLong);
}

TEST(JsonBounded, ObjectOfManyKeysInLinearTime) {
  std::string keys = "{";
  for (int i = 0; i < 100'000; ++i) keys += "\"k" + std::to_string(i) + "\":{\"v\":" + std::to_string(i) + "},";
  keys.back() = '}';
  const auto start = std::chrono::steady_clock::now();
  const json wide = parse_json_bounded<json>(keys);
  ASSERT_EQ(wide.size(), 100'000u);
  EXPECT_EQ(wide.begin().key(), "k0");
  EXPECT_EQ(wide.at("k99999").at("v"), 99'999);
  EXPECT_EQ(parse_json_top_level<json>(keys), json::object());
  EXPECT_LT(std::chrono::steady_clock::now() - start, kFarTooLong);
}

TEST(JsonTopLevel, KeepsTheTopLevelScalarsOnly) {
  struct Case {
    std::string text;
    json expected;
  };
  const std::vector<Case> cases = {
      {R"({"document":"d1","args":{"a":)" + nested(100'000) + R"(},"id":4,"command":"x"})",
       json{{"document", "d1"}, {"id", 4}, {"command", "x"}}},
      {R"([1,[2,[3]],{"a":1},"b",null])", json::array({1, "b", nullptr})},
      // A key given twice: its last value decides, and a container leaves it out.
      {R"({"a":1,"b":2,"a":{}})", json{{"b", 2}}},
      {R"({"a":[],"b":2,"a":3})", json{{"b", 2}, {"a", 3}}},
      {"7", json(7)},
      {"{}", json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const json head = parse_json_top_level<json>(c.text);
    EXPECT_EQ(head, c.expected);
  }
  // No JSON, or broken after the top level began: discarded, not thrown.
  for (const std::string& text : std::vector<std::string>{"", "{\"a\":1,", "{\"a\":" + std::string(100'000, '[') + "}", "[1] 2"}) {
    EXPECT_TRUE(parse_json_top_level<json>(text).is_discarded()) << text.substr(0, 20);
  }
}

}  // namespace
}  // namespace korrin
