#include "platform/headless/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

constexpr int kSliceMs = 20;
// A request that takes longer than this to arrive, or grows past the size, is dropped.
constexpr int kReadLimitMs = 5000;
constexpr size_t kMaxRequestBytes = 1 << 20;

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool LoopbackHttpServer::Wait(int connection, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (stop_) return false;
    // A client that hung up is not kept waiting for: the next connection is served.
    pollfd watching{connection, POLLRDHUP, 0};
    if (::poll(&watching, 1, kSliceMs) > 0 && (watching.revents & (POLLRDHUP | POLLHUP | POLLERR))) return false;
  }
  return !stop_;
}

void LoopbackHttpServer::Serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void LoopbackHttpServer::Answer(int connection) {
  std::string received;
  size_t headerEnd = std::string::npos;
  size_t wanted = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
  LoopbackHttpRequest request;
  for (;;) {
    if (stop_ || std::chrono::steady_clock::now() > deadline || received.size() > kMaxRequestBytes) return;
    if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + wanted) break;
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, kSliceMs) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
    if (n <= 0) return;
    received.append(chunk, size_t(n));
    if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
      size_t line = received.find("\r\n");
      const std::string first = received.substr(0, line);
      const size_t space1 = first.find(' ');
      const size_t space2 = first.find(' ', space1 + 1);
      if (space1 == std::string::npos || space2 == std::string::npos) return;
      request.method = first.substr(0, space1);
      request.target = first.substr(space1 + 1, space2 - space1 - 1);
      while (line < headerEnd) {
        const size_t next = received.find("\r\n", line + 2);
        const std::string header = received.substr(line + 2, next - line - 2);
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
          size_t value = colon + 1;
          while (value < header.size() && header[value] == ' ') ++value;
          request.headers[Lower(header.substr(0, colon))] = header.substr(value);
        }
        line = next;
      }
      const auto length = request.headers.find("content-length");
      if (length != request.headers.end()) wanted = size_t(std::strtoul(length->second.c_str(), nullptr, 10));
    }
  }
  request.body = received.substr(headerEnd + 4, wanted);
  const size_t question = request.target.find('?');
  request.path = request.target.substr(0, question);
  if (question != std::string::npos) request.query = request.target.substr(question + 1);

  const LoopbackHttpResponse response = handler_(request);
  if (response.delayMs > 0 && !Wait(connection, response.delayMs)) return;
  if (response.kind == LoopbackHttpResponse::Kind::Drop) return;
  if (response.kind == LoopbackHttpResponse::Kind::Raw) {
    SendAll(connection, response.body);
    ::shutdown(connection, SHUT_WR);
    return;
  }
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonOf(response.status) + "\r\n";
  head += "Content-Type: " + response.contentType + "\r\n";
  head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  for (const auto& [name, value] : response.extraHeaders) head += name + ": " + value + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (SendAll(connection, head)) SendAll(connection, response.body);
  ::shutdown(connection, SHUT_WR);
}

std::string LoopbackHttpServer::PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> LoopbackHttpServer::SplitQuery(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t at = 0;
  while (at <= query.size() && !query.empty()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(at, end - at);
    const size_t equals = pair.find('=');
    if (equals == std::string::npos)
      pairs.emplace_back(PercentDecode(pair), std::string());
    else
      pairs.emplace_back(PercentDecode(pair.substr(0, equals)), PercentDecode(pair.substr(equals + 1)));
    at = end + 1;
  }
  return pairs;
}

}  // namespace platform
