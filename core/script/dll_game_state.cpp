#include "core/script/dll_game_state.h"

#include <string>

#include "core/base/log.h"
#include "core/io/file_names.h"
#include "platform/api/os.h"
#include "platform/api/shell.h"

TDllGameState::~TDllGameState() {
  if (handler_ && destroy_) destroy_(handler_);
  handler_ = nullptr;
  if (module_) platform::shell().FreeLibrary(module_);
}

bool TDllGameState::Load(const str& path) {
  const str resolved = ResolveFileName(path, true);
  if (resolved.length() == 0) {
    DebugLog("Game-state plug-in %s: file not found", path.c_str());
    return false;
  }
  // An absolute path, so the loader opens exactly this file and never searches the
  // system's library folders for a bare name.
  std::string file = platform::os().AbsolutePath(resolved.c_str());
  if (file.empty()) file = resolved.c_str();

  std::string why;
  module_ = platform::shell().LoadLibrary(file, &why);
  if (!module_) {
    DebugLog("Game-state plug-in %s: cannot load (%s)", path.c_str(), why.c_str());
    return false;
  }
  create_ = reinterpret_cast<TCreateHandlerFunction>(platform::shell().GetSymbol(module_, "CreateHandler"));
  if (!create_) {
    DebugLog("Game-state plug-in %s: no CreateHandler export", path.c_str());
    return false;
  }
  destroy_ =
      reinterpret_cast<TDestroyHandlerFunction>(platform::shell().GetSymbol(module_, "DestroyHandler"));
  if (!destroy_) {
    DebugLog("Game-state plug-in %s: no DestroyHandler export", path.c_str());
    return false;
  }
  handler_ = create_();
  if (!handler_) {
    DebugLog("Game-state plug-in %s: refused to create a handler", path.c_str());
    return false;
  }
  return true;
}

bool TDllGameState::OnStateChange(const char* key, const char* value) {
  return handler_ && handler_->OnStateChange(key, value);
}

const char* TDllGameState::FilterValue(const char* key, const char* value) {
  return handler_ ? handler_->FilterValue(key, value) : value;
}

bool TDllGameState::QueryRestartMode() { return handler_ && handler_->QueryRestartMode(); }

bool TDllGameState::QueryJumpToMenu() { return handler_ && handler_->QueryJumpToMenu(); }

bool TDllGameState::QueryMuteGame() { return handler_ && handler_->QueryMuteGame(); }

bool TDllGameState::QuerySuspendGame() { return handler_ && handler_->QuerySuspendGame(); }
