#pragma once
// KRTutorialManager: the visible half of a story level's tutorial: the hint bubble with its
// text, the two pointing arrows, the "ContinueTutorial" and "skiptutorial" buttons, a
// one-shot timer, and which step is current. The scripted steps live in FTutorialManager
// (tutorial_steps.h), which the level makes; this base plays no tutorial of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/rect.h"
#include "core/base/vector.h"
#include "core/sprite/sprite.h"
#include "core/ui/window.h"
#include "game/gym/model/object_link.h"
#include "game/sprite/game_point.h"

class TBrellumCustomer;
class TBrellumStateAnim;
class TLevelModel;
class TTextSprite;

class KRTutorialManager : public TSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&KRTutorialManager::ClassId); }
  static constexpr int kLayer = 503;
  // Where the bubble goes for the step's "position" words.
  static constexpr int kRightX = 640, kRightY = 140, kLeftX = 160, kLeftY = 140;
  static constexpr int kBottomRightX = 650, kBottomRightY = 450, kBottomLeftX = 150, kBottomLeftY = 450;
  // The text's box in the 300 x 140 bubble, from the bubble's centre: clear of its round
  // border on both sides, and with room under its title strip and above its lower rim, as a
  // card's text has under the card's band.
  static constexpr int kTextLeft = -125, kTextTop = -34, kTextWidth = 250, kTextHeight = 84;
  // The button that moves a hint on, and where it goes from the bubble's centre unless it
  // would hide something there (see ContinueButtonPlace).
  static constexpr const char* kContinueButton = "ContinueTutorial";
  static constexpr int kContinueX = 80, kContinueY = 90;

  KRTutorialManager();
  ~KRTutorialManager() override;

  const char* GetClassName() const override { return "KRTutorialManager"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

  // What the level calls; the scripted tutorial overrides these.
  virtual bool Load(int venue, int level);
  virtual void Update(int32_t elapsedMs);
  virtual void Continue() {}
  virtual bool OnMouseDown(const TWindowPoint& point);
  virtual bool OnMouseUp(const TWindowPoint& point);
  virtual bool OnMouseMove(const TWindowPoint& point);
  virtual int GetStepCount() const { return 0; }
  virtual void ClearSteps() {}
  virtual std::shared_ptr<TBrellumCustomer> GetHeldCustomer() const { return nullptr; }
  // Play stops in the middle of a press (a pause, a question, the window left): what the
  // press holds is let go, a carried customer back where she was picked up.
  virtual void LetGoOfPress() {}
  int GetUnrestrictedCount() const { return unrestrictedCount_; }
  int GetCurrentStepIndex() const { return currentStep_; }

  void SetGame(TLevelModel* game) { game_ = game; }
  TLevelModel* GetGame() const { return game_; }
  // True while the tutorial takes every click of the level (the level's "userRestriction").
  bool IsFilterOn() const { return filter_; }
  void SetFilter(bool on) { filter_ = on; }
  // While a hint shows, the level hands its clicks and moves to the tutorial.
  bool IsBlocking() const { return showing_; }
  // The level state the tutorial last saw (told by the play update).
  void SetObservedState(int state) { observedState_ = state; }
  int GetRecordedState() const { return observedState_; }

  // The bubble.
  void SetHintPosition(float x, float y);
  TVec2 GetHintPosition() const { return hintPosition_; }
  void ShowHint(int textNumber);
  void SetHintText(int textNumber);
  void ShowContinueButton();
  // Where the continue button's top-left corner goes: beside the bubble (kContinueX,
  // kContinueY from its centre), or, where it would hide one of the gym's objects or Kesh,
  // an arrow, the bubble or a button there, the nearest place that hides none.
  TGamePoint ContinueButtonPlace() const;
  // Moves the bubble from where it stands to the nearest place where it hides none of the
  // gym's objects, Kesh, an arrow or a button, when it hides one there; it stays where it
  // is when it hides nothing, or when no place near hides nothing.
  void MoveBubbleClear();
  void HideHint();
  bool IsShowing() const { return showing_; }
  // Where the bubble stands on the screen while it is drawn; nothing while it is hidden.
  std::optional<TRect> ShownBubbleArea() const;
  TTextSprite* GetTextSprite() const { return text_.get(); }
  bool IsActionDone() const { return actionDone_; }
  void SetActionDone(bool done) { actionDone_ = done; }

  // Points the left arrow at (to the right of) one target and the down arrow over another;
  // an empty target hides its arrow. A lone target whose arrow would stand off the screen or
  // across an effect's word is shown by the other arrow when that one stands clear: the
  // targets read back are then swapped.
  void PlaceArrows(const std::shared_ptr<TBrellumStateAnim>& leftTarget,
                   const std::shared_ptr<TBrellumStateAnim>& downTarget);
  void HideArrows();
  // An arrow at a customer in the player's hand would point at the spot she left, beside the
  // arrow at where she goes: it hides while she is carried and shows again once she is set
  // down. Once a tick.
  void HideArrowsAtCarried();
  void SetArrowsEnabled(bool on) { arrowsEnabled_ = on; }
  bool AreArrowsEnabled() const { return arrowsEnabled_; }
  // The targets of the last placement; null once a target has left play.
  std::shared_ptr<TBrellumStateAnim> GetLeftArrowTarget() const { return leftTarget_.lock(); }
  std::shared_ptr<TBrellumStateAnim> GetDownArrowTarget() const { return downTarget_.lock(); }
  TBrellumStateAnim* GetLeftArrow() const { return leftArrow_.get(); }
  TBrellumStateAnim* GetDownArrow() const { return downArrow_.get(); }

  void SetTimer(int32_t startMs, int32_t durationMs) {
    timerStart_ = startMs;
    timerDuration_ = durationMs;
  }
  bool IsTimerDone(int32_t nowMs) const {
    return static_cast<uint32_t>(timerStart_) + static_cast<uint32_t>(timerDuration_) <= static_cast<uint32_t>(nowMs);
  }

  int GetSkipLevelLimit() const { return skipLevelLimit_; }
  int GetUpgradeSteps() const { return upgradeSteps_; }
  bool GetKeepBubble() const { return keepBubble_; }

  // The level's post-draw: the bubble with its text and pictures, and the arrows.
  using TSprite::Draw;
  void Draw();
  void DrawArrows();

 protected:
  // How far a search for a place that hides nothing looks from where the thing would go:
  // sideways, up and down, in steps of kSearchStep pixels; a step up or down counts as
  // kSearchRowWeight sideways ones.
  struct SearchReach {
    int across, up, down;
  };
  static constexpr SearchReach kContinueSearch{360, 60, 150};
  // The bubble, as wide as a third of the screen and as tall as a row of the gym, may look
  // over the whole screen.
  static constexpr SearchReach kBubbleSearch{800, 600, 600};
  static constexpr int kSearchStep = 10;
  static constexpr int kSearchRowWeight = 3;
  // Between the left arrow pointing at a machine and the machine's bottom edge, where its job
  // tick hangs.
  static constexpr int kArrowOverTick = 2;
  // How far a tick's number reaches beside it, on either side.
  static constexpr int kTickNumberReach = 31;

  // What the bubble and its button must not hide, on the screen: the gym's objects, Kesh, the
  // arrows, the menu and skip buttons, and, for the button, the bubble itself.
  std::vector<TRect> PlacesToKeepInSight(bool withBubble) const;
  // Where the bubble stands on the screen: it is drawn centred on its position.
  std::optional<TRect> BubbleArea() const;
  // Where each arrow's top-left corner goes to point at a target.
  TGamePoint LeftArrowPlace(const TBrellumStateAnim& target) const;
  TGamePoint DownArrowPlace(TBrellumStateAnim& target) const;
  // Whether an arrow there stands whole on the screen, above the HUD, across none of the effects' words.
  bool ArrowStandsClear(const TBrellumStateAnim& arrow, TGamePoint place) const;
  // The nearest top-left corner to `wanted` for a box of the size, whole on the screen, that
  // covers none of `keepInSight`, within the reach; none when there is no such place.
  std::optional<TGamePoint> NearestPlaceHidingNothing(TGamePoint wanted, int width, int height,
                                                      const std::vector<TRect>& keepInSight,
                                                      const SearchReach& reach) const;

  TLevelModel* game_ = nullptr;
  TVec2 hintPosition_{100, 100};
  bool showing_ = false;
  std::shared_ptr<TTextSprite> text_;
  bool actionDone_ = false;
  bool arrowsEnabled_ = false;
  std::shared_ptr<TBrellumStateAnim> leftArrow_;
  std::shared_ptr<TBrellumStateAnim> downArrow_;
  // Left and down: hidden by HideArrowsAtCarried, to show again when she is set down.
  std::array<bool, 2> hiddenWhileCarried_{};
  TObjectLink<TBrellumStateAnim> leftTarget_;
  TObjectLink<TBrellumStateAnim> downTarget_;
  int32_t timerDuration_ = 0;
  int32_t timerStart_ = 0;
  int32_t observedState_ = 0;
  int32_t skipLevelLimit_ = 0;
  int32_t upgradeSteps_ = 0;
  int32_t currentStep_ = 1;
  bool keepBubble_ = true;
  bool filter_ = false;
  int32_t unrestrictedCount_ = 0;
};
