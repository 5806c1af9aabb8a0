#pragma once
// TScoreBoard: the head-up display along the bottom of the level. It owns the level's
// TScoring, shows the total, the goal to reach (the pass goal, then the expert goal), the
// level number, and either a gauge of the customers still to come (story levels) or the
// endless counter, and plays a celebration effect the first time each goal is reached.
// Gym objects score through AddScore, which they reach as the level's TScoreEvents.

#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/gym/model/level_member.h"
#include "game/gym/model/score_events.h"
#include "game/sprite/brellum_sprite.h"

class TAnimatedSprite;
class TScoring;
class TTextSprite;
class TTexture;

class TScoreBoard : public TBrellumSprite, public TLevelMember, public TScoreEvents {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TScoreBoard::ClassId); }

  static constexpr const char* kFont = "fonts/rounded_sans.mvec";
  static constexpr const char* kGoalEffect = "fx/fx_goal_reached.lua";
  static constexpr const char* kExpertGoalEffect = "fx/fx_expert_goal_reached.lua";
  // Walk-outs took the cash back under a goal already reached.
  static constexpr const char* kGoalLostEffect = "fx/fx_goal_lost.lua";

  TScoreBoard(int layer, int venue, int level);
  ~TScoreBoard() override;
  // Along the bottom edge of the 800 x 600 screen, with the HUD picture.
  static std::shared_ptr<TScoreBoard> Create(int layer, int venue, int level);
  // The HUD picture's panel covers its left part, 624 x 96 at the screen's bottom-left
  // corner; the rest of its strip shows the floor.
  static constexpr int kPanelWidth = 624;
  static constexpr int kPanelHeight = 96;
  // The part of the floor the panel hides, in screen pixels.
  static TRect CoveredFloor();

  const char* GetClassName() const override { return "TScoreBoard"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumSprite::IsKindOf(id); }

  // Builds the display and the scoring (at layer + 2); needs the owning level.
  void Init(int layer);
  int AddScore(int points, int type, str& chainText) override;
  // Rounded down to a multiple of 100.
  void SetGoal(int value);
  void SetExpertGoal(int value);
  void SetLevel(int venue, int level);
  void ShowScore(bool show);
  // Refreshes the score text, the endless counter or the customer gauge (dt in ms).
  void Update(int dt);
  // The display between levels: cash block, level header and score label rearranged.
  void LayoutForUpgrade();
  // Shows the goal or the expert goal, whichever the total has not reached yet.
  void RefreshGoal(int value);

  TScoring* GetScoring() const { return scoring_.get(); }
  std::shared_ptr<TScoring> GetScoringPtr() const { return scoring_; }
  int GetScore() const;
  // Sets the total directly (a restarted level starts at 0).
  void SetScore(int score);
  int GetGoal() const { return goal_; }
  int GetExpertGoal() const { return expertGoal_; }
  int GetVenue() const { return venue_; }
  int GetLevel() const { return level_; }
  void SetCustomerCount(int count);
  int GetCustomerCount() const { return customerCount_; }
  bool IsShowingExpertGoal() const { return showingExpertGoal_; }
  bool HasPlayedGoalEffect() const { return goalEffectPlayed_; }
  bool HasPlayedExpertEffect() const { return expertEffectPlayed_; }
  // The gauge frame for `customers` in all, `waiting` still in the line and a gauge of
  // `frames` frames; frame 0 when the level has no customers.
  static int GaugeFrame(int customers, int waiting, int frames);
  // How much of the row of five figures under the endless counter is lit for the walk-outs
  // the gym can still take, in pixels from its left edge; the rest is dimmed.
  static int LitFiguresWidth(int walkOutsLeft, int pictureWidth);
  // The big number of the first cell: "venue.level" for a day of the story, the goal round
  // for endless play.
  static str LevelNumberText(bool endless, int venue, int level);

  TTextSprite* GetGoalLabel() const { return goalLabel_.get(); }
  TTextSprite* GetGoalValue() const { return goalValue_.get(); }
  TTextSprite* GetScoreLabel() const { return scoreLabel_.get(); }
  TTextSprite* GetLevelNumber() const { return levelNumber_.get(); }
  TTextSprite* GetEndlessCounter() const { return endlessCounter_.get(); }
  TTextSprite* GetLevelHeader() const { return levelHeader_.get(); }
  TTextSprite* GetCounterLabel() const { return counterLabel_.get(); }
  TSprite* GetCashBlock() const { return cashBlock_.get(); }
  TAnimatedSprite* GetGauge() const { return gauge_.get(); }
  // Story levels: the customers arrived so far, of all the day's ("1 / 3").
  TTextSprite* GetArrivedCount() const { return arrivedCount_.get(); }
  // Endless levels: the figures for the walk-outs left, and the dimmed ones for those taken.
  TSprite* GetFigures() const { return gaugeFrame_.get(); }
  TSprite* GetLostFigures() const { return lostFigures_.get(); }

 private:
  std::shared_ptr<TTextSprite> MakeText(const str& text, float x, float y, int width, int height, int size,
                                        int red, int green, int blue);
  std::shared_ptr<TSprite> MakePicture(const char* texture, float x, float y);
  void MakeLevelNumber();
  void PlayEffect(const char* script);
  // The middle cell as the level stands: the gauge and the count of arrivals, or the
  // walk-outs left.
  void RefreshMiddleCell();
  void ShowArrived(int arrived);
  void ShowWalkOutsLeft(int walkOutsLeft);

  int goal_ = 0;
  int expertGoal_ = 0;
  std::shared_ptr<TTextSprite> goalLabel_;
  std::shared_ptr<TTextSprite> goalValue_;
  std::shared_ptr<TTextSprite> scoreLabel_;
  std::shared_ptr<TTextSprite> levelNumber_;
  std::shared_ptr<TTextSprite> endlessCounter_;
  std::shared_ptr<TTextSprite> levelHeader_;
  std::shared_ptr<TTextSprite> counterLabel_;
  std::shared_ptr<TSprite> gaugeFrame_;
  std::shared_ptr<TSprite> lostFigures_;
  std::shared_ptr<TTextSprite> arrivedCount_;
  std::shared_ptr<TSprite> counterShadow_;
  std::shared_ptr<TSprite> glow_;
  std::shared_ptr<TSprite> goalCell_;
  std::shared_ptr<TSprite> cashBlock_;
  std::shared_ptr<TTexture> cashTexture_;
  std::shared_ptr<TAnimatedSprite> gauge_;
  std::shared_ptr<TScoring> scoring_;
  int level_ = 0;
  int venue_ = 0;
  TVec2 levelNumberPosition_{97, 60};
  TVec2 scorePosition_{416, 65};
  bool showingExpertGoal_ = false;
  bool goalEffectPlayed_ = false;
  // The total stood at the goal or above after the last score.
  bool atGoal_ = false;
  bool expertEffectPlayed_ = false;
  int customerCount_ = 0;
  // What the middle cell shows now; -1 before the first update.
  int shownArrived_ = -1;
  int shownWalkOutsLeft_ = -1;
  bool endless_ = false;
};
