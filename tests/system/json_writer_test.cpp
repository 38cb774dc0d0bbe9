#include "system/json_writer.hpp"

#include <gtest/gtest.h>

#include "model/diagnostic_result.hpp"

namespace korrin {
namespace {

TEST(JsonWriter, WritesWhatTheLibraryWritesForWellFormedText) {
  const json values[] = {
      json::parse(R"({"b":1,"a":[true,false,null,-5,18446744073709551615,1.5,"x"],"c":{}})"),
      json::parse(R"(["日本語 \u3000 イーサネット 2","\"q\" \\ /","\u0001\u001f\u007f","\b\f\n\r\t","",[],{}])"),
      json::parse(R"({"emoji":"\ud83d\udcf6","key \"x\"":"v"})"),
      to_json(make_result("dns", "DNS", DiagnosticStatus::warning, "a\r\nb", "", "", {make_evidence("SSID", "<b>")},
                          "1765843200")),
  };
  for (const auto& v : values) EXPECT_EQ(write_compact_json(v), v.dump()) << v.dump();
}

TEST(JsonWriter, ReplacesIllFormedUtf8) {
  const json v = std::string("a\x93\xAE" "b\xE6\x97");
  EXPECT_EQ(write_compact_json(v), "\"a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace korrin
