// HTTP and HTTPS through libcurl (platform/api/http.h).
#pragma once

#include <functional>
#include <string>

#include "platform/api/http.h"

namespace platform {

class CurlHttp : public Http {
 public:
  // Asked before every connection a transfer opens (redirects included) with the peer's
  // numeric address ("127.0.0.1", "::1"), and before every name look-up with the host of the
  // address being fetched ("localhost", "127.0.0.1", "::1", a name); false refuses it, and the
  // transfer fails as a network error before a packet is sent to that peer or a name server is
  // asked about it. A transfer with a check uses no proxy, whatever the environment names.
  using PeerCheck = std::function<bool(const std::string& address)>;

  CurlHttp();
  explicit CurlHttp(PeerCheck peerCheck);
  HttpOutcome Perform(const HttpRequest& request, const HttpSink& sink, const std::function<bool()>& keepGoing,
                      std::string* error = nullptr) override;

 private:
  PeerCheck peerCheck_;
};

// Installs a process-wide CurlHttp; executables call this at the top of main().
void InstallCurlHttp();

}  // namespace platform
