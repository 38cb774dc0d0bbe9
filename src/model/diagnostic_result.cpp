#include "model/diagnostic_result.hpp"

#include <array>
#include <optional>

#include "model/json_reason.hpp"

namespace korrin {

namespace {

constexpr std::array<std::string_view, 4> kStatusTexts = {"ok", "warning", "error", "unknown"};
constexpr std::array<std::string_view, 8> kResultKeys = {
    "id", "title", "status", "summary", "details", "suggestion", "evidence", "ranAt"};

// Thrown inside the decoder only; decode_results turns it into a failure.
struct DecodeError {
  std::string reason;
};

std::string decode_string(const json& v) {
  if (!v.is_string()) throw DecodeError{invalid_type_reason(v, "a string")};
  return v.get<std::string>();
}

DiagnosticStatus decode_status(const json& v) {
  if (!v.is_string()) throw DecodeError{invalid_type_reason(v, "variant identifier")};
  const auto& text = v.get_ref<const std::string&>();
  for (std::size_t i = 0; i < kStatusTexts.size(); ++i) {
    if (text == kStatusTexts[i]) return static_cast<DiagnosticStatus>(i);
  }
  throw DecodeError{"unknown variant `" + text +
                    "`, expected one of `ok`, `warning`, `error`, `unknown`"};
}

EvidenceItem decode_evidence_item(const json& v) {
  if (v.is_array()) {
    if (v.size() < 2) {
      throw DecodeError{"invalid length " + std::to_string(v.size()) +
                        ", expected struct EvidenceItem with 2 elements"};
    }
    if (v.size() > 2) {
      throw DecodeError{"invalid length " + std::to_string(v.size()) + ", expected fewer elements in array"};
    }
    return EvidenceItem{decode_string(v[0]), decode_string(v[1])};
  }
  if (!v.is_object()) throw DecodeError{invalid_type_reason(v, "struct EvidenceItem")};
  std::optional<std::string> label, value;
  for (const auto& [key, field] : v.items()) {
    if (key == "label") label = decode_string(field);
    else if (key == "value") value = decode_string(field);
  }
  if (!label) throw DecodeError{"missing field `label`"};
  if (!value) throw DecodeError{"missing field `value`"};
  return EvidenceItem{std::move(*label), std::move(*value)};
}

std::vector<EvidenceItem> decode_evidence(const json& v) {
  if (!v.is_array()) throw DecodeError{invalid_type_reason(v, "a sequence")};
  std::vector<EvidenceItem> items;
  items.reserve(v.size());
  for (const auto& element : v) items.push_back(decode_evidence_item(element));
  return items;
}

// Fields are kept as optionals until every key has been read, so that the
// presence test runs in declared order whatever order the keys came in.
struct PartialResult {
  std::optional<std::string> id, title, summary, details, suggestion, ran_at;
  std::optional<DiagnosticStatus> status;
  std::optional<std::vector<EvidenceItem>> evidence;

  void set(std::size_t field, const json& v) {
    switch (field) {
      case 0: id = decode_string(v); break;
      case 1: title = decode_string(v); break;
      case 2: status = decode_status(v); break;
      case 3: summary = decode_string(v); break;
      case 4: details = decode_string(v); break;
      case 5: suggestion = decode_string(v); break;
      case 6: evidence = decode_evidence(v); break;
      case 7: ran_at = decode_string(v); break;
      default: break;
    }
  }

  DiagnosticResult finish() && {
    const bool present[8] = {id.has_value(),         title.has_value(),   status.has_value(),
                             summary.has_value(),    details.has_value(), suggestion.has_value(),
                             evidence.has_value(),   ran_at.has_value()};
    for (std::size_t i = 0; i < kResultKeys.size(); ++i) {
      if (!present[i]) throw DecodeError{"missing field `" + std::string(kResultKeys[i]) + "`"};
    }
    return DiagnosticResult{std::move(*id),      std::move(*title),      *status,
                            std::move(*summary), std::move(*details),    std::move(*suggestion),
                            std::move(*evidence), std::move(*ran_at)};
  }
};

DiagnosticResult decode_result(const json& v) {
  PartialResult partial;
  if (v.is_array()) {
    // The positional form: exactly the eight fields in declared order.
    if (v.size() < kResultKeys.size()) {
      throw DecodeError{"invalid length " + std::to_string(v.size()) +
                        ", expected struct DiagnosticResult with 8 elements"};
    }
    if (v.size() > kResultKeys.size()) {
      throw DecodeError{"invalid length " + std::to_string(v.size()) +
                        ", expected fewer elements in array"};
    }
    for (std::size_t i = 0; i < kResultKeys.size(); ++i) partial.set(i, v[i]);
    return std::move(partial).finish();
  }
  if (!v.is_object()) throw DecodeError{invalid_type_reason(v, "struct DiagnosticResult")};
  for (const auto& [key, field] : v.items()) {
    for (std::size_t i = 0; i < kResultKeys.size(); ++i) {
      if (key == kResultKeys[i]) {
        partial.set(i, field);
        break;
      }
    }
  }
  return std::move(partial).finish();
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
                          std::move(evidence),     std::string(ran_at)};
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
  fields.reserve(8);
  fields.emplace_back("id", result.id);
  fields.emplace_back("title", result.title);
  fields.emplace_back("status", status_text(result.status));
  fields.emplace_back("summary", result.summary);
  fields.emplace_back("details", result.details);
  fields.emplace_back("suggestion", result.suggestion);
  fields.emplace_back("evidence", std::move(evidence));
  fields.emplace_back("ranAt", result.ran_at);
  return out;
}

json to_json(const std::vector<DiagnosticResult>& results) {
  json out = json::array();
  for (const auto& result : results) out.push_back(to_json(result));
  return out;
}

Expected<std::vector<DiagnosticResult>> decode_results(const json& value) {
  try {
    if (!value.is_array()) return failure(invalid_type_reason(value, "a sequence"));
    std::vector<DiagnosticResult> results;
    results.reserve(value.size());
    for (const auto& element : value) results.push_back(decode_result(element));
    return results;
  } catch (DecodeError& e) {
    return failure(std::move(e.reason));
  }
}

std::string unix_seconds_text(std::chrono::system_clock::time_point now) {
  const auto since_epoch = now.time_since_epoch();
  if (since_epoch < std::chrono::system_clock::duration::zero()) return "0";
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
}

std::string unix_seconds_text() { return unix_seconds_text(std::chrono::system_clock::now()); }

}  // namespace korrin
