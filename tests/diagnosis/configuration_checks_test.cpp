#include "diagnosis/configuration_checks.hpp"

#include <gtest/gtest.h>

#include "system/text.hpp"

namespace korrin {
namespace {

AdapterConfig office() {
  return AdapterConfig{"Wi-Fi", "Intel(R) Wi-Fi 6E AX211 160MHz", "Up", "192.168.1.10", "24",
                       "192.168.1.1", {"192.168.1.1", "fe80::1"}};
}

TEST(ConfigurationChecks, ConfiguredAdapterIsFourOks) {
  const auto a = office();
  const auto adapter = adapter_item(a, "1700000000");
  EXPECT_EQ(adapter, make_result("adapter", "ネットワーク接続", DiagnosticStatus::ok, "Wi-Fi が利用可能です。",
                                 "Windows から有効なネットワークアダプターを読み取れました。",
                                 "次に IP アドレスとルーター情報を確認します。",
                                 {{"アダプター", "Wi-Fi"}, {"説明", "Intel(R) Wi-Fi 6E AX211 160MHz"}, {"状態", "Up"}},
                                 "1700000000"));
  EXPECT_EQ(ip_config_item(a, "1"),
            make_result("ip-config", "IP アドレス", DiagnosticStatus::ok, "IPv4 アドレスを取得しています。",
                        "端末はネットワーク内で使う住所を取得できています。", "次にルーターへ届くか確認します。",
                        {{"IPv4", "192.168.1.10"}, {"プレフィックス", "24"}}, "1"));
  EXPECT_EQ(gateway_item(a, "1"),
            make_result("gateway", "ルーター", DiagnosticStatus::ok, "ルーター情報を取得しています。",
                        "端末にはインターネットへ出るためのルーターアドレスが設定されています。",
                        "続く項目で、ルーターへ実際に届くか確認します。",
                        {{"ゲートウェイ", "192.168.1.1"}}, "1"));
  EXPECT_EQ(dns_item(a, "1"),
            make_result("dns", "DNS", DiagnosticStatus::ok, "DNS サーバーが設定されています。",
                        "Web サイト名を調べるための DNS 設定を読み取れました。",
                        "続く項目で、実際に名前解決できるか確認します。", {{"DNS", "192.168.1.1, fe80::1"}}, "1"));
}

// The configuration output may list servers up to its read limit: the
// evidence keeps a free text's 4 KiB of them and says it was cut.
TEST(ConfigurationChecks, LongServerListIsCappedLikeAFreeText) {
  AdapterConfig a = office();
  a.dns_servers.assign(250'000, "10.0.0.1");
  const auto item = dns_item(a, "1");
  ASSERT_EQ(item.evidence.size(), 1u);
  const std::string& value = item.evidence[0].value;
  EXPECT_LE(value.size(), kToolFreeTextCap);
  EXPECT_GT(value.size(), kToolFreeTextCap - 16);
  EXPECT_TRUE(value.starts_with("10.0.0.1, 10.0.0.1, ")) << value.substr(0, 40);
  EXPECT_TRUE(value.ends_with("…")) << value.substr(value.size() - 20);
}

TEST(ConfigurationChecks, FailedReadAndNoAdapter) {
  AdapterRead failed = failure("");
  const auto adapter = adapter_item(failed, "1");
  EXPECT_EQ(adapter, make_result("adapter", "ネットワーク接続", DiagnosticStatus::unknown,
                                 "ネットワークアダプター情報を取得できませんでした。",
                                 "Windows から接続情報を読み取れませんでした。詳細: ",
                                 "アプリを再起動しても改善しない場合は、Windows のネットワーク設定画面で接続状態を確認してください。",
                                 {{"確認方法", "Get-NetIPConfiguration"}}, "1"));
  failed = failure("JSON parse error: x");
  EXPECT_EQ(adapter_item(failed, "1").details, "Windows から接続情報を読み取れませんでした。詳細: JSON parse error: x");

  EXPECT_EQ(ip_config_item(failed, "1"),
            make_result("ip-config", "IP アドレス", DiagnosticStatus::error, "IPv4 アドレスを取得できていません。",
                        "端末がルーターからネットワーク上の住所を受け取れていない可能性があります。",
                        "Wi-Fi を一度オフにしてオンにしてください。改善しない場合はルーターの電源を確認してください。",
                        {{"IPv4", "未取得"}}, "1"));
  EXPECT_EQ(gateway_item(failed, "1"),
            make_result("gateway", "ルーター", DiagnosticStatus::warning, "ルーターのアドレスが見つかりません。",
                        "インターネットへ出るためのルーター情報が取得できていません。",
                        "Wi-Fi または LAN の接続を確認し、必要に応じてルーターを再起動してください。",
                        {{"ゲートウェイ", "未取得"}}, "1"));
  EXPECT_EQ(dns_item(failed, "1"),
            make_result("dns", "DNS", DiagnosticStatus::warning, "DNS サーバーが見つかりません。",
                        "Web サイト名を IP アドレスに変換するための情報が不足している可能性があります。",
                        "ルーターの再起動、またはネットワーク設定の DNS 自動取得を確認してください。",
                        {{"DNS", "未取得"}}, "1"));

  EXPECT_EQ(adapter_item(AdapterConfig{}, "1"),
            make_result("adapter", "ネットワーク接続", DiagnosticStatus::error, "有効なネットワーク接続が見つかりません。",
                        "Wi-Fi または有線 LAN が接続されていない可能性があります。",
                        "Wi-Fi がオンになっているか、LAN ケーブルが接続されているか確認してください。",
                        {{"状態", "未接続"}}, "1"));
}

TEST(ConfigurationChecks, AdapterStatusIsShownNotJudged) {
  auto a = office();
  a.interface_description = "";
  a.net_adapter_status = "\xE3\x80\x80";
  EXPECT_EQ(adapter_item(a, "1").evidence,
            (std::vector<EvidenceItem>{{"アダプター", "Wi-Fi"}, {"説明", ""}, {"状態", "取得済み"}}));
  a.net_adapter_status = "Disconnected";
  const auto item = adapter_item(a, "1");
  EXPECT_EQ(item.status, DiagnosticStatus::ok);
  EXPECT_EQ(item.evidence[2].value, "Disconnected");
}

TEST(ConfigurationChecks, SelfAssignedIsAByteTest) {
  const struct {
    std::string address;
    DiagnosticStatus status;
  } cases[] = {
      {"169.254.12.34", DiagnosticStatus::warning},
      {"169.254.", DiagnosticStatus::warning},
      {"169.254", DiagnosticStatus::ok},
      {"169.2541.0.1", DiagnosticStatus::ok},
      {" 169.254.1.1", DiagnosticStatus::ok},
      {"10.169.254.1", DiagnosticStatus::ok},
  };
  for (const auto& c : cases) {
    auto a = office();
    a.ipv4_address = c.address;
    const auto item = ip_config_item(a, "1");
    EXPECT_EQ(item.status, c.status) << c.address;
    if (c.status == DiagnosticStatus::warning) {
      EXPECT_EQ(item.summary, "自動構成アドレスになっています。");
      EXPECT_EQ(item.details, "169.254 で始まるアドレスは、ルーターから IP アドレスを受け取れなかった時に使われることがあります。");
      EXPECT_EQ(item.suggestion, "ルーターの電源を確認し、端末の Wi-Fi または LAN 接続をつなぎ直してください。");
      EXPECT_EQ(item.evidence, (std::vector<EvidenceItem>{{"IPv4", c.address}}));
    }
  }
  auto blank_prefix = office();
  blank_prefix.ipv4_prefix_length = "";
  EXPECT_EQ(ip_config_item(blank_prefix, "1").evidence[1], (EvidenceItem{"プレフィックス", "未取得"}));
}

}  // namespace
}  // namespace korrin
