// The proxy settings as the readers find them: the address forms, the
// WinHTTP proxy and bypass lists, http_proxy with no_proxy.
#include <gtest/gtest.h>

#include <cstdlib>

#include "system/proxy.hpp"

namespace korrin {
namespace {

using Proxy = std::optional<ProxyServer>;

TEST(ProxyAddress, FormsOfOneAddress) {
  const std::vector<std::pair<std::string, Proxy>> cases = {
      {"proxy.corp.example:8080", ProxyServer{"proxy.corp.example", 8080}},
      {"http://10.20.0.8:3128/", ProxyServer{"10.20.0.8", 3128}},
      {"HTTP://user:secret@proxy.corp.example:8080", ProxyServer{"proxy.corp.example", 8080}},
      {" proxy.corp.example ", ProxyServer{"proxy.corp.example", 80}},
      {"proxy:65535", ProxyServer{"proxy", 65535}},
      {"", std::nullopt},
      {":8080", std::nullopt},
      {"proxy:", std::nullopt},
      {"proxy:0", std::nullopt},
      {"proxy:65536", std::nullopt},
      {"proxy:80a", std::nullopt},
      {"socks5://proxy:1080", std::nullopt},
      {"https://proxy:443", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parse_proxy_address(text), expected) << text;
  }
  EXPECT_EQ(proxy_text({"10.20.0.8", 3128}), "10.20.0.8:3128");
}

TEST(ProxySettings, ListAndBypassOfTheInternetSettings) {
  const std::string host = "www.msftconnecttest.com";
  struct Case {
    std::string list, bypass;
    Proxy expected;
  };
  const std::vector<Case> cases = {
      {"proxy.corp.example:8080", "", ProxyServer{"proxy.corp.example", 8080}},
      {"http=web.corp.example:8080;https=secure.corp.example:8443", "", ProxyServer{"web.corp.example", 8080}},
      {"https=secure.corp.example:8443;http=web.corp.example:8080", "", ProxyServer{"web.corp.example", 8080}},
      {"ftp=ftp.corp.example:21 all.corp.example:3128", "", ProxyServer{"all.corp.example", 3128}},
      {"HTTP=http://web.corp.example:8080", "", ProxyServer{"web.corp.example", 8080}},
      {"https=secure.corp.example:8443;socks=socks.corp.example:1080", "", std::nullopt},
      {"", "", std::nullopt},
      {"proxy.corp.example:8080", "<local>;*.corp.example;10.*", ProxyServer{"proxy.corp.example", 8080}},
      {"proxy.corp.example:8080", "<local>;*.msftconnecttest.com", std::nullopt},
      {"proxy.corp.example:8080", "*.MSFTCONNECTTEST.com", std::nullopt},
      {"proxy.corp.example:8080", "intranet www.msftconnecttest.com", std::nullopt},
      {"proxy.corp.example:8080", "*", std::nullopt},
      {"proxy.corp.example:8080", "www.msft*test.com", std::nullopt},
      {"proxy.corp.example:8080", "msftconnecttest.com", ProxyServer{"proxy.corp.example", 8080}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proxy_from_settings(c.list, c.bypass, host), c.expected) << c.list << " / " << c.bypass;
  }
  // <local> covers names without a dot only.
  EXPECT_EQ(proxy_from_settings("proxy:8080", "<local>", "intranet"), std::nullopt);
}

TEST(ProxyEnvironment, HttpProxyAndNoProxy) {
  const std::string host = "www.msftconnecttest.com";
  const ProxyServer proxy{"proxy.corp.example", 3128};
  const std::vector<std::tuple<std::string, std::string, Proxy>> cases = {
      {"http://proxy.corp.example:3128", "", proxy},
      {"http://proxy.corp.example:3128", "localhost,127.0.0.1,.corp.example", proxy},
      {"http://proxy.corp.example:3128", "localhost, msftconnecttest.com", std::nullopt},
      {"http://proxy.corp.example:3128", ".msftconnecttest.com", std::nullopt},
      {"http://proxy.corp.example:3128", "WWW.MSFTCONNECTTEST.COM", std::nullopt},
      {"http://proxy.corp.example:3128", "*", std::nullopt},
      {"http://proxy.corp.example:3128", "connecttest.com", proxy},
      {"", "", std::nullopt},
      {"  ", "", std::nullopt},
  };
  for (const auto& [http_proxy, no_proxy, expected] : cases) {
    EXPECT_EQ(proxy_from_environment(http_proxy, no_proxy, host), expected) << http_proxy << " / " << no_proxy;
  }
}

#ifndef _WIN32
// Sets a variable for one test and puts back what was there.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Variable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemProxyReader, ReadsTheEnvironment) {
  struct Case {
    const char *lower, *upper, *no_proxy;
    Proxy expected;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, std::nullopt},
      {"http://10.20.0.8:8080", nullptr, nullptr, ProxyServer{"10.20.0.8", 8080}},
      {nullptr, "http://10.20.0.9:3128", nullptr, ProxyServer{"10.20.0.9", 3128}},
      {"http://10.20.0.8:8080", "http://10.20.0.9:3128", nullptr, ProxyServer{"10.20.0.8", 8080}},
      {"", "http://10.20.0.9:3128", nullptr, ProxyServer{"10.20.0.9", 3128}},
      {"http://10.20.0.8:8080", nullptr, "msftconnecttest.com", std::nullopt},
  };
  SystemProxyReader reader;
  for (const auto& c : cases) {
    Variable lower("http_proxy", c.lower), upper("HTTP_PROXY", c.upper), no("no_proxy", c.no_proxy),
        no_upper("NO_PROXY", nullptr);
    EXPECT_EQ(reader.proxy_for("www.msftconnecttest.com", "/connecttest.txt", std::chrono::seconds(3)), c.expected)
        << (c.lower ? c.lower : "-") << " " << (c.upper ? c.upper : "-");
  }
}
#endif

}  // namespace
}  // namespace korrin
