#include "app/start_failure.hpp"

namespace korrin {

namespace {

constexpr std::string_view kInstallerPage = "https://developer.microsoft.com/microsoft-edge/webview2/";

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::string start_failure_message(std::string_view reason) {
  std::string cause;
  std::string fix;
  if (holds(reason, "WebView2Loader.dll beside korrin.exe could not be loaded")) {
    // Checked first: with a broken loader beside the exe the later routes fail too,
    // and the copy on the stick is what the worker can replace.
    cause = "korrin.exe と同じフォルダーにある WebView2Loader.dll を読み込めませんでした（壊れているか、x64 版ではありません）。";
    fix = "x64 版の WebView2Loader.dll を korrin.exe と同じフォルダーに置いてください。";
  } else if (holds(reason, "no runtime is registered") || holds(reason, "lacks its files")) {
    cause = "この PC には WebView2 ランタイムがインストールされていません。";
    fix = "Microsoft の WebView2 ランタイム（Evergreen）をインストールしてから、もう一度 korrin.exe を起動してください。\n"
          "インストーラーのページ: " + std::string(kInstallerPage);
  } else if (holds(reason, "the WebView2 Runtime is not installed")) {
    // A runtime is registered but could not be reached without the loader.
    cause = "WebView2 ランタイムを読み込めませんでした。";
    fix = "x64 版の WebView2Loader.dll を korrin.exe と同じフォルダーに置くか、WebView2 ランタイム（Evergreen）を"
          "インストールし直してください。\nインストーラーのページ: " + std::string(kInstallerPage);
  } else {
    cause = "korrin を起動できませんでした。";
    fix = "PC を再起動してから、もう一度 korrin.exe を起動してください。直らないときは、下の英語の行をサポート窓口に伝えてください。";
  }
  return cause + "\n\n対処: " + fix + "\n\n" + std::string(reason);
}

}  // namespace korrin
