#pragma once
// TSpecialEffectMap: the level's live special effects. Playing an effect script makes one
// piece per entry of the script's "sfx_list" and gives the pieces consecutive ids from a
// new group id (a multiple of 100), so that the caller can fade the whole group out later.
// Pieces update and draw in id order, older groups below newer ones; a new text that would
// cover one still showing starts below it instead.
//
// Effect scripts run in a fresh script state of their own; values a caller provides
// reach the pieces through the launch record, never through the script's text.

#include <cstdint>
#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/base/vector.h"

struct EffectLaunchSpec;
class TSpecialEffect;

class TSpecialEffectMap {
 public:
  // Group ids at or above this cannot hold a full group of 100 and are ignored by fades.
  static constexpr int32_t kLastGroupId = 2147483548;

  TSpecialEffectMap();
  ~TSpecialEffectMap();
  TSpecialEffectMap(const TSpecialEffectMap&) = delete;
  TSpecialEffectMap& operator=(const TSpecialEffectMap&) = delete;

  // Runs the effect script and makes its pieces; answers the group id, which is taken even
  // when the script fails or lists nothing.
  int32_t PlayScript(const str& fileName, const EffectLaunchSpec* launch);
  // Advances every piece by dt seconds and deletes those that are over.
  void UpdateAll(float dt);
  void DrawAll(float scale, const TVec2* position);
  // Fades the pieces of the group (ids group .. group + 99) out over `seconds`.
  void FadeOutGroup(int32_t groupId, float seconds);
  // Fades every piece out over `seconds` (what they said is over: the day has ended).
  void FadeOutAll(float seconds);
  // Deletes every piece.
  void Clear();

  size_t GetCount() const { return effects_.size(); }
  TSpecialEffect* Find(int32_t id) const;
  const std::map<int32_t, std::unique_ptr<TSpecialEffect>>& GetEffects() const { return effects_; }

  // The process-wide id counter (tests start from a known value).
  static int32_t GetIdCounter();
  static void SetIdCounter(int32_t value);

 private:
  // A text of the new group that would lie over a text still showing from an older one is
  // moved down below it, as floating texts stack.
  void StackTexts(int32_t groupId);

  std::map<int32_t, std::unique_ptr<TSpecialEffect>> effects_;
};
