#pragma once
// The number beside a gym object's task badge: the heroine's task count when the task was
// queued, drawn as a small floating text to the right of the badge's checkmark. Machines,
// showers, stations and request items number their badges the same way.

#include <memory>

class TBrellumStateAnim;
class TLevelModel;
class TMovingParticle;

// The heroine's current task count, or 0 without a level or a heroine.
int HeroineTaskCount(TLevelModel* game);

// Clears the badge's children and hangs a new number text on it, visible, at
// (badge width + 20, 0), on the badge's layer + 2. Answers the text.
std::shared_ptr<TMovingParticle> AttachBadgeNumber(TBrellumStateAnim& badge, int number);

// The number a task badge shows and its text on the badge.
struct TTaskBadgeNumber {
  int number = 0;
  std::shared_ptr<TMovingParticle> text;

  // Shows and plays the badge, numbered with the heroine's current task count.
  void Show(TBrellumStateAnim& badge, TLevelModel* game);
  // One task ahead of this one is done: the number counts down. Answers false (and changes
  // nothing) when it is already below 1.
  bool CountDown(TBrellumStateAnim& badge);
};
