#pragma once
// What the online services ask of an HTTP client: one request at a time, built from an
// address and form parameters, started, then polled from the main thread. The client
// itself lives in the back end (backend/http, TSimpleHttp), which registers a factory here;
// without one, MakeHttpClient answers null and the services report every request as failed.

#include <cstddef>
#include <functional>
#include <memory>

#include "core/base/str.h"

class THttpClient {
 public:
  // Request states, as GetStatus answers them.
  enum : int { kRunning = 0, kDone = 1, kNetworkError = 2, kFileError = 3 };
  // Start flags.
  enum : int {
    kNoCacheWrite = 1,       // ask intermediaries not to keep the answer
    kAllowHostMismatch = 2,  // accept an HTTPS certificate made out to another host name
  };

  virtual ~THttpClient() = default;
  // Begins a new request: the address, GET or POST, and a logical file name to save the
  // answer into (empty: into memory). Lets go of the request under way.
  virtual void SetUrl(const str& address, bool post, const str& outputFile) = 0;
  // Appends a form parameter, its value URL-encoded: to the address for GET, to the body for POST.
  virtual void AddParam(const str& name, const str& value) = 0;
  virtual void AddParamInt(const str& name, int number) = 0;
  // Sends the request on a worker thread; lets go of the one under way first.
  virtual void Start(int flags) = 0;
  // The largest answer the requests started from now on take: a larger one stops as soon as
  // it passes the limit and fails as a network error.
  virtual void SetAnswerLimit(size_t bytes) = 0;
  // kRunning, kDone, kNetworkError or kFileError; kNetworkError when nothing was started.
  virtual int GetStatus() = 0;
  // The answer in memory once the status is kDone (NUL-terminated), else null. Valid until
  // the request is let go of.
  virtual const char* GetResult() = 0;
};

using THttpClientFactory = std::function<std::unique_ptr<THttpClient>()>;

// Registers the factory and answers the previous one.
THttpClientFactory SetHttpClientFactory(THttpClientFactory factory);
// A new client from the registered factory; null when none is registered.
std::unique_ptr<THttpClient> MakeHttpClient();
