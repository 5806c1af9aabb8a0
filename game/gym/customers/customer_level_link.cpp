// What a customer asks of its level: tuning values, scores, floating texts, effects, sounds,
// the cursor and statistics. A customer that belongs to no level (made by type alone, or in
// a test) gets zeros and does nothing here.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/animated_texture.h"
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

namespace {

int OverlapArea(const TRect& a, const TRect& b) {
  const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

TRect Moved(const TRect& r, TGamePoint by) { return TRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y); }

// How far apart two rectangles stand, the larger of the gaps across and down (0 where they
// touch or overlap).
int Apart(const TRect& a, const TRect& b) {
  return std::max({0, a.left - b.right, b.left - a.right, a.top - b.bottom, b.top - a.bottom});
}

}  // namespace

std::optional<TRect> TBrellumCustomer::CardOnScreen() {
  if (!energyBar_ || energyBar_->GetParent() != this || !IsVisible()) return std::nullopt;
  TRect card = energyBar_->GetScreenBounds(0);
  for (const auto& bar : needsBars_)
    if (bar && bar->GetParent() == this && bar->IsVisible()) card.SetUnion(card, bar->GetScreenBounds(0));
  card = TRect(card.left - kPlateMargin, card.top - kPlateMargin, card.right + kPlateMargin, card.bottom + kPlateMargin);
  // The card itself as drawn, its see-through top left out.
  if (marksPlate_ && marksPlate_->GetParent() == this && marksPlate_->IsVisible())
    if (const TAnimatedTexture* plate = marksPlate_->GetAnimation()) {
      const int frame = marksPlate_->GetFrame();
      const TRect placed = marksPlate_->GetScreenBounds(0), bounds = plate->GetFrameBounds(frame),
                  drawn = plate->GetFrameDrawnBounds(frame);
      if (drawn.right > drawn.left)
        card.SetUnion(card, Moved(drawn, TGamePoint{placed.left - bounds.left, placed.top - bounds.top}));
    }
  return card;
}

int TBrellumCustomer::BubbleCover(const TRect& frame, bool pointsRight) {
  TLevelModel* level = LevelOf(*this);
  if (!level) return 0;
  // The corner the tail hangs from: over someone else it points at her.
  const TRect tail = pointsRight ? TRect(frame.right - kBubbleTailBox, frame.bottom - kBubbleTailBox, frame.right, frame.bottom)
                                 : TRect(frame.left, frame.bottom - kBubbleTailBox, frame.left + kBubbleTailBox, frame.bottom);
  const auto faceOf = [](const TRect& body) { return TRect(body.left, body.top, body.right, body.top + body.Height() / 3); };
  // How far right of a head at its height the bubble stands, as a bubble beside it would; none
  // where the head is not on its left or stands further off than a bubble and a half.
  const auto besideHead = [&](const TRect& face) -> std::optional<int> {
    const bool atItsHeight = face.top < frame.bottom && frame.top < face.bottom;
    const int gap = frame.left - face.right;
    if (!atItsHeight || face.left >= frame.left || gap >= frame.Width() * 3 / 2) return std::nullopt;
    return gap;
  };
  const TRect ownFace = faceOf(Moved(FigureBounds(GetState()), GetPosition()));
  const std::optional<int> besideOwn = besideHead(ownFace);
  const int ownApart = Apart(frame, ownFace);
  int cover = 0;
  for (const auto& other : level->GetCustomers()) {
    if (other.get() == this || !other->IsVisible() || other->gone_ || other->carried_) continue;
    const TRect body = Moved(other->FigureBounds(other->GetState()), other->GetPosition());
    const TRect face = faceOf(body);
    // Over her face or her card it reads as hers: that counts double, her tail on her more.
    cover += OverlapArea(frame, body) + OverlapArea(frame, face) + kTailWeight * OverlapArea(tail, body);
    if (const std::optional<TRect> card = other->CardOnScreen()) cover += 2 * OverlapArea(frame, *card);
    if (other->bubble_ && other->bubble_->IsVisible()) cover += 2 * OverlapArea(frame, other->bubble_->GetScreenBounds(0));
    // Where her own bubble would hang, it reads as hers as much; and so it does anywhere nearer
    // her than its owner's face (over his card, right under her feet).
    const std::optional<int> gap = besideHead(face);
    if ((gap && (!besideOwn || *gap < *besideOwn)) || Apart(frame, body) < ownApart)
      cover += 2 * frame.Width() * frame.Height();
  }
  return cover;
}

void TBrellumCustomer::KeepBubbleClearOfMarks() {
  if (!bubble_) return;
  TGamePoint place = bubblePlace_;
  bool pointsRight = false;
  std::vector<TRect> marks;
  std::optional<TRect> keshFace;
  if (machine_ && !carried_ && LevelOf(*this)) {
    TLevelModel& level = *LevelOf(*this);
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
    keshFace = level.GetHeroineFaceArea();
    if (const std::optional<TRect> face = keshFace; face && frame.Overlaps(*face)) {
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
  if (!carried_ && bubble_->IsVisible() && LevelOf(*this)) KeepBubbleOffOthers(marks, keshFace);
}

void TBrellumCustomer::KeepBubbleOffOthers(const std::vector<TRect>& marks, const std::optional<TRect>& keshFace) {
  TLevelModel& level = *LevelOf(*this);
  const int viewWidth = level.GetViewWidth();
  const std::optional<TRect> ownCard = CardOnScreen();
  const std::vector<TRect> lessonArrows = level.GetLessonArrowAreas();
  struct Side {
    TGamePoint place;
    bool pointsRight;
    TRect frame;
  };
  const auto frameAt = [&](TGamePoint at, bool right) {
    bubble_->PointRight(right);
    bubble_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    return bubble_->GetScreenBounds(0);
  };
  // What it hides besides the others: a machine's mark; none where it leaves the screen or
  // covers her own card or Kesh's face.
  const auto costOf = [&](const Side& side) -> std::optional<int> {
    const TRect& f = side.frame;
    if (f.left < kBubbleScreenMargin || f.top < 0 || (viewWidth > 0 && f.right > viewWidth - kBubbleScreenMargin))
      return std::nullopt;
    if (ownCard && f.Overlaps(*ownCard)) return std::nullopt;
    // Where Kesh serves her, her face shows whole.
    if (keshFace && f.Overlaps(*keshFace)) return std::nullopt;
    int cost = BubbleCover(f, side.pointsRight);
    for (const TRect& mark : marks) cost += 2 * OverlapArea(f, mark);
    // The lesson's arrow points at what its hint speaks of, often this very bubble.
    for (const TRect& arrow : lessonArrows) cost += 4 * OverlapArea(f, arrow);
    return cost;
  };
  const Side chosen{bubble_->GetPosition(), bubble_->PointsRight(), bubble_->GetScreenBounds(0)};
  const std::optional<int> chosenCost = costOf(chosen);
  if (chosenCost && *chosenCost == 0) return;

  // The other sides beside her face, lowered past the marks below as the first was, and the
  // place over her card, its tail on her head from above.
  std::vector<Side> sides;
  const auto lowerPastMarks = [&](TGamePoint at, bool right) {
    TRect frame = frameAt(at, right);
    for (bool moved = true; moved;) {
      moved = false;
      for (const TRect& mark : marks)
        if (frame.Overlaps(mark)) {
          const int lower = mark.bottom + kBubbleClearance - frame.top;
          at.y += lower;
          frame = frameAt(at, right);
          moved = true;
        }
    }
    sides.push_back({at, right, frame});
  };
  // On her left it stays a margin off the screen's side, reaching a little into her frame.
  const auto onScreen = [&](TGamePoint at, bool right) {
    const TRect frame = frameAt(at, right);
    if (right && frame.left < kBubbleScreenMargin && kBubbleScreenMargin - frame.left <= kBubbleNudge)
      at.x += kBubbleScreenMargin - frame.left;
    return at;
  };
  for (const bool right : {false, true}) {
    TGamePoint at = right ? bubbleOtherSide_ : bubblePlace_;
    const TRect frame = frameAt(at, right);
    // The card over her head reaches past her frame: the bubble starts clear of it, just
    // below it, still beside her face; on her left also aside of it, at its height.
    if (ownCard && frame.Overlaps(*ownCard)) {
      lowerPastMarks(onScreen(TGamePoint{at.x, at.y + ownCard->bottom + kBubbleClearance - frame.top}, right), right);
      if (right) at.x -= frame.right - (ownCard->left - kBubbleClearance);
    }
    lowerPastMarks(onScreen(at, right), right);
  }
  // Over her card, its tail's tip just past the middle of her head: reaching right of it, or
  // left of it where the screen ends.
  const TRect body = Moved(FigureBounds(GetState()), GetPosition());
  const int headTop = ownCard ? std::min(ownCard->top, body.top) : body.top;
  const int headMiddle = (body.left + body.right) / 2;
  for (const bool right : {false, true}) {
    const TRect here = frameAt(bubblePlace_, right);
    const int left = right ? headMiddle - here.Width() : headMiddle;
    TGamePoint at{bubblePlace_.x + left - here.left, bubblePlace_.y + headTop - kBubbleClearance - here.bottom};
    TRect frame = frameAt(at, right);
    sides.push_back({at, right, frame});
    // The lesson's arrow points down at her head from there: the bubble steps aside of it,
    // its tail still by her head.
    for (const TRect& arrow : lessonArrows)
      if (frame.Overlaps(arrow)) {
        at.x += right ? arrow.left - kBubbleClearance - frame.right : arrow.right + kBubbleClearance - frame.left;
        frame = frameAt(at, right);
        sides.push_back({at, right, frame});
      }
  }
  const Side* best = chosenCost ? &chosen : nullptr;
  int bestCost = chosenCost.value_or(0);
  for (const Side& side : sides) {
    const std::optional<int> cost = costOf(side);
    if (cost && (!best || *cost < bestCost)) {
      best = &side;
      bestCost = *cost;
    }
  }
  if (!best) best = &chosen;
  bubble_->PointRight(best->pointsRight);
  bubble_->SetPosition(static_cast<float>(best->place.x), static_cast<float>(best->place.y));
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
  if (LevelOf(*this) && text.length() > 0)
    LevelOf(*this)->ShowFloatingText(text, x, y, TLevelModel::TWordPlace::kNearItsPoint, {}, this);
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
