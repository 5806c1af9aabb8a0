#include "game/gym/effects/special_effect_map.h"

#include <cstddef>
#include <iterator>
#include <optional>

#include "core/base/log.h"
#include "core/base/rect.h"
#include "core/io/file_names.h"
#include "core/script/lua_stack.h"
#include "core/script/script.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/effect_pieces.h"
#include "game/gym/effects/special_effect.h"
#include "game/gym/effects/text_special_effect.h"

namespace {

constexpr int32_t kGroupSize = 100;
// Between a text and the one it was moved below.
constexpr int kTextGap = 4;

// A text piece still to be seen for a while: not over, not fading out.
TTextSpecialEffect* ShowingText(const std::unique_ptr<TSpecialEffect>& piece) {
  auto* text = dynamic_cast<TTextSpecialEffect*>(piece.get());
  if (!text || (text->HasDuration() && text->timeLeft_ <= 0) || text->fadeLength_ >= 0) return nullptr;
  return text;
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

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
  StackTexts(group);
  return group;
}

void TSpecialEffectMap::StackTexts(int32_t groupId) {
  const auto first = effects_.lower_bound(groupId);
  for (auto it = first; it != effects_.end() && it->first < groupId + kGroupSize; ++it) {
    TTextSpecialEffect* text = ShowingText(it->second);
    // A text that follows a point of the game goes where that point goes.
    if (!text || text->followedPosition_) continue;
    // Each move puts it below one more of the older texts, so there are no more moves than
    // older pieces.
    const auto olderCount = std::distance(effects_.begin(), first);
    for (std::ptrdiff_t moves = 0; moves < olderCount; ++moves) {
      const TRect mine = text->ScreenBounds(text->LargestScale());
      std::optional<TRect> lowestCovered;
      for (auto other = effects_.begin(); other != first; ++other)
        if (const TTextSpecialEffect* shown = ShowingText(other->second)) {
          const TRect theirs = shown->ScreenBounds(shown->LargestScale());
          if (Overlap(mine, theirs) && (!lowestCovered || theirs.bottom > lowestCovered->bottom)) lowestCovered = theirs;
        }
      if (!lowestCovered) break;
      const float down = static_cast<float>(lowestCovered->bottom - mine.top + kTextGap);
      text->position_.y += down;
      text->target_.y += down;
    }
  }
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

void TSpecialEffectMap::FadeOutAll(float seconds) {
  for (auto& [id, piece] : effects_) piece->FadeOut(seconds);
}

void TSpecialEffectMap::Clear() { effects_.clear(); }

TSpecialEffect* TSpecialEffectMap::Find(int32_t id) const {
  auto it = effects_.find(id);
  return it == effects_.end() ? nullptr : it->second.get();
}
