#pragma once
// The number beside a gym object's task badge: the heroine's task count when the task was
// queued, drawn as a small floating text to the right of the badge's checkmark, or to its
// left where the right runs off the screen (the stations at its right edge). Machines,
// showers, stations and request items number their badges the same way.

#include <memory>

class TBrellumStateAnim;
class TLevelModel;
class TMovingParticle;

// The heroine's current task count, or 0 without a level or a heroine.
int HeroineTaskCount(TLevelModel* game);

// The side of its checkmark a badge's number stands on.
enum class TBadgeNumberSide { kRight, kLeft };

// Clears the badge's children and hangs a new number text on it, visible, on the badge's
// layer + 2: on the right centred at (badge width + 20, 0); on the left ending a few pixels
// before the checkmark, so that a number of any length keeps clear of it.
std::shared_ptr<TMovingParticle> AttachBadgeNumber(TBrellumStateAnim& badge, int number,
                                                   TBadgeNumberSide side = TBadgeNumberSide::kRight);

// The width of the badge's checkmark, shown or not yet.
int CheckmarkWidth(const TBrellumStateAnim& badge);

// The side a badge whose left edge lies at x = `badgeLeft` in the game's space numbers on:
// the right, unless a number there would run past the screen's right edge.
TBadgeNumberSide BadgeNumberSideAt(int badgeLeft, const TBrellumStateAnim& badge);

// The number a task badge shows and its text on the badge.
struct TTaskBadgeNumber {
  int number = 0;
  std::shared_ptr<TMovingParticle> text;
  TBadgeNumberSide side = TBadgeNumberSide::kRight;

  // Shows and plays the badge, numbered with the heroine's current task count.
  void Show(TBrellumStateAnim& badge, TLevelModel* game);
  // One task ahead of this one is done: the number counts down. Answers false (and changes
  // nothing) when it is already below 1.
  bool CountDown(TBrellumStateAnim& badge);
};
