#include "report/csv_export.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "model/json_fields.hpp"
#include "report/csv_table.hpp"
#include "report/evidence_mask.hpp"
#include "system/text.hpp"

namespace korrin {
namespace {

struct Kind {
  std::string_view name;
  // The 種類 row: the page's name of the same work-report section.
  std::string_view title;
};

constexpr std::array<Kind, 5> kKinds = {{
    {"ping", "継続 ping"},
    {"stability", "ルーター安定性"},
    {"wifi", "周辺 Wi-Fi"},
    {"lan", "LAN 端末"},
    {"ports", "ポート確認"},
}};
static_assert(kKinds.size() == std::variant_size_v<CsvData>);

template <class T, Expected<T> (*Decode)(const json&)>
Expected<CsvData> decode_as(const json& value) {
  auto decoded = Decode(value);
  if (!decoded) return failure(decoded.error());
  return CsvData(std::in_place_type<T>, std::move(decoded).value());
}

constexpr std::array<CsvDataDecoder, 5> kDecoders = {
    decode_as<ContinuousPing, decode_continuous_ping>,
    decode_as<StabilityCheckResult, decode_stability_result>,
    decode_as<WifiScanResult, decode_wifi_scan_result>,
    decode_as<LanNeighborsResult, decode_lan_neighbors_result>,
    decode_as<PortCheckResult, decode_port_check_result>,
};

// The last millisecond of 9999-12-31 UTC, the last day a spreadsheet shows,
// or the system clock's last instant if that comes first (2262 with
// nanosecond ticks): later stamps leave their cell empty.
constexpr std::uint64_t kLatestStampMs = std::min<std::uint64_t>(
    253402300799999,
    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::duration::max()).count());

// "2026-12-17 14:03:05": the form Excel reads as a date and time.
std::string time_cell(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// The cells of the records: identifying fields masked whole, every other
// text masked when it holds an address (as the reports print them), vendors
// by the registry.
struct Cells {
  bool masked;
  const VendorOf& vendor_of;
  CsvCell id(std::string_view value) const {
    return CsvCell::of_text(masked ? mask_value(value, true) : std::string(value));
  }
  CsvCell text(std::string_view value) const {
    return CsvCell::of_text(masked ? mask_value(value, false) : std::string(value));
  }
  CsvCell vendor(std::string_view address) const {
    const auto name = vendor_of ? vendor_of(address) : std::nullopt;
    return CsvCell::of_text(name.value_or(""));
  }
};

CsvCell taken_at(const PingSample& s) {
  if (!s.taken_at_ms || *s.taken_at_ms > kLatestStampMs) return {};
  const std::chrono::system_clock::time_point at{
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::milliseconds(*s.taken_at_ms))};
  return CsvCell::of_text(time_cell(local_time_at(at)));
}

// A number as written; any other value as a text cell.
CsvCell number_cell(std::string_view value, const Cells& cells) {
  const CsvCell number = CsvCell::number_or_text(value);
  return number.number ? number : cells.text(value);
}

// "85%" is the number 85; a value that is no number stays as printed.
CsvCell signal_cell(std::string_view signal, const Cells& cells) {
  std::string_view digits = signal;
  if (digits.ends_with('%')) digits.remove_suffix(1);
  const CsvCell number = CsvCell::number_or_text(digits);
  return number.number ? number : cells.text(signal);
}

CsvCell optional_number(const std::optional<std::uint64_t>& value) {
  return value ? CsvCell::of_number(*value) : CsvCell{};
}

void sample_rows(std::vector<CsvRow>& rows, const std::vector<PingSample>& samples, const Cells& cells) {
  rows.push_back({CsvCell::of_text("回"), CsvCell::of_text("時刻"), CsvCell::of_text("結果"),
                  CsvCell::of_text("応答時間(ms)"), CsvCell::of_text("メッセージ")});
  for (const auto& s : samples) {
    // Sequence 0 is the placeholder of a series that could not run. The
    // reply's own time, as the page and the figures show it (a reply under
    // 1 ms is 0); empty without a reply or a readable time. The attempt's
    // whole time (elapsedMs) holds the tool's start-up and is left out.
    rows.push_back({s.sequence == 0 ? CsvCell{} : CsvCell::of_number(s.sequence), taken_at(s),
                    CsvCell::of_text(s.success ? "応答あり" : "応答なし"),
                    s.success ? optional_number(s.reply_ms) : CsvCell{}, cells.text(s.message)});
  }
}

// The target of the 対象 row, the kind's own rows of the first section, and
// the table, per kind.
struct Table {
  std::string target;
  std::vector<CsvRow> head;
  std::vector<CsvRow> rows;
};

Table table_of(const ContinuousPing& p, const Cells& cells) {
  Table t{p.target, {}, {}};
  sample_rows(t.rows, p.samples, cells);
  return t;
}

Table table_of(const StabilityCheckResult& r, const Cells& cells) {
  Table t{r.target, {}, {}};
  sample_rows(t.rows, r.samples, cells);
  return t;
}

Table table_of(const WifiScanResult& r, const Cells& cells) {
  Table t;
  // The list holds the strongest up to its cap: how many were seen says
  // whether the rows are all of them.
  const std::uint64_t listed = r.networks.size();
  CsvRow seen = {CsvCell::of_text("確認した件数"), CsvCell::of_number(std::max(r.total_seen, listed))};
  if (r.total_seen > listed) seen.push_back(CsvCell::of_text("信号の強い " + std::to_string(listed) + " 件を記載"));
  t.head.push_back(std::move(seen));
  // 接続 marks the PC's own access point as the view does; 確認(秒前) is how
  // long before the survey the system last saw it (empty where the listing
  // does not say).
  t.rows.push_back({CsvCell::of_text("SSID"), CsvCell::of_text("BSSID"), CsvCell::of_text("ベンダー"),
                    CsvCell::of_text("信号(%)"), CsvCell::of_text("チャンネル"), CsvCell::of_text("帯域"),
                    CsvCell::of_text("規格"), CsvCell::of_text("認証"), CsvCell::of_text("接続"),
                    CsvCell::of_text("確認(秒前)")});
  const std::string connected = ascii_lower(r.connected_bssid.value_or(""));
  for (const auto& n : r.networks) {
    const bool is_connected = !connected.empty() && ascii_lower(n.bssid) == connected;
    t.rows.push_back({cells.id(n.ssid), cells.id(n.bssid), cells.vendor(n.bssid), signal_cell(n.signal, cells),
                      number_cell(n.channel, cells), cells.text(n.band), cells.text(n.radio_type),
                      cells.text(n.authentication), CsvCell::of_text(is_connected ? "接続中" : ""),
                      optional_number(n.age_seconds)});
  }
  return t;
}

Table table_of(const LanNeighborsResult& r, const Cells& cells) {
  Table t;
  t.rows.push_back({CsvCell::of_text("IP アドレス"), CsvCell::of_text("MAC アドレス"), CsvCell::of_text("ベンダー"),
                    CsvCell::of_text("種類"), CsvCell::of_text("インターフェイス")});
  for (const auto& d : r.devices) {
    t.rows.push_back({cells.id(d.ip_address), cells.id(d.mac_address), cells.vendor(d.mac_address),
                      cells.text(d.entry_type), cells.id(d.interface)});
  }
  return t;
}

Table table_of(const PortCheckResult& r, const Cells& cells) {
  Table t{r.target, {}, {}};
  t.rows.push_back({CsvCell::of_text("ポート"), CsvCell::of_text("サービス"), CsvCell::of_text("結果"),
                    CsvCell::of_text("所要時間(ms)")});
  for (const auto& p : r.ports) {
    t.rows.push_back({CsvCell::of_number(std::uint64_t{p.port}), cells.text(p.label), cells.text(p.status),
                      CsvCell::of_number(p.elapsed_ms)});
  }
  return t;
}

}  // namespace

Expected<std::size_t> decode_csv_kind(const json& value) {
  static constexpr auto kNames = [] {
    std::array<std::string_view, kKinds.size()> names{};
    for (std::size_t i = 0; i < kKinds.size(); ++i) names[i] = kKinds[i].name;
    return names;
  }();
  return decoded(value, [](const json& v) { return read::variant(v, kNames); });
}

CsvDataDecoder csv_data_decoder(std::size_t kind) { return kDecoders.at(kind); }

std::string_view csv_kind_name(const CsvData& data) { return kKinds[data.index()].name; }

std::string build_csv_text(const CsvInput& input, const LocalTime& created, std::string_view pc_name,
                           const VendorOf& vendor_of) {
  const Cells cells{input.masked, vendor_of};
  Table table = std::visit([&](const auto& record) { return table_of(record, cells); }, input.data);
  const bool targeted = !std::holds_alternative<WifiScanResult>(input.data) &&
                        !std::holds_alternative<LanNeighborsResult>(input.data);
  std::vector<CsvRow> rows = {
      {CsvCell::of_text("種類"), CsvCell::of_text(kKinds[input.data.index()].title)},
      {CsvCell::of_text("対象"), targeted ? cells.id(table.target) : CsvCell{}},
      {CsvCell::of_text("PC 名"),
       CsvCell::of_text(input.masked ? std::string(kMaskText) : non_blank_or(pc_name, "未取得"))},
      {CsvCell::of_text("作成日時"), CsvCell::of_text(time_cell(created))},
  };
  rows.insert(rows.end(), std::make_move_iterator(table.head.begin()), std::make_move_iterator(table.head.end()));
  rows.emplace_back();
  rows.insert(rows.end(), std::make_move_iterator(table.rows.begin()), std::make_move_iterator(table.rows.end()));
  return csv_document(rows);
}

std::string csv_file_name(const CsvData& data, const LocalTime& time, bool masked) {
  return "korrin-" + std::string(csv_kind_name(data)) + "-" + local_time_stamp(time) + (masked ? "-masked" : "") +
         ".csv";
}

bool starts_as_csv_file_name(std::string_view name) {
  for (const auto& kind : kKinds) {
    if (name.starts_with("korrin-") && name.substr(7).starts_with(kind.name) &&
        name.substr(7 + kind.name.size()).starts_with('-')) {
      return true;
    }
  }
  return false;
}

Expected<SavedReport> save_csv(const CsvInput& input, const VendorOf& vendor_of) {
  const std::string text =
      build_csv_text(input, local_time_at(std::chrono::system_clock::now()), computer_name(), vendor_of);
  return save_into_report_folder(text, [&input](std::chrono::system_clock::time_point at) {
    return csv_file_name(input.data, local_time_at(at), input.masked);
  });
}

}  // namespace korrin
