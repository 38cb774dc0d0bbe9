#pragma once
// Choosing the installed WebView2 Runtime from what its updater registered.
// Portable: the registry reads and file checks live in
// runtime_discovery_webview2.cpp; this part only compares what they found.
#include <array>
#include <compare>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korrin {

// A runtime version: four numbers, compared as numbers (120.0.2210.91).
struct RuntimeVersion {
  std::array<unsigned long, 4> parts{};
  auto operator<=>(const RuntimeVersion&) const = default;
  std::string text() const;
};

// "120.0.2210.91" -> the version; anything else (three parts, a sign,
// spaces, a number above 32 bits) -> nothing.
std::optional<RuntimeVersion> parse_runtime_version(std::string_view text);

// One registered runtime: its version folder as the registry gives it, where
// the entry was found (for the failure text), and whether the x64 client DLL
// of that folder exists on disk.
struct RuntimeCandidate {
  std::string folder;
  std::string entry;
  bool complete = false;
};

// The client DLL inside a version folder (Windows separators).
std::string runtime_client_dll(std::string_view folder);

struct RuntimeChoice {
  std::optional<RuntimeVersion> version;  // set when a runtime was chosen
  std::string client_dll;                 // its client DLL
  std::string reason;                     // why none was chosen, otherwise empty
};

// The newest complete candidate; the folder's last component is its version
// (the updater names version folders so). Without one, the reason names the
// newest registered runtime and its missing DLL, or says none is registered.
RuntimeChoice choose_runtime(std::span<const RuntimeCandidate> candidates);

}  // namespace korrin
