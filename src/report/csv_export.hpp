#pragma once
// The CSV files of the tool views: one table per view as the page holds it,
// headed by what was measured, on which PC and when, saved beside the
// reports for the Excel templates of field reports.
#include <string>
#include <string_view>
#include <variant>

#include "base/expected.hpp"
#include "base/json.hpp"
#include "model/lan_records.hpp"
#include "model/ping_records.hpp"
#include "model/wifi_records.hpp"
#include "report/saved_report.hpp"
#include "report/work_report.hpp"
#include "system/local_time.hpp"

namespace korrin {

// The view's record, one alternative per kind in the order of the kinds:
// ping, stability, wifi, lan, ports.
using CsvData = std::variant<ContinuousPing, StabilityCheckResult, WifiScanResult, LanNeighborsResult, PortCheckResult>;

// The `kind` argument of save_csv as its decoders read it: the index of its
// alternative in CsvData; "unknown variant `x`, expected one of ..." else.
Expected<std::size_t> decode_csv_kind(const json& value);

// The decoder of the record of `kind` (an index from decode_csv_kind): the
// work report's decoder of that record.
using CsvDataDecoder = Expected<CsvData> (*)(const json& value);
CsvDataDecoder csv_data_decoder(std::size_t kind);

struct CsvInput {
  bool masked = false;
  CsvData data;
};

// "ping", "stability", "wifi", "lan" or "ports".
std::string_view csv_kind_name(const CsvData& data);

// The file: 種類, 対象, PC 名 and 作成日時 rows (the survey's 確認した件数
// after them), an empty row, the header row and one row per sample, access
// point, device or port. Times are local ("2026-12-17 14:03:05"); a sample's
// 時刻 is empty without its takenAt, its 応答時間(ms) without a reply time.
// With `input.masked`, SSID, BSSID, MAC and IPv4 addresses, interfaces,
// targets and the PC name become kMaskText, and any other text holding an
// address does too (mask_value, as in the reports); vendors stay.
std::string build_csv_text(const CsvInput& input, const LocalTime& created, std::string_view pc_name,
                           const VendorOf& vendor_of = {});

// "korrin-<kind>-YYYYMMDD-HHMMSS.csv", "-masked" before ".csv" when masked.
std::string csv_file_name(const CsvData& data, const LocalTime& time, bool masked);

// True when `name` begins as csv_file_name's names do: "korrin-<kind>-".
bool starts_as_csv_file_name(std::string_view name);

// The command save_csv: the file saved like save_work_report, at the current
// local time.
Expected<SavedReport> save_csv(const CsvInput& input, const VendorOf& vendor_of);

}  // namespace korrin
