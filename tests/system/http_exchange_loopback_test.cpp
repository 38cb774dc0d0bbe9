// The HTTP exchange over real sockets against a one-connection server on
// 127.0.0.1 that the test runs. On Linux it runs inside a network namespace
// of its own (run_in_netns.sh); under wine on the host's loopback.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
constexpr Socket kNoSocket = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;
#endif

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "system/http_get.hpp"

namespace korrin {
namespace {

void close_socket(Socket s) {
#ifdef _WIN32
  ::closesocket(s);
#else
  ::close(s);
#endif
}

// What the server does once a client is connected.
enum class Then { answer_and_close, answer_and_hold, hold, close_at_once };

// Serves one connection on a free loopback port: reads the request up to the
// empty line, sends `answer`, then closes or holds the connection until the
// server goes.
class OneShotServer {
 public:
  OneShotServer(std::string answer, Then then, std::uint16_t at = 0) : answer_(std::move(answer)), then_(then) {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
#endif
    listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(at);
    listening = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(listener_, 1) == 0;
    if (at == 0) {
      EXPECT_TRUE(listening);
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    if (listening) thread_ = std::thread([this] { serve(); });
  }

  ~OneShotServer() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) thread_.join();
    close_socket(listener_);
  }

  Ipv4Endpoint endpoint() const { return Ipv4Endpoint{{127, 0, 0, 1}, port}; }

  // The bytes of the request as they arrived; complete once the client is done.
  std::string request() {
    std::lock_guard lock(mutex_);
    return request_;
  }

  std::uint16_t port = 0;
  bool listening = false;

 private:
  // Waits in short slices until `s` can be read (or written) or the server
  // goes. Under wine neither shutting a socket down nor closing it from
  // another thread wakes a blocked accept or send, so nothing here blocks
  // for longer than a slice.
  bool ready(Socket s, bool to_write) {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (done_) return false;
      }
      fd_set set;
      FD_ZERO(&set);
      FD_SET(s, &set);
      timeval slice{0, 50 * 1000};
      const int n = ::select(static_cast<int>(s) + 1, to_write ? nullptr : &set, to_write ? &set : nullptr, nullptr,
                             &slice);
      if (n != 0) return n > 0;
    }
  }

  void serve() {
    if (!ready(listener_, false)) return;
    const Socket client = ::accept(listener_, nullptr, nullptr);
    if (client == kNoSocket) return;
    if (then_ != Then::close_at_once) {
      char buffer[512];
      for (;;) {
        if (!ready(client, false)) break;
        const auto got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        std::lock_guard lock(mutex_);
        request_.append(buffer, static_cast<std::size_t>(got));
        if (request_.find("\r\n\r\n") != std::string::npos) break;
      }
      for (std::size_t at = 0; at < answer_.size();) {
        if (!ready(client, true)) break;
        // Small pieces, so that a socket select calls writable takes each at once.
        const auto piece = std::min<std::size_t>(answer_.size() - at, 1024);
        const auto sent = ::send(client, answer_.data() + at, static_cast<int>(piece), kSendFlags);
        if (sent <= 0) break;  // the client stopped reading and went
        at += static_cast<std::size_t>(sent);
      }
      if (then_ == Then::answer_and_hold || then_ == Then::hold) {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [this] { return done_; });
      }
    }
    close_socket(client);
  }

  std::string answer_;
  Then then_;
  Socket listener_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::string request_;
  std::thread thread_;
};

MonotonicClock::time_point in_3s() { return MonotonicClock::now() + std::chrono::seconds(3); }

TEST(HttpExchange, SendsExactlyTheRequestAndReadsTheAnswer) {
  struct Case {
    const char* name;
    std::string answer;
    Then then;
    HttpAnswer expected;
  };
  const std::vector<Case> cases = {
      {"200, closed after the body",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nMicrosoft Connect Test", Then::answer_and_close,
       HttpAnswer{200, "", "Microsoft Connect Test"}},
      // Content-Length ends the read: no waiting for a close that never comes.
      {"200 with Content-Length, left open",
       "HTTP/1.1 200 OK\r\nContent-Length: 22\r\nConnection: keep-alive\r\n\r\nMicrosoft Connect Test",
       Then::answer_and_hold, HttpAnswer{200, "", "Microsoft Connect Test"}},
      {"302 to a login page",
       "HTTP/1.1 302 Found\r\nlocation: http://login.guest.example/?next=connecttest\r\nContent-Length: 0\r\n\r\n",
       Then::answer_and_hold, HttpAnswer{302, "http://login.guest.example/?next=connecttest", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneShotServer server(c.answer, c.then);
    const auto start = MonotonicClock::now();
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(*answer, c.expected);
    EXPECT_LT(MonotonicClock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(server.request(),
              "GET /connecttest.txt HTTP/1.1\r\nHost: www.msftconnecttest.com\r\nConnection: close\r\n\r\n");
  }
}

TEST(HttpExchange, ReadStopsAt4KiB) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  OneShotServer server(head + std::string(10 * 1024 * 1024, 'x'), Then::answer_and_close);
  const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, std::string(kHttpReadLimit - head.size(), 'x'));
}

TEST(HttpExchange, SilentServerIsBoundedByTheDeadline) {
  OneShotServer server("", Then::hold);
  const auto start = MonotonicClock::now();
  const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
  const auto waited = MonotonicClock::now() - start;
  EXPECT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "connection timed out");
  EXPECT_GE(waited, std::chrono::milliseconds(2900));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(HttpExchange, ServerThatClosesGivesNoAnswer) {
  {
    // Closed after reading the request: an orderly end without a byte.
    OneShotServer server("", Then::answer_and_close);
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), kHttpClosedWithoutAnswer);
  }
  {
    // Closed before the request came: the end or a reset, whichever the stack saw first.
    OneShotServer server("", Then::close_at_once);
    const auto start = MonotonicClock::now();
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    EXPECT_FALSE(answer.ok());
    EXPECT_TRUE(answer.error() == kHttpClosedWithoutAnswer || answer.error().find("(os error ") != std::string::npos)
        << answer.error();
    EXPECT_LT(MonotonicClock::now() - start, std::chrono::seconds(2));
  }
  {
    // Bytes that are no HTTP answer.
    OneShotServer server("SSH-2.0-OpenSSH_9.6\r\n", Then::answer_and_close);
    const auto answer = http_exchange(server.endpoint(), "www.msftconnecttest.com", "/connecttest.txt", in_3s());
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), kHttpNotAnAnswer);
  }
}

// The client as the item uses it: a literal address needs no lookup, so this
// reaches port 80 of 127.0.0.1 only.
TEST(SystemHttpClient, ResolvesThenExchangesWithinTheBound) {
  OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 22\r\n\r\nMicrosoft Connect Test", Then::answer_and_hold, 80);
  if (!server.listening) GTEST_SKIP() << "port 80 of 127.0.0.1 is taken here";
  SystemHttpClient client;
  const auto answer = client.get("127.0.0.1", "/connecttest.txt", std::chrono::seconds(3));
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, (HttpAnswer{200, "", "Microsoft Connect Test"}));
  EXPECT_EQ(server.request(), "GET /connecttest.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace korrin
