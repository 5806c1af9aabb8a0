#include "core/online/hiscore_local_server.h"

#include "core/base/log.h"
#include "platform/api/shell.h"

struct THiscoreLocalServer::Exports {
  int (*create)() = nullptr;
  int (*setServerInfo)(int, const char*, const char*, const char**, int, const char**, int) = nullptr;
  int (*loadServerDefFile)(int) = nullptr;
  int (*requestCategories)(int, const char*) = nullptr;
  int (*requestScores)(int, const char*, const char*, const char*, const char*) = nullptr;
  int (*submitScore)(int, const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                     int, const char*, const char*) = nullptr;
  int (*submitMedals)(int, const char*, const char*, const char*, const char*, const char*, const char*) = nullptr;
  int (*getStatus)(int) = nullptr;
  const char* (*getContents)(int) = nullptr;
  void (*freeServer)(int) = nullptr;
};

namespace {

template <class Function>
void Find(platform::Shell& shell, void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(shell.GetSymbol(library, name));
}

std::vector<const char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<const char*> pointers;
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  return pointers;
}

}  // namespace

std::unique_ptr<THiscoreLocalServer> THiscoreLocalServer::Load(const std::string& folder,
                                                               const std::string& gameHandle,
                                                               const std::string& keyText,
                                                               const std::vector<std::string>& modeNames,
                                                               const std::vector<std::string>& medalNames) {
  platform::Shell* shell = platform::Service<platform::Shell>::Get();
  if (!shell || folder.empty() || folder[0] != '/') return nullptr;
  void* library = shell->LoadLibrary(folder + "/" + kLibraryName);
  if (!library) return nullptr;

  auto exports = std::make_unique<Exports>();
  Find(*shell, library, "HiscoreServer_CreateLocalServer", exports->create);
  Find(*shell, library, "HiscoreServer_SetServerInfo", exports->setServerInfo);
  Find(*shell, library, "HiscoreServer_LoadServerDefFile", exports->loadServerDefFile);
  Find(*shell, library, "HiscoreServer_RequestCategoryInformation", exports->requestCategories);
  Find(*shell, library, "HiscoreServer_RequestScores", exports->requestScores);
  Find(*shell, library, "HiscoreServer_SubmitScore", exports->submitScore);
  Find(*shell, library, "HiscoreServer_SubmitMedals", exports->submitMedals);
  Find(*shell, library, "HiscoreServer_GetStatus", exports->getStatus);
  Find(*shell, library, "HiscoreServer_GetContents", exports->getContents);
  Find(*shell, library, "HiscoreServer_FreeLocalServer", exports->freeServer);
  // Only the identity calls may be missing: without any of the others no request could
  // ever finish.
  if (!exports->create || !exports->requestCategories || !exports->requestScores || !exports->submitScore ||
      !exports->submitMedals || !exports->getStatus || !exports->getContents || !exports->freeServer) {
    DebugLog("HiScores: the local server library in %s lacks required functions; it is not used", folder.c_str());
    shell->FreeLibrary(library);
    return nullptr;
  }

  std::unique_ptr<THiscoreLocalServer> server(new THiscoreLocalServer(library, std::move(exports)));
  Exports& e = *server->exports_;
  server->handle_ = e.create();
  if (gameHandle.empty()) {
    if (e.loadServerDefFile) e.loadServerDefFile(server->handle_);
  } else if (!modeNames.empty() && e.setServerInfo) {
    std::vector<const char*> modes = Pointers(modeNames);
    std::vector<const char*> medals = Pointers(medalNames);
    e.setServerInfo(server->handle_, gameHandle.c_str(), keyText.c_str(), modes.data(), static_cast<int>(modes.size()),
                    medals.empty() ? nullptr : medals.data(), static_cast<int>(medals.size()));
  }
  return server;
}

THiscoreLocalServer::THiscoreLocalServer(void* library, std::unique_ptr<Exports> exports)
    : library_(library), exports_(std::move(exports)) {}

THiscoreLocalServer::~THiscoreLocalServer() {
  if (handle_ != 0) exports_->freeServer(handle_);
  if (platform::Shell* shell = platform::Service<platform::Shell>::Get()) shell->FreeLibrary(library_);
}

void THiscoreLocalServer::RequestCategoryInformation(const std::string& gameId) {
  exports_->requestCategories(handle_, gameId.c_str());
}

void THiscoreLocalServer::RequestScores(const std::string& gameId, const std::string& mode, const char* table,
                                        const char* account) {
  exports_->requestScores(handle_, gameId.c_str(), mode.c_str(), table, account);
}

void THiscoreLocalServer::SubmitScore(const std::string& gameId, const std::string& mode, const std::string& account,
                                      const std::string& password, const std::string& guid,
                                      const std::string& version, const std::string& gameData, int score,
                                      const std::string& keyText, const std::string& extra) {
  exports_->submitScore(handle_, gameId.c_str(), mode.c_str(), account.c_str(), password.c_str(), guid.c_str(),
                        version.c_str(), gameData.c_str(), score, keyText.c_str(), extra.c_str());
}

void THiscoreLocalServer::SubmitMedals(const std::string& gameId, const std::string& mode,
                                       const std::string& account, const std::string& password,
                                       const std::string& medalRows, const std::string& keyText) {
  exports_->submitMedals(handle_, gameId.c_str(), mode.c_str(), account.c_str(), password.c_str(), medalRows.c_str(),
                         keyText.c_str());
}

int THiscoreLocalServer::GetStatus() { return exports_->getStatus(handle_); }

std::string THiscoreLocalServer::GetContents() {
  const char* contents = exports_->getContents(handle_);
  return contents ? contents : "";
}
