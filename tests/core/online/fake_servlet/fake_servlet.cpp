// A stand-in for the local hiscore server library: the C interface the client loads, with
// canned replies. Every call is written to a log the test reads back through
// FakeServlet_Calls; FakeServlet_SetReply chooses the next status and reply.
#include <string>

namespace {
std::string gCalls;
std::string gReply = "<hiscore><tables><table table=\"t1\" name=\"Local table\"/></tables></hiscore>";
int gStatus = 1;
int gNextHandle = 41;

std::string Text(const char* text) { return text ? text : "(null)"; }
void Record(const std::string& call) { gCalls += call + "\n"; }
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int HiscoreServer_CreateLocalServer() {
  Record("create");
  return ++gNextHandle;
}

__attribute__((visibility("default"))) int HiscoreServer_SetServerInfo(int handle, const char* game, const char* key,
                                                                       const char** modes, int modeCount,
                                                                       const char** medals, int medalCount) {
  std::string call = "info " + std::to_string(handle) + " " + Text(game) + " " + Text(key) + " modes";
  for (int i = 0; i < modeCount; ++i) call += " " + Text(modes[i]);
  call += " medals";
  for (int i = 0; i < medalCount; ++i) call += " " + Text(medals ? medals[i] : nullptr);
  Record(call);
  return 1;
}

__attribute__((visibility("default"))) int HiscoreServer_RequestCategoryInformation(int handle, const char* game) {
  Record("tables " + std::to_string(handle) + " " + Text(game));
  return 1;
}

__attribute__((visibility("default"))) int HiscoreServer_RequestScores(int handle, const char* game, const char* mode,
                                                                       const char* table, const char* account) {
  Record("get " + std::to_string(handle) + " " + Text(game) + " " + Text(mode) + " " + Text(table) + " " +
         Text(account));
  return 1;
}

__attribute__((visibility("default"))) int HiscoreServer_SubmitScore(int handle, const char* game, const char* mode,
                                                                     const char* account, const char* password,
                                                                     const char* guid, const char* version,
                                                                     const char* gameData, int score, const char* key,
                                                                     const char* extra) {
  Record("submit " + std::to_string(handle) + " " + Text(game) + " " + Text(mode) + " " + Text(account) + " " +
         Text(password) + " " + std::to_string(std::string(Text(guid)).size()) + " " + Text(version) + " " +
         Text(gameData) + " " + std::to_string(score) + " " + Text(key) + " [" + Text(extra) + "]");
  return 1;
}

__attribute__((visibility("default"))) int HiscoreServer_SubmitMedals(int handle, const char* game, const char* mode,
                                                                      const char* account, const char* password,
                                                                      const char* rows, const char* key) {
  Record("medals " + std::to_string(handle) + " " + Text(game) + " " + Text(mode) + " " + Text(account) + " " +
         Text(password) + " [" + Text(rows) + "] " + Text(key));
  return 1;
}

__attribute__((visibility("default"))) int HiscoreServer_GetStatus(int) { return gStatus; }

__attribute__((visibility("default"))) const char* HiscoreServer_GetContents(int) { return gReply.c_str(); }

__attribute__((visibility("default"))) void HiscoreServer_FreeLocalServer(int handle) {
  Record("free " + std::to_string(handle));
}

// For the test.
__attribute__((visibility("default"))) const char* FakeServlet_Calls() { return gCalls.c_str(); }
__attribute__((visibility("default"))) void FakeServlet_Reset() { gCalls.clear(); }
__attribute__((visibility("default"))) void FakeServlet_SetReply(int status, const char* reply) {
  gStatus = status;
  gReply = reply ? reply : "";
}
}
