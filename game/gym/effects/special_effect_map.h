#pragma once
// TSpecialEffectMap: the level's live special effects. Playing an effect script makes one
// piece per entry of the script's "sfx_list" and gives the pieces consecutive ids from a
// new group id (a multiple of 100), so that the caller can fade the whole group out later.
// Pieces update and draw in id order, older groups below newer ones.
//
// Words that come together are never drawn over each other: a new text that would cover an
// older one still to be read starts just below it; one that would cover a text on its way out
// (fading), or that finds no room below the texts it covers, waits with its whole group (not
// drawn, its clock and sound held) until the texts it covers have gone, then shows.
//
// Effect scripts run in a fresh script state of their own; values a caller provides
// reach the pieces through the launch record, never through the script's text.

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/base/rect.h"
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
  // Advances every piece by dt seconds and deletes those that are over; a waiting group
  // whose texts no longer cover an older one starts.
  void UpdateAll(float dt);
  void DrawAll(float scale, const TVec2* position);
  // Fades the pieces of the group (ids group .. group + 99) out over `seconds`; a group that
  // still waits is deleted, as it has said nothing yet.
  void FadeOutGroup(int32_t groupId, float seconds);
  // Fades every piece out over `seconds` (what they said is over: the day has ended); waiting
  // groups are deleted.
  void FadeOutAll(float seconds);
  // Deletes every piece.
  void Clear();

  // Texts are stacked no lower than this line of the screen (the top of what covers the
  // bottom, the HUD): a text that would reach below it waits instead. No limit at first.
  void SetTextFloor(int y) { textFloor_ = y; }
  // Where the level's other words lie on the screen now, each as far as it will still move;
  // none when not given.
  using WordAreas = std::function<std::vector<TRect>()>;
  void SetOtherWords(WordAreas areas) { otherWords_ = std::move(areas); }
  // Where the texts still to be said lie (shown, or waiting to show), at their largest.
  std::vector<TRect> TextAreas() const;
  // Where the group's texts lie at their largest, as one box (empty without any).
  TRect GroupTextArea(int32_t groupId) const;
  // Moves every piece of the group, with the point it heads for, by `by`.
  void MoveGroup(int32_t groupId, const TVec2& by);
  // Whether the group's pieces wait for the texts they would cover to go.
  bool IsWaiting(int32_t groupId) const { return waitingGroups_.count(groupId) != 0; }

  size_t GetCount() const { return effects_.size(); }
  TSpecialEffect* Find(int32_t id) const;
  const std::map<int32_t, std::unique_ptr<TSpecialEffect>>& GetEffects() const { return effects_; }

  // The process-wide id counter (tests start from a known value).
  static int32_t GetIdCounter();
  static void SetIdCounter(int32_t value);

 private:
  // Places the new group's texts against the older ones (see the rule above): moves each
  // below the older texts still to be read that it covers, and lets the group wait when a
  // text covers one on its way out or finds no room below.
  void PlaceTexts(int32_t groupId);
  // Whether a text of the group lies over a text of an older group that is still here.
  bool CoversOlderText(int32_t groupId) const;
  // Whether a text of the group lies over one of the level's other words.
  bool CoversOtherWords(int32_t groupId) const;
  void EraseGroup(int32_t groupId);

  std::map<int32_t, std::unique_ptr<TSpecialEffect>> effects_;
  std::set<int32_t> waitingGroups_;
  int textFloor_ = INT_MAX;
  WordAreas otherWords_;
};
