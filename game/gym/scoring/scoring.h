#pragma once
// TScoring: the level's money. It keeps the total (never below 0), adds a bonus when the
// same kind of service is scored several times in a row (a chain), counts the play
// statistics of the services in the game-state store, and owns the floating text on the
// scoreboard that shows the total.

#include <cstdint>
#include <memory>

#include "core/app/color.h"
#include "core/base/str.h"
#include "game/gym/model/score_types.h"

class TLevelModel;
class TMovingParticle;
class TSound;

class TScoring {
 public:
  // Score types that neither extend nor break a chain.
  static constexpr int kTypeNeutral = kScoreColourMatch;
  static constexpr int kTypeNeutralToo = kScorePayment;
  // The type of scores that never chain.
  static constexpr int kTypeUnchained = kScoreUnchained;
  static constexpr int kTextFontSize = 24;
  static constexpr int kTextBoxWidth = 300;

  // Makes the score text at (x, y) in the game's root sprite and shows the first total.
  static std::shared_ptr<TScoring> Create(TLevelModel* game, int layer, int x, int y);
  TScoring(TLevelModel* game, int x, int y);
  virtual ~TScoring();
  TScoring(const TScoring&) = delete;
  TScoring& operator=(const TScoring&) = delete;

  // Adds the points with any chain bonus and answers what the total changed by: the total
  // stops at 0, so a loss larger than the total answers the total. A chain longer than one
  // writes " x<n>" into `chainText`.
  int AddScore(int points, int type, str& chainText);
  // Rebuilds the score text for the total and steps it by dt milliseconds.
  void UpdateText(int dt);
  // The text as UpdateText shows it for `total`.
  static str FormatTotal(int total);

  int GetTotal() const { return total_; }
  void SetTotal(int total) {
    total_ = total < 0 ? 0 : total;
    if (total_ > best_) best_ = total_;
  }
  // The highest the total has been: what the level earned before walk-outs cost any of it.
  int GetBest() const { return best_; }
  int GetGoal() const { return goal_; }
  void SetGoal(int goal) { goal_ = goal; }
  int GetExpertGoal() const { return expertGoal_; }
  void SetExpertGoal(int goal) { expertGoal_ = goal; }
  int GetLastType() const { return lastType_; }
  int GetChainLength() const { return chainLength_; }
  TMovingParticle* GetText() const { return text_.get(); }
  std::shared_ptr<TMovingParticle> GetTextPtr() const { return text_; }
  // The text's colours for a total of 0 and above it; the text takes them at once.
  void SetColors(const TColor& notAboveZero, const TColor& aboveZero);
  // The bonus per link of a chain; the level's tuning value "Scoring_Chaining_Bonus",
  // taken when the scoring is made (the level reads its tuning once).
  float GetChainingBonus() const { return chainingBonus_; }
  void SetChainingBonus(float bonus) { chainingBonus_ = bonus; }
  const TColor& GetTextColor() const { return total_ > 0 ? colorAboveZero_ : colorNotAboveZero_; }

 private:
  void CountStatistic(const char* key) const;

  std::shared_ptr<TMovingParticle> text_;
  int32_t total_ = 0;
  int32_t best_ = 0;
  int32_t goal_ = 0;
  int32_t expertGoal_ = 0;
  int32_t lastType_ = kTypeUnchained;
  int32_t chainLength_ = 0;
  int32_t textX_ = 0;
  int32_t textY_ = 0;
  TColor colorNotAboveZero_{0.87f, 0.05f, 0.28f, 1.0f};
  TColor colorAboveZero_{0.94f, 0.84f, 0.34f, 1.0f};
  std::shared_ptr<TSound> chainSound_;
  TLevelModel* game_ = nullptr;
  float chainingBonus_ = 0;
};
