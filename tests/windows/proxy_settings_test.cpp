// The Windows proxy reader against the user's Internet Settings as this test
// writes them, and the internet check through the proxy they name. Runs
// under wine in a prefix of its own inside a network namespace with only
// loopback (japanese_locale.sh with WINEPREFIX set): the settings it writes
// reach no other test, and automatic detection finds nothing to ask.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnosis/connectivity_checks.hpp"
#include "system/http_get.hpp"
#include "system/http_one_shot_server.hpp"
#include "system/proxy.hpp"

namespace korrin {
namespace {

using testing::OneShotServer;
using testing::Then;

constexpr const wchar_t* kInternetSettings = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const wchar_t* kConnections =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// The flags of the connection settings.
constexpr DWORD kDirect = 1, kUseProxy = 2, kUseScript = 4, kDetect = 8;

void put_dword(std::vector<BYTE>& blob, DWORD value) {
  for (int i = 0; i < 4; ++i) blob.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void put_text(std::vector<BYTE>& blob, const std::string& text) {
  put_dword(blob, static_cast<DWORD>(text.size()));
  blob.insert(blob.end(), text.begin(), text.end());
}

// The settings as the system's proxy page saves them: the connection
// settings that WinHTTP reads, and the older ProxyEnable / ProxyServer /
// ProxyOverride values beside them.
void write_settings(DWORD flags, const std::string& proxy, const std::string& bypass, const std::string& script = "") {
  std::vector<BYTE> blob;
  put_dword(blob, 0x46);
  put_dword(blob, 1);
  put_dword(blob, flags);
  put_text(blob, proxy);
  put_text(blob, bypass);
  put_text(blob, script);
  blob.resize(blob.size() + 32, 0);
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, L"DefaultConnectionSettings", 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD enable = (flags & kUseProxy) != 0 ? 1 : 0;
  RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
  const std::wstring server(proxy.begin(), proxy.end()), override_list(bypass.begin(), bypass.end());
  RegSetValueExW(key, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                 static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
  RegSetValueExW(key, L"ProxyOverride", 0, REG_SZ, reinterpret_cast<const BYTE*>(override_list.c_str()),
                 static_cast<DWORD>((override_list.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

std::optional<ProxyServer> read_proxy() {
  SystemProxyReader reader;
  return reader.proxy_for("www.msftconnecttest.com", "/connecttest.txt", std::chrono::seconds(3));
}

TEST(WindowsProxySettings, TheFixedProxyAndItsBypassList) {
  struct Case {
    const char* name;
    DWORD flags;
    std::string proxy, bypass;
    std::optional<ProxyServer> expected;
  };
  const std::vector<Case> cases = {
      {"one proxy", kDirect | kUseProxy, "127.0.0.1:8080", "", ProxyServer{"127.0.0.1", 8080}},
      {"per scheme", kDirect | kUseProxy, "https=127.0.0.2:8443;http=127.0.0.1:3128", "<local>",
       ProxyServer{"127.0.0.1", 3128}},
      {"bypassed", kDirect | kUseProxy, "127.0.0.1:8080", "<local>;*.msftconnecttest.com", std::nullopt},
      {"turned off", kDirect, "127.0.0.1:8080", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_settings(c.flags, c.proxy, c.bypass);
    EXPECT_EQ(read_proxy(), c.expected);
  }
}

// Detection has nothing to find here: the reader gives up within its bound
// and keeps to the fixed proxy, as the system does.
TEST(WindowsProxySettings, DetectionThatFindsNothingKeepsTheFixedProxy) {
  write_settings(kDirect | kUseProxy | kDetect, "127.0.0.1:8080", "");
  const auto start = MonotonicClock::now();
  EXPECT_EQ(read_proxy(), (ProxyServer{"127.0.0.1", 8080}));
  EXPECT_LT(MonotonicClock::now() - start, std::chrono::milliseconds(3500));
}

// A configuration script served on loopback names the proxy.
TEST(WindowsProxySettings, TheScriptNamesTheProxy) {
  const std::string script = "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:3128\"; }";
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\nContent-Length: " +
                           std::to_string(script.size()) + "\r\n\r\n" + script,
                       Then::answer_and_hold);
  write_settings(kDirect | kUseScript, "", "", "http://127.0.0.1:" + std::to_string(server.port) + "/proxy.pac");
  const auto start = MonotonicClock::now();
  EXPECT_EQ(read_proxy(), (ProxyServer{"127.0.0.1", 3128}));
  EXPECT_LT(MonotonicClock::now() - start, std::chrono::milliseconds(3500));
}

// The office whose only way out is the proxy of the user's settings.
TEST(WindowsProxySettings, TheInternetCheckGoesThroughTheUsersProxy) {
  OneShotServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nMicrosoft Connect Test", Then::answer_and_hold);
  const std::string address = "127.0.0.1:" + std::to_string(proxy.port);
  write_settings(kDirect | kUseProxy, address, "<local>");
  SystemConnector connector;
  SystemHttpClient http;
  SystemProxyReader proxies;
  const auto item = internet_reachability_item(connector, http, proxies, "7");
  EXPECT_EQ(item.status, DiagnosticStatus::warning);
  EXPECT_EQ(item.summary, "プロキシ経由でインターネットに接続する環境です。");
  ASSERT_EQ(item.evidence.size(), 6u);
  EXPECT_EQ(item.evidence[4], (EvidenceItem{"プロキシ", address}));
  EXPECT_EQ(item.evidence[5], (EvidenceItem{"プロキシ確認", "HTTP 200 Microsoft Connect Test"}));
  EXPECT_EQ(proxy.request(),
            "GET http://www.msftconnecttest.com/connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\n"
            "Connection: close\r\n\r\n");
}

}  // namespace
}  // namespace korrin
