// HTTP for tests: the real libcurl transfer, but only to loopback addresses (127.0.0.0/8,
// "localhost", [::1]); any other host fails as a network error without a packet sent. The
// request's host is checked first, then the host of every redirect before its name is looked
// up and the address of every connection the transfer opens, so a redirect cannot lead beyond
// loopback either, not even by a query to a name server. Proxies the environment names are
// not used. Every request is recorded, and the network can be switched off.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/curl/curl_http.h"

namespace platform {

class HeadlessHttp : public Http {
 public:
  HttpOutcome Perform(const HttpRequest& request, const HttpSink& sink, const std::function<bool()>& keepGoing,
                      std::string* error = nullptr) override;

  // The URLs of every request asked for, in order (refused ones included).
  std::vector<std::string> RequestedUrls() const;
  void ClearRequests();
  // While off, every request fails as a network error.
  void SetNetworkDown(bool down);

  // The host part of a URL ("127.0.0.1", "::1", "localhost"); empty when there is none.
  static std::string HostOf(const std::string& url);
  static bool IsLoopbackHost(const std::string& host);

 private:
  CurlHttp curl_{[](const std::string& address) { return IsLoopbackHost(address); }};
  mutable std::mutex lock_;
  std::vector<std::string> requested_;
  bool networkDown_ = false;
};

}  // namespace platform
