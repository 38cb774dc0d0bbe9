#include "report/report_text.hpp"

#include <gtest/gtest.h>

#include "app/dispatcher.hpp"
#include "diagnosis/connectivity_checks.hpp"
#include "report/evidence_mask.hpp"
#include "support/fakes.hpp"

namespace korrin {
namespace {

using testing::ScriptedConnector;
using testing::ScriptedHttp;

DiagnosticResult gateway_item() {
  return make_result("gateway", "ゲートウェイ", DiagnosticStatus::warning, "192.168.1.1 が応答しません",
                     "ルーターの電源\r\nまたはケーブル", "ケーブルを確認する",
                     {make_evidence("ゲートウェイ", "192.168.1.1"), make_evidence("確認方法", "ping 192.168.1.1"),
                      make_evidence("RSSI", "-55 dBm"), make_evidence("メモ", "一行目\n二行目")},
                     "1765843200");
}

DiagnosticResult dns_item() {
  return make_result("dns-resolve", "名前解決", DiagnosticStatus::ok, "名前を解決できました", "問題なし", "", {},
                     "1765849999");
}

TEST(ReportText, EmptyListIsThreeHeaderLines) {
  EXPECT_EQ(build_report_text({}, true),
            "ネットワーク診断レポート\r\n作成日時: 未実行\r\n共有形式: マスク済み\r\n");
  EXPECT_EQ(build_report_text({}, false),
            "ネットワーク診断レポート\r\n作成日時: 未実行\r\n共有形式: 詳細情報を含む\r\n");
}

TEST(ReportText, LaysOutItemsInListOrder) {
  // Two items: the first with evidence and line breaks inside fields, the
  // second without evidence. The date is the first item's, the id is never
  // printed, and one empty line divides the items.
  EXPECT_EQ(build_report_text({gateway_item(), dns_item()}, false),
            "ネットワーク診断レポート\r\n"
            "作成日時: 1765843200\r\n"
            "共有形式: 詳細情報を含む\r\n"
            "\r\n"
            "## ゲートウェイ [注意]\r\n"
            "状態: 192.168.1.1 が応答しません\r\n"
            "考えられること: ルーターの電源\r\nまたはケーブル\r\n"
            "次にすること: ケーブルを確認する\r\n"
            "確認した情報:\r\n"
            "- ゲートウェイ: 192.168.1.1\r\n"
            "- 確認方法: ping 192.168.1.1\r\n"
            "- RSSI: -55 dBm\r\n"
            "- メモ: 一行目\n二行目\r\n"
            "\r\n"
            "## 名前解決 [正常]\r\n"
            "状態: 名前を解決できました\r\n"
            "考えられること: 問題なし\r\n"
            "次にすること: \r\n");
}

TEST(ReportText, StatusWords) {
  const std::pair<DiagnosticStatus, std::string_view> words[] = {
      {DiagnosticStatus::ok, "正常"},
      {DiagnosticStatus::warning, "注意"},
      {DiagnosticStatus::error, "問題あり"},
      {DiagnosticStatus::unknown, "確認不可"}};
  for (const auto& [status, word] : words) {
    auto item = dns_item();
    item.status = status;
    EXPECT_EQ(report_status_word(status), word);
    EXPECT_NE(build_report_text({item}, false).find("## 名前解決 [" + std::string(word) + "]\r\n"), std::string::npos);
  }
}

TEST(ReportText, MaskedReportMasksEvidenceValuesOnly) {
  auto item = gateway_item();
  item.title = "ゲートウェイ 192.168.1.1";
  item.evidence.push_back(make_evidence("IPv4 10.0.0.5", "未取得"));
  item.ran_at = "10.0.0.1";
  EXPECT_EQ(build_report_text({item}, true),
            "ネットワーク診断レポート\r\n"
            "作成日時: 10.0.0.1\r\n"
            "共有形式: マスク済み\r\n"
            "\r\n"
            "## ゲートウェイ 192.168.1.1 [注意]\r\n"
            "状態: 192.168.1.1 が応答しません\r\n"
            "考えられること: ルーターの電源\r\nまたはケーブル\r\n"
            "次にすること: ケーブルを確認する\r\n"
            "確認した情報:\r\n"
            "- ゲートウェイ: [マスク済み]\r\n"
            "- 確認方法: [マスク済み]\r\n"
            "- RSSI: -55 dBm\r\n"
            "- メモ: 一行目\n二行目\r\n"
            "- IPv4 10.0.0.5: 未取得\r\n");
}

struct MaskCase {
  const char* label;
  const char* value;
  bool masked;
};

TEST(EvidenceMask, Cases) {
  const MaskCase cases[] = {
      // The label set, matched whole and byte for byte.
      {"DNS", "8.8.8.8", true},
      {"SSID", "OfficeNet", true},
      {"IPv4", "x", true},
      {"説明", "Intel(R) Wi-Fi 6 AX201", true},
      {"送信先", "example.com", true},
      {"取得 IP", "x", true},
      {"アダプター", "Wi-Fi", true},
      {"ゲートウェイ", "x", true},
      {"dns", "x", false},
      {" SSID", "x", false},
      {"SSID ", "x", false},
      {"取得IP", "x", false},
      {"取得　IP", "x", false},
      {"RSSI", "-55 dBm", false},
      // Blank and "未取得" stay, even under a masked label; only the exact text.
      {"SSID", "", false},
      {"SSID", " \t", false},
      {"SSID", "　", false},
      {"DNS", "未取得", false},
      {"DNS", " 未取得", true},
      {"DNS", "未取得 ", true},
      {"RSSI", "未取得", false},
      // IPv4: any run of digits and dots that is a dotted quad, dots around it aside.
      {"確認方法", "ping 192.168.1.1", true},
      {"結果", "10.0.0.1/24", true},
      {"結果", "応答: 8.8.8.8", true},
      {"結果", "8.8.8.8、1.1.1.1", true},
      {"結果", "v1.2.3.4", true},
      {"結果", "010.0.0.1", true},
      {"結果", "255.255.255.255", true},
      {"結果", "0.0.0.0", true},
      {"結果", "00000000000000000000001.2.3.4", true},
      {"結果", "256.0.0.1 と 1.2.3.4", true},
      {"結果", "192.168.1.1.", true},
      {"結果", ".192.168.1.1", true},
      {"結果", "1.2.3.4.5", false},
      {"結果", "256.1.1.1", false},
      {"結果", "1.2.3.256", false},
      {"結果", "99999999999999999999.1.1.1", false},
      {"結果", "1.2.3", false},
      {"結果", "1..2.3", false},
      {"結果", "10.0.19045.1", false},
      {"結果", "-55 dBm", false},
      // MAC: six two-digit hex parts, ":" and "-" mixed, bounded by any other character.
      {"MAC", "AA-BB-CC-DD-EE-FF", true},
      {"MAC", "aa:bb:cc:dd:ee:ff", true},
      {"MAC", "aa:bb-cc:dd-ee:ff", true},
      {"MAC", "0a-1B-2c-3D-4e-5F", true},
      {"結果", "物理アドレス　aa-bb-cc-dd-ee-ff\t動的", true},
      {"MAC", "aabb.ccdd.eeff", true},
      {"MAC", "(aa:bb:cc:dd:ee:ff)", true},
      {"MAC", "a-bb-cc-dd-ee-ff", false},
      {"MAC", "aaa-bb-cc-dd-ee-ff", false},
      {"MAC", "aa-bb-cc-dd-ee-ff-00", false},
      {"MAC", "aa-bb-cc-dd-ee", false},
      {"MAC", "aa-bb-cc-dd-ee-", false},
      {"MAC", "aa--bb-cc-dd-ee-ff", false},
      {"MAC", "gg-bb-cc-dd-ee-ff", false},
      {"MAC", "ａａ-bb-cc-dd-ee-ff", false},
  };
  for (const auto& c : cases) {
    const std::string expected = c.masked ? std::string(kMaskText) : std::string(c.value);
    EXPECT_EQ(mask_evidence_value(c.label, c.value), expected) << "label '" << c.label << "', value '" << c.value << "'";
  }
}

// What a masked report prints for values that hide an address inside a word
// or a URL; values of ours, figures and times stay.
TEST(EvidenceMask, AddressesInsideWordsAndUrls) {
  const std::string m(kMaskText);
  const std::pair<std::string, std::string> cases[] = {
      // The login page's Location: query and fragment go, the host only when it is an address.
      {"接続テスト: HTTP 302 http://portal.example/guest/?ap=0a:3c:5e:71:20:11&id=4a:7e:21:9c:05:d3&ssid=SITE-OFFICE",
       "接続テスト: HTTP 302 http://portal.example/guest/?" + m},
      {"接続テスト: HTTP 302 http://192.168.77.7/login?ssid=SITE-OFFICE", "接続テスト: HTTP 302 http://" + m + "/login?" + m},
      {"HTTP 302 https://[fe80::1%12]:8443/p#ssid=SITE", "HTTP 302 https://" + m + "/p#" + m},
      {"HTTP 302 http://guest:pw@portal.example:8080", "HTTP 302 http://portal.example"},
      {"HTTP 302 //portal.example/a?b=SITE", "HTTP 302 //portal.example/a?" + m},
      {"HTTP 302 /login?ssid=SITE-OFFICE", "HTTP 302 /login?" + m},
      {"接続テスト: HTTP 302 http://login.guest.example/portal", "接続テスト: HTTP 302 http://login.guest.example/portal"},
      // An address left in the path masks the whole value.
      {"HTTP 302 http://portal.example/ap/0a-3c-5e-71-20-11/", m},
      // Addresses bounded by other characters.
      {"no reply for 192.168.77.7.", m},
      {"BSSID:0a:3c:5e:71:20:11", m},
      {"アクセスポイント (0a:3c:5e:71:20:11)", m},
      {"mac=0a-3c-5e-71-20-11,ssid=x", m},
      {"021a7c4e0079", m},
      {"id 021a7c4e0079.", m},
      {"021a.7c4e.007a", m},
      {"fe80::1c2b:3d4e:5f60:7182", m},
      {"fe80::1%12", m},
      {"経由 fe80::1%12 から", m},
      {"2001:db8:0:0:0:0:0:1", m},
      {"::1", m},
      {"[2001:db8::5]:443", m},
      {"::ffff:192.0.2.1", m},
      // Not addresses.
      {"12:30", "12:30"},
      {"12:30:45 に再試行", "12:30:45 に再試行"},
      {"2026-12-16 21:57:38", "2026-12-16 21:57:38"},
      {"応答なし (タイムアウト)", "応答なし (タイムアウト)"},
      {"802.11ax", "802.11ax"},
      {"WPA2-Personal", "WPA2-Personal"},
      {"-55 dBm", "-55 dBm"},
      {"aa:bb:cc:dd:ee:ff:00", "aa:bb:cc:dd:ee:ff:00"},
      {"ID021a7c4e0079X", "ID021a7c4e0079X"},
      {"a:b", "a:b"},
      {"結果: 成功", "結果: 成功"},
  };
  for (const auto& [value, shown] : cases) {
    EXPECT_EQ(mask_value(value, false), shown) << value;
    EXPECT_EQ(mask_evidence_value("追加確認", value), shown) << value;
  }
}

// The login-page check's own evidence, through the diagnosis report.
TEST(ReportText, MaskedReportCutsTheLoginPageLocation) {
  ScriptedConnector connector;
  ScriptedHttp http{HttpAnswer{302, "http://portal.example/?ap=0a:3c:5e:71:20:11&mac=4a-7e-21-9c-05-d3&ssid=SITE-OFFICE", ""}};
  DirectOnly direct;
  const auto item = internet_reachability_item(connector, http, direct, "7");
  const std::string plain = build_report_text({item}, false);
  ASSERT_NE(plain.find("4a-7e-21-9c-05-d3"), std::string::npos) << plain;
  const std::string masked = build_report_text({item}, true);
  EXPECT_NE(masked.find("- 追加確認: 接続テスト: HTTP 302 http://portal.example/?[マスク済み]\r\n"), std::string::npos)
      << masked;
  for (const char* part : {"0a:3c", "4a-7e", "SITE-OFFICE", "ssid"}) EXPECT_EQ(masked.find(part), std::string::npos) << part;
}

TEST(EvidenceMask, EmptySsidLineEndsAfterTheColon) {
  auto item = dns_item();
  item.evidence = {make_evidence("SSID", "")};
  EXPECT_NE(build_report_text({item}, true).find("\r\n- SSID: \r\n"), std::string::npos);
}

TEST(BuildReportCommand, AnswersTheReportTextAsAString) {
  const json results = to_json(std::vector<DiagnosticResult>{gateway_item(), dns_item()});
  for (const bool masked : {false, true}) {
    const auto answer = dispatch("build_report", json{{"results", results}, {"masked", masked}, {"extra", 1}});
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer.value(), json(build_report_text({gateway_item(), dns_item()}, masked)));
  }
  const auto empty = dispatch("build_report", json{{"results", json::array()}, {"masked", false}});
  ASSERT_TRUE(empty.ok()) << empty.error();

  const auto as_text = dispatch("build_report", json{{"results", json::array()}, {"masked", "true"}});
  ASSERT_FALSE(as_text.ok());
  EXPECT_EQ(as_text.error().rfind("invalid args `masked` for command `build_report`: ", 0), 0u) << as_text.error();
  const auto missing = dispatch("build_report", json{{"results", json::array()}});
  EXPECT_EQ(missing.error(), "command build_report missing required key masked");
}

}  // namespace
}  // namespace korrin
