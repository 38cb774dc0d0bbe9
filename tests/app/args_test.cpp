#include "app/args.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "app/dispatcher.hpp"

namespace korrin {
namespace {

// What one decoder made of one argument object: its value as JSON, or the
// failure text.
using Outcome = std::variant<json, std::string>;

template <class F>
Outcome decode(const char* command, const char* args, F read) {
  const json object = json::parse(args);
  const Args a(command, object);
  try {
    return json(read(a));
  } catch (const DecodeError& e) {
    return e.text;
  }
}

TEST(Args, EveryKindAcceptsAndRejectsAsTheBridgeSays) {
  const auto str = [](const Args& a) { return a.required_string("target"); };
  const auto opt = [](const Args& a) {
    const auto t = a.optional_string("target");
    return t ? json(*t) : json("<none>");
  };
  const auto flag = [](const Args& a) { return a.boolean("confirmed"); };
  const auto seq = [](const Args& a) { return a.unsigned_integer("sequence"); };
  struct Case {
    const char* args;
    Outcome expected;
  };
  const std::string miss_target = "command c missing required key target";
  const std::string bad_target = "invalid args `target` for command `c`: ";
  const std::string bad_flag = "invalid args `confirmed` for command `c`: ";
  const std::string bad_seq = "invalid args `sequence` for command `c`: ";

  const Case required_string[] = {
      {R"({"target":" 192.168.1.1 "})", json(" 192.168.1.1 ")},
      {R"({"target":""})", json("")},
      {R"({})", miss_target},
      {R"({"target":null})", bad_target + "invalid type: null, expected a string"},
      {R"({"target":5})", bad_target + "invalid type: integer `5`, expected a string"},
      {R"({"target":["a"]})", bad_target + "invalid type: sequence, expected a string"},
  };
  for (const auto& c : required_string) EXPECT_EQ(decode("c", c.args, str), c.expected) << c.args;

  const Case optional_string[] = {
      {R"({})", json("<none>")},
      {R"({"target":null})", json("<none>")},
      {R"({"target":""})", json("")},
      {R"({"target":"router"})", json("router")},
      {R"({"target":false})", bad_target + "invalid type: boolean `false`, expected a string"},
      {R"({"target":{}})", bad_target + "invalid type: map, expected a string"},
  };
  for (const auto& c : optional_string) EXPECT_EQ(decode("c", c.args, opt), c.expected) << c.args;

  const Case boolean[] = {
      {R"({"confirmed":true})", json(true)},
      {R"({"confirmed":false})", json(false)},
      {R"({})", std::string("command c missing required key confirmed")},
      {R"({"confirmed":null})", bad_flag + "invalid type: null, expected a boolean"},
      {R"({"confirmed":"true"})", bad_flag + "invalid type: string \"true\", expected a boolean"},
      {R"({"confirmed":1})", bad_flag + "invalid type: integer `1`, expected a boolean"},
  };
  for (const auto& c : boolean) EXPECT_EQ(decode("c", c.args, flag), c.expected) << c.args;

  const auto opt_flag = [](const Args& a) {
    const auto f = a.optional_boolean("confirmed");
    return f ? json(*f) : json("<none>");
  };
  const Case optional_boolean[] = {
      {R"({})", json("<none>")},
      {R"({"confirmed":null})", json("<none>")},
      {R"({"confirmed":true})", json(true)},
      {R"({"confirmed":false})", json(false)},
      {R"({"confirmed":"false"})", bad_flag + "invalid type: string \"false\", expected a boolean"},
      {R"({"confirmed":0})", bad_flag + "invalid type: integer `0`, expected a boolean"},
  };
  for (const auto& c : optional_boolean) EXPECT_EQ(decode("c", c.args, opt_flag), c.expected) << c.args;

  const Case sequence[] = {
      {R"({"sequence":0})", json(0)},
      {R"({"sequence":1})", json(1)},
      {R"({"sequence":18446744073709551615})", json(18446744073709551615ull)},
      {R"({})", std::string("command c missing required key sequence")},
      {R"({"sequence":null})", bad_seq + "invalid type: null, expected u64"},
      {R"({"sequence":-1})", bad_seq + "invalid value: integer `-1`, expected u64"},
      {R"({"sequence":1.5})", bad_seq + "invalid type: floating point `1.5`, expected u64"},
      {R"({"sequence":1.0})", bad_seq + "invalid type: floating point `1.0`, expected u64"},
      {R"({"sequence":1e3})", bad_seq + "invalid type: floating point `1000.0`, expected u64"},
      {R"({"sequence":18446744073709551616})",
       bad_seq + "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {R"({"sequence":"1"})", bad_seq + "invalid type: string \"1\", expected u64"},
  };
  for (const auto& c : sequence) EXPECT_EQ(decode("c", c.args, seq), c.expected) << c.args;
}

TEST(Args, ResultsWrapTheRecordReason) {
  const auto results = [](const Args& a) { return json(a.results("results").size()); };
  EXPECT_EQ(decode("save_report", R"({"results":[]})", results), Outcome(json(0)));
  EXPECT_EQ(decode("save_report", R"({"results":[{"id":"a","title":"","status":"ok","summary":"",)"
                                  R"("details":"","suggestion":"","evidence":[]}]})",
                   results),
            Outcome(std::string("invalid args `results` for command `save_report`: missing field `ranAt`")));
  EXPECT_EQ(decode("build_report", R"({})", results),
            Outcome(std::string("command build_report missing required key results")));
}

TEST(Dispatcher, MatchesNamesExactly) {
  const auto health = dispatch("health_check", json::object());
  ASSERT_TRUE(health.ok()) << health.error();
  EXPECT_EQ(encode_answer(health.value()),
            std::string(R"({"status":"ok","app":"Korrin","platform":")") + KORRIN_EXPECTED_PLATFORM +
                R"(","message":"The native command bridge is ready."})");
  EXPECT_TRUE(dispatch("health_check", json::parse(R"({"extra":1})")).ok());
  for (const char* name : {"Health_Check", "health_check ", "", "nope"}) {
    const auto a = dispatch(name, json::object());
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error(), std::string("Command ") + name + " not found");
  }
  // Not UTF-8: echoed with replacement characters, so the failure stays valid text.
  EXPECT_EQ(dispatch("ping\xFF\xE3\x81once", json::object()).error(), "Command ping\uFFFD\uFFFDonce not found");
  // A name of megabytes is quoted by its first 64 characters only.
  const std::string sixty_four = std::string(60, 'x') + "あいうえ";
  EXPECT_EQ(dispatch(sixty_four, json::object()).error(), "Command " + sixty_four + " not found");
  EXPECT_EQ(dispatch(sixty_four + std::string(1 << 20, 'y'), json::object()).error(),
            "Command " + sixty_four + "… not found");
}

}  // namespace
}  // namespace korrin
