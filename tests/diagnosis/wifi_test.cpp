#include <gtest/gtest.h>

#include "diagnosis/wifi_check.hpp"
#include "readers/netsh_interfaces.hpp"
#include "support/fakes.hpp"
#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::cp932_fixture;
using testing::exited;
using testing::decoded_fixture;
using testing::ScriptedRunner;

TEST(WifiItem, Thresholds) {
  const struct {
    std::string state;
    std::string signal;
    DiagnosticStatus status;
  } cases[] = {
      {"connected", "100%", DiagnosticStatus::ok},     {"connected", "70%", DiagnosticStatus::ok},
      {"connected", "69%", DiagnosticStatus::warning}, {"connected", "40%", DiagnosticStatus::warning},
      {"connected", "39%", DiagnosticStatus::error},   {"connected", "", DiagnosticStatus::error},
      {"CONNECTED", "85%", DiagnosticStatus::ok},      {"connected.", "85%", DiagnosticStatus::unknown},
      {"disconnected", "85%", DiagnosticStatus::unknown}, {"", "85%", DiagnosticStatus::unknown},
  };
  for (const auto& c : cases) {
    WifiLinkInfo link;
    link.state = c.state;
    link.signal = c.signal;
    const auto item = wifi_item(link, "1700000000");
    EXPECT_EQ(item.status, c.status) << c.state << " " << c.signal;
    EXPECT_EQ(item.id, "wifi");
    EXPECT_EQ(item.title, "Wi-Fi 状態");
    EXPECT_EQ(item.ran_at, "1700000000");
  }
  WifiLinkInfo no_signal;
  no_signal.state = "connected";
  EXPECT_EQ(wifi_item(no_signal, "1").evidence[1], (EvidenceItem{"信号", "未取得"}));
}

TEST(WifiItem, ReadFailures) {
  const struct {
    ToolRun run;
    std::string details;
  } cases[] = {
      {failure("No such file or directory (os error 2)"),
       "Wi-Fi 情報の読み取りに失敗しました。詳細: No such file or directory (os error 2)"},
      // No wireless interface: exit 1, the message on stdout, nothing on stderr.
      {exited(1, decoded_fixture("netsh-interfaces/no-wireless-en.txt")),
       "Wi-Fi 情報の読み取りに失敗しました。詳細: "},
      {exited(1, "", " The Wireless AutoConfig Service (wlansvc) is not running.\r\n"),
       "Wi-Fi 情報の読み取りに失敗しました。詳細: The Wireless AutoConfig Service (wlansvc) is not running."},
  };
  for (const auto& c : cases) {
    ScriptedRunner runner{c.run};
    const auto link = read_wifi_link(runner);
    EXPECT_EQ(runner.calls, (std::vector<testing::Invocation>{{"netsh", "wlan", "show", "interfaces"}}));
    EXPECT_FALSE(link.ok());
    const auto item = wifi_item(link, "1");
    EXPECT_EQ(item.status, DiagnosticStatus::unknown);
    EXPECT_EQ(item.summary, "Wi-Fi 情報を取得できませんでした。");
    EXPECT_EQ(item.details, c.details);
    EXPECT_EQ(item.evidence, (std::vector<EvidenceItem>{{"確認方法", "netsh wlan show interfaces"}}));
  }
}

}  // namespace
}  // namespace korrin
