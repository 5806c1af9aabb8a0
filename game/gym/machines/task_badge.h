#pragma once
// The number beside a gym object's task badge: the heroine's task count when the task was
// queued, drawn as a small floating text right beside the badge's checkmark and level with
// it: on its right, or on its left where the right runs off the screen (the stations and the
// last shower at its right edge). Machines,
// showers, stations and request items number their badges the same way.

#include <memory>
#include <vector>

#include "core/base/matrix.h"
#include "core/render/draw_spec.h"

class TBrellumStateAnim;
class TSprite;
class TLevelModel;
class TMovingParticle;

// The heroine's current task count, or 0 without a level or a heroine.
int HeroineTaskCount(TLevelModel* game);

// The side of its checkmark a badge's number stands on.
enum class TBadgeNumberSide { kRight, kLeft };

// Clears the badge's children and hangs a new number text on it, visible, on the badge's
// layer + 2, level with the checkmark and a few pixels from it: on the right starting just
// after it, on the left ending just before it, so that a number of any length keeps clear of
// the checkmark and still reads as its own.
std::shared_ptr<TMovingParticle> AttachBadgeNumber(TBrellumStateAnim& badge, int number,
                                                   TBadgeNumberSide side = TBadgeNumberSide::kRight);
// The same with several numbers, read as one mark: "3,5".
std::shared_ptr<TMovingParticle> AttachBadgeNumbers(TBrellumStateAnim& badge, const std::vector<int>& numbers,
                                                    TBadgeNumberSide side = TBadgeNumberSide::kRight);

// Where the badge's tick and its number show together, in the badge's parent's space.
TRect BadgeMarkBounds(TBrellumStateAnim& badge);

// The width of the badge's checkmark, shown or not yet.
int CheckmarkWidth(const TBrellumStateAnim& badge);

// The side a badge whose left edge lies at x = `badgeLeft` in the game's space numbers on:
// the right, unless a number there would run past the screen's right edge.
TBadgeNumberSide BadgeNumberSideAt(int badgeLeft, const TBrellumStateAnim& badge);

// The numbers a task badge shows and their text on the badge. A target on the heroine's list
// more than once (a customer she brings two things) shows the place of each visit, "3,5", so
// that the player sees every click was taken.
struct TTaskBadgeNumber {
  int number = 0;            // the place of the target's latest visit
  std::vector<int> earlier;  // the places of its earlier visits still on her list, first first
  std::shared_ptr<TMovingParticle> text;
  TBadgeNumberSide side = TBadgeNumberSide::kRight;

  // Shows and plays the badge, numbered with the heroine's current task count alone.
  void Show(TBrellumStateAnim& badge, TLevelModel* game);
  // The target's pending count went from `before` to `now` (above 0). A visit added takes the
  // heroine's task count beside the places shown; a visit done is the earliest of the
  // target's on her list, whose place leaves (the others count down with her list: numbered
  // again with her task count, the badge would take the number of her last job, which that
  // job's badge shows too).
  void Follow(TBrellumStateAnim& badge, TLevelModel* game, int before, int now);
  // Whether a change from `before` to `now` leaves the latest place as it is.
  bool KeepsNumber(int before, int now) const { return now < before && number > 0; }
  // One task ahead of this one is done: each place counts down. Answers false (and changes
  // nothing) when the latest is already below 1.
  bool CountDown(TBrellumStateAnim& badge);
  // Every place shown, first first.
  std::vector<int> Places() const;
};

// A shown task badge as it looks just before its tasks are dropped all at once, kept so that
// it can fade out where it stood instead of vanishing: its tick (picture and frame), its
// number and where it stands in the scene (the level's root sprite, whose space the floating
// texts share).
struct TBadgeLook {
  std::shared_ptr<TBrellumStateAnim> badge;
  int frame = 0;
  TDrawSpec spec;
  TMat3 placeInScene;  // the transforms of the badge's parents below the scene's root, composed
  std::vector<std::shared_ptr<TSprite>> number;
};
TBadgeLook LookOfBadge(TBrellumStateAnim& badge, const TSprite* scene);
// A still copy of the badge as it looked, fading out over `durationMs`, for the level's
// floating texts (which step and draw it on the screen). It takes over the number's sprites,
// which the badge lets go of when it is hidden.
std::shared_ptr<TMovingParticle> FadingBadge(const TBadgeLook& look, int durationMs);
