// HTTPS through libcurl against a TLS server on 127.0.0.1 (the openssl tool's test server,
// skipped when the tool is missing): a certificate must chain to a trusted authority, and
// its name must match the host unless the request waives only that check; a secure request
// follows only secure redirects.
#include "platform/curl/curl_http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/headless/loopback_http_server.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

// A TLS server whose certificate names only "hiscores.example", signed by nobody but itself.
// It answers each path with the file of that name in its folder, a whole HTTP answer.
class TlsServerTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("hello", Answer("200 OK", "", "hello"));
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=hiscores.example"
                             " -addext subjectAltName=DNS:hiscores.example -keyout " +
                             folder_.Join("key.pem") + " -out " + cert_ + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    port_ = FreeLoopbackPort();
    std::string accept = "127.0.0.1:" + std::to_string(port_);
    std::string key = folder_.Join("key.pem");
    const char* argv[] = {"openssl", "s_server", "-quiet", "-HTTP", "-accept", accept.c_str(), "-cert",
                          cert_.c_str(), "-key", key.c_str(), nullptr};
    posix_spawn_file_actions_t inFolder;
    posix_spawn_file_actions_init(&inFolder);
    posix_spawn_file_actions_addchdir_np(&inFolder, folder_.Path().c_str());
    const int spawned = ::posix_spawnp(&server_, "openssl", &inFolder, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&inFolder);
    ASSERT_EQ(spawned, 0);
    for (int i = 0; i < 500 && !Accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Accepts(port_));
  }
  void TearDown() override {
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      int status = 0;
      ::waitpid(server_, &status, 0);
    }
  }

  static std::string Answer(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.0 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }
  std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

  platform::HttpOutcome Fetch(bool trustCertificate, bool allowHostMismatch, std::string* body,
                              const std::string& path = "/hello") {
    platform::HttpRequest request;
    request.url = BaseUrl() + path;
    request.allowHostMismatch = allowHostMismatch;
    if (trustCertificate) request.caFile = cert_;
    auto sink = [body](const char* bytes, size_t n) {
      body->append(bytes, n);
      return true;
    };
    return http_.Perform(request, sink, [] { return true; });
  }

  test_support::TempFolder folder_;
  std::string cert_ = folder_.Join("cert.pem");
  int port_ = 0;
  pid_t server_ = 0;
  platform::CurlHttp http_;
};

TEST_F(TlsServerTest, CertificatesAreVerifiedAndOnlyTheNameCheckCanBeWaived) {
  std::string body;
  EXPECT_EQ(Fetch(false, false, &body), platform::HttpOutcome::NetworkError) << "an unknown authority";
  EXPECT_EQ(Fetch(false, true, &body), platform::HttpOutcome::NetworkError) << "waiving the name keeps the chain";
  EXPECT_EQ(Fetch(true, false, &body), platform::HttpOutcome::NetworkError) << "a name that is not the host";
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(Fetch(true, true, &body), platform::HttpOutcome::Done);
  EXPECT_EQ(body, "hello");
}

TEST_F(TlsServerTest, ASecureRequestFollowsOnlySecureRedirects) {
  platform::LoopbackHttpServer plain([](const platform::LoopbackHttpRequest&) {
    platform::LoopbackHttpResponse response;
    response.body = "sent in the clear";
    return response;
  });
  ASSERT_TRUE(plain.Ok());
  folder_.WriteFile("to-plain", Answer("302 Found", "Location: " + plain.BaseUrl() + "/\r\n", ""));
  folder_.WriteFile("to-secure", Answer("302 Found", "Location: " + BaseUrl() + "/hello\r\n", ""));
  struct Case {
    const char* path;
    platform::HttpOutcome outcome;
    const char* body;
  } const cases[] = {
      {"/to-plain", platform::HttpOutcome::NetworkError, ""},
      {"/to-secure", platform::HttpOutcome::Done, "hello"},
  };
  for (const Case& c : cases) {
    std::string body;
    EXPECT_EQ(Fetch(true, true, &body, c.path), c.outcome) << c.path;
    EXPECT_EQ(body, c.body) << c.path;
  }
}

}  // namespace
