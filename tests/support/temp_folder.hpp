#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the scope. Paths are UTF-8 texts, as the core uses.
#include <filesystem>
#include <string>

namespace korrin::testing {

// UTF-8 text <-> path, the same on both platforms.
inline std::filesystem::path utf8_path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string path_text(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string text() const { return path_text(path_); }

 private:
  std::filesystem::path path_;
};

}  // namespace korrin::testing
