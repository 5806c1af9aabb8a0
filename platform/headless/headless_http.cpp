#include "platform/headless/headless_http.h"

#include <algorithm>
#include <cctype>

namespace platform {

HttpOutcome HeadlessHttp::Perform(const HttpRequest& request, const HttpSink& sink,
                                  const std::function<bool()>& keepGoing, std::string* error) {
  bool down = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    requested_.push_back(request.url);
    down = networkDown_;
  }
  if (down || !IsLoopbackHost(HostOf(request.url))) {
    if (error) *error = down ? "the test network is down" : "tests reach loopback hosts only";
    return HttpOutcome::NetworkError;
  }
  return curl_.Perform(request, sink, keepGoing, error);
}

std::vector<std::string> HeadlessHttp::RequestedUrls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requested_;
}

void HeadlessHttp::ClearRequests() {
  std::lock_guard<std::mutex> hold(lock_);
  requested_.clear();
}

void HeadlessHttp::SetNetworkDown(bool down) {
  std::lock_guard<std::mutex> hold(lock_);
  networkDown_ = down;
}

std::string HeadlessHttp::HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::string();
  size_t start = scheme + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // User information before an "@" is no part of the host.
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
  }
  const size_t colon = authority.find(':');
  std::string host = authority.substr(0, colon);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return host;
}

bool HeadlessHttp::IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // Four dotted decimal parts, the first 127.
  int parts = 0;
  size_t at = 0;
  while (at <= host.size()) {
    size_t dot = host.find('.', at);
    if (dot == std::string::npos) dot = host.size();
    const std::string part = host.substr(at, dot - at);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
    ++parts;
    at = dot + 1;
  }
  return parts == 4;
}

}  // namespace platform
