// What a customer asks of its level: tuning values, scores, floating texts, effects, sounds,
// the cursor and statistics. A customer that belongs to no level (made by type alone, or in
// a test) gets zeros and does nothing here.
#include <algorithm>
#include <optional>
#include <utility>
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

void TBrellumCustomer::PlaceBubble(int left, int top, int otherSideRight) {
  if (!bubble_) return;
  // Measured by its frame relative to its own position.
  const TRect frame = bubble_->GetBounds(0);
  const TGamePoint at = bubble_->GetPosition();
  bubblePlace_ = TGamePoint{left - (frame.left - at.x), top - (frame.top - at.y)};
  bubbleOtherSide_ = TGamePoint{bubblePlace_.x - (left - otherSideRight) - frame.Width(), bubblePlace_.y};
  bubble_->PointRight(false);
  bubble_->SetPosition(static_cast<float>(bubblePlace_.x), static_cast<float>(bubblePlace_.y));
}

void TBrellumCustomer::KeepBubbleClearOfMarks() {
  if (!bubble_) return;
  TGamePoint place = bubblePlace_;
  bool pointsRight = false;
  if (machine_ && !carried_ && LevelOf(*this)) {
    TLevelModel& level = *LevelOf(*this);
    std::vector<TRect> marks;
    for (const auto& machine : level.GetMachines())
      if (machine && machine != machine_ && machine->IsVisible()) {
        marks.push_back(machine->GetTickPlace());
        marks.push_back(machine->GetMatchCountPlace());
      }
    // The bubble's frame on the screen with its point at `at`, lowered past every mark it
    // meets on the way down.
    const auto hangAt = [&](TGamePoint at) {
      bubble_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
      TRect frame = bubble_->GetScreenBounds(0);
      for (bool moved = true; moved;) {
        moved = false;
        for (const TRect& mark : marks) {
          if (!frame.Overlaps(mark)) continue;
          const int lower = mark.bottom + kBubbleClearance - frame.top;
          frame = TRect(frame.left, frame.top + lower, frame.right, frame.bottom + lower);
          at.y += lower;
          moved = true;
        }
      }
      return std::pair<TGamePoint, TRect>{at, frame};
    };
    const auto [besideHead, frame] = hangAt(bubblePlace_);
    place = besideHead;
    // Kesh serves the customer from beside the machine, right where the bubble hangs: while
    // she stands there the bubble goes to the customer's other side, its tail pointing back
    // at him (on her far side its tail would point at her, and it would read as hers). Where
    // that side has no room, it steps past her face, to her far side or her near one.
    if (const std::optional<TRect> face = level.GetHeroineFaceArea(); face && frame.Overlaps(*face)) {
      // It may reach a little into the customer's own frame (the room around his figure) to
      // stay on the screen, a margin off its edge, and clear of a neighbour's bubble. Moved
      // in from the edge before it is lowered, so that it is lowered past the marks it then
      // meets.
      TGamePoint start = bubbleOtherSide_;
      bubble_->SetPosition(static_cast<float>(start.x), static_cast<float>(start.y));
      const int fromEdge = std::max(0, kBubbleScreenMargin - bubble_->GetScreenBounds(0).left);
      if (fromEdge <= kBubbleNudge) start.x += fromEdge;
      const std::pair<TGamePoint, TRect> hung = hangAt(start);
      TGamePoint otherSide = hung.first;
      TRect there = hung.second;
      std::vector<TRect> bubbles;
      for (const auto& other : level.GetCustomers())
        if (other.get() != this && other->IsVisible() && other->bubble_ && other->bubble_->IsVisible())
          bubbles.push_back(other->bubble_->GetScreenBounds(0));
      int nudge = 0;
      for (const TRect& other : bubbles)
        if (there.Overlaps(other)) nudge = std::max(nudge, other.right + kBubbleClearance - there.left);
      if (nudge > 0 && nudge + fromEdge <= kBubbleNudge) {
        otherSide.x += nudge;
        there = TRect(there.left + nudge, there.top, there.right + nudge, there.bottom);
      }
      // A neighbour's bubble still in the way: it rises above that one, its tail then on his
      // head from above.
      int rise = 0;
      for (const TRect& other : bubbles)
        if (there.Overlaps(other)) rise = std::max(rise, there.bottom + kBubbleClearance - other.top);
      if (rise > 0) {
        otherSide.y -= rise;
        there = TRect(there.left, there.top - rise, there.right, there.bottom - rise);
      }
      const bool onAMark =
          std::any_of(marks.begin(), marks.end(), [&](const TRect& mark) { return there.Overlaps(mark); });
      const int viewWidth = level.GetViewWidth();
      const bool onScreen = there.left >= kBubbleScreenMargin && there.top >= 0 &&
                            (viewWidth <= 0 || there.right <= viewWidth - kBubbleScreenMargin);
      const bool room = !onAMark && onScreen && !there.Overlaps(*face) &&
                        std::none_of(bubbles.begin(), bubbles.end(), [&](const TRect& b) { return there.Overlaps(b); });
      if (room) {
        place = otherSide;
        pointsRight = true;
      } else {
        int aside = face->right + kBubbleClearance - frame.left;
        if (viewWidth > 0 && frame.right + aside > viewWidth - kBubbleScreenMargin)
          aside = face->left - kBubbleClearance - frame.right;
        // Never off the screen's left side either: rather over a little of her face.
        aside = std::max(aside, kBubbleScreenMargin - frame.left);
        place.x += aside;
      }
    }
  }
  bubble_->PointRight(pointsRight);
  bubble_->SetPosition(static_cast<float>(place.x), static_cast<float>(place.y));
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
