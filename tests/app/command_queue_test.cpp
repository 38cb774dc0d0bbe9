#include "app/command_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "app/page_message.hpp"
#include "system/json_depth.hpp"

namespace korrin {
namespace {

using namespace std::chrono_literals;

TEST(CommandQueue, ServesCallsOneAtATimeInArrivalOrder) {
  std::mutex m;
  std::vector<std::string> events;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::promise<void> all_done;
  int answered = 0;
  const auto handler = [&](std::string_view name, const json& args, const ProgressSink&) -> Answer {
    {
      std::lock_guard lock(m);
      events.push_back("start " + std::string(name));
    }
    if (name == "slow") released.wait();
    std::lock_guard lock(m);
    events.push_back("end " + std::string(name));
    if (name == "fail") return failure("Command fail not found");
    return json(args.value("n", 0));
  };
  std::vector<PageAnswer> answers;
  CommandQueue queue(handler, [&](PageAnswer a) {
    std::lock_guard lock(m);
    answers.push_back(std::move(a));
    if (++answered == 3) all_done.set_value();
  });
  queue.post({1, "slow", json::parse(R"({"n":1})"), ""});
  queue.post({2, "fast", json::parse(R"({"n":2})"), ""});
  queue.post({3, "fail", json::parse("{}"), ""});
  std::this_thread::sleep_for(100ms);
  {
    std::lock_guard lock(m);
    // The second call waits behind the first.
    EXPECT_EQ(events, std::vector<std::string>{"start slow"});
  }
  release.set_value();
  ASSERT_EQ(all_done.get_future().wait_for(10s), std::future_status::ready);
  std::lock_guard lock(m);
  EXPECT_EQ(events, (std::vector<std::string>{"start slow", "end slow", "start fast", "end fast", "start fail",
                                              "end fail"}));
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].id, 1u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].text, "1");
  EXPECT_EQ(answers[1].text, "2");
  EXPECT_FALSE(answers[2].ok);
  EXPECT_EQ(answers[2].text, "Command fail not found");
}

TEST(CommandQueue, DestroyedWhileCallsWaitFinishesTheRunningOneOnly) {
  std::promise<void> started;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<int> runs{0};
  std::atomic<int> delivered{0};
  auto queue = std::make_unique<CommandQueue>(
      [&](std::string_view, const json&, const ProgressSink&) -> Answer {
        if (runs++ == 0) started.set_value();
        released.wait();
        return json::object();
      },
      [&](PageAnswer) { ++delivered; });
  queue->post({1, "running", json::parse("{}"), ""});
  queue->post({2, "waiting", json::parse("{}"), ""});
  queue->post({3, "waiting", json::parse("{}"), ""});
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
  auto destroyed = std::async(std::launch::async, [&] { queue.reset(); });
  // The destructor waits for the running call.
  EXPECT_EQ(destroyed.wait_for(100ms), std::future_status::timeout);
  release.set_value();
  ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(runs, 1);
  EXPECT_LE(delivered, 1);
}

TEST(CommandQueue, AnswerCallNeverThrows) {
  const CommandHandler handler = [](std::string_view name, const json&, const ProgressSink&) -> Answer {
    if (name == "boom") throw std::runtime_error("bad");
    return json::object();
  };
  const auto bad_json = answer_call(handler, {7, "x", json::object(), "not JSON"});
  EXPECT_FALSE(bad_json.ok);
  EXPECT_EQ(bad_json.id, 7u);
  const auto thrown = answer_call(handler, {8, "boom", json::object(), ""});
  EXPECT_FALSE(thrown.ok);
  EXPECT_EQ(thrown.text, "command boom failed: bad");
  EXPECT_EQ(answer_call(handler, {9, "ok", json(nullptr), ""}).text, "{}");
}

TEST(CommandQueue, ArgumentsNestedPastTheBoundAreRefused) {
  bool ran = false;
  const CommandHandler handler = [&](std::string_view, const json&, const ProgressSink&) -> Answer {
    ran = true;
    return json::object();
  };
  const std::string deep = R"({"a":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  const auto message = parse_page_message(R"({"document":"d","id":1,"command":"health_check","args":)" + deep + "}");
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(answer_call(handler, message->call).text,
            "invalid args for command health_check: nested deeper than 64 levels");
  PageCall flagged{2, "health_check", json::object(), JsonTooDeep().what()};
  EXPECT_EQ(answer_call(handler, flagged).text, "invalid args for command health_check: nested deeper than 64 levels");
  EXPECT_FALSE(ran);
  EXPECT_TRUE(answer_call(handler, {3, "health_check", json::parse(R"({"a":[[[1]]]})"), ""}).ok);
}

}  // namespace
}  // namespace korrin
