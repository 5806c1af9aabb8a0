#include "game/gym/scoring/score_board.h"

#include "core/sprite/animated_sprite.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/scoring/scoring.h"

TScoreBoard::TScoreBoard(int layer, int venue, int level) : TBrellumSprite(layer), level_(level), venue_(venue) {}
TScoreBoard::~TScoreBoard() = default;

std::shared_ptr<TScoreBoard> TScoreBoard::Create(int layer, int venue, int level) {
  return std::make_shared<TScoreBoard>(layer, venue, level);
}

void TScoreBoard::Init(int layer) { (void)layer; }
int TScoreBoard::AddScore(int points, int type, str& chainText) {
  (void)type;
  (void)chainText;
  return points;
}
void TScoreBoard::SetGoal(int value) { goal_ = value / 100 * 100; }
void TScoreBoard::SetExpertGoal(int value) { expertGoal_ = value; }
void TScoreBoard::SetLevel(int venue, int level) {
  venue_ = venue;
  level_ = level;
}
void TScoreBoard::ShowScore(bool show) { (void)show; }
void TScoreBoard::Update(int dt) { (void)dt; }
void TScoreBoard::LayoutForUpgrade() {}
void TScoreBoard::RefreshGoal(int value) { (void)value; }
int TScoreBoard::GetScore() const { return 0; }
void TScoreBoard::SetScore(int score) { (void)score; }
int TScoreBoard::GaugeFrame(int customers, int waiting, int frames) {
  (void)customers;
  (void)waiting;
  (void)frames;
  return 0;
}
