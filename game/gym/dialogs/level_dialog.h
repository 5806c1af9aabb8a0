#pragma once
// TLevelDialog: the popup over the gym: the level's intro before play, and the result
// screens when it is won or lost. The level window makes one for its lifetime, fills it,
// adds it as a child when a popup is due, slides it in on every update and removes it
// again. Its buttons send their message (code 55) to the dialog, which passes every
// message on to its parent, the level window.

#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/ui/window.h"

class KRAnimSprite;
class KRTTextSprite;
class TBrellumSprite;
class TGame;
class TImageButton;
class TSound;
class TSprite;
class TText;

class TLevelDialog : public TWindow {
 public:
  enum Mode : int { kIntro = 0, kWon = 1, kLost = 2 };

  static constexpr float kSlideStart = 1000.0f;
  static constexpr const char* kFont = "fonts/rounded_sans.mvec";
  static constexpr const char* kResultBackground = "assets/images/backgrounds/bgpopup01";
  static constexpr const char* kPopupFrame = "assets/images/ui/common/popup_intro";

  explicit TLevelDialog(TGame* game);
  ~TLevelDialog() override;

  const char* GetClassName() const override { return "TLevelDialog"; }
  void Draw() override;
  void PostDraw() override;
  // Passes every message to the parent; always true.
  bool HandleMessage(TMessage* message) override;

  void SetupTexts(const str& background, const str& introText, const str& winText, const str& loseText,
                  const str& fourthText, bool endless, bool hideExpertLine);
  void SetTitle(const str& title) { title_ = title; }
  void ShowMode(int mode);
  void SetScores(int score, int passGoal, int expertGoal, bool alwaysPass);
  void SetCounts(int served, int lost);
  // Advances the slide-in by the elapsed milliseconds.
  void Animate(int32_t elapsedMs);
  void DropBackground();

  // Read back by the level and by tests.
  int GetMode() const { return mode_; }
  float GetSlideOffset() const { return slideY_; }
  bool HasArrived() const { return arrived_; }
  const str& GetTitle() const { return title_; }
  TImageButton* GetContinueButton() const { return continueButton_.get(); }
  TImageButton* GetWorkoutButton() const { return workoutButton_.get(); }
  TImageButton* GetRestartButton() const { return restartButton_.get(); }
  TText* GetGoalLine() const { return goalLine_.get(); }
  TText* GetExpertLine() const { return expertLine_.get(); }
  TText* GetIntroTitle() const { return introTitle_.get(); }
  TText* GetIntroText() const { return introText_.get(); }
  KRTTextSprite* GetScoreText() const { return score_.get(); }
  KRTTextSprite* GetTotalText() const { return total_.get(); }
  KRTTextSprite* GetTotalLabel() const { return totalLabel_.get(); }
  KRTTextSprite* GetExpertReachedText() const { return expertReached_.get(); }
  KRTTextSprite* GetServedCount() const { return servedCount_.get(); }
  KRTTextSprite* GetLostCount() const { return lostCount_.get(); }
  KRTTextSprite* GetResultTitle() const { return resultTitle_.get(); }
  KRTTextSprite* GetMainText() const { return mainText_.get(); }
  TSprite* GetBackdrop() const;
  bool HasOverview() const { return hasOverview_; }

 private:
  void BuildButton(TImageButton& button, const str& up, const str& over, const str& down, const str& message,
                   const str& mask);
  void ShowIntro();
  void BuildIntroOverview();
  void ResetSlide(float start);
  // Places every element for the slide offset.
  void Layout();
  // Takes a child window back out of the tree into its holder.
  template <class W>
  void Detach(std::unique_ptr<W>& holder, W* window);
  void DetachAll();
  void AddWindow(TWindow* window, int x, int y);

  TGame* game_;
  bool endless_ = false;
  std::shared_ptr<TBrellumSprite> backdrop_;
  // The buttons and text windows are owned here while detached; while added they hang in
  // the window tree and the holder is empty (the raw pointers stay valid either way).
  std::unique_ptr<TImageButton> continueButton_;
  std::unique_ptr<TImageButton> workoutButton_;
  std::unique_ptr<TImageButton> restartButton_;
  std::unique_ptr<TText> introTitle_;
  std::unique_ptr<TText> introText_;
  std::unique_ptr<TText> endlessText_;
  std::unique_ptr<TText> goalLine_;
  std::unique_ptr<TText> expertLine_;
  TWindow* windows_[8] = {};
  str texts_[4];
  int mode_ = kIntro;
  float overviewX_ = 0, overviewY_ = 0;
  float overviewTitleX_ = 0, overviewTitleY_ = 0;
  int player_ = -1;
  bool hideExpertLine_ = false;
  bool hasOverview_ = false;
  str title_;
  std::shared_ptr<TBrellumSprite> popupFrame_;
  std::shared_ptr<KRAnimSprite> servedFigure_;
  std::shared_ptr<KRAnimSprite> lostFigure_;
  std::shared_ptr<TBrellumSprite> squares_[2];
  std::shared_ptr<TBrellumSprite> gauges_[2];
  std::shared_ptr<KRTTextSprite> labels_[2];
  std::shared_ptr<KRTTextSprite> servedCount_;
  std::shared_ptr<KRTTextSprite> lostCount_;
  std::shared_ptr<KRTTextSprite> mainText_;
  std::shared_ptr<KRTTextSprite> resultTitle_;
  std::shared_ptr<KRTTextSprite> resultSubtitle_;
  std::shared_ptr<KRTTextSprite> expertReached_;
  std::shared_ptr<KRTTextSprite> scoreLabel_;
  std::shared_ptr<KRTTextSprite> score_;
  std::shared_ptr<KRTTextSprite> totalLabel_;
  std::shared_ptr<KRTTextSprite> total_;
  std::shared_ptr<KRTTextSprite> overviewTitle_;
  std::shared_ptr<TBrellumSprite> expertIcon_;
  std::shared_ptr<TBrellumSprite> prizes_[2];
  std::shared_ptr<KRAnimSprite> overview_;
  float slideY_ = kSlideStart;
  bool arrived_ = false;
  int32_t slideTimeMs_ = 0;
  std::shared_ptr<TSound> sound_;
};
