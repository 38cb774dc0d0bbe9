#include "app/start_failure.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

constexpr const char* kPrefix = "error while running the korrin application: ";

TEST(StartFailureMessage, NamesTheCauseAndTheFixOfEachStartFailure) {
  struct Case {
    std::string reason;
    std::string cause;
    std::string fix;
  };
  const std::string install = "インストーラーのページ: https://developer.microsoft.com/microsoft-edge/webview2/";
  const std::string put_loader = "x64 版の WebView2Loader.dll を korrin.exe と同じフォルダーに置";
  const Case cases[] = {
      {std::string(kPrefix) +
           "the WebView2 Runtime is not installed (no WebView2Loader.dll beside korrin.exe; built-in discovery: no "
           "runtime is registered for this machine or this user)",
       "WebView2 ランタイムがインストールされていません", install},
      {std::string(kPrefix) +
           "the WebView2 Runtime is not installed (no WebView2Loader.dll beside korrin.exe; built-in discovery: the "
           "runtime 123.0.0.0 registered in HKCU lacks its files (C:\\x\\EmbeddedBrowserWebView.dll is missing))",
       "WebView2 ランタイムがインストールされていません", install},
      // A broken copy beside the exe comes first, whatever the later routes said.
      {std::string(kPrefix) +
           "the WebView2 Runtime is not installed (WebView2Loader.dll beside korrin.exe could not be loaded: Bad EXE "
           "format. (os error 193); built-in discovery: no runtime is registered for this machine or this user)",
       "WebView2Loader.dll を読み込めませんでした（壊れているか、x64 版ではありません）", put_loader},
      {std::string(kPrefix) +
           "the WebView2 Runtime is not installed (no WebView2Loader.dll beside korrin.exe; built-in discovery: "
           "C:\\x\\EmbeddedBrowserWebView.dll could not be loaded: Bad EXE format. (os error 193))",
       "WebView2 ランタイムを読み込めませんでした", put_loader},
      {std::string(kPrefix) + "the WebView2 browser process exited", "korrin を起動できませんでした", "再起動"},
      {"failed to create the application context: the page document is not embedded", "korrin を起動できませんでした",
       "サポート窓口"},
  };
  for (const auto& c : cases) {
    const std::string text = start_failure_message(c.reason);
    const auto advice = text.find("\n\n対処: ");
    ASSERT_NE(advice, std::string::npos) << text;
    EXPECT_LT(text.find(c.cause), advice) << text;
    const auto fix = text.find(c.fix);
    EXPECT_TRUE(fix != std::string::npos && fix > advice) << text;
    // The English line closes the text, whole, for the support desk.
    EXPECT_EQ(text.substr(text.size() - c.reason.size()), c.reason);
  }
}

}  // namespace
}  // namespace korrin
