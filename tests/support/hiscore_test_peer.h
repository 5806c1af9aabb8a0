// A hiscore service on 127.0.0.1 for tests. It speaks the service's protocol over the real
// HTTP path: it records every request with its fields in order, deciphers the submitted
// payloads with the game's key, answers from a small in-memory table, and can be switched
// into the faults a real service shows (error messages, broken or empty bodies, server
// errors, slow answers, dropped connections, oversized bodies).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/loopback_http_server.h"

namespace test_support {

class HiscoreTestPeer {
 public:
  enum class Fault {
    None,
    Message,           // <message> with the fault text
    ProtocolError,     // <protocolError> with the fault text
    NotXml,            // a plain-text body
    EmptyBody,
    ServerError,       // HTTP 500 with an XML message body
    Slow,              // the normal answer, after slowMs
    Drop,              // the connection closes without a byte
    HugeBody,          // a valid score list padded past 32 KB
    OversizedBody,     // a valid score list padded past the largest reply the client takes
    CutShort,          // the normal answer, closed before the length its header gives
    UnreadableLength,  // a length header no number can be read from, then half the answer
    NoHeaderEnd,       // a status line and headers, closed before the blank line that ends them
    // The normal answer without a length, closed right after the first place where the fault
    // text occurs in it (the whole answer for an empty text, nothing when it does not occur),
    // as HTTP/1.1 ending at close...
    ClosedEarly,
    // ... and as HTTP/1.0, which needs no length to end at close.
    ClosedEarlyHttp10,
    // ... and in chunks of 64 bytes, closed at the same place (inside a chunk) without the
    // last, empty chunk: for an empty text the whole document, short of that last chunk.
    ChunkedClosedEarly,
    Packed,      // the normal answer in the packed ("ZXML") form, with no NUL byte in it
    PackedBomb,  // a 16 KB packed body, with no NUL byte in it, that unpacks to 2.6 MB of one letter
  };

  struct Request {
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;  // decoded, in order
    std::string payload;  // the deciphered "score" or "medals" field, if any
    std::string Field(const std::string& name) const;
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;
  };

  explicit HiscoreTestPeer(const std::string& keyText);
  ~HiscoreTestPeer();

  // The service address, ending in "/go/hiscore".
  std::string Url() const;
  int Port() const { return server_->Port(); }

  void SetFault(Fault fault, const std::string& text = "");
  void SetSlowMs(int ms) { slowMs_ = ms; }
  void SetCategories(std::vector<std::pair<std::string, std::string>> categories);
  // A stored score (the service's own table for a game mode).
  void AddScore(const std::string& mode, const std::string& name, int score, const std::string& guid = "",
                bool anonymous = false);
  // An account the service knows; a named submission with another password is refused.
  void SetAccount(const std::string& name, const std::string& password);
  // How many rows a table shows; a submitted score ranked below them is stored but the
  // reply says it was not listed. 0 (the default) lists every score.
  void SetListLength(int rows) { listLength_ = rows; }
  // What every reply holds between its XML declaration and its root: a comment, a doctype,
  // blank lines. Empty (the default) puts a line end there.
  void SetPrologue(const std::string& text);
  // Text every reply's root holds before its elements (none by default), as a notice.
  void SetRootLead(const std::string& text);

  std::vector<Request> Requests() const;
  size_t RequestCount() const;
  void ClearRequests();

 private:
  struct Stored {
    std::string name;
    int score = 0;
    std::string guid;
    bool anonymous = false;
  };

  platform::LoopbackHttpResponse Answer(const platform::LoopbackHttpRequest& request);
  // A reply document: the declaration, the prologue and a "hiscore" root around `inner`.
  std::string Wrap(const std::string& inner) const;
  std::string Reply(const Request& request);
  // The reply in the answer of one of the broken-transfer faults.
  platform::LoopbackHttpResponse BrokenAnswer(const std::string& reply) const;
  std::string ScoreList(const std::string& mode, const std::string& account);
  std::string Submit(const Request& request);

  std::string keyText_;
  mutable std::mutex lock_;
  std::vector<Request> requests_;
  Fault fault_ = Fault::None;
  std::string faultText_;
  int slowMs_ = 1500;
  int listLength_ = 0;
  std::string prologue_;
  std::string rootLead_;
  std::vector<std::pair<std::string, std::string>> categories_;
  std::map<std::string, std::vector<Stored>> scores_;
  std::map<std::string, std::string> accounts_;
  std::unique_ptr<platform::LoopbackHttpServer> server_;
};

}  // namespace test_support
