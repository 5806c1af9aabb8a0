// HTTP and HTTPS requests, one transfer per call.
//
// A transfer runs on the calling thread until it ends: the caller (the engine's HTTP client)
// gives each request a worker thread of its own. The answer arrives in pieces through a
// sink, and the transfer asks `keepGoing` often (several times a second, also while the
// peer is silent), so an owner that lets go of a request is never kept waiting long.
//
// Answers with an HTTP error status (4xx, 5xx) still deliver their body and count as done;
// redirects are followed (an HTTPS request's only to HTTPS addresses). HTTPS verifies the peer's certificate against the system's store
// and checks the host name unless the request says otherwise.
//
// Implementations: platform/curl (libcurl) for the program; platform/headless wraps it for
// tests so that only loopback addresses can be reached, redirects included, and records
// every request.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/api/service.h"

namespace platform {

struct HttpRequest {
  std::string url;       // query parameters already in it
  bool post = false;     // POST `body` as a form (application/x-www-form-urlencoded)
  std::string body;
  std::string userAgent;
  bool noCache = false;  // ask intermediaries not to answer from a cache
  // Accept a certificate whose name does not match the host (it must still chain to a
  // trusted authority).
  bool allowHostMismatch = false;
  // A certificate authority file trusted in place of the system's store (tests); empty for
  // the system's store.
  std::string caFile;
};

enum class HttpOutcome {
  Done,          // the whole answer went to the sink
  // No connection, a failed send or receive, a refused certificate, or an answer that is not
  // known to be whole: closed before the length it gives or inside its headers, or with a
  // length that cannot be read.
  NetworkError,
  Stopped,       // the sink or keepGoing asked to stop
};

// Takes the next piece of the answer; false stops the transfer.
using HttpSink = std::function<bool(const char* bytes, size_t n)>;

class Http {
 public:
  virtual ~Http() = default;
  // Performs the request. `error`, when given, receives a short reason for a network error.
  virtual HttpOutcome Perform(const HttpRequest& request, const HttpSink& sink,
                              const std::function<bool()>& keepGoing, std::string* error = nullptr) = 0;
};

// The installed implementation, or null when the program has none (then every request fails).
inline Http* http() { return Service<Http>::Get(); }

}  // namespace platform
