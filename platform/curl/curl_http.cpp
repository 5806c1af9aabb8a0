#include "platform/curl/curl_http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

// How long the worker waits for activity before it asks the owner again.
constexpr int kPollMs = 20;
// A peer that sends nothing for this long has gone away.
constexpr long kStallSeconds = 60;
constexpr long kConnectSeconds = 20;
constexpr long kMaxRedirects = 5;

void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SinkState {
  const HttpSink* sink;
  bool stopped = false;
};

size_t WriteToSink(char* bytes, size_t size, size_t count, void* user) {
  auto* state = static_cast<SinkState*>(user);
  const size_t n = size * count;
  if (!(*state->sink)(bytes, n)) {
    state->stopped = true;
    return 0;  // anything short of n ends the transfer
  }
  return n;
}

// What the header lines of the answer under way said about its end. An answer whose headers
// never ended, or whose length cannot be read, came cut short or from a broken peer; either
// way it is not the whole answer, though the transfer itself may have ended without an error.
struct AnswerFraming {
  bool headersEnded = false;
  bool lengthUnreadable = false;
};

bool IsContentLength(const std::string& line, std::string& value) {
  static const char kName[] = "content-length:";
  if (line.size() < sizeof kName - 1) return false;
  for (size_t i = 0; i < sizeof kName - 1; ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return false;
  value = line.substr(sizeof kName - 1);
  return true;
}

// A length is a plain decimal number, at most as long as any answer can be.
bool IsReadableLength(std::string value) {
  const size_t first = value.find_first_not_of(" \t");
  const size_t last = value.find_last_not_of(" \t\r\n");
  if (first == std::string::npos || last < first) return false;
  value = value.substr(first, last - first + 1);
  return value.size() <= 18 && value.find_first_not_of("0123456789") == std::string::npos;
}

// Called with each header line of every answer a transfer receives (redirects and interim
// answers included), the blank line that ends them too.
size_t WatchHeaderLine(char* bytes, size_t size, size_t count, void* user) {
  auto* framing = static_cast<AnswerFraming*>(user);
  const size_t n = size * count;
  const std::string line(bytes, n);
  if (line.compare(0, 5, "HTTP/") == 0) {
    *framing = AnswerFraming();  // a new answer starts
  } else if (line == "\r\n" || line == "\n") {
    framing->headersEnded = true;
  } else if (std::string value; !framing->headersEnded && IsContentLength(line, value)) {
    if (!IsReadableLength(value)) framing->lengthUnreadable = true;
  }
  return n;
}

// libcurl keeps a header line whole until it ends, up to a bound; a peer whose line runs past
// that bound is reported as out of memory (as too large by later versions), which would send
// whoever reads the log after the wrong cause.
bool HeaderLineRanOn(CURLcode result, const AnswerFraming& framing) {
  if (framing.headersEnded) return false;
#if LIBCURL_VERSION_NUM >= 0x080600
  if (result == CURLE_TOO_LARGE) return true;
#endif
  return result == CURLE_OUT_OF_MEMORY;
}

// An HTTPS request may be redirected only to HTTPS: a plain answer would pass for a secure one.
bool IsHttps(const std::string& url) {
  static const char kScheme[] = "https:";
  if (url.size() < sizeof kScheme - 1) return false;
  for (size_t i = 0; i < sizeof kScheme - 1; ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

struct PeerState {
  const CurlHttp::PeerCheck* check;
  CURL* easy;
  std::string refused;  // the address or host of a refused peer, if any
};

// The host of a URL as the check sees it: lower case, an IPv6 address without brackets.
std::string HostOf(const char* url) {
  std::string host;
  CURLU* parts = curl_url();
  char* text = nullptr;
  if (parts && curl_url_set(parts, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(parts, CURLUPART_HOST, &text, 0) == CURLUE_OK) {
    host = text;
    curl_free(text);
  }
  curl_url_cleanup(parts);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// Runs before each name look-up, the redirects' included (the address being fetched is by
// then the redirect's target): a refused host is never looked up, so no query about it
// leaves the machine either.
int CheckHostBeforeLookUp(void* /*resolver*/, void* /*reserved*/, void* user) {
  auto* state = static_cast<PeerState*>(user);
  char* url = nullptr;
  if (curl_easy_getinfo(state->easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url) url = const_cast<char*>("");
  const std::string host = HostOf(url);
  if ((*state->check)(host)) return 0;
  state->refused = host.empty() ? "(no host)" : host;
  return 1;  // anything but 0 stops the look-up, and the transfer with it
}

// Opens each connection's socket once the peer's address is known, unless the check
// refuses that address.
curl_socket_t OpenCheckedSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
  auto* state = static_cast<PeerState*>(user);
  if (purpose == CURLSOCKTYPE_IPCXN) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address->family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr, text, sizeof text);
    else if (address->family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr, text, sizeof text);
    if (!(*state->check)(text)) {
      state->refused = text[0] ? text : "(not an internet address)";
      return CURL_SOCKET_BAD;
    }
  }
  return ::socket(address->family, address->socktype, address->protocol);
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

CurlHttp::CurlHttp() { InitializeOnce(); }

CurlHttp::CurlHttp(PeerCheck peerCheck) : peerCheck_(std::move(peerCheck)) { InitializeOnce(); }

HttpOutcome CurlHttp::Perform(const HttpRequest& request, const HttpSink& sink,
                              const std::function<bool()>& keepGoing, std::string* error) {
  InitializeOnce();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) {
    if (error) *error = "libcurl could not start a transfer";
    return HttpOutcome::NetworkError;
  }
  char reason[CURL_ERROR_SIZE] = {};
  SinkState state{&sink};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, reason);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A transfer let go of while its host name is still being looked up must not wait for
  // the look-up: the owner joins this worker, and a slow name server would freeze it.
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(request.url) ? "https" : "http,https");
  PeerState peers{&peerCheck_, e, std::string()};
  if (peerCheck_) {
    // A proxy named by the environment would have its name looked up where no check sees it
    // ("socks5h:" even hands the peer's name to the proxy): a checked transfer goes direct.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_RESOLVER_START_FUNCTION, &CheckHostBeforeLookUp);
    curl_easy_setopt(e, CURLOPT_RESOLVER_START_DATA, &peers);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &OpenCheckedSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, &peers);
  }
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteToSink);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &state);
  AnswerFraming framing;
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WatchHeaderLine);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &framing);
  if (!request.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());
  // Certificates are always checked against a trusted authority; only the name check can
  // be waived.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, request.allowHostMismatch ? 0L : 2L);
  if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());

  std::unique_ptr<curl_slist, ListDeleter> headers;
  if (request.noCache) headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
  if (request.post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    headers.reset(curl_slist_append(headers.release(), "Content-Type: application/x-www-form-urlencoded"));
  }
  if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

  curl_multi_add_handle(multi.get(), e);
  int running = 1;
  bool released = false;
  while (running > 0) {
    if (keepGoing && !keepGoing()) {
      released = true;
      break;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
  }

  CURLcode result = CURLE_OK;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
    if (message->msg == CURLMSG_DONE && message->easy_handle == e) result = message->data.result;
  curl_multi_remove_handle(multi.get(), e);

  if (released || state.stopped) return HttpOutcome::Stopped;
  if (running > 0 || result != CURLE_OK) {
    if (error)
      *error = !peers.refused.empty()             ? "refused peer " + peers.refused
               : HeaderLineRanOn(result, framing) ? "a header line of the answer ran on past any real one's length"
               : reason[0]                        ? reason
                                                  : curl_easy_strerror(result);
    return HttpOutcome::NetworkError;
  }
  if (!framing.headersEnded || framing.lengthUnreadable) {
    if (error) *error = framing.headersEnded ? "the answer's length cannot be read" : "the answer ended inside its headers";
    return HttpOutcome::NetworkError;
  }
  return HttpOutcome::Done;
}

void InstallCurlHttp() {
  static CurlHttp instance;
  Service<Http>::Install(&instance);
}

}  // namespace platform
