// HTTPS through libcurl against a TLS server on 127.0.0.1 (the openssl tool's test server,
// skipped when the tool is missing): a certificate must chain to a trusted authority, and
// its name must match the host unless the request waives only that check.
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
class TlsServerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=hiscores.example"
                             " -addext subjectAltName=DNS:hiscores.example -keyout " +
                             folder_.Join("key.pem") + " -out " + cert_ + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    port_ = FreeLoopbackPort();
    std::string accept = "127.0.0.1:" + std::to_string(port_);
    std::string key = folder_.Join("key.pem");
    const char* argv[] = {"openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                          cert_.c_str(), "-key", key.c_str(), nullptr};
    ASSERT_EQ(::posix_spawnp(&server_, "openssl", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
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

  platform::HttpOutcome Fetch(bool trustCertificate, bool allowHostMismatch, std::string* body) {
    platform::HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port_) + "/";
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
  EXPECT_FALSE(body.empty());
}

}  // namespace
