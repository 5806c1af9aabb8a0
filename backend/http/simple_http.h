#pragma once
// TSimpleHttp: the engine's HTTP client (core/online/http_client.h) over the platform's
// transfers (platform/api/http.h). Each request runs on a worker thread of its own, which
// fills a request record shared with the owner: the status and the release flag are
// atomic, and the answer is read only once the status says it is complete. Letting go of a
// request sets its release flag and joins its worker, which notices within a few
// milliseconds, so no thread outlives its client. A request that has not ended within its
// time limit (30 s unless set) fails as a network error, however slowly its peer trickles.

#include <chrono>
#include <memory>
#include <thread>

#include "core/base/str.h"
#include "core/online/http_client.h"

struct HttpRequestRecord;

class TSimpleHttp : public THttpClient {
 public:
  static constexpr const char* kUserAgent = "qzlib";
  // An answer larger than this is refused as a network error, unless the owner sets another limit.
  static constexpr size_t kMaxAnswerBytes = size_t(16) << 20;
  // The longest a request may take, from Start to its last byte.
  static constexpr std::chrono::milliseconds kTimeLimit{30000};

  TSimpleHttp();
  ~TSimpleHttp() override;
  TSimpleHttp(const TSimpleHttp&) = delete;
  TSimpleHttp& operator=(const TSimpleHttp&) = delete;

  void SetUrl(const str& address, bool post, const str& outputFile) override;
  void AddParam(const str& name, const str& value) override;
  void AddParamInt(const str& name, int number) override;
  void Start(int flags) override;
  void SetAnswerLimit(size_t bytes) override { answerLimit_ = bytes; }
  int GetStatus() override;
  const char* GetResult() override;

  // The time limit of requests started from now on.
  void SetTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

  // The address with its GET parameters, and the POST body, as built so far.
  const str& GetAddress() const { return address_; }
  const str& GetBody() const { return body_; }

  // Every byte but letters, digits and "-", ".", "_", "~" as "%" and two upper-case
  // hexadecimal digits.
  static str EncodeValue(const str& value);

  // Makes MakeHttpClient (core/online) answer TSimpleHttp instances.
  static void InstallFactory();

 private:
  void Release();

  str address_;
  str body_;
  str outputFile_;
  bool firstParam_ = true;
  bool post_ = false;
  std::chrono::milliseconds timeLimit_ = kTimeLimit;
  size_t answerLimit_ = kMaxAnswerBytes;
  std::shared_ptr<HttpRequestRecord> request_;
  std::thread worker_;
};
