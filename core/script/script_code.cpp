#include "core/script/script_code.h"

#include "core/asset/asset_manager.h"
#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/script/lua_stack.h"

namespace {

constexpr const char* kDefaultCompilePath = "assets/?;../?;?";

int AppendToBlock(lua_State*, const void* bytes, size_t size, void* block) {
  static_cast<std::string*>(block)->append(static_cast<const char*>(bytes), size);
  return 0;
}

// A state without libraries, closed when the scope ends.
class ScratchState {
 public:
  ScratchState() : L_(lua_open()) {}
  ~ScratchState() {
    if (L_) lua_close(L_);
  }
  ScratchState(const ScratchState&) = delete;
  ScratchState& operator=(const ScratchState&) = delete;
  lua_State* get() const { return L_; }

 private:
  lua_State* L_;
};

std::shared_ptr<TScriptCode> CompileFile(const str& fileName, const str& scriptPath, str* errorText) {
  ScratchState scratch;
  lua_State* L = scratch.get();
  if (!L) {
    if (errorText) *errorText = "not enough memory";
    return nullptr;
  }
  // Set through the interface rather than by running source text built from the path, so
  // no character of the path can change what runs.
  PushLuaString(L, scriptPath.length() > 0 ? scriptPath : str(kDefaultCompilePath));
  lua_setglobal(L, "LUA_PATH");

  // Through the engine's file layer: archives and the asset folder alike, source text in
  // text mode, compiled chunks in binary mode.
  if (luaL_loadfile(L, fileName.c_str()) != 0) {
    if (errorText) *errorText = GetLuaString(L, -1);
    return nullptr;
  }
  std::string block;
  // lua_dump answers 1 when it wrote the chunk.
  if (lua_dump(L, &AppendToBlock, &block) != 1 || block.empty()) {
    if (errorText) *errorText = str::Format("cannot dump %s", fileName.c_str());
    return nullptr;
  }
  return std::make_shared<TScriptCode>(block.data(), block.size());
}

}  // namespace

TScriptCode::TScriptCode(const void* bytes, size_t size) : bytes_(static_cast<const char*>(bytes), size) {}

std::shared_ptr<TScriptCode> TScriptCode::Compile(const str& fileName, const str& scriptPath,
                                                  str* errorText) {
  if (fileName.length() == 0) return nullptr;
  TAssetManager* manager = GetAssetManager();
  if (manager) {
    if (std::shared_ptr<TScriptCode> cached = AsScriptCode(manager->GetAsset(fileName))) return cached;
  }
  std::shared_ptr<TScriptCode> code = CompileFile(fileName, scriptPath, errorText);
  if (manager) manager->SetAsset(fileName, code);
  return code;
}

std::shared_ptr<TScriptCode> AsScriptCode(const std::shared_ptr<TAsset>& asset) {
  return AssetCast<TScriptCode>(asset);
}

std::string GetScriptCodeData(const std::shared_ptr<TScriptCode>& code) {
  return code ? code->Bytes() : std::string();
}
