#include "app/page_message.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

TEST(PageMessage, ReadsCallsAndDropsWhatCannotBeAnswered) {
  struct Case {
    const char* text;
    bool read;
    const char* document;
    std::uint64_t id;
    const char* command;
    const char* args_json;
  };
  const Case cases[] = {
      {R"({"document":"d1","id":7,"command":"ping_once","args":{"sequence":1,"target":"東京"}})", true, "d1", 7,
       "ping_once", R"({"sequence":1,"target":"東京"})"},
      {R"({"document":"d1","id":1,"command":"health_check"})", true, "d1", 1, "health_check", "{}"},
      // Passed on as sent: the dispatcher decides what wrong arguments mean.
      {R"({"document":"d1","id":2,"command":"build_report","args":[1]})", true, "d1", 2, "build_report", "[1]"},
      {R"({"document":"d1","id":18446744073709551615,"command":"x"})", true, "d1", 18446744073709551615ull, "x",
       "{}"},
      // Answerable, but with no command: the shell refuses it.
      {R"({"document":"d1","id":3})", true, "d1", 3, "", "{}"},
      {R"({"document":"d1","id":3,"command":5})", true, "d1", 3, "", "{}"},
      {R"({"id":3,"command":"health_check"})", false, "", 0, "", ""},
      {R"({"document":7,"id":3,"command":"health_check"})", false, "", 0, "", ""},
      {R"({"document":"d1","command":"health_check"})", false, "", 0, "", ""},
      {R"({"document":"d1","id":-1,"command":"health_check"})", false, "", 0, "", ""},
      {R"({"document":"d1","id":1.5,"command":"health_check"})", false, "", 0, "", ""},
      {R"({"document":"d1","id":"1","command":"health_check"})", false, "", 0, "", ""},
      {R"(["health_check"])", false, "", 0, "", ""},
      {R"("health_check")", false, "", 0, "", ""},

      {"", false, "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto message = parse_page_message(c.text);
    ASSERT_EQ(message.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(message->document, c.document);
    EXPECT_EQ(message->call.id, c.id);
    EXPECT_EQ(message->call.command, c.command);
    EXPECT_EQ(message->call.args.dump(), c.args_json);
  }
}

TEST(PageMessage, ArgumentsThatCannotBeReadAreAnsweredWithTheCallsId) {
  // What JSON.stringify gives for a broken pasted target, bytes that are not
  // UTF-8, text after the message, a message cut short: token and id come
  // first, so the call is answered and the page's busy state ends.
  const std::string cases[] = {
      R"({"document":"d1","id":8,"command":"check_common_ports","args":{"target":"\ud800","confirmed":true}})",
      "{\"document\":\"d1\",\"id\":8,\"command\":\"check_common_ports\",\"args\":{\"target\":\"\xff\"}}",
      R"({"document":"d1","id":8,"command":"check_common_ports","args":{}} x)",
      R"({"document":"d1","id":8,"command":"check_common_ports","args":{"target":)",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    const auto message = parse_page_message(text);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->document, "d1");
    EXPECT_EQ(message->call.id, 8u);
    bool ran = false;
    const auto answer = answer_call(
        [&](std::string_view, const json&, const ProgressSink&) -> Answer {
          ran = true;
          return json::object();
        },
        message->call);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.id, 8u);
    EXPECT_EQ(answer.text, "invalid args for command check_common_ports: not JSON");
  }
  // Without a token and an id before the fault there is nobody to answer.
  EXPECT_FALSE(parse_page_message(R"({"document":"d1","args":"\ud800","id":8})").has_value());
}

TEST(PageMessage, DeeplyNestedArgumentsAreAnsweredWithTheRefusal) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const auto message = parse_page_message(R"({"document":"d1","id":4,"command":"health_check","args":{"a":)" + deep +
                                          R"(,"b":1}})");
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->document, "d1");
  EXPECT_EQ(message->call.id, 4u);
  EXPECT_EQ(message->call.command, "health_check");
  EXPECT_FALSE(message->call.args_fault.empty());
  const auto answer = answer_call([](std::string_view, const json&, const ProgressSink&) -> Answer { return json::object(); },
                                  message->call);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "invalid args for command health_check: nested deeper than 64 levels");

  // 64 levels inside the arguments still pass.
  const std::string limit = std::string(63, '[') + std::string(63, ']');
  const auto fits = parse_page_message(R"({"document":"d1","id":5,"command":"x","args":{"a":)" + limit + "}}");
  ASSERT_TRUE(fits.has_value());
  EXPECT_TRUE(fits->call.args_fault.empty());
  EXPECT_EQ(fits->call.args.dump(), R"({"a":)" + limit + "}");
}

TEST(PageMessage, AnswersCarryTheDocumentIdAndValueOrFailureText) {
  const std::string ok =
      encode_page_answer("d1", PageAnswer{42, true, R"({"status":"ok","message":"準備完了","list":[1,2]})"});
  EXPECT_EQ(ok,
            R"({"document":"d1","id":42,"ok":true,"value":{"status":"ok","message":"準備完了","list":[1,2]}})");
  EXPECT_EQ(encode_page_answer("d1", PageAnswer{1, true, R"("レポート")"}),
            R"({"document":"d1","id":1,"ok":true,"value":"レポート"})");

  const std::string failed = encode_page_answer("d\"2", PageAnswer{9, false, "Command \"x\"\n not found"});
  const json back = json::parse(failed);
  EXPECT_EQ(back["document"], "d\"2");
  EXPECT_EQ(back["id"], 9);
  EXPECT_EQ(back["ok"], false);
  EXPECT_EQ(back["error"], "Command \"x\"\n not found");
  EXPECT_FALSE(back.contains("value"));

  // A failure text cut inside a UTF-8 sequence still makes a valid message.
  const std::string cut = encode_page_answer("d1", PageAnswer{3, false, std::string("詳細", 4)});
  EXPECT_TRUE(json::accept(cut));
}

TEST(PageMessage, ProgressCarriesTheDocumentIdAndValueWithoutOk) {
  EXPECT_EQ(encode_page_progress("d1", 42, R"({"id":"gateway","status":"ok"})"),
            R"({"document":"d1","id":42,"progress":{"id":"gateway","status":"ok"}})");
  const json back = json::parse(encode_page_progress("d\"2", 1, R"("ルーター")"));
  EXPECT_EQ(back, json::parse(R"({"document":"d\"2","id":1,"progress":"ルーター"})"));
}

}  // namespace
}  // namespace korrin
