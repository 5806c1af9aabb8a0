// HTTP and HTTPS through libcurl (platform/api/http.h).
#pragma once

#include "platform/api/http.h"

namespace platform {

class CurlHttp : public Http {
 public:
  CurlHttp();
  HttpOutcome Perform(const HttpRequest& request, const HttpSink& sink, const std::function<bool()>& keepGoing,
                      std::string* error = nullptr) override;
};

// Installs a process-wide CurlHttp; executables call this at the top of main().
void InstallCurlHttp();

}  // namespace platform
