#include "app/runtime_discovery.hpp"

#include <charconv>

namespace korrin {

std::string RuntimeVersion::text() const {
  std::string out;
  for (const unsigned long part : parts) {
    if (!out.empty()) out += '.';
    out += std::to_string(part);
  }
  return out;
}

std::optional<RuntimeVersion> parse_runtime_version(std::string_view text) {
  RuntimeVersion version;
  for (std::size_t i = 0; i < version.parts.size(); ++i) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    if (part.empty() || part.size() > 10 || part.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    unsigned long long value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    if (value > 0xFFFFFFFFull) return std::nullopt;
    version.parts[i] = static_cast<unsigned long>(value);
    const bool last = i + 1 == version.parts.size();
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    if (!last) text.remove_prefix(dot + 1);
  }
  return version;
}

std::string runtime_client_dll(std::string_view folder) {
  std::string path(folder);
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
}

namespace {

std::optional<RuntimeVersion> folder_version(std::string_view folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
  const std::size_t slash = folder.find_last_of("\\/");
  return parse_runtime_version(slash == std::string_view::npos ? folder : folder.substr(slash + 1));
}

}  // namespace

RuntimeChoice choose_runtime(std::span<const RuntimeCandidate> candidates) {
  struct Found {
    const RuntimeCandidate* candidate = nullptr;
    RuntimeVersion version;
    void offer(const RuntimeCandidate& c, const RuntimeVersion& v) {
      if (candidate == nullptr || v > version) {
        candidate = &c;
        version = v;
      }
    }
  };
  Found complete, incomplete;
  const RuntimeCandidate* unnamed = nullptr;
  for (const RuntimeCandidate& candidate : candidates) {
    const std::optional<RuntimeVersion> version = folder_version(candidate.folder);
    if (!version) {
      if (unnamed == nullptr) unnamed = &candidate;
    } else {
      (candidate.complete ? complete : incomplete).offer(candidate, *version);
    }
  }
  RuntimeChoice choice;
  if (complete.candidate != nullptr) {
    choice.version = complete.version;
    choice.client_dll = runtime_client_dll(complete.candidate->folder);
  } else if (incomplete.candidate != nullptr) {
    choice.reason = "the runtime " + incomplete.version.text() + " registered in " + incomplete.candidate->entry +
                    " lacks its files (" + runtime_client_dll(incomplete.candidate->folder) + " is missing)";
  } else if (unnamed != nullptr) {
    choice.reason = "the runtime folder registered in " + unnamed->entry + " names no version: " + unnamed->folder;
  } else {
    choice.reason = "no runtime is registered for this machine or this user";
  }
  return choice;
}

}  // namespace korrin
