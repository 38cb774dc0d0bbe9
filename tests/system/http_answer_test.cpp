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

// Relays may re-chunk any answer: the body is the chunks' data, and the last
// chunk with the trailer's end makes the answer whole.
TEST(HttpAnswer, ChunkedBodies) {
  const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  struct Case {
    std::string raw;
    std::string body;
    bool complete;
  };
  const std::vector<Case> cases = {
      {head + "16\r\nMicrosoft Connect Test\r\n0\r\n\r\n", "Microsoft Connect Test", true},
      // Several chunks, extensions, hex in either case, a trailer.
      {head + "9;name=\"v\"\r\nMicrosoft\r\n1\r\n \r\nC ; x\r\nConnect Test\r\n0;end\r\nX-Trailer: 1\r\n\r\n",
       "Microsoft Connect Test", true},
      {head + "a\r\n0123456789\r\nA\r\nabcdefghij\r\n0\r\n\r\n", "0123456789abcdefghij", true},
      // Bare line feeds; the header's name and value in other cases.
      {"HTTP/1.1 200 OK\ntransfer-encoding: Chunked\n\n16\nMicrosoft Connect Test\n0\n\n", "Microsoft Connect Test",
       true},
      // Chunked framing wins over a Content-Length, and only a last coding of chunked counts.
      {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\nTransfer-Encoding: gzip, chunked\r\n\r\n5\r\nbytes\r\n0\r\n\r\n",
       "bytes", true},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, identity\r\n\r\n5\r\nbytes", "5\r\nbytes", false},
      // Not ended yet: the last chunk's line or the trailer's empty line is missing.
      {head + "16\r\nMicrosoft Connect Test\r\n", "Microsoft Connect Test", false},
      {head + "16\r\nMicrosoft Connect Test\r\n0\r\n", "Microsoft Connect Test", false},
      {head + "16\r\nMicrosoft Connect Test\r\n0\r\nX-Trailer: 1\r\n", "Microsoft Connect Test", false},
      // Cut inside a chunk or its size line: what arrived of it is kept.
      {head + "9\r\nMicrosoft\r\nd\r\n Connect", "Microsoft Connect", false},
      {head + "9\r\nMicrosoft\r\n", "Microsoft", false},
      {head + "9\r\nMicrosoft\r", "Microsoft", false},
      {head + "1", "", false},
      {head, "", false},
      // Malformed framing stops at the chunks before it.
      {head + "zz\r\nMicrosoft Connect Test\r\n0\r\n\r\n", "", false},
      {head + "9\r\nMicrosoft\r\n-1\r\nx\r\n0\r\n\r\n", "Microsoft", false},
      {head + "\r\nMicrosoft\r\n0\r\n\r\n", "", false},
      {head + "0x9\r\nMicrosoft\r\n0\r\n\r\n", "", false},
      {head + "10000000000000000\r\nMicrosoft\r\n0\r\n\r\n", "", false},
      // Data longer than its size said.
      {head + "4\r\nMicrosoft\r\n0\r\n\r\n", "Micr", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    const auto answer = parse_http_answer(c.raw);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, c.body);
    EXPECT_EQ(http_answer_complete(c.raw), c.complete);
  }

  // A chunk cut by the read limit keeps what came within it.
  const std::string big = head + "2000\r\n" + std::string(0x2000, 'x') + "\r\n0\r\n\r\n";
  const auto cut = parse_http_answer(big);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->body, std::string(kHttpReadLimit - head.size() - 6, 'x'));
}

TEST(HttpAnswer, RequestBytes) {
  EXPECT_EQ(http_get_request("www.msftconnecttest.com", "/connecttest.txt"),
            "GET /connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace korrin
