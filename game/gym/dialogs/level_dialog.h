#pragma once
// TLevelDialog: the popup over the gym: the level's intro before play, and the result
// screens when it is won or lost. The level window makes one for its lifetime, fills it,
// adds it as a child when a popup is due, slides it in on every update and removes it
// again. Its buttons send their message (code 55) to the dialog, which passes every
// message on to its parent, the level window.
//
// Everything is made in code: text windows and buttons (children while shown), and
// sprites drawn by the dialog itself: the backdrop, the popup frame, two customer figures
// with their counts, the score texts and pictures.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/ui/window.h"

class KRAnimSprite;
class KRTTextSprite;
class TBrellumSprite;
class TLevelModel;
class TImageButton;
class TSound;
class TSprite;
class TText;

class TLevelDialog : public TWindow {
 public:
  enum Mode : int { kIntro = 0, kWon = 1, kLost = 2 };

  static constexpr float kSlideStart = 1000.0f;
  // How long a card stands still on the screen before its buttons take a press: long enough
  // to see what it says, short enough not to feel slow. The clicks a player still makes for
  // what was there before (the gym, the cheer, the card before) fall inside it, and each one
  // starts it again, but never past kLongestSettleMs from when the card was seen standing:
  // a player who never stops clicking still gets through. The screen a card's button leads
  // to waits the same way. Longer than the gap of a steady, unhurried clicker (about one
  // click in 0.6 s), whose every click would otherwise find the moment over.
  static constexpr uint32_t kSettleMs = 700;
  static constexpr uint32_t kLongestSettleMs = 1500;
  // Every card of play waits that moment before it takes a press: this one once it is seen
  // standing, the pause card and the questions that come over the gym (from a key, from the
  // window's close button, or from a click on the card before) as they open, and the menu a
  // card's button leads to as it shows.
  static void HoldClicksAsACardOpens();
  // The result card's title lines, centred on the screen.
  static constexpr int kResultLineWidth = 600;
  static constexpr const char* kFont = "fonts/rounded_sans.mvec";
  static constexpr const char* kResultBackground = "assets/images/backgrounds/bgpopup01";
  static constexpr const char* kPopupFrame = "assets/images/ui/common/popup_intro";
  // The result cards' way back to the menu: its message name, which is also its label.
  static constexpr const char* kMainMenuMessage = "ui.dialog.mainmenu";
  // The won card's line when the score reached the expert goal.
  static constexpr const char* kExpertReachedLabel = "levelend.expertreached";
  // The lost card's line under its title on a story day: "%1%" the goal, "%2%" the cash earned.
  static constexpr const char* kLostGoalLabel = "levelend.lostgoal";
  // The end card of an endless run: its title, and the line under it: "%1%" the round the
  // run reached, "%2%" the most cash it held.
  static constexpr const char* kEndlessEndTitleLabel = "levelend.endless.title";
  static constexpr const char* kEndlessReachedLabel = "levelend.endless.reached";
  // The lost card's line on the day's walk-outs: none, only in line ("%1%" of them), only from
  // a machine or the mat ("%1%"), or both ("%1%" in line, "%2%" from a machine); after it,
  // when the day saw them, the showers that broke down and the towels that never came (once,
  // or "%1%" times). Apart from it, under the buttons, a tip ("%1%"): on towels when one never
  // came, else on showers when one broke down, else the day's own.
  static constexpr const char* kNoWalkOutsLabel = "levelend.walkouts.none";
  static constexpr const char* kWalkOutsInLineLabel = "levelend.walkouts.line";
  static constexpr const char* kWalkOutsAtMachineLabel = "levelend.walkouts.machine";
  static constexpr const char* kWalkOutsBothLabel = "levelend.walkouts.both";
  static constexpr const char* kWalkOutsAtMachineNoMatLabel = "levelend.walkouts.machine.nomat";
  static constexpr const char* kWalkOutsBothNoMatLabel = "levelend.walkouts.both.nomat";
  static constexpr const char* kShowerBrokeLabel = "levelend.showers.one";
  static constexpr const char* kShowersBrokeLabel = "levelend.showers.many";
  static constexpr const char* kTowelMissedLabel = "levelend.towels.one";
  static constexpr const char* kTowelsMissedLabel = "levelend.towels.many";
  static constexpr const char* kTipLabel = "levelend.tip";
  static constexpr const char* kTowelTipLabel = "levelend.tip.towels";
  static constexpr const char* kShowerTipLabel = "levelend.tip.showers";

  // What a lost story day saw, as its card tells it.
  struct TLostDay {
    int walkedOutInLine = 0;
    int walkedOutAtMachine = 0;
    int showerBreakdowns = 0;
    int towelsMissed = 0;
    // Whether the gym has a stretching mat to walk out from: a day without one names machines only.
    bool matInGym = true;
  };

  explicit TLevelDialog(TLevelModel* game);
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
  // The lost card of an endless run shows what the run earned, not the cash left at its
  // end (walk-outs cost cash): the round it reached and the most cash it held in the line
  // under its title, the round and the player's best cash of any run (the figure the endless
  // intro calls "Best cash", this run's included) in its score boxes.
  void SetEndlessRun(int round, int runCash);
  // The lost card of a story day says what happened: how many walked out, waiting in line and
  // from a machine or the mat, and the broken showers and missed towels where there were any.
  // Its tip, marked as one and drawn apart, speaks of a towel or a shower only when the day
  // missed one or saw one break; else it is the day's own, which holds whatever happened.
  void SetWhatHappened(const TLostDay& day);
  // The tip a lost day's card gives for what the day saw (its text without the "Tip:" mark).
  str ChooseTip(const TLostDay& day) const;
  // Advances the slide-in by the elapsed milliseconds.
  void Animate(int32_t elapsedMs);
  void DropBackground();

  // Read back by the level and by tests.
  int GetMode() const { return mode_; }
  float GetSlideOffset() const { return slideY_; }
  bool HasArrived() const { return arrived_; }
  // Whether its buttons take a press now: it has been seen standing still for kSettleMs.
  bool TakesClicks() const;
  // Whether the player has seen it standing still: a frame has shown it at rest.
  bool IsSeenAtRest() const { return seenAtRest_; }
  const str& GetTitle() const { return title_; }
  const str& GetText(int index) const { return texts_[index]; }
  TImageButton* GetContinueButton() const { return continueButton_; }
  TImageButton* GetWorkoutButton() const { return workoutButton_; }
  TImageButton* GetRestartButton() const { return restartButton_; }
  TImageButton* GetMenuButton() const { return menuButton_; }
  TText* GetIntroTitle() const { return introTitle_; }
  TText* GetIntroText() const { return introText_; }
  TText* GetEndlessText() const { return endlessText_; }
  TText* GetGoalLine() const { return goalLine_; }
  TText* GetExpertLine() const { return expertLine_; }
  KRTTextSprite* GetScoreLabel() const { return scoreLabel_.get(); }
  KRTTextSprite* GetScoreText() const { return score_.get(); }
  KRTTextSprite* GetTotalLabel() const { return totalLabel_.get(); }
  KRTTextSprite* GetTotalText() const { return total_.get(); }
  KRTTextSprite* GetExpertReachedText() const { return expertReached_.get(); }
  KRTTextSprite* GetServedCount() const { return servedCount_.get(); }
  KRTTextSprite* GetLostCount() const { return lostCount_.get(); }
  KRTTextSprite* GetResultTitle() const { return resultTitle_.get(); }
  KRTTextSprite* GetResultSubtitle() const { return resultSubtitle_.get(); }
  KRTTextSprite* GetMainText() const { return mainText_.get(); }
  KRTTextSprite* GetTipText() const { return tip_.get(); }
  // The result cards' squares and their labels: 0 the served customers, 1 the lost ones.
  TSprite* GetSquare(int i) const { return squares_[i & 1].get(); }
  KRTTextSprite* GetCountLabel(int i) const { return labels_[i & 1].get(); }
  TSprite* GetBackdrop() const { return backdrop_.get(); }
  TSprite* GetPopupFrame() const { return popupFrame_.get(); }
  bool HasOverview() const { return overview_ != nullptr; }
  KRAnimSprite* GetOverview() const { return overview_.get(); }
  KRTTextSprite* GetOverviewCaption() const { return overviewTitle_.get(); }
  // Whether the result screen graded the score a failure.
  bool IsFailure() const { return failure_; }

 private:
  // Makes a child window held by this dialog while it is not shown.
  template <class W>
  W* Make(std::unique_ptr<W> window);
  // Shows a held window as a child at (x, y).
  void Attach(TWindow* window, int x, int y);
  void DetachAll();
  void ShowIntro();
  void BuildIntroOverview();
  void ResetSlide(float start);
  // The buttons take presses only once the card has been seen standing still for kSettleMs.
  void DisarmButtons();
  bool HasBeenShownAtRest() const;
  void ArmButtonsOnceSeen();
  // Lights the buttons that take a press, dims those that do not yet.
  void ShowButtonsReady();
  // Places every element for the slide offset.
  void Layout();

  TLevelModel* game_;
  bool endless_ = false;
  std::shared_ptr<TSprite> backdrop_;
  std::shared_ptr<TSprite> popupFrame_;
  // The child windows; the dialog holds those not shown in `held_`.
  std::vector<std::unique_ptr<TWindow>> held_;
  TImageButton* continueButton_ = nullptr;
  TImageButton* workoutButton_ = nullptr;
  TImageButton* restartButton_ = nullptr;
  TImageButton* menuButton_ = nullptr;
  TText* introTitle_ = nullptr;
  TText* introText_ = nullptr;
  TText* endlessText_ = nullptr;
  TText* goalLine_ = nullptr;
  TText* expertLine_ = nullptr;
  str texts_[4];
  int mode_ = kIntro;
  float overviewX_ = 0, overviewY_ = 0;
  float overviewTitleX_ = 0, overviewTitleY_ = 0;
  int player_ = -1;
  bool hideExpertLine_ = false;
  str title_;
  bool failure_ = false;
  std::shared_ptr<KRAnimSprite> servedFigure_;
  std::shared_ptr<KRAnimSprite> lostFigure_;
  std::shared_ptr<TSprite> squares_[2];
  std::shared_ptr<TSprite> gauges_[2];
  std::shared_ptr<KRTTextSprite> labels_[2];
  std::shared_ptr<KRTTextSprite> servedCount_;
  std::shared_ptr<KRTTextSprite> lostCount_;
  std::shared_ptr<KRTTextSprite> mainText_;
  // The lost card's tip, under its buttons: empty on every other card.
  std::shared_ptr<KRTTextSprite> tip_;
  std::shared_ptr<KRTTextSprite> resultTitle_;
  std::shared_ptr<KRTTextSprite> resultSubtitle_;
  std::shared_ptr<KRTTextSprite> expertReached_;
  std::shared_ptr<KRTTextSprite> scoreLabel_;
  std::shared_ptr<KRTTextSprite> score_;
  std::shared_ptr<KRTTextSprite> totalLabel_;
  std::shared_ptr<KRTTextSprite> total_;
  std::shared_ptr<KRTTextSprite> overviewTitle_;
  std::shared_ptr<TSprite> expertIcon_;
  std::shared_ptr<TSprite> prizes_[2];
  std::shared_ptr<KRAnimSprite> overview_;
  float slideY_ = kSlideStart;
  bool arrived_ = false;
  uint32_t arrivedAt_ = 0;  // on the platform's clock
  // What the frames have shown of it since it began to slide in.
  bool drawnWhileSliding_ = false;
  bool drawnAtRest_ = false;
  bool seenAtRest_ = false;
  int32_t slideTimeMs_ = 0;
  std::shared_ptr<TSound> sound_;
};
