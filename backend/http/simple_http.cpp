#include "backend/http/simple_http.h"

#include <atomic>
#include <chrono>
#include <string>
#include <system_error>

#include "core/base/log.h"
#include "core/io/file.h"
#include "core/io/file_data.h"
#include "platform/api/http.h"

// Shared by the owner and the worker. The worker writes `answer` and then publishes the
// final status; the owner reads `answer` only after seeing kDone.
struct HttpRequestRecord {
  std::string address;
  std::string outputFile;
  std::string body;
  int flags = 0;
  bool post = false;
  std::chrono::steady_clock::time_point deadline;
  size_t answerLimit = TSimpleHttp::kMaxAnswerBytes;
  std::atomic<int> status{THttpClient::kRunning};
  std::atomic<bool> release{false};
  std::string answer;
};

namespace {

void RunRequest(HttpRequestRecord& record) {
  platform::Http* http = platform::http();
  if (!http) {
    DebugLog("HTTP: no transport is installed");
    record.status = THttpClient::kNetworkError;
    return;
  }
  TFile file;
  const bool toFile = !record.outputFile.empty();
  if (toFile && !file.Open(record.outputFile.c_str(), kFileWriteBinary)) {
    DebugLog("HTTP: cannot write the answer to %s", record.outputFile.c_str());
    record.status = THttpClient::kFileError;
    return;
  }
  platform::HttpRequest request;
  request.url = record.address;
  request.post = record.post;
  request.body = record.body;
  request.userAgent = TSimpleHttp::kUserAgent;
  request.noCache = (record.flags & THttpClient::kNoCacheWrite) != 0 || record.post;
  request.allowHostMismatch = (record.flags & THttpClient::kAllowHostMismatch) != 0;

  bool fileFailed = false;
  bool tooLarge = false;
  size_t total = 0;
  // Answers false to stop the transfer.
  auto sink = [&](const char* bytes, size_t n) {
    total += n;
    if (total > record.answerLimit) {
      tooLarge = true;
      return false;
    }
    if (toFile) {
      fileFailed = file.Write(bytes, n) != n;
      return !fileFailed;
    }
    record.answer.append(bytes, n);
    return true;
  };
  std::string error;
  bool timedOut = false;
  auto keepGoing = [&record, &timedOut] {
    if (record.release.load()) return false;
    timedOut = std::chrono::steady_clock::now() >= record.deadline;
    return !timedOut;
  };
  const platform::HttpOutcome outcome = http->Perform(request, sink, keepGoing, &error);
  file.Close();
  if (outcome == platform::HttpOutcome::Done) {
    record.status = THttpClient::kDone;
  } else if (fileFailed) {
    DebugLog("HTTP: writing the answer to %s failed", record.outputFile.c_str());
    record.status = THttpClient::kFileError;
  } else if (record.release) {
    record.status = THttpClient::kNetworkError;  // nobody reads it any more
  } else {
    // The reason names the host at most, never the query, which can carry account data.
    DebugLog("Error creating connection (%s)",
             tooLarge ? "answer too large" : timedOut ? "no whole answer in time" : error.c_str());
    record.status = THttpClient::kNetworkError;
  }
}

}  // namespace

TSimpleHttp::TSimpleHttp() = default;

TSimpleHttp::~TSimpleHttp() { Release(); }

void TSimpleHttp::Release() {
  if (request_) request_->release = true;
  if (worker_.joinable()) worker_.join();
  request_.reset();
}

void TSimpleHttp::SetUrl(const str& address, bool post, const str& outputFile) {
  address_ = address;
  outputFile_ = outputFile;
  post_ = post;
  body_ = str();
  firstParam_ = true;
  Release();
}

str TSimpleHttp::EncodeValue(const str& value) {
  static const char kHex[] = "0123456789ABCDEF";
  str out;
  const char* text = value.c_str();
  for (int i = 0; text[i]; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void TSimpleHttp::AddParam(const str& name, const str& value) {
  const str pair = name + "=" + EncodeValue(value);
  if (post_) {
    if (!firstParam_) body_ += "&";
    body_ += pair;
  } else {
    address_ += firstParam_ ? "?" : "&";
    address_ += pair;
  }
  firstParam_ = false;
}

void TSimpleHttp::AddParamInt(const str& name, int number) {
  str text;
  text.Printf("%d", number);
  AddParam(name, text);
}

void TSimpleHttp::Start(int flags) {
  Release();
  auto record = std::make_shared<HttpRequestRecord>();
  record->address = address_.c_str();
  record->outputFile = outputFile_.c_str();
  record->body = body_.c_str();
  record->flags = flags;
  record->post = post_;
  record->deadline = std::chrono::steady_clock::now() + timeLimit_;
  record->answerLimit = answerLimit_;
  request_ = record;
  try {
    worker_ = std::thread([record] { RunRequest(*record); });
  } catch (const std::system_error& error) {
    // Out of threads: the request fails like an unreachable peer instead of ending the program.
    DebugLog("HTTP: no worker thread for the request (%s)", error.what());
    record->status = kNetworkError;
  }
}

int TSimpleHttp::GetStatus() { return request_ ? request_->status.load() : kNetworkError; }

const char* TSimpleHttp::GetResult() {
  if (!request_ || request_->status.load() != kDone) return nullptr;
  return request_->answer.c_str();
}

void TSimpleHttp::InstallFactory() {
  SetHttpClientFactory([] { return std::make_unique<TSimpleHttp>(); });
}
