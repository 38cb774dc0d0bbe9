#pragma once
// The records of the basic diagnosis and their JSON form, both directions.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "base/json.hpp"

namespace korrin {

// Declared order matters: it is the order of the accepted texts in reasons.
enum class DiagnosticStatus { ok, warning, error, unknown };

struct EvidenceItem {
  std::string label;
  std::string value;
  bool operator==(const EvidenceItem&) const = default;
};

struct DiagnosticResult {
  std::string id;
  std::string title;
  DiagnosticStatus status = DiagnosticStatus::unknown;
  std::string summary;
  std::string details;
  std::string suggestion;
  std::vector<EvidenceItem> evidence;
  std::string ran_at;
  // Empty, or what the page can act on (such as kCauseLocationPermission of the Wi-Fi records); in JSON
  // the key `cause` follows ranAt only when there is one.
  std::string cause;
  bool operator==(const DiagnosticResult&) const = default;
};


// Evidence constructor: copies both texts.
EvidenceItem make_evidence(std::string_view label, std::string_view value);

// Result constructor: copies the texts, takes over the evidence list.
DiagnosticResult make_result(std::string_view id, std::string_view title, DiagnosticStatus status,
                             std::string_view summary, std::string_view details,
                             std::string_view suggestion, std::vector<EvidenceItem> evidence,
                             std::string_view ran_at);

// "ok", "warning", "error" or "unknown".
std::string_view status_text(DiagnosticStatus status);

json to_json(const EvidenceItem& item);
json to_json(const DiagnosticResult& result);
json to_json(const std::vector<DiagnosticResult>& results);

// Decodes the list the page sends back (keys in any order, unknown keys
// ignored, exact types). The failure text is the reason only ("missing field
// `ranAt`", ...); the bridge wraps it with key and command.
Expected<std::vector<DiagnosticResult>> decode_results(const json& value);

// Whole seconds since 1970-01-01 UTC in decimal; "0" before that instant.
std::string unix_seconds_text(std::chrono::system_clock::time_point now);
std::string unix_seconds_text();

}  // namespace korrin
