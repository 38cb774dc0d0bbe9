// The port check against real sockets on 127.0.0.1, with listeners of its
// own on some of the six ports. Runs inside a fresh network namespace
// (run_in_netns.sh), where those ports are free.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "model/diagnostic_result.hpp"
#include "support/test_paths.hpp"
#include "system/process.hpp"
#include "tools/port_check.hpp"

namespace korrin {
namespace {

// A listening socket on 127.0.0.1 that the test never accepts on until it
// checks what arrived.
class Listener {
 public:
  explicit Listener(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~Listener() { ::close(fd_); }
  const std::string& error() const { return error_; }

  // Accepts every queued connection; for each, what the peer sent before
  // closing (empty when it closed without sending). -1 when it is still open.
  std::vector<long> drain() {
    std::vector<long> sent;
    ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    for (;;) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) break;
      char buffer[64];
      ::fcntl(c, F_SETFL, O_NONBLOCK);
      const auto n = ::recv(c, buffer, sizeof buffer, 0);
      sent.push_back(n < 0 ? -1 : static_cast<long>(n));
      ::close(c);
    }
    return sent;
  }

 private:
  int fd_ = -1;
  std::string error_;
};

TEST(PortCheckLoopback, ListenersOpenTheRestClosed) {
  Listener ssh(22), web(80), desktop(3389);
  ASSERT_EQ(ssh.error(), "") << "port 22";
  ASSERT_EQ(web.error(), "") << "port 80";
  ASSERT_EQ(desktop.error(), "") << "port 3389";

  SystemConnector connector;
  const auto result = check_common_ports(connector, "127.0.0.1", true);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->target, "127.0.0.1");
  EXPECT_EQ(result->checked_count, 6u);
  const std::map<std::uint16_t, bool> expected = {{22, true},   {53, false},  {80, true},
                                                  {443, false}, {445, false}, {3389, true}};
  ASSERT_EQ(result->ports.size(), 6u);
  for (const auto& item : result->ports) {
    EXPECT_EQ(item.open, expected.at(item.port)) << item.port;
    // A refusal on loopback comes back at once, far inside the time-out.
    if (!item.open) {
      EXPECT_LT(item.elapsed_ms, 700u) << item.port;
    }
  }

  // Each connection was closed straight away, with nothing sent.
  for (auto* listener : {&ssh, &web, &desktop}) EXPECT_EQ(listener->drain(), std::vector<long>{0});
}

TEST(PortCheckLoopback, ThroughTheCommandLine) {
  Listener secure(443), sharing(445);
  ASSERT_EQ(secure.error(), "");
  ASSERT_EQ(sharing.error(), "");
  SystemRunner runner;
  const auto run = runner.run_tool(testing::helper_path("korrin-cli"),
                                   {"check_common_ports", R"({"target":" 127.0.0.1 ","confirmed":true})"});
  ASSERT_TRUE(run.ok()) << run.error();
  ASSERT_EQ(run->exit_code, 0) << run->stderr_text;
  const json answer = json::parse(run->stdout_text);
  EXPECT_EQ(answer["target"], "127.0.0.1");
  EXPECT_EQ(answer["checkedCount"], 6);
  EXPECT_EQ(answer["message"], "代表ポートだけを確認しました。結果は「開いている可能性がある」と見てください。");
  std::vector<std::uint16_t> order;
  for (const auto& item : answer["ports"]) {
    const auto port = item["port"].get<std::uint16_t>();
    order.push_back(port);
    const bool open = port == 443 || port == 445;
    EXPECT_EQ(item["open"], open) << port;
    EXPECT_EQ(item["status"], open ? "開いている可能性があります" : "閉じている、または応答がありません");
  }
  EXPECT_EQ(order, (std::vector<std::uint16_t>{22, 53, 80, 443, 445, 3389}));

  // Refusals answer on stderr with status 1, and nothing reaches a listener.
  const auto refused = runner.run_tool(testing::helper_path("korrin-cli"),
                                       {"check_common_ports", R"({"target":"127.0.0.1","confirmed":false})"});
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(refused->exit_code, 1);
  EXPECT_EQ(refused->stderr_text, "注意事項を確認してから実行してください。\n");
  EXPECT_EQ(secure.drain().size(), 1u);
  EXPECT_EQ(sharing.drain().size(), 1u);
}

}  // namespace
}  // namespace korrin
