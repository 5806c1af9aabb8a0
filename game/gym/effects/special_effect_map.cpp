#include "game/gym/effects/special_effect_map.h"

#include "core/base/log.h"
#include "core/io/file_names.h"
#include "core/script/lua_stack.h"
#include "core/script/script.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/effect_pieces.h"
#include "game/gym/effects/special_effect.h"

namespace {

constexpr int32_t kGroupSize = 100;

int32_t idCounter = 0;

// Effect scripts are named relative to the scripts folder ("fx/fx_snack.lua"); a name that
// exists as given is used as it is.
str ResolveScript(const str& fileName) {
  if (FileExists(fileName)) return fileName;
  const str inScripts = "assets/scripts/" + fileName;
  if (FileExists(inScripts)) return inScripts;
  return fileName;
}

}  // namespace

TSpecialEffectMap::TSpecialEffectMap() = default;

TSpecialEffectMap::~TSpecialEffectMap() { Clear(); }

int32_t TSpecialEffectMap::GetIdCounter() { return idCounter; }

void TSpecialEffectMap::SetIdCounter(int32_t value) { idCounter = value; }

int32_t TSpecialEffectMap::PlayScript(const str& fileName, const EffectLaunchSpec* launch) {
  if (idCounter >= kLastGroupId - kGroupSize) {
    DebugLog("Special effects: the effect ids start again from 0");
    idCounter = 0;
  }
  const int32_t group = idCounter / kGroupSize * kGroupSize + kGroupSize;
  idCounter = group;

  TScript script;
  script.InstallBaseFunctions();
  if (!script.RunScript(ResolveScript(fileName))) {
    DebugLog("Special effects: the effect script \"%s\" did not run", fileName.c_str());
    return group;
  }
  lua_State* L = script.GetState();
  TLuaStackGuard guard(L);
  GetRawGlobal(L, "sfx_list");
  if (!lua_istable(L, -1)) {
    DebugLog("Special effects: the effect script \"%s\" leaves no table \"sfx_list\"", fileName.c_str());
    return group;
  }
  const int list = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, list) != 0) {
    // Key at -2, entry at -1; only table entries describe pieces.
    if (lua_istable(L, -1)) {
      if (std::unique_ptr<TSpecialEffect> piece = CreateEffectPiece(L, -1, launch, fileName))
        effects_[idCounter++] = std::move(piece);
    }
    lua_pop(L, 1);
  }
  return group;
}

void TSpecialEffectMap::UpdateAll(float dt) {
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (it->second->Update(dt))
      ++it;
    else
      it = effects_.erase(it);
  }
}

void TSpecialEffectMap::DrawAll(float scale, const TVec2* position) {
  for (auto& [id, piece] : effects_) piece->Draw(scale, position);
}

void TSpecialEffectMap::FadeOutGroup(int32_t groupId, float seconds) {
  if (groupId >= kLastGroupId) return;
  for (auto it = effects_.lower_bound(groupId); it != effects_.end() && it->first < groupId + kGroupSize; ++it)
    it->second->FadeOut(seconds);
}

void TSpecialEffectMap::Clear() { effects_.clear(); }

TSpecialEffect* TSpecialEffectMap::Find(int32_t id) const {
  auto it = effects_.find(id);
  return it == effects_.end() ? nullptr : it->second.get();
}
