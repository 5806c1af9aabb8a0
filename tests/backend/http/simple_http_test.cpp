#include "backend/http/simple_http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/io/file_names.h"
#include "platform/headless/headless_http.h"
#include "platform/headless/loopback_http_server.h"
#include "tests/support/file_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::LoopbackHttpRequest;
using platform::LoopbackHttpResponse;
using platform::LoopbackHttpServer;

// Polls until the request leaves the running state; bounded so a hang fails instead of
// stalling the suite.
int WaitForEnd(TSimpleHttp& client) {
  for (int i = 0; i < 2000 && client.GetStatus() == THttpClient::kRunning; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return client.GetStatus();
}

class SimpleHttpTest : public testing::Test {
 protected:
  platform::HeadlessHttp http_;
  platform::Service<platform::Http>::ScopedInstall install_{&http_};
};

TEST(SimpleHttpEncoding, ReservedAndUnsafeBytesArePercentEncoded) {
  struct Case {
    const char* value;
    const char* encoded;
  } cases[] = {
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"Zm9v+/A=", "Zm9v%2B%2FA%3D"},  // Base64's plus, slash and equals
      {"plain-text_1.0~", "plain-text_1.0~"},
      {"\"#$%,/:;<>?@[\\]^`{|}", "%22%23%24%25%2C%2F%3A%3B%3C%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
      {"caf\xc3\xa9\n", "caf%C3%A9%0A"},  // never a raw byte the URL parser could refuse
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(TSimpleHttp::EncodeValue(c.value).c_str()), c.encoded) << c.value;
}

TEST(SimpleHttpBuilding, GetJoinsWithQuestionMarkThenAmpersandAndPostHasNoLeadingAmpersand) {
  TSimpleHttp client;
  client.SetUrl("http://127.0.0.1:1/go", false, "");
  client.AddParam("lang", "en");
  client.AddParamInt("numScores", 500);
  client.AddParam("name", "a b");
  EXPECT_STREQ(client.GetAddress().c_str(), "http://127.0.0.1:1/go?lang=en&numScores=500&name=a%20b");
  EXPECT_STREQ(client.GetBody().c_str(), "");

  client.SetUrl("http://127.0.0.1:1/go", true, "");
  client.AddParam("lang", "en");
  client.AddParam("x", "1=2");
  EXPECT_STREQ(client.GetAddress().c_str(), "http://127.0.0.1:1/go");
  EXPECT_STREQ(client.GetBody().c_str(), "lang=en&x=1%3D2");
}

TEST_F(SimpleHttpTest, GetAndPostReachThePeerAsBuilt) {
  std::mutex lock;
  std::vector<LoopbackHttpRequest> seen;
  LoopbackHttpServer server([&](const LoopbackHttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    seen.push_back(request);
    LoopbackHttpResponse response;
    response.body = "answer to " + request.method;
    return response;
  });
  ASSERT_TRUE(server.Ok());
  TSimpleHttp client;
  client.SetUrl((server.BaseUrl() + "/go/hiscore").c_str(), false, "");
  client.AddParam("action", "get");
  client.AddParam("v", "a+b");
  client.Start(THttpClient::kNoCacheWrite);
  ASSERT_EQ(WaitForEnd(client), THttpClient::kDone);
  EXPECT_STREQ(client.GetResult(), "answer to GET");

  client.SetUrl((server.BaseUrl() + "/form").c_str(), true, "");
  client.AddParam("a", "1 2");
  client.AddParam("b", "&");
  client.Start(0);
  ASSERT_EQ(WaitForEnd(client), THttpClient::kDone);
  EXPECT_STREQ(client.GetResult(), "answer to POST");

  std::lock_guard<std::mutex> hold(lock);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/go/hiscore?action=get&v=a%2Bb");
  EXPECT_EQ(seen[0].headers["user-agent"], "qzlib");
  EXPECT_EQ(seen[0].headers["pragma"], "no-cache");
  EXPECT_EQ(seen[1].path, "/form");
  EXPECT_EQ(seen[1].body, "a=1%202&b=%26");
  EXPECT_EQ(seen[1].headers["content-type"], "application/x-www-form-urlencoded");
}

// What the peer does, and the status and answer the owner then sees.
TEST_F(SimpleHttpTest, PeerBehavioursEndInTheirStatus) {
  const std::string big(100 * 1024 + 7, 'x');
  struct Case {
    const char* name;
    LoopbackHttpResponse response;
    int status;
    std::string answer;
  };
  LoopbackHttpResponse empty;
  LoopbackHttpResponse serverError;
  serverError.status = 500;
  serverError.body = "<hiscore><message>down</message></hiscore>";
  LoopbackHttpResponse large;
  large.body = big;
  LoopbackHttpResponse dropped;
  dropped.kind = LoopbackHttpResponse::Kind::Drop;
  // Answers as a broken peer sends them: only one whose end is known and reached is done.
  const auto raw = [](const std::string& bytes) {
    LoopbackHttpResponse response;
    response.kind = LoopbackHttpResponse::Kind::Raw;
    response.body = bytes;
    return response;
  };
  const std::string status = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
  const Case cases[] = {
      {"empty answer", empty, THttpClient::kDone, ""},
      {"server error keeps its body", serverError, THttpClient::kDone, serverError.body},
      {"answer over 32 KB", large, THttpClient::kDone, big},
      {"connection dropped", dropped, THttpClient::kNetworkError, ""},
      {"closed before its length", raw(status + "Content-Length: 100\r\n\r\n<hiscore>"), THttpClient::kNetworkError,
       ""},
      {"length past any number, then closed", raw(status + "Content-Length: 99999999999999999999999\r\n\r\n<hi"),
       THttpClient::kNetworkError, ""},
      {"length with a sign", raw(status + "Content-Length: +9\r\n\r\n<hiscore>"), THttpClient::kNetworkError, ""},
      {"length of two numbers", raw(status + "Content-Length: 9 9\r\n\r\n<hiscore>"), THttpClient::kNetworkError,
       ""},
      {"headers never ended", raw(status + "X-More: 1\r\n"), THttpClient::kNetworkError, ""},
      {"status line alone", raw("HTTP/1.1 200 OK\r\n"), THttpClient::kNetworkError, ""},
      {"a header line cut", raw("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nX-A: b"), THttpClient::kNetworkError, ""},
      {"a body with no blank line before it", raw(status + "<hiscore><score/></hiscore>"),
       THttpClient::kNetworkError, ""},
      {"line ends without returns, never ended", raw("HTTP/1.1 200 OK\nContent-Type: text/xml\n"),
       THttpClient::kNetworkError, ""},
      {"length in hexadecimal", raw(status + "Content-Length: 0x10\r\n\r\n<hi"), THttpClient::kNetworkError, ""},
      {"length given and reached", raw(status + "Content-Length:  9 \r\n\r\n<hiscore>"), THttpClient::kDone,
       "<hiscore>"},
      // Without a length an old peer's answer ends where its connection does.
      {"no length, ended by the close", raw("HTTP/1.0 200 OK\r\n\r\n<hiscore>"), THttpClient::kDone, "<hiscore>"},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server([&](const LoopbackHttpRequest&) { return c.response; });
    TSimpleHttp client;
    client.SetUrl(server.BaseUrl().c_str(), false, "");
    client.Start(0);
    const int status = WaitForEnd(client);
    EXPECT_EQ(status, c.status) << c.name;
    if (status != c.status) continue;
    if (c.status == THttpClient::kDone) {
      ASSERT_NE(client.GetResult(), nullptr) << c.name;
      EXPECT_EQ(std::string(client.GetResult()), c.answer) << c.name;
    } else {
      EXPECT_EQ(client.GetResult(), nullptr) << c.name;
    }
  }
}

// An owner that knows how large its answers can be stops a larger one as it arrives.
TEST_F(SimpleHttpTest, AnAnswerPastTheOwnersLimitIsANetworkError) {
  const struct {
    size_t bytes;
    int status;
  } cases[] = {{1000, THttpClient::kDone}, {1001, THttpClient::kNetworkError}, {200000, THttpClient::kNetworkError}};
  for (const auto& c : cases) {
    LoopbackHttpServer server([&](const LoopbackHttpRequest&) {
      LoopbackHttpResponse response;
      response.body = std::string(c.bytes, 'x');
      return response;
    });
    TSimpleHttp client;
    client.SetAnswerLimit(1000);
    client.SetUrl(server.BaseUrl().c_str(), false, "");
    client.Start(0);
    EXPECT_EQ(WaitForEnd(client), c.status) << c.bytes;
  }
}

// A peer whose header line runs on and on: the transfer ends, and the log says what the peer
// did rather than blaming the memory.
TEST_F(SimpleHttpTest, AHeaderLineThatNeverEndsIsLoggedAsSuch) {
  LoopbackHttpServer server([](const LoopbackHttpRequest&) {
    LoopbackHttpResponse response;
    response.kind = LoopbackHttpResponse::Kind::Raw;
    response.body = "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(400 * 1024, 'a');
    return response;
  });
  test_support::LogCapture log;
  TSimpleHttp client;
  client.SetUrl(server.BaseUrl().c_str(), false, "");
  client.Start(0);
  EXPECT_EQ(WaitForEnd(client), THttpClient::kNetworkError);
  EXPECT_TRUE(log.Contains("a header line of the answer ran on")) << log.Text();
  EXPECT_FALSE(log.Contains("memory")) << log.Text();
}

TEST_F(SimpleHttpTest, RefusedConnectionAndForeignHostAreNetworkErrors) {
  int closedPort = 0;
  {
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackHttpResponse(); });
    closedPort = server.Port();
  }
  TSimpleHttp client;
  client.SetUrl(("http://127.0.0.1:" + std::to_string(closedPort) + "/").c_str(), false, "");
  client.Start(0);
  EXPECT_EQ(WaitForEnd(client), THttpClient::kNetworkError);

  // The test driver never lets a request leave the machine.
  client.SetUrl("http://192.0.2.1/go/hiscore", false, "");
  client.Start(0);
  EXPECT_EQ(WaitForEnd(client), THttpClient::kNetworkError);
  EXPECT_EQ(http_.RequestedUrls().back(), "http://192.0.2.1/go/hiscore");
}

TEST_F(SimpleHttpTest, RedirectsAreFollowed) {
  LoopbackHttpServer server([](const LoopbackHttpRequest& request) {
    LoopbackHttpResponse response;
    if (request.path == "/old") {
      response.status = 302;
      response.extraHeaders["Location"] = "/new";
    } else {
      response.body = "moved here";
    }
    return response;
  });
  TSimpleHttp client;
  client.SetUrl((server.BaseUrl() + "/old").c_str(), false, "");
  client.Start(0);
  ASSERT_EQ(WaitForEnd(client), THttpClient::kDone);
  EXPECT_STREQ(client.GetResult(), "moved here");
}

// The test driver checks every connection a transfer opens, not only the first address: a
// redirect to another host (0.0.0.0 reaches this machine, but not through loopback) fails
// before any byte goes there.
TEST_F(SimpleHttpTest, ARedirectBeyondLoopbackIsRefused) {
  std::atomic<int> answered{0};
  std::atomic<int> port{0};
  LoopbackHttpServer server([&](const LoopbackHttpRequest& request) {
    ++answered;
    LoopbackHttpResponse response;
    if (request.path == "/away") {
      response.status = 302;
      response.extraHeaders["Location"] = "http://0.0.0.0:" + std::to_string(port.load()) + "/there";
    } else {
      response.body = "beyond loopback";
    }
    return response;
  });
  port = server.Port();
  platform::HttpRequest request;
  request.url = server.BaseUrl() + "/away";
  std::string body;
  std::string error;
  const auto outcome = http_.Perform(
      request, [&](const char* bytes, size_t n) { return body.append(bytes, n), true; }, [] { return true; }, &error);
  EXPECT_EQ(outcome, platform::HttpOutcome::NetworkError);
  EXPECT_EQ(body, "");
  EXPECT_EQ(answered.load(), 1) << "only the first hop was answered";
  EXPECT_NE(error.find("refused peer 0.0.0.0"), std::string::npos) << error;
}

// A redirect to a host name is refused before the name is looked up: no query about it goes
// to a name server, and the error names the host rather than a failed look-up.
TEST_F(SimpleHttpTest, ARedirectToAHostNameIsRefusedBeforeItIsLookedUp) {
  const struct {
    const char* location;
    const char* refused;
  } cases[] = {
      {"http://hiscore-peer.invalid/there", "refused peer hiscore-peer.invalid"},
      {"http://player@Far-Away.invalid:8080/there?x=1", "refused peer far-away.invalid"},
      {"https://secure.invalid/there", "refused peer secure.invalid"},
  };
  for (const auto& c : cases) {
    std::atomic<int> answered{0};
    LoopbackHttpServer server([&](const LoopbackHttpRequest&) {
      ++answered;
      LoopbackHttpResponse response;
      response.status = 302;
      response.extraHeaders["Location"] = c.location;
      return response;
    });
    platform::HttpRequest request;
    request.url = server.BaseUrl() + "/away";
    std::string error;
    const auto outcome =
        http_.Perform(request, [](const char*, size_t) { return true; }, [] { return true; }, &error);
    EXPECT_EQ(outcome, platform::HttpOutcome::NetworkError) << c.location;
    EXPECT_EQ(answered.load(), 1) << c.location;
    EXPECT_NE(error.find(c.refused), std::string::npos) << c.location << ": " << error;
  }
}

// The test transport goes to the loopback peer itself, whatever proxy the environment names,
// in whichever spelling, for either scheme: a proxy's name would be looked up before any check
// of the hop could see it.
TEST_F(SimpleHttpTest, ProxyVariablesOfTheEnvironmentAreIgnored) {
  std::atomic<int> proxied{0};
  LoopbackHttpServer proxy([&](const LoopbackHttpRequest&) {
    ++proxied;
    LoopbackHttpResponse response;
    response.body = "from the proxy";
    return response;
  });
  LoopbackHttpServer server([](const LoopbackHttpRequest&) {
    LoopbackHttpResponse response;
    response.body = "from the peer";
    return response;
  });
  const std::string port = std::to_string(proxy.Port());
  const struct {
    const char* variable;
    std::string value;
  } cases[] = {
      {"http_proxy", "http://localhost:" + port},
      {"http_proxy", "127.0.0.1:" + port},
      {"HTTP_PROXY", "http://localhost:" + port},
      {"https_proxy", "http://127.0.0.1:" + port},
      {"HTTPS_PROXY", "http://localhost:" + port},
      {"ALL_PROXY", "http://localhost:" + port},
      {"ALL_PROXY", "socks4a://localhost:" + port},
      {"all_proxy", "http://127.0.0.1:" + port},
      {"all_proxy", "socks5h://localhost:" + port},
      {"all_proxy", "socks5://127.0.0.1:" + port},
  };
  for (const auto& c : cases) {
    ::setenv(c.variable, c.value.c_str(), 1);
    ::setenv("no_proxy", "", 1);
    // The peer speaks plain HTTP: an https request waits for a handshake that never comes, so
    // it is called off after a moment, long enough for a proxy to have been asked.
    for (const std::string scheme : {"http", "https"}) {
      platform::HttpRequest request;
      request.url = scheme + "://127.0.0.1:" + std::to_string(server.Port()) + "/x";
      std::string body;
      std::string error;
      const auto start = std::chrono::steady_clock::now();
      const auto goOn = [&] {
        return scheme == "http" || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300);
      };
      const auto outcome = http_.Perform(
          request, [&](const char* bytes, size_t n) { return body.append(bytes, n), true; }, goOn, &error);
      if (scheme == "http") {
        EXPECT_EQ(outcome, platform::HttpOutcome::Done) << c.variable << "=" << c.value << ": " << error;
        EXPECT_EQ(body, "from the peer") << c.variable << "=" << c.value;
      }
    }
    ::unsetenv(c.variable);
    ::unsetenv("no_proxy");
  }
  EXPECT_EQ(proxied.load(), 0);
}

// However slowly a peer answers, a request ends within its time limit, as a network error.
TEST_F(SimpleHttpTest, ARequestPastItsTimeLimitIsANetworkError) {
  LoopbackHttpServer server([](const LoopbackHttpRequest&) {
    LoopbackHttpResponse response;
    response.body = "too late";
    response.delayMs = 20000;
    return response;
  });
  TSimpleHttp client;
  client.SetTimeLimit(std::chrono::milliseconds(200));
  client.SetUrl(server.BaseUrl().c_str(), false, "");
  client.Start(0);
  EXPECT_EQ(WaitForEnd(client), THttpClient::kNetworkError);
  EXPECT_EQ(client.GetResult(), nullptr);
}

TEST_F(SimpleHttpTest, StartingAgainLetsGoOfASlowRequestAndTakesTheNewAnswer) {
  LoopbackHttpServer server([](const LoopbackHttpRequest& request) {
    LoopbackHttpResponse response;
    response.body = request.path;
    if (request.path == "/slow") response.delayMs = 20000;
    return response;
  });
  TSimpleHttp client;
  client.SetUrl((server.BaseUrl() + "/slow").c_str(), false, "");
  client.Start(0);
  EXPECT_EQ(client.GetStatus(), THttpClient::kRunning);
  client.SetUrl((server.BaseUrl() + "/fast").c_str(), false, "");
  EXPECT_EQ(client.GetStatus(), THttpClient::kNetworkError);  // nothing started since
  client.Start(0);
  ASSERT_EQ(WaitForEnd(client), THttpClient::kDone);
  EXPECT_STREQ(client.GetResult(), "/fast");
}

TEST_F(SimpleHttpTest, DestroyingTheClientDuringATransferEndsItsWorker) {
  LoopbackHttpServer server([](const LoopbackHttpRequest&) {
    LoopbackHttpResponse response;
    response.delayMs = 20000;
    return response;
  });
  auto client = std::make_unique<TSimpleHttp>();
  client->SetUrl(server.BaseUrl().c_str(), false, "");
  client->Start(0);
  client.reset();  // joins the worker; a hang here is caught by the test's time limit
  SUCCEED();
}

TEST_F(SimpleHttpTest, AnswerGoesIntoTheOutputFileOrFailsWithAFileError) {
  test_support::TempFolder user;
  SetUserFolder(user.Path().c_str());
  LoopbackHttpServer server([](const LoopbackHttpRequest&) {
    LoopbackHttpResponse response;
    response.body = "saved bytes";
    return response;
  });
  TSimpleHttp client;
  client.SetUrl(server.BaseUrl().c_str(), false, "user:download/answer.txt");
  client.Start(0);
  ASSERT_EQ(WaitForEnd(client), THttpClient::kDone);
  EXPECT_EQ(test_support::ReadWholeFile(user.Join("download/answer.txt")).value_or("<missing>"), "saved bytes");

  // A file below a plain file cannot be made.
  user.WriteFile("blocker", "x");
  client.SetUrl(server.BaseUrl().c_str(), false, "user:blocker/answer.txt");
  client.Start(0);
  EXPECT_EQ(WaitForEnd(client), THttpClient::kFileError);
  SetUserFolder("");
}

TEST(SimpleHttpWithoutTransport, EveryRequestFails) {
  platform::Service<platform::Http>::ScopedInstall none(nullptr);
  TSimpleHttp client;
  EXPECT_EQ(client.GetStatus(), THttpClient::kNetworkError);  // nothing started
  client.SetUrl("http://127.0.0.1:1/", false, "");
  client.Start(0);
  EXPECT_EQ(WaitForEnd(client), THttpClient::kNetworkError);
}

TEST(HeadlessHttpHosts, OnlyLoopbackHostsPass) {
  struct Case {
    const char* url;
    bool loopback;
  } cases[] = {
      {"http://127.0.0.1:8080/x", true},   {"http://127.9.8.7/", true},
      {"http://localhost/", true},         {"http://[::1]:99/", true},
      {"http://user@127.0.0.1/", true},    {"https://example.org/", false},
      {"http://10.0.0.1/", false},         {"http://127.0.0.1.example.org/", false},
      {"http://128.0.0.1/", false},        {"no scheme", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::HeadlessHttp::IsLoopbackHost(platform::HeadlessHttp::HostOf(c.url)), c.loopback) << c.url;
}

}  // namespace
