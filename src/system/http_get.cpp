#include "system/http_get.hpp"

#include <charconv>
#include <future>
#include <memory>
#include <thread>

#include "system/text.hpp"

namespace korrin {

namespace {

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Head {
  int status = 0;
  std::string location;
  std::optional<std::size_t> content_length;
  bool chunked = false;  // Transfer-Encoding ends in chunked: the body comes in sized pieces
  std::size_t body_start = std::string_view::npos;  // npos while the headers go on
};

// The status line and the headers we use; nothing when the status line is not HTTP.
std::optional<Head> read_head(std::string_view raw) {
  const auto line_end = raw.find('\n');
  const std::string_view status_line = raw.substr(0, line_end);
  // "HTTP/1.1 302 Found": a version, one space, three digits.
  if (!status_line.starts_with("HTTP/")) return std::nullopt;
  const auto space = status_line.find(' ');
  if (space == std::string_view::npos || status_line.size() < space + 4) return std::nullopt;
  const std::string_view code = status_line.substr(space + 1, 3);
  Head head;
  const auto parsed = std::from_chars(code.data(), code.data() + code.size(), head.status);
  if (parsed.ec != std::errc() || parsed.ptr != code.data() + code.size()) return std::nullopt;
  if (status_line.size() > space + 4 && status_line[space + 4] != ' ' && status_line[space + 4] != '\r') {
    return std::nullopt;
  }
  if (line_end == std::string_view::npos) return head;

  std::size_t at = line_end + 1;
  for (;;) {
    const auto end = raw.find('\n', at);
    if (end == std::string_view::npos) return head;  // cut off inside the headers
    const std::string_view line = trim_ascii(raw.substr(at, end - at));
    at = end + 1;
    if (line.empty()) {
      head.body_start = at;
      return head;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon), value = trim_ascii(line.substr(colon + 1));
    if (equals_ignoring_ascii_case(name, "location")) {
      head.location = std::string(value);
    } else if (equals_ignoring_ascii_case(name, "content-length")) {
      std::size_t length = 0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), length);
      if (r.ec == std::errc() && r.ptr == value.data() + value.size()) head.content_length = length;
    } else if (equals_ignoring_ascii_case(name, "transfer-encoding")) {
      // Only a last coding of chunked frames the body; the codings before it we leave as they are.
      const auto comma = value.rfind(',');
      head.chunked = equals_ignoring_ascii_case(
          trim_ascii(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
    }
  }
}

struct Dechunked {
  std::string body;       // the chunks' data as far as it arrived and was well framed
  bool complete = false;  // the last chunk and the end of the trailer have arrived
};

// A chunked body: lines of a hex size (and extensions after ';'), each
// followed by that many bytes and a line end, up to a size of 0 and the
// trailer's empty line. A chunk cut off keeps what arrived of it; a size that
// is no number stops at the chunks before it.
Dechunked dechunk(std::string_view raw) {
  Dechunked out;
  for (;;) {
    const auto line_end = raw.find('\n');
    if (line_end == std::string_view::npos) return out;
    std::string_view size_text = raw.substr(0, line_end);
    size_text = trim_ascii(size_text.substr(0, size_text.find(';')));
    std::size_t size = 0;
    const auto parsed = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size, 16);
    if (size_text.empty() || parsed.ec != std::errc() || parsed.ptr != size_text.data() + size_text.size()) {
      return out;
    }
    raw.remove_prefix(line_end + 1);
    if (size == 0) break;
    if (raw.size() <= size) {
      out.body.append(raw);
      return out;
    }
    out.body.append(raw.substr(0, size));
    raw.remove_prefix(size);
    if (raw.starts_with("\r\n")) {
      raw.remove_prefix(2);
    } else if (raw.starts_with("\n")) {
      raw.remove_prefix(1);
    } else if (raw != "\r") {
      return out;  // data longer than its size said
    }
  }
  // Trailer fields, if any, up to an empty line.
  for (;;) {
    const auto line_end = raw.find('\n');
    if (line_end == std::string_view::npos) return out;
    const bool empty = trim_ascii(raw.substr(0, line_end)).empty();
    raw.remove_prefix(line_end + 1);
    if (empty) {
      out.complete = true;
      return out;
    }
  }
}

}  // namespace

std::string http_get_request(std::string_view host, std::string_view path) {
  std::string request = "GET ";
  request.append(path);
  request += " HTTP/1.1\r\nHost: ";
  request.append(host);
  request += "\r\nConnection: close\r\n\r\n";
  return request;
}

std::optional<HttpAnswer> parse_http_answer(std::string_view raw) {
  raw = raw.substr(0, kHttpReadLimit);
  const auto head = read_head(raw);
  if (!head) return std::nullopt;
  HttpAnswer answer;
  answer.status = head->status;
  answer.location = head->location;
  if (head->body_start != std::string_view::npos) {
    std::string_view body = raw.substr(head->body_start);
    // Chunked framing takes the place of a Content-Length.
    if (head->chunked) {
      answer.body = dechunk(body).body;
      return answer;
    }
    if (head->content_length && *head->content_length < body.size()) body = body.substr(0, *head->content_length);
    answer.body = std::string(body);
  }
  return answer;
}

bool http_answer_complete(std::string_view raw) {
  const auto head = read_head(raw);
  if (head && head->body_start != std::string_view::npos && head->chunked) {
    return dechunk(raw.substr(head->body_start)).complete;
  }
  return head && head->body_start != std::string_view::npos && head->content_length &&
         raw.size() - head->body_start >= *head->content_length;
}

Expected<HttpAnswer> http_exchange(const Ipv4Endpoint& address, std::string_view host, std::string_view path,
                                   MonotonicClock::time_point deadline) {
  const auto raw = tcp_exchange(address, http_get_request(host, path), kHttpReadLimit, http_answer_complete, deadline);
  if (!raw) return failure(raw.error());
  if (raw->empty()) return failure(kHttpClosedWithoutAnswer);
  auto answer = parse_http_answer(*raw);
  if (!answer) return failure(kHttpNotAnAnswer);
  return std::move(*answer);
}

namespace {

// The system resolver has no time-out of its own: it answers on a thread
// of its own, which is left to finish alone when the deadline passes first.
Expected<Ipv4Endpoint> resolve_before(const std::string& host, std::uint16_t port,
                                      MonotonicClock::time_point deadline) {
  auto resolved = std::make_shared<std::promise<std::optional<Ipv4Endpoint>>>();
  auto endpoint = resolved->get_future();
  std::thread([resolved, host, port] { resolved->set_value(resolve_first_ipv4(host, port)); }).detach();
  if (endpoint.wait_until(deadline) != std::future_status::ready) return failure(kConnectTimedOut);
  const auto address = endpoint.get();
  if (!address) return failure(kHttpNameNotResolved);
  return *address;
}

}  // namespace

Expected<HttpAnswer> SystemHttpClient::get(const std::string& host, std::string_view path,
                                           std::chrono::milliseconds bound) {
  const auto deadline = MonotonicClock::now() + bound;
  const auto address = resolve_before(host, 80, deadline);
  if (!address) return failure(address.error());
  return http_exchange(*address, host, path, deadline);
}

Expected<HttpAnswer> SystemHttpClient::get_through(const ProxyServer& proxy, const std::string& host,
                                                   std::string_view path, std::chrono::milliseconds bound) {
  const auto deadline = MonotonicClock::now() + bound;
  const auto address = resolve_before(proxy.host, proxy.port, deadline);
  if (!address) return failure(address.error());
  return http_exchange(*address, host, "http://" + host + std::string(path), deadline);
}

}  // namespace korrin
