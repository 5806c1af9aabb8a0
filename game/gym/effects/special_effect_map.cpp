#include "game/gym/effects/special_effect_map.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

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

int32_t GroupOf(int32_t id) { return id / kGroupSize * kGroupSize; }

// A text piece still drawn (or to be drawn): its time is not up.
TTextSpecialEffect* TextOf(const std::unique_ptr<TSpecialEffect>& piece) {
  auto* text = dynamic_cast<TTextSpecialEffect*>(piece.get());
  if (!text || (text->HasDuration() && text->timeLeft_ <= 0)) return nullptr;
  return text;
}

// Where a text lies at the largest scale of its life, where it covers the most.
TRect Covered(const TTextSpecialEffect& text) { return text.ScreenBounds(text.LargestScale()); }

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
  PlaceTexts(group);
  return group;
}

void TSpecialEffectMap::PlaceTexts(int32_t groupId) {
  const auto first = effects_.lower_bound(groupId);
  // The older texts the new ones go below: those still to be read a while (a waiting one
  // will be); one on its way out is waited for instead.
  const auto toBeRead = [this](const auto& entry) -> const TTextSpecialEffect* {
    const TTextSpecialEffect* text = TextOf(entry.second);
    return text && (IsWaiting(GroupOf(entry.first)) || !text->IsFadingOut()) ? text : nullptr;
  };
  for (auto it = first; it != effects_.end() && it->first < groupId + kGroupSize; ++it) {
    TTextSpecialEffect* text = TextOf(it->second);
    // A text that follows a point of the game goes where that point goes.
    if (!text || text->followedPosition_) continue;
    const TVec2 ownPlace = text->position_;
    const TVec2 ownTarget = text->target_;
    // Each move puts it below one more of the older texts, so there are no more moves than
    // older pieces.
    const auto olderCount = std::distance(effects_.begin(), first);
    for (std::ptrdiff_t moves = 0; moves < olderCount; ++moves) {
      const TRect mine = Covered(*text);
      std::optional<TRect> lowestCovered;
      for (auto other = effects_.begin(); other != first; ++other)
        if (const TTextSpecialEffect* older = toBeRead(*other)) {
          const TRect theirs = Covered(*older);
          if (mine.Overlaps(theirs) && (!lowestCovered || theirs.bottom > lowestCovered->bottom)) lowestCovered = theirs;
        }
      if (!lowestCovered) break;
      const float down = static_cast<float>(lowestCovered->bottom - mine.top + kTextGap);
      text->position_.y += down;
      text->target_.y += down;
    }
    // Below the floor it would not be read: it keeps its own place, and waits there.
    if (text->position_.y != ownPlace.y && Covered(*text).bottom > textFloor_) {
      text->position_ = ownPlace;
      text->target_ = ownTarget;
    }
  }
  if (CoversOlderText(groupId) || CoversOtherWords(groupId)) waitingGroups_.insert(groupId);
}

bool TSpecialEffectMap::CoversOlderText(int32_t groupId) const {
  const auto first = effects_.lower_bound(groupId);
  for (auto it = first; it != effects_.end() && it->first < groupId + kGroupSize; ++it) {
    const TTextSpecialEffect* text = TextOf(it->second);
    if (!text || text->followedPosition_) continue;
    const TRect mine = Covered(*text);
    // A text that never goes by itself is not waited for: the wait would never end.
    for (auto other = effects_.begin(); other != first; ++other)
      if (const TTextSpecialEffect* older = TextOf(other->second);
          older && older->WillGo() && mine.Overlaps(Covered(*older)))
        return true;
  }
  return false;
}

bool TSpecialEffectMap::CoversOtherWords(int32_t groupId) const {
  if (!otherWords_) return false;
  const std::vector<TRect> words = otherWords_();
  for (auto it = effects_.lower_bound(groupId); it != effects_.end() && it->first < groupId + kGroupSize; ++it) {
    const TTextSpecialEffect* text = TextOf(it->second);
    if (!text || text->followedPosition_) continue;
    const TRect mine = Covered(*text);
    if (std::any_of(words.begin(), words.end(), [&](const TRect& word) { return mine.Overlaps(word); })) return true;
  }
  return false;
}

std::vector<TRect> TSpecialEffectMap::TextAreas() const {
  std::vector<TRect> areas;
  for (const auto& [id, piece] : effects_)
    if (const TTextSpecialEffect* text = TextOf(piece)) {
      const TRect area = Covered(*text);
      if (area.right > area.left && area.bottom > area.top) areas.push_back(area);
    }
  return areas;
}

TRect TSpecialEffectMap::GroupTextArea(int32_t groupId) const {
  std::optional<TRect> area;
  for (auto it = effects_.lower_bound(groupId); it != effects_.end() && it->first < groupId + kGroupSize; ++it)
    if (const TTextSpecialEffect* text = TextOf(it->second)) {
      const TRect covered = Covered(*text);
      if (covered.right <= covered.left || covered.bottom <= covered.top) continue;
      if (area)
        area->SetUnion(*area, covered);
      else
        area = covered;
    }
  return area.value_or(TRect(0, 0, 0, 0));
}

void TSpecialEffectMap::MoveGroup(int32_t groupId, const TVec2& by) {
  for (auto it = effects_.lower_bound(groupId); it != effects_.end() && it->first < groupId + kGroupSize; ++it) {
    it->second->position_ = it->second->position_ + by;
    it->second->target_ = it->second->target_ + by;
  }
}

void TSpecialEffectMap::UpdateAll(float dt) {
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (IsWaiting(GroupOf(it->first)) || it->second->Update(dt))
      ++it;
    else
      it = effects_.erase(it);
  }
  // Oldest first, so that a newer group still waiting sees the ones that start now.
  for (auto group = waitingGroups_.begin(); group != waitingGroups_.end();)
    group = CoversOlderText(*group) || CoversOtherWords(*group) ? std::next(group) : waitingGroups_.erase(group);
}

void TSpecialEffectMap::DrawAll(float scale, const TVec2* position) {
  for (auto& [id, piece] : effects_)
    if (!IsWaiting(GroupOf(id))) piece->Draw(scale, position);
}

void TSpecialEffectMap::FadeOutGroup(int32_t groupId, float seconds) {
  if (groupId >= kLastGroupId) return;
  if (IsWaiting(groupId)) {
    EraseGroup(groupId);
    return;
  }
  for (auto it = effects_.lower_bound(groupId); it != effects_.end() && it->first < groupId + kGroupSize; ++it)
    it->second->FadeOut(seconds);
}

void TSpecialEffectMap::FadeOutAll(float seconds) {
  while (!waitingGroups_.empty()) EraseGroup(*waitingGroups_.begin());
  for (auto& [id, piece] : effects_) piece->FadeOut(seconds);
}

void TSpecialEffectMap::EraseGroup(int32_t groupId) {
  effects_.erase(effects_.lower_bound(groupId), effects_.lower_bound(groupId + kGroupSize));
  waitingGroups_.erase(groupId);
}

void TSpecialEffectMap::Clear() {
  effects_.clear();
  waitingGroups_.clear();
}

TSpecialEffect* TSpecialEffectMap::Find(int32_t id) const {
  auto it = effects_.find(id);
  return it == effects_.end() ? nullptr : it->second.get();
}
