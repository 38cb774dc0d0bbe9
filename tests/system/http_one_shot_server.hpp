#pragma once
// A one-connection HTTP server on 127.0.0.1 for the tests of the HTTP
// exchange, direct and through a proxy. It waits in short select slices and
// never blocks: under wine a blocked accept or send is woken by nothing.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "system/tcp_connect.hpp"

namespace korrin::testing {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;
#endif

inline void close_socket(Socket s) {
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

}  // namespace korrin::testing
