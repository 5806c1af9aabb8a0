#include "game/gym/scoring/score_board.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/animated_texture.h"
#include "core/render/texture.h"
#include "core/sprite/animated_sprite.h"
#include "core/sprite/text_sprite.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/model/customer_queue.h"
#include "game/gym/model/level_model.h"
#include "game/gym/scoring/scoring.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr const char* kHudTexture = "assets/images/ui/ingame/ingamehud01";
constexpr int kScreenHeight = 600;
constexpr int kCentred = 5;
// The light text colour, also given to the score text in both of its states.
constexpr int kLight[3] = {231, 250, 250};
constexpr int kCyan[3] = {45, 231, 242};
// The row of figures under the middle cell's counter: five, 15 pixels apart from x = 14 of
// the picture, each about 10 wide.
constexpr const char* kFiguresTexture = "assets/images/ui/ingame/gauge01";
constexpr int kFigureCount = 5;
constexpr int kFirstFigureX = 14;
constexpr int kFigureSpacing = 15;
constexpr float kFiguresX = 190, kFiguresY = 65;
// A figure for a walk-out already taken.
constexpr float kLostFigureAlpha = 0.25f;

TStringTable* Strings() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetStringTable() : nullptr;
}

str Text(const char* label) {
  TStringTable* strings = Strings();
  return strings ? strings->GetString(label) : str(label);
}

// The label's text with its first "%d" replaced by the value and "%%" by "%". Text from the
// string table is data, never a format string.
str FillNumber(const str& pattern, int value) {
  std::string out;
  const std::string in = pattern.c_str();
  bool filled = false;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 1 < in.size()) {
      if (in[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (in[i + 1] == 'd' && !filled) {
        out += std::to_string(value);
        filled = true;
        ++i;
        continue;
      }
    }
    out += in[i];
  }
  return str(out.c_str());
}

}  // namespace

TScoreBoard::TScoreBoard(int layer, int venue, int level) : TBrellumSprite(layer), level_(level), venue_(venue) {
  SetTexture(GetGameTexture(kHudTexture));
  SetPosition(0, static_cast<float>(kScreenHeight - GetHeight()));
}

TScoreBoard::~TScoreBoard() = default;

TRect TScoreBoard::CoveredFloor() { return TRect(0, kScreenHeight - kPanelHeight, kPanelWidth, kScreenHeight); }

std::shared_ptr<TScoreBoard> TScoreBoard::Create(int layer, int venue, int level) {
  return std::make_shared<TScoreBoard>(layer, venue, level);
}

std::shared_ptr<TTextSprite> TScoreBoard::MakeText(const str& text, float x, float y, int width, int height, int size,
                                                   int red, int green, int blue) {
  auto sprite = TTextSprite::Create(width, height, kCentred, kFont, size,
                                    TColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f), 0);
  sprite->SetSpec(TDrawSpec(TVec2(x, y), 1.0f, 1.0f, 0));
  sprite->SetText(text);
  AddChild(sprite);
  return sprite;
}

std::shared_ptr<TSprite> TScoreBoard::MakePicture(const char* texture, float x, float y) {
  auto sprite = TSprite::Create(0, GetGameTexture(texture));
  sprite->SetSpec(TDrawSpec(TVec2(x, y), 1.0f, 1.0f, 0));
  AddChild(sprite);
  return sprite;
}

str TScoreBoard::LevelNumberText(bool endless, int venue, int level) {
  // Endless play has no days: its number counts the goals reached, from round 1.
  return endless ? str::Format("%d", level) : str::Format("%d.%d", venue, level);
}

void TScoreBoard::MakeLevelNumber() {
  if (levelNumber_) RemoveChild(levelNumber_);
  levelNumber_ = MakeText(LevelNumberText(endless_, venue_, level_), levelNumberPosition_.x, levelNumberPosition_.y,
                          100, 30, 30, kCyan[0], kCyan[1], kCyan[2]);
}

void TScoreBoard::Init(int layer) {
  endless_ = LevelOf(*this) && LevelOf(*this)->IsEndless();
  goalCell_ = MakePicture("assets/images/ui/ingame/goalcell", 300, 39);
  cashTexture_ = GetGameTexture("assets/images/ui/ingame/cashblock");
  cashBlock_ = TSprite::Create(0, cashTexture_);
  cashBlock_->SetSpec(TDrawSpec(TVec2(415, 65), 1.0f, 1.0f, 0));
  AddChild(cashBlock_);
  gaugeFrame_ = MakePicture(kFiguresTexture, kFiguresX, kFiguresY);
  if (endless_) {
    // One figure a walk-out the gym can still take: the lit ones and, beside them, the
    // dimmed ones of those taken.
    lostFigures_ = MakePicture(kFiguresTexture, kFiguresX, kFiguresY);
    lostFigures_->GetSpec().alpha = kLostFigureAlpha;
  } else {
    // A story day has its own number of customers, which five figures would misstate: the
    // cell counts them instead.
    gaugeFrame_->SetVisible(false);
  }
  if (endless_) {
    counterShadow_ = MakePicture("assets/images/ui/ingame/compteurshadow01", 183, 50);
    counterShadow_->SetSpec(TDrawSpec(TVec2(183, 50), 1.0f, 0.85f, 0));
    glow_ = MakePicture("assets/images/ui/ingame/glowhud01", 211, 50);
  } else {
    counterShadow_ = MakePicture("assets/images/ui/ingame/compteurshadow01", 198, 65);
    counterShadow_->SetSpec(TDrawSpec(TVec2(198, 65), 1.0f, 0.7f, 0));
  }
  levelHeader_ = MakeText(Text(endless_ ? "hud.label.round" : "current_level_header"), 97, 30, 90, 50, 12, kLight[0],
                          kLight[1], kLight[2]);
  MakeLevelNumber();
  // The middle cell's picture says nothing by itself: customers arrived in a story level
  // (as its gauge fills), walk-outs the gym can still take in endless play.
  counterLabel_ = MakeText(Text(endless_ ? "hud.label.lives" : "hud.label.customers"), 198, 30, 96, 50, 12, kLight[0],
                           kLight[1], kLight[2]);
  goalLabel_ = MakeText(str(), 300, 39, 100, 30, 12, kCyan[0], kCyan[1], kCyan[2]);
  goalValue_ = MakeText(str::Format("$%d", goal_), 302, 65, 100, 20, 16, kLight[0], kLight[1], kLight[2]);

  scoring_ = TScoring::Create(LevelOf(*this), layer + 2, static_cast<int>(scorePosition_.x), static_cast<int>(scorePosition_.y));
  const TColor light(kLight[0] / 255.0f, kLight[1] / 255.0f, kLight[2] / 255.0f, 1.0f);
  scoring_->SetColors(light, light);
  scoring_->SetGoal(goal_);
  scoring_->SetExpertGoal(expertGoal_);
  if (scoring_->GetTextPtr()) AddChild(scoring_->GetTextPtr());

  scoreLabel_ = MakeText(Text("hud.label.score"), 415, 38, 100, 20, 14, kCyan[0], kCyan[1], kCyan[2]);
  if (endless_) {
    // The walk-outs left show from the start, under the intro card too: play updates them.
    const int lives = LevelOf(*this) ? LevelOf(*this)->GetEndlessLives() : 0;
    endlessCounter_ = MakeText(str::Format("%d", lives), 210, 51, 50, 50, 30, kLight[0], kLight[1], kLight[2]);
  } else {
    arrivedCount_ = MakeText(str(), 198, 76, 96, 20, 14, kLight[0], kLight[1], kLight[2]);
    gauge_ = TAnimatedSprite::Create(0);
    gauge_->SetTexture(GetGameAnimation("assets/images/ui/ingame/gauge.anm"));
    gauge_->SetFrame(0);
    gauge_->SetSpec(TDrawSpec(TVec2(198, 47), 1.0f, 1.0f, 0));
    AddChild(gauge_);
  }
  RefreshMiddleCell();
  RefreshGoal(goal_);
}

int TScoreBoard::GetScore() const { return scoring_ ? scoring_->GetTotal() : 0; }

void TScoreBoard::SetScore(int score) {
  if (scoring_) scoring_->SetTotal(score);
}

void TScoreBoard::PlayEffect(const char* script) {
  if (LevelOf(*this)) LevelOf(*this)->GetSpecialEffects().PlayScript(script, nullptr);
}

int TScoreBoard::AddScore(int points, int type, str& chainText) {
  if (!scoring_) return points;
  const int added = scoring_->AddScore(points, type, chainText);
  const int total = scoring_->GetTotal();
  if (total < goal_) {
    // The goal counts at the day's end: falling back under it is said as reaching it was,
    // and reaching it again says so again.
    if (atGoal_ && !endless_) PlayEffect(kGoalLostEffect);
    if (atGoal_) goalEffectPlayed_ = false;
    atGoal_ = false;
    if (showingExpertGoal_) RefreshGoal(goal_);
    return added;
  }
  atGoal_ = true;
  if (total >= expertGoal_) {
    if (!expertEffectPlayed_ && !endless_) PlayEffect(kExpertGoalEffect);
    expertEffectPlayed_ = true;
    return added;
  }
  if (total >= goal_) {
    if (!showingExpertGoal_) RefreshGoal(expertGoal_);
    if (!goalEffectPlayed_ && !endless_) PlayEffect(kGoalEffect);
    goalEffectPlayed_ = true;
  }
  return added;
}

void TScoreBoard::SetGoal(int value) {
  goal_ = value / 100 * 100;
  if (scoring_) scoring_->SetGoal(goal_);
  RefreshGoal(goal_);
  if (goalValue_) goalValue_->SetText(str::Format("$%d", goal_));
}

void TScoreBoard::SetExpertGoal(int value) {
  expertGoal_ = value;
  if (scoring_) scoring_->SetExpertGoal(expertGoal_);
  RefreshGoal(expertGoal_);
}

void TScoreBoard::RefreshGoal(int value) {
  if (!Strings()) return;
  const char* label;
  if (GetScore() < goal_) {
    label = "hud.label.goal";
    if (goalValue_) goalValue_->SetText(str::Format("$%d", goal_));
    showingExpertGoal_ = false;
  } else {
    label = "hud.label.expertgoal";
    if (goalValue_) goalValue_->SetText(str::Format("$%d", expertGoal_));
    showingExpertGoal_ = true;
  }
  if (goalLabel_) goalLabel_->SetText(FillNumber(Text(label), value));
}

void TScoreBoard::SetLevel(int venue, int level) {
  venue_ = venue;
  level_ = level;
  if (scoring_) MakeLevelNumber();
}

void TScoreBoard::ShowScore(bool show) {
  if (scoring_ && scoring_->GetText()) scoring_->GetText()->SetVisible(show);
}

int TScoreBoard::GaugeFrame(int customers, int waiting, int frames) {
  if (customers <= 0 || frames <= 0) return 0;
  const int64_t frame = static_cast<int64_t>(customers - waiting) * frames / customers;
  return static_cast<int>(frame);
}

int TScoreBoard::LitFiguresWidth(int walkOutsLeft, int pictureWidth) {
  if (walkOutsLeft <= 0) return 0;
  if (walkOutsLeft >= kFigureCount) return pictureWidth;
  // Halfway between the last lit figure and the first dimmed one.
  return std::min(pictureWidth, kFirstFigureX + kFigureSpacing * walkOutsLeft - kFigureSpacing / 2);
}

void TScoreBoard::ShowWalkOutsLeft(int walkOutsLeft) {
  if (walkOutsLeft == shownWalkOutsLeft_ || !gaugeFrame_ || !lostFigures_ || !gaugeFrame_->GetTexture()) return;
  shownWalkOutsLeft_ = walkOutsLeft;
  const int width = gaugeFrame_->GetTexture()->GetWidth();
  const int height = gaugeFrame_->GetTexture()->GetHeight();
  const int lit = LitFiguresWidth(walkOutsLeft, width);
  // Both parts keep the picture's place: each is drawn from its own left edge.
  const auto showPart = [&](TSprite& part, int left, int right) {
    TDrawSpec& spec = part.GetSpec();
    spec.flags |= TDrawSpec::kSourceRect | TDrawSpec::kOrigin;
    spec.sourceRect = TRect(left, 0, right, height);
    spec.origin = TVec2(static_cast<float>(width / 2 - left), static_cast<float>(height / 2));
    part.SetVisible(right > left);
  };
  showPart(*gaugeFrame_, 0, lit);
  showPart(*lostFigures_, lit, width);
}

void TScoreBoard::ShowArrived(int arrived) {
  if (arrived == shownArrived_ || !arrivedCount_) return;
  shownArrived_ = arrived;
  arrivedCount_->SetText(str::Format("%d / %d", arrived, customerCount_));
}

void TScoreBoard::SetCustomerCount(int count) {
  customerCount_ = count;
  shownArrived_ = -1;
  RefreshMiddleCell();
}

void TScoreBoard::RefreshMiddleCell() {
  if (endless_) {
    if (!LevelOf(*this)) return;
    const int lives = LevelOf(*this)->GetEndlessLives();
    if (endlessCounter_) endlessCounter_->SetText(str::Format("%d", lives));
    ShowWalkOutsLeft(lives);
    return;
  }
  if (!gauge_) return;
  const TCustomerQueue* line = LevelOf(*this) ? LevelOf(*this)->GetCustomerQueue() : nullptr;
  const int waiting = line ? static_cast<int>(line->GetSchedule().size()) : 0;
  gauge_->SetFrame(GaugeFrame(customerCount_, waiting, gauge_->GetFrameCount() - 1));
  ShowArrived(customerCount_ - waiting);
}

void TScoreBoard::Update(int dt) {
  if (!IsVisible()) return;
  if (scoring_) scoring_->UpdateText(dt);
  RefreshMiddleCell();
}

void TScoreBoard::LayoutForUpgrade() {
  if (cashBlock_) {
    cashBlock_->SetVisible(true);
    cashBlock_->SetSpec(TDrawSpec(TVec2(340, 65), 1.0f, 1.0f, 0));
  }
  if (levelHeader_) {
    levelHeader_->SetVisible(true);
    levelHeader_->SetSpec(TDrawSpec(TVec2(97, 40), 1.0f, 1.0f, 0));
  }
  if (scoreLabel_) {
    scoreLabel_->SetVisible(true);
    scoreLabel_->SetSpec(TDrawSpec(TVec2(340, 40), 1.0f, 1.0f, 0));
  }
}
