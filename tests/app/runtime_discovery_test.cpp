#include "app/runtime_discovery.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace korrin {
namespace {

TEST(RuntimeVersion, ReadsFourNumbersAndComparesThemAsNumbers) {
  struct Case {
    const char* text;
    const char* read;  // nullptr: refused
  };
  const Case cases[] = {
      {"120.0.2210.91", "120.0.2210.91"},
      {"0.0.0.0", "0.0.0.0"},
      {"4294967295.0.0.1", "4294967295.0.0.1"},
      {"4294967296.0.0.1", nullptr},
      {"120.0.2210", nullptr},
      {"120.0.2210.91.1", nullptr},
      {"120.0..91", nullptr},
      {"120.0.2210.", nullptr},
      {".0.2210.91", nullptr},
      {"120.0.2210.91 ", nullptr},
      {"+120.0.2210.91", nullptr},
      {"120.0.2210.9a", nullptr},
      {"Application", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto version = parse_runtime_version(c.text);
    ASSERT_EQ(version.has_value(), c.read != nullptr);
    if (version) {
      EXPECT_EQ(version->text(), c.read);
    }
  }
  // 10 > 9 in every part, unlike text order.
  EXPECT_LT(*parse_runtime_version("99.0.999.9"), *parse_runtime_version("100.0.100.10"));
  EXPECT_LT(*parse_runtime_version("120.0.2210.9"), *parse_runtime_version("120.0.2210.10"));
}

TEST(RuntimeChoice, TakesTheNewestVersionWhoseClientDllIsOnDisk) {
  const std::string machine = R"(C:\Program Files (x86)\Microsoft\EdgeWebView\Application\)";
  const std::string user = R"(C:\Users\田中\AppData\Local\Microsoft\EdgeWebView\Application\)";
  struct Case {
    const char* name;
    std::vector<RuntimeCandidate> candidates;
    const char* version;  // nullptr: none chosen
    std::string dll_or_reason;
  };
  const Case cases[] = {
      {"one installed", {{machine + "120.0.2210.91", "HKLM (32-bit view)", true}}, "120.0.2210.91",
       machine + R"(120.0.2210.91\EBWebView\x64\EmbeddedBrowserWebView.dll)"},
      {"per-user newer than per-machine, numerically",
       {{machine + "120.0.2210.91", "HKLM (32-bit view)", true}, {user + "120.0.2210.100", "HKCU", true}},
       "120.0.2210.100", user + R"(120.0.2210.100\EBWebView\x64\EmbeddedBrowserWebView.dll)"},
      {"the newest lacks its files: the older complete one",
       {{user + "121.0.1.1", "HKCU", false}, {machine + "120.0.2210.91\\", "HKLM (32-bit view)", true}},
       "120.0.2210.91", machine + R"(120.0.2210.91\EBWebView\x64\EmbeddedBrowserWebView.dll)"},
      {"a folder without a version is passed over",
       {{machine, "HKLM (32-bit view)", true}, {user + "119.0.1.2", "HKCU", true}}, "119.0.1.2",
       user + R"(119.0.1.2\EBWebView\x64\EmbeddedBrowserWebView.dll)"},
      {"registered, files missing",
       {{user + "119.0.1.2", "HKCU", false}, {user + "121.0.1.1", "HKCU", false}},
       nullptr,
       "the runtime 121.0.1.1 registered in HKCU lacks its files (" + user +
           R"(121.0.1.1\EBWebView\x64\EmbeddedBrowserWebView.dll is missing))"},
      {"registered without a version",
       {{"C:\\WebView", "HKLM (64-bit view)", true}},
       nullptr,
       "the runtime folder registered in HKLM (64-bit view) names no version: C:\\WebView"},
      {"nothing registered", {}, nullptr, "no runtime is registered for this machine or this user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RuntimeChoice choice = choose_runtime(c.candidates);
    ASSERT_EQ(choice.version.has_value(), c.version != nullptr);
    if (c.version != nullptr) {
      EXPECT_EQ(choice.version->text(), c.version);
      EXPECT_EQ(choice.client_dll, c.dll_or_reason);
      EXPECT_EQ(choice.reason, "");
    } else {
      EXPECT_EQ(choice.reason, c.dll_or_reason);
      EXPECT_EQ(choice.client_dll, "");
    }
  }
}

}  // namespace
}  // namespace korrin
