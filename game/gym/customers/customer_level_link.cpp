// What a customer asks of its level: tuning values, scores, floating texts, effects, sounds,
// the cursor and statistics. A customer that belongs to no level (made by type alone, or in
// a test) gets zeros and does nothing here.
#include <optional>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/script/game_state.h"
#include "core/sound/sound.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/stations/req_bubble.h"

void TBrellumCustomer::CreateBubble() {
  bubble_ = TReqBubble::Create(GetLayer() + 1);
  bubble_->SetDrawnLater(true);
  AddChild(bubble_);
  bubble_->ShowRequest(kRequestNone);
}

void TBrellumCustomer::PlaceBubble(int left, int top) {
  if (!bubble_) return;
  // Measured by its frame relative to its own position.
  const TRect frame = bubble_->GetBounds(0);
  const TGamePoint at = bubble_->GetPosition();
  bubblePlace_ = TGamePoint{left - (frame.left - at.x), top - (frame.top - at.y)};
  bubble_->SetPosition(static_cast<float>(bubblePlace_.x), static_cast<float>(bubblePlace_.y));
}

void TBrellumCustomer::KeepBubbleClearOfMarks() {
  if (!bubble_) return;
  int lower = 0, aside = 0;
  if (machine_ && !carried_ && LevelOf(*this)) {
    // The frame at its place beside the head, on the screen.
    bubble_->SetPosition(static_cast<float>(bubblePlace_.x), static_cast<float>(bubblePlace_.y));
    const TRect frame = bubble_->GetScreenBounds(0);
    std::vector<TRect> marks;
    for (const auto& machine : LevelOf(*this)->GetMachines())
      if (machine && machine != machine_ && machine->IsVisible()) {
        marks.push_back(machine->GetTickPlace());
        marks.push_back(machine->GetMatchCountPlace());
      }
    // Lower past every mark it meets on the way down.
    for (bool moved = true; moved;) {
      moved = false;
      for (const TRect& mark : marks) {
        const bool meets = frame.left < mark.right && mark.left < frame.right && frame.top + lower < mark.bottom &&
                           mark.top < frame.bottom + lower;
        if (!meets) continue;
        lower = mark.bottom + kBubbleClearance - frame.top;
        moved = true;
      }
    }
    // Kesh serves the customer from beside the machine, right where the bubble hangs: while
    // she stands there the bubble steps past her face, to her far side, or to her near side
    // where the far one runs off the screen.
    if (const std::optional<TRect> face = LevelOf(*this)->GetHeroineFaceArea()) {
      const TRect hanging(frame.left, frame.top + lower, frame.right, frame.bottom + lower);
      if (hanging.Overlaps(*face)) {
        aside = face->right + kBubbleClearance - frame.left;
        const int viewWidth = LevelOf(*this)->GetViewWidth();
        if (viewWidth > 0 && frame.right + aside > viewWidth) aside = face->left - kBubbleClearance - frame.right;
      }
    }
  }
  bubble_->SetPosition(static_cast<float>(bubblePlace_.x + aside), static_cast<float>(bubblePlace_.y + lower));
}

void TBrellumCustomer::ShowBubble(int icon) {
  if (bubble_) bubble_->ShowRequest(icon);
}

int TBrellumCustomer::TuningInt(float TGameTuning::*value) const {
  return LevelOf(*this) ? static_cast<int>(LevelOf(*this)->GetTuning().*value) : 0;
}

int TBrellumCustomer::AddScore(int points, int type, str& caption) {
  if (!LevelOf(*this)) return 0;
  TScoreEvents* board = LevelOf(*this)->GetScoreEvents();
  return board ? board->AddScore(points, type, caption) : 0;
}

int TBrellumCustomer::AddScoreFor(float TGameTuning::*points, int type, str& caption) {
  return AddScore(TuningInt(points), type, caption);
}

str TBrellumCustomer::Label(const char* label) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : str(label);
}

str TBrellumCustomer::ScoreText(int points, const char* label) {
  return str(kTextOutline) + str::Format("+%d<br>", points) + Label(label);
}

void TBrellumCustomer::ShowText(const str& text, int x, int y) {
  if (LevelOf(*this) && text.length() > 0) LevelOf(*this)->ShowFloatingText(text, x, y);
}

void TBrellumCustomer::PlaySound(int sound) {
  const auto& handle = sounds_[static_cast<size_t>(sound)];
  if (handle) handle->Play(false);
}

void TBrellumCustomer::PlayEffect(const char* script, int x, int y) {
  if (!LevelOf(*this)) return;
  EffectLaunchSpec launch;
  launch.position = TVec2{static_cast<float>(x), static_cast<float>(y)};
  LevelOf(*this)->GetSpecialEffects().PlayScript(script, &launch);
}

void TBrellumCustomer::CountStatistic(const char* key) {
  if (!key) return;
  if (TGameState* state = TGameState::GetGameState()) state->SetState(key, "1");
}

TPlaceUser* TBrellumCustomer::AsPlaceUser(const std::shared_ptr<TBrellumCustomer>& customer) { return customer.get(); }
