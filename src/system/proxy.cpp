#include "system/proxy.hpp"

#include <charconv>
#include <vector>

#include "system/text.hpp"

namespace korrin {

namespace {

bool is_separator(char c, std::string_view separators) { return separators.find(c) != std::string_view::npos; }

std::vector<std::string_view> split_any(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_separator(text[at], separators)) ++at;
    std::size_t end = at;
    while (end < text.size() && !is_separator(text[end], separators)) ++end;
    if (end > at) parts.push_back(text.substr(at, end - at));
    at = end;
  }
  return parts;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `pattern` with '*' for any run of characters, ASCII case ignored.
bool wildcard_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && lower(pattern[p]) == lower(text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool bypassed(std::string_view bypass_list, std::string_view host) {
  for (const auto entry : split_any(bypass_list, "; \t\r\n,")) {
    if (equals_ignoring_ascii_case(entry, "<local>")) {
      if (host.find('.') == std::string_view::npos) return true;
    } else if (wildcard_match(entry, host)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string proxy_text(const ProxyServer& proxy) { return proxy.host + ":" + std::to_string(proxy.port); }

std::optional<ProxyServer> parse_proxy_address(std::string_view address) {
  const std::string trimmed = trim(address);
  std::string_view text = trimmed;
  if (const auto scheme = text.find("://"); scheme != std::string_view::npos) {
    if (!equals_ignoring_ascii_case(text.substr(0, scheme), "http")) return std::nullopt;
    text.remove_prefix(scheme + 3);
  }
  text = text.substr(0, text.find('/'));
  if (const auto at = text.rfind('@'); at != std::string_view::npos) text.remove_prefix(at + 1);
  ProxyServer proxy;
  proxy.port = 80;
  if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    const auto r = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || r.ec != std::errc() || r.ptr != port.data() + port.size() || value == 0 || value > 65535) {
      return std::nullopt;
    }
    proxy.port = static_cast<std::uint16_t>(value);
    text = text.substr(0, colon);
  }
  if (text.empty()) return std::nullopt;
  proxy.host = std::string(text);
  return proxy;
}

std::optional<ProxyServer> proxy_from_settings(std::string_view proxy_list, std::string_view bypass_list,
                                               std::string_view host) {
  if (bypassed(bypass_list, host)) return std::nullopt;
  std::optional<std::string_view> chosen;
  for (const auto entry : split_any(proxy_list, "; \t\r\n")) {
    const auto equals = entry.find('=');
    if (equals == std::string_view::npos) {
      if (!chosen) chosen = entry;
    } else if (equals_ignoring_ascii_case(entry.substr(0, equals), "http")) {
      chosen = entry.substr(equals + 1);
      break;
    }
  }
  if (!chosen) return std::nullopt;
  return parse_proxy_address(*chosen);
}

std::optional<ProxyServer> proxy_from_environment(std::string_view http_proxy, std::string_view no_proxy,
                                                  std::string_view host) {
  for (auto entry : split_any(no_proxy, ", \t")) {
    if (entry == "*") return std::nullopt;
    if (entry.starts_with('.')) entry.remove_prefix(1);
    if (entry.empty()) continue;
    if (equals_ignoring_ascii_case(entry, host)) return std::nullopt;
    if (host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.' &&
        equals_ignoring_ascii_case(host.substr(host.size() - entry.size()), entry)) {
      return std::nullopt;
    }
  }
  if (trim(http_proxy).empty()) return std::nullopt;
  return parse_proxy_address(http_proxy);
}

}  // namespace korrin
