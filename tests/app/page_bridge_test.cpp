// The page bridge without a window: the shell's hooks are plain functions
// here, and the test thread plays the UI thread.
#include "app/page_bridge.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "app/dispatcher.hpp"

namespace korrin {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kOrigin = "https://korrin.invalid";
constexpr std::string_view kPage = "https://korrin.invalid/index.html";

// A shell's hooks: posts are recorded, wakes counted, cancel recorded.
class Hooks {
 public:
  BridgeHooks make() {
    BridgeHooks hooks;
    hooks.post = [this](const std::string& message) { posted.push_back(json::parse(message)); };
    hooks.wake = [this] {
      std::lock_guard lock(mutex_);
      ++wakes_;
      woken_.notify_all();
    };
    hooks.cancel = [this] { cancelled = true; };
    return hooks;
  }
  // Waits for `n` wakes in all, then settles as the UI thread would.
  bool settle_after(PageBridge& bridge, int n) {
    std::unique_lock lock(mutex_);
    const bool woke = woken_.wait_for(lock, 10s, [&] { return wakes_ >= n; });
    lock.unlock();
    bridge.settle();
    return woke;
  }

  std::vector<json> posted;
  std::atomic<bool> cancelled{false};

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakes_ = 0;
};

std::string call(std::string_view document, std::uint64_t id, const json& command, const json& args = json::object()) {
  return json{{"document", document}, {"id", id}, {"command", command}, {"args", args}}.dump();
}

TEST(PageBridge, InvokeScriptGuardsItsOriginAndTopDocument) {
  const std::string script = invoke_script(kOrigin);
  EXPECT_NE(script.find("!== 'https://korrin.invalid'"), std::string::npos);
  EXPECT_EQ(script.find("%ORIGIN%"), std::string::npos);
  EXPECT_NE(script.find("window !== window.top"), std::string::npos);
  EXPECT_NE(script.find("'__korrin_invoke'"), std::string::npos);
}

TEST(PageBridge, AnswersGoBackToTheirDocumentWithThePagesOwnId) {
  Hooks hooks;
  PageBridge bridge(kOrigin, dispatch, hooks.make());
  // Two documents (a reload) using the same page id: each answer keeps both.
  bridge.receive(kPage, call("doc-1", 1, "health_check"));
  bridge.receive(kPage, call("doc-2", 1, "Health_Check"));
  EXPECT_EQ(bridge.pending(), 2u);
  ASSERT_TRUE(hooks.settle_after(bridge, 2));
  ASSERT_EQ(hooks.posted.size(), 2u);
  EXPECT_EQ(hooks.posted[0]["document"], "doc-1");
  EXPECT_EQ(hooks.posted[0]["id"], 1);
  EXPECT_EQ(hooks.posted[0]["ok"], true);
  EXPECT_EQ(hooks.posted[0]["value"]["status"], "ok");
  EXPECT_EQ(hooks.posted[1], json::parse(R"({"document":"doc-2","id":1,"ok":false,"error":"Command Health_Check not found"})"));
  EXPECT_EQ(bridge.pending(), 0u);
  // Settling again posts nothing twice.
  bridge.settle();
  EXPECT_EQ(hooks.posted.size(), 2u);
}

// Progress goes to the call's document with the page's id while the call is
// pending, before its answer; once answered (or for a call the bridge no
// longer holds) it goes nowhere. A reloaded document's calls keep their own
// token, so the page drops what was meant for the one before.
TEST(PageBridge, ProgressReachesItsPendingCallAndNeverFollowsTheAnswer) {
  Hooks hooks;
  std::promise<void> release;
  const auto released = release.get_future().share();
  std::mutex mutex;
  ProgressSink kept;  // the first call's sink, used again after it answered
  PageBridge bridge(kOrigin, [&](std::string_view name, const json& args, const ProgressSink& progress) -> Answer {
    progress(json{{"step", 1}});
    progress(json{{"step", 2}});
    if (name == "held") {
      released.wait();
      const std::lock_guard lock(mutex);
      kept = progress;
    }
    return json(args.value("n", 0));
  }, hooks.make());
  bridge.receive(kPage, call("doc-1", 4, "held", {{"n", 1}}));
  ASSERT_TRUE(hooks.settle_after(bridge, 2));
  EXPECT_EQ(hooks.posted, (std::vector<json>{json::parse(R"({"document":"doc-1","id":4,"progress":{"step":1}})"),
                                             json::parse(R"({"document":"doc-1","id":4,"progress":{"step":2}})")}));
  EXPECT_EQ(bridge.pending(), 1u);

  // The page reloads and its new document calls with the same page id.
  bridge.receive(kPage, call("doc-2", 4, "quick", {{"n", 2}}));
  release.set_value();
  ASSERT_TRUE(hooks.settle_after(bridge, 6));
  EXPECT_EQ(bridge.pending(), 0u);
  ASSERT_EQ(hooks.posted.size(), 6u);
  EXPECT_EQ(hooks.posted[2], json::parse(R"({"document":"doc-1","id":4,"ok":true,"value":1})"));
  EXPECT_EQ(hooks.posted[3], json::parse(R"({"document":"doc-2","id":4,"progress":{"step":1}})"));
  EXPECT_EQ(hooks.posted[4], json::parse(R"({"document":"doc-2","id":4,"progress":{"step":2}})"));
  EXPECT_EQ(hooks.posted[5], json::parse(R"({"document":"doc-2","id":4,"ok":true,"value":2})"));

  // Progress of a call that has answered reaches the mailbox but no page.
  {
    const std::lock_guard lock(mutex);
    ASSERT_TRUE(kept);
    kept(json{{"step", 3}});
  }
  ASSERT_TRUE(hooks.settle_after(bridge, 7));
  EXPECT_EQ(hooks.posted.size(), 6u);
}

TEST(PageBridge, InvokeScriptHandsProgressToItsCallbackWithoutSettling) {
  const std::string script = invoke_script(kOrigin);
  EXPECT_NE(script.find("(command, args, onProgress)"), std::string::npos);
  // The progress branch returns before the call is taken off the pending table.
  const auto progress = script.find("'progress' in m");
  ASSERT_NE(progress, std::string::npos);
  EXPECT_LT(progress, script.find("pending.delete(m.id)"));
}

TEST(PageBridge, RefusesForeignPagesAndCallsItCannotServe) {
  struct Case {
    const char* name;
    std::string source;
    std::string message;
    const char* answer;  // the posted answer, or null for none
  };
  const Case cases[] = {
      {"foreign origin", "https://evil.example/", call("d", 1, "health_check"), nullptr},
      {"look-alike host", "https://korrin.invalid.example/", call("d", 1, "health_check"), nullptr},
      {"other scheme", "http://korrin.invalid/index.html", call("d", 1, "health_check"), nullptr},
      {"no document token", std::string(kPage), R"({"id":5,"command":"health_check"})", nullptr},
      {"no id", std::string(kPage), R"({"document":"d","command":"health_check"})", nullptr},
      {"not JSON", std::string(kPage), "{", nullptr},
      {"no command name", std::string(kPage), R"({"document":"d","id":3,"args":{}})",
       R"({"document":"d","id":3,"ok":false,"error":"a page call needs a command name"})"},
      {"command not text", std::string(kPage), call("d", 4, 5),
       R"({"document":"d","id":4,"ok":false,"error":"a page call needs a command name"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hooks hooks;
    bool ran = false;
    PageBridge bridge(kOrigin, [&](std::string_view, const json&, const ProgressSink&) -> Answer {
      ran = true;
      return json::object();
    }, hooks.make());
    bridge.receive(c.source, c.message);
    EXPECT_EQ(bridge.pending(), 0u);
    bridge.close();
    EXPECT_FALSE(ran);
    if (c.answer == nullptr) {
      EXPECT_TRUE(hooks.posted.empty());
    } else {
      ASSERT_EQ(hooks.posted.size(), 1u);
      EXPECT_EQ(hooks.posted[0], json::parse(c.answer));
    }
  }
}

TEST(PageBridge, ArgumentsAreDecodedBeforeAnyToolOrSocket) {
  const std::string kConfirm = "注意事項を確認してから実行してください。";
  const std::string kNotIpv4 = "対象は IPv4 アドレスで入力してください。例: 192.168.1.1";
  const std::string kNotLocal = "ポート確認はローカルネットワーク向けの IPv4 アドレスだけに制限しています。";
  // None of these reaches a tool or a socket: decoding or a refusal ends each
  // first (the ping target before its sequence; the port target, then the
  // confirmation). A prefix of the failure text is compared.
  const std::vector<std::tuple<const char*, json, std::string>> cases = {
      {"ping_once", json::object(), "command ping_once missing required key sequence"},
      {"ping_once", {{"target", "192.168.1.1"}}, "command ping_once missing required key sequence"},
      {"ping_once", {{"sequence", -1}},
       "invalid args `sequence` for command `ping_once`: invalid value: integer `-1`, expected u64"},
      {"ping_once", {{"sequence", 1.5}}, "invalid args `sequence` for command `ping_once`: "},
      {"ping_once", {{"target", 5}, {"sequence", -1}}, "invalid args `target` for command `ping_once`: "},
      {"ping_once", {{"target", true}}, "invalid args `target` for command `ping_once`: "},
      {"check_common_ports", json::object(), "command check_common_ports missing required key target"},
      {"check_common_ports", {{"target", "8.8.8.8"}}, "command check_common_ports missing required key confirmed"},
      {"check_common_ports", {{"confirmed", true}}, "command check_common_ports missing required key target"},
      {"check_common_ports", {{"target", nullptr}, {"confirmed", true}},
       "invalid args `target` for command `check_common_ports`: "},
      {"check_common_ports", {{"target", "192.168.1.1"}, {"confirmed", "true"}},
       "invalid args `confirmed` for command `check_common_ports`: "},
      {"check_common_ports", {{"target", "x"}, {"confirmed", false}}, kConfirm},
      {"check_common_ports", {{"target", "192.168.1"}, {"confirmed", true}}, kNotIpv4},
      {"check_common_ports", {{"target", "8.8.8.8"}, {"confirmed", true}}, kNotLocal},
  };
  Hooks hooks;
  PageBridge bridge(kOrigin, dispatch, hooks.make());
  std::uint64_t id = 0;
  for (const auto& [command, args, error] : cases) bridge.receive(kPage, call("d", ++id, command, args));
  ASSERT_TRUE(hooks.settle_after(bridge, static_cast<int>(cases.size())));
  ASSERT_EQ(hooks.posted.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [command, args, error] = cases[i];
    SCOPED_TRACE(std::string(command) + " " + args.dump());
    const json& answer = hooks.posted[i];
    EXPECT_EQ(answer["id"], i + 1);
    ASSERT_EQ(answer["ok"], false);
    EXPECT_EQ(answer["error"].get<std::string>().substr(0, error.size()), error);
  }
}

TEST(PageBridge, ClosingWithACallPendingCancelsItAndPostsNothing) {
  Hooks hooks;
  std::promise<void> started;
  std::atomic<bool> released{false};
  std::atomic<int> runs{0};
  BridgeHooks bridge_hooks = hooks.make();
  // The cancel hook is what ends the running command.
  bridge_hooks.cancel = [&] {
    hooks.cancelled = true;
    released = true;
  };
  PageBridge bridge(kOrigin, [&](std::string_view, const json&, const ProgressSink&) -> Answer {
    if (runs++ == 0) started.set_value();
    while (!released) std::this_thread::sleep_for(1ms);
    return failure("cancelled");
  }, std::move(bridge_hooks));
  bridge.receive(kPage, call("d", 1, "slow"));
  bridge.receive(kPage, call("d", 2, "waiting"));
  ASSERT_EQ(started.get_future().wait_for(10s), std::future_status::ready);
  const auto before = std::chrono::steady_clock::now();
  bridge.close();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  EXPECT_TRUE(hooks.cancelled);
  EXPECT_EQ(runs, 1);  // the waiting call never started
  EXPECT_EQ(bridge.pending(), 0u);
  bridge.settle();
  bridge.receive(kPage, call("d", 3, "health_check"));
  bridge.settle();
  EXPECT_TRUE(hooks.posted.empty());
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace korrin
