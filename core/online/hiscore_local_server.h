#pragma once
// The optional local hiscore server library: when it sits beside the executable, every
// hiscore request goes to it instead of the network. It is loaded only from the
// executable's own folder, by absolute path, never through the library search path, so a
// library planted elsewhere is never run (and never sees the key).
//
// Its C interface, 8-bit zero-terminated strings and an int32 handle throughout:
//   int         HiscoreServer_CreateLocalServer(void)
//   int         HiscoreServer_SetServerInfo(int, const char* game, const char* key,
//                   const char** modes, int modeCount, const char** medals, int medalCount)
//   int         HiscoreServer_LoadServerDefFile(int)
//   int         HiscoreServer_RequestCategoryInformation(int, const char* game)
//   int         HiscoreServer_RequestScores(int, const char* game, const char* mode,
//                   const char* table, const char* account)
//   int         HiscoreServer_SubmitScore(int, const char* game, const char* mode,
//                   const char* account, const char* password, const char* guid,
//                   const char* version, const char* gameData, int score, const char* key,
//                   const char* extra)
//   int         HiscoreServer_SubmitMedals(int, const char* game, const char* mode,
//                   const char* account, const char* password, const char* medalRows,
//                   const char* key)
//   int         HiscoreServer_GetStatus(int)       0 busy, 1 ready, else failed
//   const char* HiscoreServer_GetContents(int)     the reply, as the service's XML
//   void        HiscoreServer_FreeLocalServer(int)

#include <memory>
#include <string>
#include <vector>

class THiscoreLocalServer {
 public:
  // The library's file name on this system, as the platform layer maps it.
  static constexpr const char* kLibraryName = "qzservlet_stub.dll";

  // Loads the library from `folder` (absolute) and creates its server; null when the
  // library is absent or lacks a required export. The server is then told the game's
  // identity: `modeNames` and `medalNames` with a game id, else its definition file.
  static std::unique_ptr<THiscoreLocalServer> Load(const std::string& folder, const std::string& gameHandle,
                                                   const std::string& keyText,
                                                   const std::vector<std::string>& modeNames,
                                                   const std::vector<std::string>& medalNames);
  ~THiscoreLocalServer();
  THiscoreLocalServer(const THiscoreLocalServer&) = delete;
  THiscoreLocalServer& operator=(const THiscoreLocalServer&) = delete;

  void RequestCategoryInformation(const std::string& gameId);
  void RequestScores(const std::string& gameId, const std::string& mode, const char* table, const char* account);
  void SubmitScore(const std::string& gameId, const std::string& mode, const std::string& account,
                   const std::string& password, const std::string& guid, const std::string& version,
                   const std::string& gameData, int score, const std::string& keyText, const std::string& extra);
  void SubmitMedals(const std::string& gameId, const std::string& mode, const std::string& account,
                    const std::string& password, const std::string& medalRows, const std::string& keyText);
  int GetStatus();
  // The reply text; empty when the library gives none.
  std::string GetContents();

 private:
  struct Exports;
  THiscoreLocalServer(void* library, std::unique_ptr<Exports> exports);

  void* library_ = nullptr;
  std::unique_ptr<Exports> exports_;
  int handle_ = 0;
};
