#include "game/gym/tutorial/tutorial_manager.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/log.h"
#include "core/render/texture.h"
#include "core/sprite/text_sprite.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/object_tags.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/state_anim.h"

namespace {

std::shared_ptr<TBrellumStateAnim> MakeArrow(const char* animation) {
  std::shared_ptr<TBrellumStateAnim> arrow = TBrellumStateAnim::Create(KRTutorialManager::kLayer);
  arrow->AddState(str(animation));
  arrow->PlayLoop(0);
  arrow->SetVisible(false);
  arrow->SetPosition(0, 0);
  return arrow;
}

// What a customer shows over its head (its hearts and the bars of its open goals), in the
// level's coordinates; empty when it is no customer or none of them shows.
std::optional<TRect> CustomerStatusBounds(TBrellumStateAnim& target) {
  auto* customer = dynamic_cast<TBrellumCustomer*>(&target);
  if (!customer) return std::nullopt;
  std::optional<TRect> status;
  const auto join = [&status](TBrellumStateAnim* part) {
    if (!part || !part->IsVisible()) return;
    const TRect bounds = part->GetScreenBounds(0);
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
    if (status)
      status->SetUnion(*status, bounds);
    else
      status = bounds;
  };
  join(customer->GetEnergyBar());
  for (int i = 0; i < kGoalSlots; ++i) join(customer->GetNeedsBar(i));
  return status;
}

}  // namespace

KRTutorialManager::KRTutorialManager() : TSprite(kLayer) {
  SetTexture(GetGameTexture(str("images/ui/common/hintbg")));
  SetVisible(false);
  text_ = TTextSprite::Create(100, 50, 1, str("fonts/rounded_sans.mvec"), 10, TColor(0, 0, 0, 1), 0);
  text_->SetVisible(false);
  text_->SetBoxSize(kTextWidth, kTextHeight);
  text_->SetFontSize(18);
  text_->SetAlignment(0);
  text_->GetSpec().transform.Set(2, 0, static_cast<float>(kTextLeft));
  text_->GetSpec().transform.Set(2, 1, static_cast<float>(kTextTop));
  leftArrow_ = MakeArrow("images/ui/arrows/arrows_left.xml");
  downArrow_ = MakeArrow("images/ui/arrows/arrows_down.xml");
  SetHintPosition(hintPosition_.x, hintPosition_.y);
}

KRTutorialManager::~KRTutorialManager() = default;

bool KRTutorialManager::Load(int, int) { return false; }
void KRTutorialManager::Update(int32_t) {}
bool KRTutorialManager::OnMouseDown(const TWindowPoint&) { return true; }
bool KRTutorialManager::OnMouseUp(const TWindowPoint&) { return false; }
bool KRTutorialManager::OnMouseMove(const TWindowPoint&) { return true; }

void KRTutorialManager::SetHintPosition(float x, float y) {
  // The bubble is drawn centred on its position. On a level it is kept whole on the screen:
  // a step that names no place leaves it where it was, at first half off the left edge.
  const std::shared_ptr<TTexture> background = GetTexture();
  if (game_ && background) {
    const float halfWidth = static_cast<float>(background->GetWidth()) / 2;
    const float halfHeight = static_cast<float>(background->GetHeight()) / 2;
    const float width = static_cast<float>(game_->GetViewWidth()), height = static_cast<float>(game_->GetViewHeight());
    if (width >= 2 * halfWidth) x = std::clamp(x, halfWidth, width - halfWidth);
    if (height >= 2 * halfHeight) y = std::clamp(y, halfHeight, height - halfHeight);
  }
  hintPosition_ = TVec2{x, y};
  spec_.transform.Set(2, 0, x);
  spec_.transform.Set(2, 1, y);
}

void KRTutorialManager::ShowHint(int textNumber) {
  SetHintPosition(hintPosition_.x, hintPosition_.y);
  // The text sprite joins the bubble once it has been made a shared object.
  if (text_->GetParent() != this) AddChild(text_);
  showing_ = true;
  SetVisible(true);
  if (game_) {
    game_->SetCursor(0);
    game_->ShowButton(str("skiptutorial"), 685, 550);
    // A customer on the pointer would hang there while the gym waits: put it down first.
    if (std::shared_ptr<TBrellumCustomer> carried = game_->GetSelectedCustomer()) {
      carried->OnMouseUp(TGamePoint{0, 0});
      // Back on the mat it stretches again, as its release left it: standing there as one
      // waiting, it would lose the hearts the mat spares.
      if (!carried->IsStretching()) carried->SetState(0);
      game_->SetSelectedCustomer(nullptr);
    }
  }
  SetHintText(textNumber);
}

void KRTutorialManager::SetHintText(int textNumber) {
  text_->SetText(level_support::Text(str::Format("tutorial_%d", textNumber)));
  text_->SetVisible(true);
  text_->SetColor(TColor(0.94f, 0.84f, 0.34f, 1.0f));
}

void KRTutorialManager::ShowContinueButton() {
  if (!game_) return;
  if (showing_) {
    const TGamePoint at = ContinueButtonPlace();
    game_->ShowButton(str(kContinueButton), at.x, at.y);
  }
  if (observedState_ == kLevelPlay) game_->SetState(kLevelTutorialPlay);
}

TGamePoint KRTutorialManager::ContinueButtonPlace() const {
  // Beside the bubble, below its right half; placed whole on the screen, as the level does.
  const TGamePoint beside{static_cast<int>(hintPosition_.x) + kContinueX, static_cast<int>(hintPosition_.y) + kContinueY};
  const TRect button = game_ ? game_->GetButtonBounds(str(kContinueButton)) : TRect(0, 0, 0, 0);
  // Unless it would hide something there (a station at the screen's edge), the place beside
  // the bubble; else the nearest that hides nothing. With none, beside the bubble after all.
  return NearestPlaceHidingNothing(beside, button.right - button.left, button.bottom - button.top,
                                   PlacesToKeepInSight(/*withBubble=*/true), kContinueSearch)
      .value_or(beside);
}

void KRTutorialManager::MoveBubbleClear() {
  const std::shared_ptr<TTexture> background = GetTexture();
  if (!game_ || !background) return;
  // The bubble is drawn centred on its position; the search places its top-left corner.
  const int width = static_cast<int>(background->GetWidth()), height = static_cast<int>(background->GetHeight());
  const TGamePoint corner{static_cast<int>(hintPosition_.x) - width / 2, static_cast<int>(hintPosition_.y) - height / 2};
  if (const std::optional<TGamePoint> clear =
          NearestPlaceHidingNothing(corner, width, height, PlacesToKeepInSight(/*withBubble=*/false), kBubbleSearch))
    SetHintPosition(static_cast<float>(clear->x + width / 2), static_cast<float>(clear->y + height / 2));
}

std::optional<TGamePoint> KRTutorialManager::NearestPlaceHidingNothing(TGamePoint wanted, int width, int height,
                                                                       const std::vector<TRect>& keepInSight,
                                                                       const SearchReach& reach) const {
  const int viewWidth = game_ ? game_->GetViewWidth() : 0, viewHeight = game_ ? game_->GetViewHeight() : 0;
  if (width <= 0 || height <= 0 || viewWidth < width || viewHeight < height) return std::nullopt;
  const auto hidesNothing = [&](const TRect& place) {
    return std::none_of(keepInSight.begin(), keepInSight.end(),
                        [&](const TRect& other) { return other.Overlaps(place); });
  };
  // Sideways before up or down, so that it stays in its row.
  struct Offset {
    int dx, dy;
    int Distance() const { return std::abs(dx) + kSearchRowWeight * std::abs(dy); }
  };
  std::vector<Offset> offsets;
  for (int dy = -reach.up; dy <= reach.down; dy += kSearchStep)
    for (int dx = -reach.across; dx <= reach.across; dx += kSearchStep) offsets.push_back(Offset{dx, dy});
  std::stable_sort(offsets.begin(), offsets.end(),
                   [](const Offset& a, const Offset& b) { return a.Distance() < b.Distance(); });
  for (const Offset& offset : offsets) {
    const int x = std::clamp(wanted.x + offset.dx, 0, viewWidth - width);
    const int y = std::clamp(wanted.y + offset.dy, 0, viewHeight - height);
    if (hidesNothing(TRect(x, y, x + width, y + height))) return TGamePoint{x, y};
  }
  return std::nullopt;
}

std::vector<TRect> KRTutorialManager::PlacesToKeepInSight(bool withBubble) const {
  std::vector<TRect> places;
  const auto keep = [&places](TBrellumStateAnim* object) {
    if (!object || !object->IsVisible()) return;
    const TRect bounds = object->GetBounds(0);
    if (bounds.right > bounds.left && bounds.bottom > bounds.top) places.push_back(bounds);
  };
  if (game_) {
    for (const auto& machine : game_->GetMachines()) keep(machine.get());
    for (const auto& station : game_->GetStations()) keep(station.get());
    for (const auto& shower : game_->GetShowers()) keep(shower.get());
    for (const auto& customer : game_->GetCustomers()) keep(customer.get());
    for (const auto& item : game_->GetFloorItems()) keep(item.get());
    keep(game_->GetKesh().get());
    for (const char* button : {"menu", "skiptutorial"})
      if (game_->IsButtonShown(str(button))) places.push_back(game_->GetButtonBounds(str(button)));
  }
  keep(leftArrow_.get());
  keep(downArrow_.get());
  if (const std::optional<TRect> bubble = BubbleArea(); bubble && withBubble) places.push_back(*bubble);
  return places;
}

std::optional<TRect> KRTutorialManager::BubbleArea() const {
  const std::shared_ptr<TTexture> background = GetTexture();
  if (!background) return std::nullopt;
  const int halfWidth = static_cast<int>(background->GetWidth()) / 2;
  const int halfHeight = static_cast<int>(background->GetHeight()) / 2;
  const int x = static_cast<int>(hintPosition_.x), y = static_cast<int>(hintPosition_.y);
  return TRect(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
}

std::optional<TRect> KRTutorialManager::ShownBubbleArea() const {
  if (!IsVisible()) return std::nullopt;
  return BubbleArea();
}

void KRTutorialManager::HideHint() {
  if (game_) {
    int resume = observedState_;
    // On the upgrade screen the leading steps belong to it; later ones wait in play.
    if (observedState_ == kLevelUpgradeScreen)
      resume = currentStep_ > upgradeSteps_ ? kLevelUpgradeScreen : kLevelTutorialPlay;
    game_->SetState(resume);
    game_->HideButton(str(kContinueButton));
    if (game_->GetLevel() > skipLevelLimit_) game_->HideButton(str("skiptutorial"));
  }
  showing_ = false;
  text_->SetText(str(""));
  if (!keepBubble_) SetVisible(false);
  HideArrows();
}

void KRTutorialManager::HideArrows() {
  hiddenWhileCarried_ = {};
  leftArrow_->SetVisible(false);
  downArrow_->SetVisible(false);
}

void KRTutorialManager::HideArrowsAtCarried() {
  // Only an arrow hidden here is shown again here: one hidden for the step's end stays hidden.
  const std::pair<TBrellumStateAnim*, std::shared_ptr<TBrellumStateAnim>> arrows[] = {
      {leftArrow_.get(), leftTarget_.lock()}, {downArrow_.get(), downTarget_.lock()}};
  for (size_t i = 0; i < std::size(arrows); ++i) {
    const auto& [arrow, target] = arrows[i];
    const auto* customer = dynamic_cast<const TBrellumCustomer*>(target.get());
    const bool carried = customer && customer->IsCarried();
    if (carried && arrow->IsVisible()) {
      arrow->SetVisible(false);
      hiddenWhileCarried_[i] = true;
    } else if (!carried && hiddenWhileCarried_[i]) {
      hiddenWhileCarried_[i] = false;
      arrow->SetVisible(arrowsEnabled_ && customer);
    }
  }
}

TGamePoint KRTutorialManager::LeftArrowPlace(const TBrellumStateAnim& target) const {
  const TGamePoint at = target.GetPosition();
  const int targetHeight = target.GetHeight();
  const int arrowHeight = leftArrow_->GetHeight();
  int y = at.y + targetHeight / 2 - arrowHeight / 2;
  // Machines are pointed at lower down, near where the customer sits, but above the job tick
  // at the machine's bottom right corner: the arrow would cover its number, and in the bottom
  // row reach under the HUD.
  if (target.GetKind() == kTagMachine) {
    const auto* machine = dynamic_cast<const TMachines*>(&target);
    const TBrellumStateAnim* tick = machine ? machine->GetTaskBadge() : nullptr;
    const int tickTop = tick ? at.y + tick->GetPosition().y : at.y + targetHeight;
    y = std::min(at.y + targetHeight, tickTop) - kArrowOverTick - arrowHeight;
  }
  const int x = at.x + target.GetWidth();
  // A customer's request bubble stands on the same side, by its head: the arrow points from
  // below it, as the hints of those moments say to bring what it asks for.
  if (const auto* customer = dynamic_cast<const TBrellumCustomer*>(&target))
    if (TReqBubble* bubble = customer->GetBubble(); bubble && bubble->IsVisible()) {
      const TRect said = bubble->GetScreenBounds(0);
      const TRect arrow(x, y, x + leftArrow_->GetWidth(), y + arrowHeight);
      if (said.right > said.left && said.Overlaps(arrow)) y = said.bottom + 2;
    }
  return TGamePoint{x, y};
}

TGamePoint KRTutorialManager::DownArrowPlace(TBrellumStateAnim& target) const {
  TGamePoint at = target.GetPosition();
  // An item standing on a station (a power-up on the snack cart) is placed in the
  // station's space, not the level's.
  if (auto* item = dynamic_cast<TRequestItem*>(&target); item && dynamic_cast<TStations*>(item->GetParent())) {
    const TRect bounds = item->GetGameBounds();
    at = TGamePoint{bounds.left, bounds.top};
  }
  const unsigned arrowWidth = static_cast<unsigned>(downArrow_->GetWidth());
  const unsigned targetWidth = static_cast<unsigned>(target.GetWidth());
  int x = at.x - static_cast<int>(arrowWidth / 2) + static_cast<int>(targetWidth / 2);
  int y = at.y - downArrow_->GetHeight();
  if (target.GetKind() == kTagShower) y += 40;
  // Over a customer the arrow points from above its hearts and goal bars: the hints that
  // point at a customer talk about them, so they must stay in sight.
  if (target.GetKind() == kTagCustomer)
    if (const std::optional<TRect> status = CustomerStatusBounds(target)) {
      const TRect arrow(x, y, x + static_cast<int>(arrowWidth), y + downArrow_->GetHeight());
      if (status->Overlaps(arrow)) y = std::max(0, static_cast<int>(status->top) - 2 - downArrow_->GetHeight());
    }
  // Stations stand stacked along the wall: an arrow above one that another's picture
  // covers would lie on the other. It goes just below that one, onto its own target.
  if (game_)
    for (const auto& station : game_->GetStations()) {
      // The target's own station (the cart under its power-up) is what the arrow shows.
      if (station.get() == &target || station.get() == target.GetParent()) continue;
      const TRect other = station->TBrellumAnimSprite::GetBounds(-1);
      const int arrowRight = x + static_cast<int>(arrowWidth);
      const bool across = other.left < arrowRight && x < other.right;
      if (across && other.top < y + downArrow_->GetHeight() && y < other.bottom && other.bottom > at.y - 1)
        y = other.bottom + 2;
    }
  // A station's job ticks stand on its top, numbered beside them: the arrow points from beside
  // them, or from above them where that runs off the screen, rather than across them.
  if (const auto* station = dynamic_cast<const TStations*>(&target))
    for (int index = 0; index < 2; ++index) {
      TBrellumStateAnim* tick = station->GetTaskBadge(index);
      if (!tick) continue;
      TRect place = tick->GetScreenBounds(0);
      if (place.right <= place.left) continue;
      if (BadgeNumberSideAt(place.left, *tick) == TBadgeNumberSide::kLeft)
        place.left -= kTickNumberReach;
      else
        place.right += kTickNumberReach;
      const int height = downArrow_->GetHeight();
      if (!place.Overlaps(TRect(x, y, x + static_cast<int>(arrowWidth), y + height))) continue;
      const int viewWidth = game_ ? game_->GetViewWidth() : 0;
      if (viewWidth <= 0 || place.right + kArrowOverTick + static_cast<int>(arrowWidth) <= viewWidth)
        x = place.right + kArrowOverTick;
      else
        y = place.top - kArrowOverTick - height;
    }
  return TGamePoint{x, y};
}

bool KRTutorialManager::ArrowStandsClear(const TBrellumStateAnim& arrow, TGamePoint place) const {
  if (!game_) return true;
  const TRect box(place.x, place.y, place.x + arrow.GetWidth(), place.y + arrow.GetHeight());
  const int width = game_->GetViewWidth(), height = game_->GetViewHeight();
  if (width > 0 && height > 0 && (box.left < 0 || box.top < 0 || box.right > width || box.bottom > height))
    return false;
  if (box.Overlaps(TScoreBoard::CoveredFloor())) return false;
  const std::vector<TRect> words = game_->GetSpecialEffects().TextAreas();
  return std::none_of(words.begin(), words.end(), [&](const TRect& word) { return word.Overlaps(box); });
}

void KRTutorialManager::PlaceArrows(const std::shared_ptr<TBrellumStateAnim>& leftTarget,
                                    const std::shared_ptr<TBrellumStateAnim>& downTarget) {
  std::shared_ptr<TBrellumStateAnim> left = leftTarget, down = downTarget;
  // An arrow that would stand partly off the screen (beside a station at the right wall) or
  // across a word shown over the gym (the call to tidy up) points at its target from the
  // other side, when the other arrow is free and stands clear there.
  if (left && !down && !ArrowStandsClear(*leftArrow_, LeftArrowPlace(*left)) &&
      ArrowStandsClear(*downArrow_, DownArrowPlace(*left)))
    std::swap(left, down);
  else if (down && !left && !ArrowStandsClear(*downArrow_, DownArrowPlace(*down)) &&
           ArrowStandsClear(*leftArrow_, LeftArrowPlace(*down)))
    std::swap(left, down);
  leftTarget_ = left;
  downTarget_ = down;
  hiddenWhileCarried_ = {};
  if (left) {
    const TGamePoint place = LeftArrowPlace(*left);
    leftArrow_->SetPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    leftArrow_->SetVisible(arrowsEnabled_);
  } else {
    leftArrow_->SetVisible(false);
  }
  if (down) {
    const TGamePoint place = DownArrowPlace(*down);
    downArrow_->SetPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    downArrow_->SetVisible(arrowsEnabled_);
  } else {
    downArrow_->SetVisible(false);
  }
}

void KRTutorialManager::Draw() {
  if (IsVisible()) TSprite::Draw(TDrawSpec());
}

void KRTutorialManager::DrawArrows() {
  if (leftArrow_->IsVisible()) leftArrow_->Draw(TDrawSpec());
  if (downArrow_->IsVisible()) downArrow_->Draw(TDrawSpec());
}
