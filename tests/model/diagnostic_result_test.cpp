#include "model/diagnostic_result.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

DiagnosticResult sample(std::string id) {
  return make_result(id, "ゲートウェイ", DiagnosticStatus::warning, "要約", "詳細\r\n二行目", "",
                     {make_evidence("ゲートウェイ", "192.168.1.1"), make_evidence("RSSI", "-58")},
                     "1765843200");
}

TEST(DiagnosticResult, EncodesKeysInDeclaredOrder) {
  auto item = sample("gateway");
  item.evidence.clear();
  EXPECT_EQ(to_json(item).dump(),
            R"({"id":"gateway","title":"ゲートウェイ","status":"warning","summary":"要約",)"
            R"("details":"詳細\r\n二行目","suggestion":"","evidence":[],"ranAt":"1765843200"})");
  EXPECT_EQ(to_json(make_evidence("SSID", "x")).dump(), R"({"label":"SSID","value":"x"})");
}

TEST(DiagnosticResult, EncodedListDecodesToEqualRecords) {
  std::vector<DiagnosticResult> run;
  const char* ids[] = {"adapter", "ip-config", "gateway", "dns", "wifi", "gateway-ping", "dns-resolve",
                       "internet-reachability"};
  DiagnosticStatus statuses[] = {DiagnosticStatus::ok, DiagnosticStatus::warning, DiagnosticStatus::error,
                                 DiagnosticStatus::unknown};
  for (int i = 0; i < 8; ++i) {
    run.push_back(sample(ids[i]));
    run.back().status = statuses[i % 4];
  }
  run[3].evidence.clear();
  run[4].cause = "location-permission";
  const auto back = decode_results(json::parse(to_json(run).dump()));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value(), run);
}

TEST(DiagnosticResult, DecodesAcceptedForms) {
  const auto item = to_json(sample("dns"));
  json with_extra = item;
  with_extra["selected"] = true;
  json reordered = json::object();
  for (auto it = item.rbegin(); it != item.rend(); ++it) reordered[it.key()] = it.value();
  json positional = json::array();
  for (const auto& [key, value] : item.items()) positional.push_back(value);
  positional[6] = json::parse(R"([["ゲートウェイ","192.168.1.1"],{"value":"-58","label":"RSSI","x":1}])");

  for (const json& form : {with_extra, reordered, positional}) {
    const auto decoded = decode_results(json::array({form}));
    ASSERT_TRUE(decoded.ok()) << form.dump() << ": " << decoded.error();
    EXPECT_EQ(decoded.value(), std::vector<DiagnosticResult>{sample("dns")});
  }
  const auto empty = decode_results(json::array());
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().empty());
}

TEST(DiagnosticResult, DecodingFaultsGiveTheirReasons) {
  const json good = to_json(sample("dns"));
  auto without = [&](const char* key) {
    json j = good;
    j.erase(key);
    return j;
  };
  auto with = [&](const char* key, json value) {
    json j = good;
    j[key] = std::move(value);
    return j;
  };
  struct Case {
    json list;
    std::string reason;
  };
  const Case cases[] = {
      {json::object(), "invalid type: map, expected a sequence"},
      {"x", "invalid type: string \"x\", expected a sequence"},
      {json::array({"x"}), "invalid type: string \"x\", expected struct DiagnosticResult"},
      {json::array({42}), "invalid type: integer `42`, expected struct DiagnosticResult"},
      {json::array({nullptr}), "invalid type: null, expected struct DiagnosticResult"},
      {json::array({without("ranAt")}), "missing field `ranAt`"},
      {json::array({without("id")}), "missing field `id`"},
      {json::array({json::object()}), "missing field `id`"},
      {json::array({without("evidence")}), "missing field `evidence`"},
      {json::array({with("status", "OK")}),
       "unknown variant `OK`, expected one of `ok`, `warning`, `error`, `unknown`"},
      {json::array({with("status", 1)}), "invalid type: integer `1`, expected variant identifier"},
      {json::array({with("suggestion", nullptr)}), "invalid type: null, expected a string"},
      {json::array({with("title", true)}), "invalid type: boolean `true`, expected a string"},
      {json::array({with("ranAt", 1.5)}), "invalid type: floating point `1.5`, expected a string"},
      {json::array({with("id", json::array())}), "invalid type: sequence, expected a string"},
      {json::array({with("evidence", "none")}), "invalid type: string \"none\", expected a sequence"},
      {json::array({with("evidence", json::array({"x"}))}),
       "invalid type: string \"x\", expected struct EvidenceItem"},
      {json::array({with("evidence", json::parse(R"([{"label":"a"}])"))}), "missing field `value`"},
      {json::array({with("evidence", json::parse(R"([{"value":"a"}])"))}), "missing field `label`"},
      {json::array({with("evidence", json::parse(R"([{"label":"a","value":null}])"))}),
       "invalid type: null, expected a string"},
      {json::array({with("evidence", json::parse(R"([["a"]])"))}),
       "invalid length 1, expected struct EvidenceItem with 2 elements"},
      {json::array({with("evidence", json::parse(R"([["a","b","c","d"]])"))}),
       "invalid length 4, expected fewer elements in array"},
      {json::array({json::array({"a", "b"})}), "invalid length 2, expected struct DiagnosticResult with 8 elements"},
      // The first fault ends the whole list: a good item before a bad one is not handed on.
      {json::array({good, without("title")}), "missing field `title`"},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_results(c.list);
    ASSERT_FALSE(decoded.ok()) << c.list.dump();
    EXPECT_EQ(decoded.error(), c.reason) << c.list.dump();
  }
}

TEST(UnixSecondsText, WholeSecondsOrZeroBeforeTheEpoch) {
  using std::chrono::system_clock;
  using namespace std::chrono_literals;
  EXPECT_EQ(unix_seconds_text(system_clock::time_point{}), "0");
  EXPECT_EQ(unix_seconds_text(system_clock::time_point{1'000'000'000s + 999ms}), "1000000000");
  EXPECT_EQ(unix_seconds_text(system_clock::time_point{-1s}), "0");
  EXPECT_EQ(unix_seconds_text(system_clock::time_point{-1ms}), "0");
  const std::string now = unix_seconds_text();
  EXPECT_EQ(now.size(), 10u);
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace korrin
