// The report's masking: a label before the first NUL, a value after it, and
// the whole report text built from that one evidence entry.
#include "fuzz/harness.hpp"
#include "report/evidence_mask.hpp"
#include "report/report_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korrin;
  const std::string text = fuzz::tool_text(data, size);
  const auto [label, value] = fuzz::split_at_nul(text);
  mask_evidence_value(label, value);
  const auto item = make_result("fuzz", "fuzz", DiagnosticStatus::ok, "", "", "",
                                {make_evidence(std::string(label), std::string(value))}, "0");
  build_report_text({item}, true);
  return 0;
}
