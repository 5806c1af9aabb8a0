// Broken peers' framings.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/http/simple_http.h"
#include "platform/headless/headless_http.h"
#include "platform/headless/loopback_http_server.h"

namespace {

using platform::LoopbackHttpRequest;
using platform::LoopbackHttpResponse;
using platform::LoopbackHttpServer;

int WaitUntilEnded(TSimpleHttp& client) {
  for (int i = 0; i < 2000 && client.GetStatus() == THttpClient::kRunning; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return client.GetStatus();
}

class HttpOddAnswers : public testing::Test {
 protected:
  platform::HeadlessHttp http_;
  platform::Service<platform::Http>::ScopedInstall install_{&http_};
};

TEST_F(HttpOddAnswers, OddFramingsCutShortAreNotDone) {
  const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
  const struct {
    const char* name;
    std::string bytes;
    int status;
  } cases[] = {
      {"repeated length, body short", ok + "Content-Length: 10, 10\r\n\r\n<hi", THttpClient::kNetworkError},
      {"length -1", ok + "Content-Length: -1\r\n\r\n<hiscore/>", THttpClient::kNetworkError},
      {"18-digit length, body short", ok + "Content-Length: 999999999999999999\r\n\r\n<hi", THttpClient::kNetworkError},
      {"two lengths, the first reached", ok + "Content-Length: 5\r\nContent-Length: 50\r\n\r\n<hi/>",
       THttpClient::kNetworkError},
      {"chunk cut", ok + "Transfer-Encoding: chunked\r\n\r\n9\r\n<hi", THttpClient::kNetworkError},
      {"no last chunk", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\n<hi/>\r\n", THttpClient::kNetworkError},
      {"interim answer alone", "HTTP/1.1 100 Continue\r\n\r\n", THttpClient::kNetworkError},
      {"interim answer, final one cut in headers", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 3\r\n",
       THttpClient::kNetworkError},
      {"length of letters with digits", ok + "Content-Length: 5a\r\n\r\n<hi/>", THttpClient::kNetworkError},
      {"empty length", ok + "Content-Length:\r\n\r\n<hi/>", THttpClient::kNetworkError},
      {"leading zeros reached", ok + "Content-Length: 005\r\n\r\n<hi/>", THttpClient::kDone},
  };
  for (const auto& c : cases) {
    LoopbackHttpServer server([&](const LoopbackHttpRequest&) {
      LoopbackHttpResponse response;
      response.kind = LoopbackHttpResponse::Kind::Raw;
      response.body = c.bytes;
      return response;
    });
    TSimpleHttp client;
    client.SetUrl(server.BaseUrl().c_str(), false, "");
    client.Start(0);
    EXPECT_EQ(WaitUntilEnded(client), c.status) << c.name;
  }
}

}  // namespace
