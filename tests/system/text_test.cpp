#include "system/clock.hpp"
#include "system/text.hpp"
#include "system/utf8.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "system/ipv4.hpp"
#include "system/wide.hpp"

#include "support/fixtures.hpp"

namespace korrin {
namespace {

using testing::read_bytes;

TEST(DecodeUtf8Lossy, OneReplacementPerMaximalSubpart) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"SSID : abc", "SSID : abc"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "日本"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a\x80z", "a" + R + "z"},
      {"\xC0\xAF", R + R},                        // overlong lead is never valid
      {"\xE0\x80\x80", R + R + R},                // E0 needs A0..BF next
      {"\xED\xA0\x80", R + R + R},                // surrogate
      {"\xE6\x97", R},                            // truncated at end: one subpart
      {"\xE6\x97z", R + "z"},
      {"\xF0\x9F\x98", R},
      {"\xF4\x90\x80\x80", R + R + R + R},        // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", R + R + R + R + R},
      {"\x93\xAE\x93\x49", R + R + R + "I"},      // Shift_JIS 動的
      {"\x90\xC3\x93\x49", R + "\xC3\x93" "I"},   // Shift_JIS 静的: C3 93 is well-formed Ó
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.bytes), c.text) << c.bytes;
}

TEST(DecodeUtf8Lossy, MatchesAnIndependentDecoderOnRecordedOutputs) {
  // decoded/ was written by Python's errors='replace' (fixtures/make_decoded.py).
  const std::string root = KORRIN_FIXTURES;
  const char* names[] = {"arp/ja-cp932.txt", "netsh-interfaces/ja-cp932.txt", "netsh-networks/ja-cp932.txt",
                         "arp/en.txt", "netsh-networks/office-en.txt"};
  for (const std::string name : names) {
    std::string flat = name;
    flat.replace(flat.find('/'), 1, "--");
    const std::string raw = read_bytes(root + "/windows-tools/" + name);
    ASSERT_FALSE(raw.empty()) << name;
    EXPECT_EQ(decode_utf8_lossy(raw), read_bytes(root + "/decoded/" + flat)) << name;
  }
}

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trim(" \t\r\n 24 \r\n"), "24");
  EXPECT_EQ(trim("\u3000192.168.1.1\u3000"), "192.168.1.1");
  EXPECT_EQ(trim("\u00A0a b\u2003"), "a b");
  EXPECT_EQ(trim("\u3000\u3000"), "");
  EXPECT_EQ(trim("日本"), "日本");
  EXPECT_EQ(trim("x\u200B"), "x\u200B");  // zero-width space is not White_Space
}

TEST(CodePointAt, DecodesEachSequenceAndItsLength) {
  const struct {
    std::string text;
    std::size_t at;
    char32_t value;
    std::size_t length;
  } cases[] = {
      {"a", 0, U'a', 1},
      {"\u00A0x", 0, 0xA0, 2},
      {"x\u3000", 1, 0x3000, 3},
      {"信号", 3, U'号', 3},
      {"\xF0\x9F\x93\xB6", 0, 0x1F4F6, 4},
  };
  for (const auto& c : cases) {
    const CodePoint point = code_point_at(c.text, c.at);
    EXPECT_EQ(point.value, c.value) << c.text;
    EXPECT_EQ(point.length, c.length) << c.text;
  }
}

TEST(WhiteSpaceLengthAt, BytesOfWhiteSpaceAndZeroElsewhere) {
  const struct {
    std::string text;
    std::size_t at;
    std::size_t length;
  } cases[] = {
      {" x", 0, 1},
      {"\t", 0, 1},
      {"\r", 0, 1},
      {"x", 0, 0},
      {"\u0085", 0, 2},
      {"\u00A0", 0, 2},
      {"\u1680", 0, 3},
      {"\u2000", 0, 3},
      {"\u200A", 0, 3},
      {"\u2028", 0, 3},
      {"\u202F", 0, 3},
      {"\u205F", 0, 3},
      {"a\u3000b", 1, 3},
      {"\u200B", 0, 0},          // zero-width space is not White_Space
      {"\u00C0", 0, 0},
      {"\u3020", 1, 0},          // E3 80 A0: inside it, 80 A0 would read as U+0020
      {"\u3000", 1, 0},          // inside U+3000 itself
      {"\xC0\xA0", 0, 0},       // an overlong space is not well formed
      {"\xE3\x80", 0, 0},       // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(white_space_length_at(c.text, c.at), c.length) << c.text << " at " << c.at;
}

TEST(LinesOf, SplitsAtLineFeedsAndDropsTheCarriageReturn) {
  using Lines = std::vector<std::string_view>;
  const auto lines = [](std::string_view text) {
    Lines out;
    for (const std::string_view line : lines_of(text)) out.push_back(line);
    return out;
  };
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\rb\n", {"a\rb"}},         // only the "\r" before a line feed goes
      {"a\r\r\n", {"a\r"}},
      {"last\r", {"last"}},
      {"信号 : 90%\r\n", {"信号 : 90%"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(c.text), c.lines) << c.text;
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(ascii_lower("Location Permission"), "location permission");
  EXPECT_EQ(ascii_lower("HTTPS"), "https");
  EXPECT_EQ(ascii_lower("ÀÉ 認証 Z@[`"), "ÀÉ 認証 z@[`");
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"Connected", "connected", true},
      {"CONTENT-LENGTH", "content-length", true},
      {"", "", true},
      {"connected.", "connected", false},
      {"disconnected", "connected", false},
      {"À", "à", false},          // letters past ASCII keep their case
      {"@", "`", false},          // neighbours of the letters are not letters
      {"[", "{", false},
      {"KORRIN://APP", "korrin://app", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equals_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(equals_ignoring_ascii_case(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

TEST(ParseInt32, WholeDecimalTextInRange) {
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},
      {"90", 90},
      {"+5", 5},
      {"-58", -58},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"++5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5%", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"１２", std::nullopt},       // full-width digits
  };
  for (const auto& c : cases) EXPECT_EQ(parse_int32(c.text), c.value) << c.text;
}

TEST(NonBlankOr, FallbackOnlyForBlankValues) {
  EXPECT_EQ(non_blank_or("", "未取得"), "未取得");
  EXPECT_EQ(non_blank_or("   ", "未取得"), "未取得");
  EXPECT_EQ(non_blank_or("\u3000", "未取得"), "未取得");
  EXPECT_EQ(non_blank_or(" 24 ", "未取得"), " 24 ");
}

TEST(CapToolText, CutsAtACharacterBoundaryAndNamesTheSize) {
  EXPECT_EQ(cap_tool_text(std::string(4096, 'x')), std::string(4096, 'x'));
  EXPECT_EQ(cap_tool_text(std::string(4097, 'x')), std::string(4096, 'x') + "… (4097 bytes)");
  // "拒" is three bytes: at 4095 bytes of "a" it does not fit and goes whole.
  EXPECT_EQ(cap_tool_text(std::string(4095, 'a') + "拒否"), std::string(4095, 'a') + "… (4101 bytes)");
  EXPECT_EQ(cap_tool_text("拒否されました", 7), "拒否… (21 bytes)");
  EXPECT_EQ(cap_tool_text("拒否", 2), "… (6 bytes)");
}

TEST(ToolText, ControlsReplacedAndCutAtACharacterBoundary) {
  EXPECT_EQ(tool_field(std::string("Of\0fice\x1b[2J\x07", 12)), "Of\uFFFDfice\uFFFD[2J\uFFFD");
  EXPECT_EQ(tool_field("tab\tCR\rLF\n\x7f"), "tab\tCR\rLF\n\x7f");
  EXPECT_EQ(cap_tool_text(std::string("a\0b", 3)), "a\uFFFDb");
  EXPECT_EQ(tool_field(std::string(10u << 20, 'S')), std::string(kToolFieldCap - 3, 'S') + "…");
  const std::pair<std::string, std::string> cases[] = {
      {std::string(10, 'x'), std::string(10, 'x')},
      {std::string(11, 'x'), std::string(7, 'x') + "…"},
      {"abcd拒否", "abcd拒否"},
      // "拒" is three bytes: with the mark it does not fit and goes whole.
      {"abcde拒否", "abcde…"},
      // A replacement that does not fit is cut like a character.
      {std::string("abcdefgh\x01", 9), "abcdefg…"},
      {std::string("ab\x01\x01\x01\x01", 6), "ab\uFFFD…"},
  };
  for (const auto& [text, kept] : cases) EXPECT_EQ(tool_text(text, 10), kept) << text;
}

TEST(ExitCodeAndElapsed, Texts) {
  EXPECT_EQ(exit_code_text(1), "終了コード 1");
  EXPECT_EQ(exit_code_text(-1), "終了コード -1");
  using namespace std::chrono;
  EXPECT_EQ(whole_ms(nanoseconds(1'999'600'000)), 1999u);
  EXPECT_EQ(whole_ms(nanoseconds(999'999)), 0u);
  EXPECT_EQ(whole_ms(seconds(3)), 3000u);
  EXPECT_LT(elapsed_ms(MonotonicClock::now()), 1000u);
}

TEST(Ipv4, StrictDottedQuadOnly) {
  const char* accepted[] = {"192.168.1.1", "0.0.0.0", "255.255.255.255", "10.0.0.1"};
  for (const char* t : accepted) {
    const auto a = parse_ipv4(t);
    ASSERT_TRUE(a) << t;
    EXPECT_EQ(ipv4_text(*a), t);
  }
  const char* rejected[] = {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "010.0.0.1", "1..2.3", "192.168.1.1.",
                            " 1.2.3.4", "1.2.3.4 ", "+1.2.3.4", "1.2.3.-4", "a.b.c.d", "1.2.3.4/24",
                            "1.2.3.0004", "example.com"};
  for (const char* t : rejected) EXPECT_FALSE(parse_ipv4(t)) << t;
}

TEST(Wide, RoundTripsJapaneseAndSurrogatePairs) {
  const std::string text = "イーサネット 2 \xF0\x9F\x93\xB6";
  EXPECT_EQ(narrow(widen(text)), text);
  if (sizeof(wchar_t) == 2) {
    EXPECT_EQ(widen("\xF0\x9F\x93\xB6").size(), 2u);
    EXPECT_EQ(narrow(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  }
}

}  // namespace
}  // namespace korrin
