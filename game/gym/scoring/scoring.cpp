#include "game/gym/scoring/scoring.h"

#include "game/sprite/moving_particle.h"

std::shared_ptr<TScoring> TScoring::Create(TGame* game, int layer, int x, int y) {
  (void)layer;
  return std::make_shared<TScoring>(game, x, y);
}

TScoring::TScoring(TGame* game, int x, int y) : textX_(x), textY_(y), game_(game) {}
TScoring::~TScoring() = default;

int TScoring::AddScore(int points, int type, str& chainText) {
  (void)type;
  (void)chainText;
  return points;
}
void TScoring::UpdateText(int dt) { (void)dt; }
str TScoring::FormatTotal(int total) {
  (void)total;
  return str();
}
void TScoring::SetColors(const TColor& notAboveZero, const TColor& aboveZero) {
  colorNotAboveZero_ = notAboveZero;
  colorAboveZero_ = aboveZero;
}
void TScoring::CountStatistic(const char* key) const { (void)key; }
