// A small HTTP/1.1 server on 127.0.0.1 for tests: it binds an ephemeral port, answers one
// connection at a time (a slow answer is dropped when its client hangs up) on a thread of its own from a handler the test gives, and stops by
// itself when destroyed. Nothing but the loopback address is ever bound.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

struct LoopbackHttpRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string path;
  std::string query;   // after "?", not decoded
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct LoopbackHttpResponse {
  enum class Kind {
    Reply,  // status line, headers and body
    Drop,   // close the connection without a byte
    Raw,    // `body` is the whole answer, status line and headers included, as a broken peer sends it
  };
  Kind kind = Kind::Reply;
  int status = 200;
  std::string contentType = "text/xml";
  std::string body;
  std::map<std::string, std::string> extraHeaders;
  int delayMs = 0;  // wait this long before answering
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<LoopbackHttpResponse(const LoopbackHttpRequest&)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // False when no socket could be bound (then Port() is 0).
  bool Ok() const { return port_ != 0; }
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;

  // Decodes %XX escapes and "+" as a blank.
  static std::string PercentDecode(const std::string& text);
  // The query's name=value pairs in order, decoded.
  static std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string& query);

 private:
  void Serve();
  void Answer(int connection);
  // Waits before answering; false when the server stops or the client hangs up first.
  bool Wait(int connection, int ms);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace platform
