#include "tests/support/hiscore_test_peer.h"

#include <algorithm>
#include <cstdio>

#include "core/io/crypt.h"
#include "core/io/xml_escape.h"
#include "core/io/xml_node.h"
#include "core/online/hiscore_xml_text.h"
#include "core/online/qz_hiscores.h"
#include "tests/support/packed_xml.h"

namespace test_support {
namespace {

// Escaped as a standard XML writer escapes: a character from U+0080 up is one reference.
std::string Escaped(const std::string& text) { return ReferenceCharactersNotBytes(XmlEscape(text.c_str()).c_str()); }

}  // namespace

std::string HiscoreTestPeer::Request::Field(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return std::string();
}

bool HiscoreTestPeer::Request::Has(const std::string& name) const {
  for (const auto& field : fields)
    if (field.first == name) return true;
  return false;
}

std::vector<std::string> HiscoreTestPeer::Request::Names() const {
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  return names;
}

HiscoreTestPeer::HiscoreTestPeer(const std::string& keyText) : keyText_(keyText) {
  server_ = std::make_unique<platform::LoopbackHttpServer>(
      [this](const platform::LoopbackHttpRequest& request) { return Answer(request); });
}

HiscoreTestPeer::~HiscoreTestPeer() { server_.reset(); }

std::string HiscoreTestPeer::Url() const { return server_->BaseUrl() + "/go/hiscore"; }

void HiscoreTestPeer::SetFault(Fault fault, const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  fault_ = fault;
  faultText_ = text;
}

void HiscoreTestPeer::SetCategories(std::vector<std::pair<std::string, std::string>> categories) {
  std::lock_guard<std::mutex> hold(lock_);
  categories_ = std::move(categories);
}

void HiscoreTestPeer::AddScore(const std::string& mode, const std::string& name, int score, const std::string& guid,
                               bool anonymous) {
  std::lock_guard<std::mutex> hold(lock_);
  auto& table = scores_[mode];
  table.push_back(Stored{name, score, guid, anonymous});
  std::stable_sort(table.begin(), table.end(), [](const Stored& a, const Stored& b) { return a.score > b.score; });
}

void HiscoreTestPeer::SetAccount(const std::string& name, const std::string& password) {
  std::lock_guard<std::mutex> hold(lock_);
  accounts_[name] = password;
}

void HiscoreTestPeer::SetPrologue(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  prologue_ = text;
}

void HiscoreTestPeer::SetRootLead(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  rootLead_ = text;
}

std::string HiscoreTestPeer::Wrap(const std::string& inner) const {
  return "<?xml version=\"1.0\"?>" + (prologue_.empty() ? std::string("\n") : prologue_) + "<hiscore>" + rootLead_ +
         inner + "</hiscore>";
}

std::vector<HiscoreTestPeer::Request> HiscoreTestPeer::Requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

size_t HiscoreTestPeer::RequestCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_.size();
}

void HiscoreTestPeer::ClearRequests() {
  std::lock_guard<std::mutex> hold(lock_);
  requests_.clear();
}

platform::LoopbackHttpResponse HiscoreTestPeer::Answer(const platform::LoopbackHttpRequest& http) {
  Request request;
  request.path = http.path;
  request.fields = platform::LoopbackHttpServer::SplitQuery(http.query);
  for (const char* name : {"score", "medals"}) {
    const std::string sealed = request.Field(name);
    if (!sealed.empty()) {
      TCrypt crypt(keyText_.c_str());
      request.payload = crypt.DecryptString(sealed.c_str()).c_str();
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  requests_.push_back(request);

  platform::LoopbackHttpResponse response;
  switch (fault_) {
    case Fault::Message:
      response.body = Wrap("<message>" + Escaped(faultText_) + "</message>");
      return response;
    case Fault::ProtocolError:
      response.body = Wrap("<protocolError>" + Escaped(faultText_) + "</protocolError>");
      return response;
    case Fault::NotXml:
      response.contentType = "text/plain";
      response.body = "Service temporarily unavailable";
      return response;
    case Fault::EmptyBody:
      return response;
    case Fault::ServerError:
      response.status = 500;
      response.body = Wrap("<message>" + Escaped(faultText_) + "</message>");
      return response;
    case Fault::Drop:
      response.kind = platform::LoopbackHttpResponse::Kind::Drop;
      return response;
    case Fault::Slow:
      response.delayMs = slowMs_;
      break;
    case Fault::CutShort:
    case Fault::UnreadableLength:
    case Fault::NoHeaderEnd:
    case Fault::ClosedEarly:
    case Fault::ClosedEarlyHttp10:
    case Fault::ChunkedClosedEarly:
      return BrokenAnswer(Reply(request));
    case Fault::Packed:
      response.body = test_support::PackedWithoutNul(Reply(request));
      return response;
    case Fault::PackedBomb:
      response.body = test_support::PackedRunaway(16 * 1024);
      return response;
    case Fault::HugeBody:
    case Fault::OversizedBody:
    case Fault::None:
      break;
  }
  response.body = Reply(request);
  if (fault_ == Fault::HugeBody || fault_ == Fault::OversizedBody) {
    // Padding the client skips, then the real list: the answer arrives in many pieces.
    const size_t size = fault_ == Fault::HugeBody ? 40 * 1024 : TQzHiscores::kMaxReplyBytes;
    response.body.insert(response.body.find("<hiscore>") + 9, "<padding>" + std::string(size, ' ') + "</padding>");
  }
  return response;
}

platform::LoopbackHttpResponse HiscoreTestPeer::BrokenAnswer(const std::string& reply) const {
  platform::LoopbackHttpResponse response;
  response.kind = platform::LoopbackHttpResponse::Kind::Raw;
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n";
  // These two bodies are whole documents, so only the transport can tell that the answers are
  // broken: the length promises more than arrives, or cannot be read.
  switch (fault_) {
    case Fault::CutShort:
      response.body = head + "Content-Length: " + std::to_string(reply.size() + 16) + "\r\n\r\n" + reply;
      break;
    case Fault::UnreadableLength:
      response.body = head + "Content-Length: 99999999999999999999999\r\n\r\n" + reply;
      break;
    case Fault::ClosedEarly:
    case Fault::ClosedEarlyHttp10:
    case Fault::ChunkedClosedEarly: {
      // A text that does not occur sends nothing, so a mistaken one shows as an empty answer.
      const size_t at = reply.find(faultText_);
      const std::string sent = faultText_.empty()            ? reply
                               : at == std::string::npos ? std::string()
                                                         : reply.substr(0, at + faultText_.size());
      if (fault_ == Fault::ClosedEarly) {
        response.body = head + "\r\n" + sent;
      } else if (fault_ == Fault::ClosedEarlyHttp10) {
        response.body = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n" + sent;
      } else {
        // Chunks of the whole reply, each announcing its length; the one the cut falls in
        // carries fewer bytes than it announced.
        constexpr size_t kChunk = 64;
        response.body = head + "Transfer-Encoding: chunked\r\n\r\n";
        for (size_t from = 0; from < sent.size(); from += kChunk) {
          const size_t size = std::min(kChunk, reply.size() - from);
          char announced[16];
          std::snprintf(announced, sizeof announced, "%zx\r\n", size);
          response.body += std::string(announced) + sent.substr(from, size);
          if (from + size <= sent.size()) response.body += "\r\n";
        }
      }
      break;
    }
    default:
      response.body = head;
      break;
  }
  return response;
}

std::string HiscoreTestPeer::Reply(const Request& request) {
  const std::string action = request.Field("action");
  if (action == "tables") {
    std::string tables;
    for (const auto& [id, name] : categories_)
      tables += "<table table=\"" + Escaped(id) + "\" name=\"" + Escaped(name) + "\"/>";
    return Wrap("<tables>" + tables + "</tables>");
  }
  if (action == "get") {
    if (!request.Has("type")) return Wrap("<protocolError>Missing required parameter: type</protocolError>");
    return Wrap(ScoreList(request.Field("type"), request.Field("username")));
  }
  if (action == "submit") return Submit(request);
  if (action == "medals") {
    TXmlNode document;
    document.ParseString(ResolveCharacterReferences(request.payload).c_str());
    const TXmlNode* medals = document.FindChild("medals");
    if (!medals) return Wrap("<protocolError>Unreadable medals</protocolError>");
    const std::string name = medals->GetAttribute("name").c_str();
    auto account = accounts_.find(name);
    if (account != accounts_.end() && account->second != medals->GetAttribute("password").c_str())
      return Wrap("<message>hiscore.error.invalidUsernameOrPassword</message>");
    return Wrap("<medals/>");
  }
  return Wrap("<protocolError>Unknown action</protocolError>");
}

std::string HiscoreTestPeer::ScoreList(const std::string& mode, const std::string& account) {
  std::string rows;
  const auto& table = scores_[mode];
  bool ownFlagged = false;
  for (size_t i = 0; i < table.size(); ++i) {
    const Stored& row = table[i];
    int rank = 1;
    for (const Stored& other : table) rank += other.score > row.score ? 1 : 0;
    rows += "<score name=\"" + Escaped(row.name) + "\" score=\"" + std::to_string(row.score) + "\" rank=\"" +
            std::to_string(rank) + "\" guid=\"" + row.guid + "\" anonymous=\"" + (row.anonymous ? "true" : "false") +
            "\"";
    if (!ownFlagged && !account.empty() && row.name == account) {
      rows += " account=\"true\"";
      ownFlagged = true;
    }
    rows += "/>";
  }
  return "<scores>" + rows + "</scores>";
}

std::string HiscoreTestPeer::Submit(const Request& request) {
  TXmlNode document;
  document.ParseString(ResolveCharacterReferences(request.payload).c_str());
  const TXmlNode* score = document.FindChild("score");
  if (!score) return Wrap("<protocolError>Unreadable score</protocolError>");
  const std::string name = score->GetAttribute("name").c_str();
  const std::string password = score->GetAttribute("password").c_str();
  if (!password.empty()) {
    auto account = accounts_.find(name);
    if (account != accounts_.end() && account->second != password)
      return Wrap("<message>hiscore.error.invalidUsernameOrPassword</message>");
  }
  const std::string mode = score->GetAttribute("type").c_str();
  auto& table = scores_[mode];
  table.push_back(Stored{name, std::atoi(score->GetAttribute("score").c_str()), score->GetAttribute("guid").c_str(),
                         password.empty()});
  const int submitted = table.back().score;
  std::stable_sort(table.begin(), table.end(), [](const Stored& a, const Stored& b) { return a.score > b.score; });
  int better = 0;
  for (const Stored& row : table) better += row.score > submitted ? 1 : 0;
  if (listLength_ > 0 && better >= listLength_) return Wrap("");
  return Wrap("<score/>");
}

}  // namespace test_support
