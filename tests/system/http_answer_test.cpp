#include <gtest/gtest.h>

#include "system/http_get.hpp"

namespace korrin {
namespace {

TEST(HttpAnswer, StatusLineHeadersAndBody) {
  struct Case {
    std::string raw;
    std::optional<HttpAnswer> expected;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nMicrosoft Connect Test", HttpAnswer{200, "", "Microsoft Connect Test"}, true},
      // Bare line feeds, no reason phrase, a header name in upper case.
      {"HTTP/1.0 302\nLOCATION:  http://portal.example/login \n\nmoved", HttpAnswer{302, "http://portal.example/login", "moved"}, false},
      // Content-Length shortens a body with more behind it.
      {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbodyextra", HttpAnswer{200, "", "body"}, true},
      // Cut off inside the headers: the status is known, the body is not.
      {"HTTP/1.1 511 Network Authentication Required\r\nLocation: /a\r\nSet-Cook", HttpAnswer{511, "/a", ""}, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nMicrosoft", HttpAnswer{200, "", "Microsoft"}, false},
      {"", std::nullopt, false},
      {"SSH-2.0-OpenSSH_9.6\r\n", std::nullopt, false},
      {"HTTP/1.1 20\r\n\r\n", std::nullopt, false},
      {"HTTP/1.1 2000 OK\r\n\r\n", std::nullopt, false},
      {"HTTP/1.1 abc OK\r\n\r\n", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(parse_http_answer(c.raw), c.expected);
    EXPECT_EQ(http_answer_complete(c.raw), c.complete);
  }
}

TEST(HttpAnswer, OnlyTheFirst4KiBCount) {
  const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
  const auto answer = parse_http_answer(head + std::string(3 * kHttpReadLimit, 'y'));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body.size(), kHttpReadLimit - head.size());
  // Headers that never end within the limit leave the body empty.
  const auto endless = parse_http_answer("HTTP/1.1 200 OK\r\nX: " + std::string(2 * kHttpReadLimit, 'z') + "\r\n\r\nbody");
  ASSERT_TRUE(endless);
  EXPECT_EQ(endless->body, "");
}

TEST(HttpAnswer, RequestBytes) {
  EXPECT_EQ(http_get_request("www.msftconnecttest.com", "/connecttest.txt"),
            "GET /connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace korrin
