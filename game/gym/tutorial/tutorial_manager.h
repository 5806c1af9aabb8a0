#pragma once
// KRTutorialManager: the tutorial of a story level: its scripted steps, the hint bubble, the
// two pointing arrows and the click filter that lets through only what a step allows.
// For now it knows no tutorial: every level loads as "no tutorial", and the level plays
// without one. The level window calls only what is declared here.

#include <cstdint>
#include <memory>

#include "core/ui/window.h"

class TBrellumCustomer;
class TBrellumSprite;
class TGame;
class TSprite;

class KRTutorialManager {
 public:
  KRTutorialManager();
  ~KRTutorialManager();

  // Loads the tutorial of the story level; false (logged) when the level has none.
  bool Load(int venue, int level);
  void SetGame(TGame* game) { game_ = game; }

  // True while the tutorial takes every click of the level.
  bool IsFilterOn() const { return filter_; }
  void SetFilter(bool on) { filter_ = on; }
  // True while the current step blocks the gym's own handling of presses and moves.
  bool IsBlocking() const { return false; }
  int GetStepCount() const { return 0; }
  int GetCurrentStepIndex() const { return 0; }
  void ClearSteps() {}
  // The level state the tutorial last saw (told by the play update).
  void SetObservedState(int state) { observedState_ = state; }
  int GetRecordedState() const { return observedState_; }
  // One step of the tutorial by the elapsed milliseconds.
  void Update(int32_t elapsedMs);
  // The "ButtonContinue" script function: on to the next step.
  void Continue() {}

  // The click filter.
  bool OnMouseDown(const TWindowPoint& point);
  bool OnMouseUp(const TWindowPoint& point);
  bool OnMouseMove(const TWindowPoint& point);
  // The customer pressed on while the filter takes the clicks.
  std::shared_ptr<TBrellumCustomer> GetHeldCustomer() const { return nullptr; }

  // Points the arrows at the targets (either may be empty, which hides its arrow).
  void PlaceArrows(std::shared_ptr<TSprite> leftTarget, std::shared_ptr<TSprite> downTarget);
  void SetArrowsEnabled(bool on) { arrowsEnabled_ = on; }
  bool AreArrowsEnabled() const { return arrowsEnabled_; }
  std::shared_ptr<TSprite> GetLeftArrowTarget() const { return leftTarget_; }
  std::shared_ptr<TSprite> GetDownArrowTarget() const { return downTarget_; }
  // Draws the hint bubble, and the arrows.
  void Draw() {}
  void DrawArrows() {}

 private:
  TGame* game_ = nullptr;
  bool filter_ = false;
  bool arrowsEnabled_ = false;
  int observedState_ = 0;
  std::shared_ptr<TSprite> leftTarget_;
  std::shared_ptr<TSprite> downTarget_;
};
