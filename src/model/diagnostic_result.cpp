#include "model/diagnostic_result.hpp"

#include <array>

#include "model/json_fields.hpp"

namespace korrin {

namespace {

constexpr std::array<std::string_view, 4> kStatusTexts = {"ok", "warning", "error", "unknown"};

DiagnosticStatus decode_status(const json& v) {
  return static_cast<DiagnosticStatus>(read::variant(v, kStatusTexts));
}

EvidenceItem decode_evidence_item(const json& v) {
  static constexpr Field<EvidenceItem> fields[] = {
      {"label", [](EvidenceItem& e, const json& f) { e.label = read::text(f); }},
      {"value", [](EvidenceItem& e, const json& f) { e.value = read::text(f); }},
  };
  return decode_record(v, "EvidenceItem", fields, true);
}

DiagnosticResult decode_result(const json& v) {
  using R = DiagnosticResult;
  static constexpr Field<R> fields[] = {
      {"id", [](R& r, const json& f) { r.id = read::text(f); }},
      {"title", [](R& r, const json& f) { r.title = read::text(f); }},
      {"status", [](R& r, const json& f) { r.status = decode_status(f); }},
      {"summary", [](R& r, const json& f) { r.summary = read::text(f); }},
      {"details", [](R& r, const json& f) { r.details = read::text(f); }},
      {"suggestion", [](R& r, const json& f) { r.suggestion = read::text(f); }},
      {"evidence", [](R& r, const json& f) { r.evidence = read::list(f, decode_evidence_item); }},
      {"ranAt", [](R& r, const json& f) { r.ran_at = read::text(f); }},
      {"cause", [](R& r, const json& f) { r.cause = read::optional_text(f).value_or(""); }, false},
  };
  // The page never sends the positional form, but it is part of the reader.
  return decode_record(v, "DiagnosticResult", fields, true);
}

}  // namespace

EvidenceItem make_evidence(std::string_view label, std::string_view value) {
  return EvidenceItem{std::string(label), std::string(value)};
}

DiagnosticResult make_result(std::string_view id, std::string_view title, DiagnosticStatus status,
                             std::string_view summary, std::string_view details,
                             std::string_view suggestion, std::vector<EvidenceItem> evidence,
                             std::string_view ran_at) {
  return DiagnosticResult{std::string(id),         std::string(title),   status,
                          std::string(summary),    std::string(details), std::string(suggestion),
                          std::move(evidence),     std::string(ran_at),  {}};
}

std::string_view status_text(DiagnosticStatus status) {
  return kStatusTexts[static_cast<std::size_t>(status)];
}

// Keys are known and distinct: appended in declared order without the
// lookup that operator[] makes for each one.
json to_json(const EvidenceItem& item) {
  json out = json::object();
  auto& fields = out.get_ref<json::object_t&>();
  fields.reserve(2);
  fields.emplace_back("label", item.label);
  fields.emplace_back("value", item.value);
  return out;
}

json to_json(const DiagnosticResult& result) {
  json evidence = json::array();
  evidence.get_ref<json::array_t&>().reserve(result.evidence.size());
  for (const auto& item : result.evidence) evidence.push_back(to_json(item));
  json out = json::object();
  auto& fields = out.get_ref<json::object_t&>();
  fields.reserve(9);
  fields.emplace_back("id", result.id);
  fields.emplace_back("title", result.title);
  fields.emplace_back("status", status_text(result.status));
  fields.emplace_back("summary", result.summary);
  fields.emplace_back("details", result.details);
  fields.emplace_back("suggestion", result.suggestion);
  fields.emplace_back("evidence", std::move(evidence));
  fields.emplace_back("ranAt", result.ran_at);
  if (!result.cause.empty()) fields.emplace_back("cause", result.cause);
  return out;
}

json to_json(const std::vector<DiagnosticResult>& results) {
  json out = json::array();
  for (const auto& result : results) out.push_back(to_json(result));
  return out;
}

Expected<std::vector<DiagnosticResult>> decode_results(const json& value) {
  return decoded(value, [](const json& v) { return read::list(v, decode_result); });
}

std::string unix_seconds_text(std::chrono::system_clock::time_point now) {
  const auto since_epoch = now.time_since_epoch();
  if (since_epoch < std::chrono::system_clock::duration::zero()) return "0";
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
}

std::string unix_seconds_text() { return unix_seconds_text(std::chrono::system_clock::now()); }

}  // namespace korrin
