#include "system/tool_text.hpp"

#include <gtest/gtest.h>

#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::read_bytes;

// The reading every tool run gets. On Windows the test command sets a
// Japanese locale, so the OEM code page is 932 as on the workers' PCs.
TEST(DecodeToolOutput, Utf8FirstThenTheOemCodePageElseLossy) {
  const std::string root = KORRIN_FIXTURES;
  const char* japanese[] = {"arp/ja-cp932.txt",
                            "netsh-interfaces/ja-cp932.txt",
                            "netsh-interfaces/location-permission-ja-cp932.txt",
                            "netsh-networks/ja-cp932.txt",
                            "netsh-networks/ja-win11-cp932.txt",
                            "netsh-networks/location-permission-ja-cp932.txt",
                            "ping/reply-ja-cp932.txt",
                            "ping/timeout-ja-cp932.txt",
                            "ping/unreachable-ja-cp932.txt",
                            "ping/unknown-host-ja-cp932.txt"};
#ifdef _WIN32
  ASSERT_EQ(oem_code_page(), 932u) << "run this test with LANG=ja_JP.UTF-8";
#else
  EXPECT_EQ(oem_code_page(), 0u);
#endif
  for (const std::string name : japanese) {
    std::string flat = name;
    flat.replace(flat.find('/'), 1, "--");
    const std::string raw = read_bytes(root + "/windows-tools/" + name);
#ifdef _WIN32
    // decoded-cp932/ was written by Python's cp932 codec (fixtures/make_decoded.py).
    EXPECT_EQ(decode_tool_output(raw), read_bytes(root + "/decoded-cp932/" + flat)) << name;
#else
    EXPECT_EQ(decode_tool_output(raw), read_bytes(root + "/decoded/" + flat)) << name;
    EXPECT_EQ(decode_oem_code_page(raw), std::nullopt) << name;
#endif
  }

  // Valid UTF-8 is never read from a code page, even where its bytes would
  // also convert from 932 (E6 97 A5 E6 9C AC is 譌･譛ｬ there).
  const std::string utf8_cases[] = {"", "SSID : GENBA\r\n", "\xE6\x97\xA5\xE6\x9C\xAC", "イーサネット 2 : 接続されました",
                                    "\xF0\x9F\x98\x80"};
  for (const auto& text : utf8_cases) EXPECT_EQ(decode_tool_output(text), text) << text;

  // Bytes that are neither UTF-8 nor Shift_JIS (a lead byte ends the text, as
  // when a stream is cut) fall back to the lossy reading.
  const std::string neither = "SSID : a\x93";
  EXPECT_EQ(decode_tool_output(neither), "SSID : a\uFFFD");
}

}  // namespace
}  // namespace korrin
