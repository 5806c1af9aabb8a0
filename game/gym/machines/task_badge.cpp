#include "game/gym/machines/task_badge.h"

#include <algorithm>
#include <cstddef>

#include "core/app/color.h"
#include "core/base/str.h"
#include "core/render/animated_texture.h"
#include "core/ui/text_block.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/level_model.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "game/sprite/state_anim.h"

namespace {
// The white number stands beside the tick on the light wood floor as well as on darker
// ground: a dark rim around each character keeps it readable on all of them, as the
// machines' colour-match counts do.
constexpr float kOutlineSize = 2.0f;
const TColor kOutlineColor{0.1f, 0.08f, 0.12f, 1.0f};
constexpr int kFontSize = 20;
constexpr int kBoxWidth = 200;
// The number stands right beside its tick, level with it, so that the two read as one mark
// ("3" and its tick) and never as a number of whatever lies a little further on.
constexpr int kNumberGap = 3;
constexpr int kLeftAligned = 0;
constexpr int kRightAligned = TTextBlock::kAlignRight;
// The game's screen is 800 pixels wide; a number of two figures reaches this far beyond its
// tick, its rim included.
constexpr int kScreenWidth = 800;
constexpr int kWidestNumber = 28;
// Every gym object's task badge shows this tick.
constexpr const char* kTickArt = "assets/images/backgrounds/themes/common/checkmark.xml";

// The height of the badge's tick, shown or not yet.
int CheckmarkHeight(const TBrellumStateAnim& badge) {
  if (badge.GetHeight() > 0) return badge.GetHeight();
  const std::shared_ptr<TAnimatedTexture> animation = badge.GetCurrentAnimation();
  return animation ? animation->GetFrameSourceRect(0).Height() : 0;
}
}  // namespace

int HeroineTaskCount(TLevelModel* game) {
  if (!game) return 0;
  const THeroineTaskQueue* tasks = game->GetTaskQueue();
  return tasks ? tasks->GetTaskCount() : 0;
}

std::shared_ptr<TMovingParticle> AttachBadgeNumber(TBrellumStateAnim& badge, int number, TBadgeNumberSide side) {
  return AttachBadgeNumbers(badge, std::vector<int>{number}, side);
}

std::shared_ptr<TMovingParticle> AttachBadgeNumbers(TBrellumStateAnim& badge, const std::vector<int>& numbers,
                                                    TBadgeNumberSide side) {
  badge.RemoveAllChildren();
  str shown;
  for (size_t i = 0; i < numbers.size(); ++i) shown += str::Format(i == 0 ? "%d" : ",%d", numbers[i]);
  // The text's box hangs centred on its point: its near edge is set a gap away from the tick
  // and the number against that edge.
  const bool left = side == TBadgeNumberSide::kLeft;
  const int x = left ? -kNumberGap - kBoxWidth / 2 : CheckmarkWidth(badge) + kNumberGap + kBoxWidth / 2;
  auto text = TMovingParticle::Create(badge.GetLayer() + 2);
  badge.AddChild(text);
  text->SetVisible(true);
  const auto write = [&](int y) {
    text->SetFloatingText(shown, x, y, 0.08f, kFontSize, kBoxWidth, TColor{1, 1, 1, 1},
                          left ? kRightAligned : kLeftAligned);
    text->SetPositionInt(x, y);
    KRTTextSprite* drawn = text->GetText();
    if (drawn && drawn->GetBlock()) drawn->GetBlock()->SetOutline(kOutlineSize, kOutlineColor);
    return drawn;
  };
  // Level with the tick: the middle of the figures, not of their box (the line's room above
  // and below them is not even), on the middle of the tick.
  const int middle = CheckmarkHeight(badge) / 2;
  if (KRTTextSprite* drawn = write(middle); drawn && drawn->GetBlock()) {
    TRect lines;
    drawn->GetBlock()->GetBounds(lines, 1.0f);
    const int shift = drawn->GetTextRect().Height() / 2 - (lines.top + lines.bottom) / 2;
    if (lines.bottom > lines.top && shift != 0) write(middle + shift);
  }
  return text;
}

TRect BadgeMarkBounds(TBrellumStateAnim& badge) {
  TRect mark = badge.GetBounds(0);
  for (const auto& child : badge.GetChildren()) {
    const auto* number = dynamic_cast<const TMovingParticle*>(child.get());
    KRTTextSprite* drawn = number ? number->GetText() : nullptr;
    if (!drawn || !number->IsVisible() || !drawn->GetBlock()) continue;
    TRect lines;
    drawn->GetBlock()->GetBounds(lines, 1.0f);
    const int width = lines.right - lines.left;
    if (width <= 0) continue;
    if (number->GetSpec().transform.At(2, 0) < 0)
      mark.left = std::min(mark.left, mark.left - kNumberGap - width);
    else
      mark.right = std::max(mark.right, mark.right + kNumberGap + width);
  }
  return mark;
}

int CheckmarkWidth(const TBrellumStateAnim& badge) {
  if (badge.GetWidth() > 0) return badge.GetWidth();
  // Not shown yet: no picture is set, but its first frame tells.
  const std::shared_ptr<TAnimatedTexture> animation = badge.GetCurrentAnimation();
  return animation ? animation->GetFrameSourceRect(0).Width() : 0;
}

TBadgeNumberSide BadgeNumberSideAt(int badgeLeft, const TBrellumStateAnim& badge) {
  const int rightEnd = badgeLeft + CheckmarkWidth(badge) + kNumberGap + kWidestNumber;
  return rightEnd > kScreenWidth ? TBadgeNumberSide::kLeft : TBadgeNumberSide::kRight;
}

void TTaskBadgeNumber::Show(TBrellumStateAnim& badge, TLevelModel* game) {
  if (game) game->DropFadingBadge(badge);
  badge.SetVisible(true);
  badge.Play(0, 1);
  earlier.clear();
  number = HeroineTaskCount(game);
  text = AttachBadgeNumbers(badge, Places(), side);
}

void TTaskBadgeNumber::Follow(TBrellumStateAnim& badge, TLevelModel* game, int before, int now) {
  if (KeepsNumber(before, now)) {
    const size_t done = std::min(static_cast<size_t>(before - now), earlier.size());
    if (done == 0) return;
    earlier.erase(earlier.begin(), earlier.begin() + static_cast<std::ptrdiff_t>(done));
    text = AttachBadgeNumbers(badge, Places(), side);
    return;
  }
  if (now <= before || before < 1 || number < 1 || !badge.IsVisible()) {
    Show(badge, game);
    return;
  }
  earlier.push_back(number);
  number = HeroineTaskCount(game);
  badge.Play(0, 1);
  text = AttachBadgeNumbers(badge, Places(), side);
}

bool TTaskBadgeNumber::CountDown(TBrellumStateAnim& badge) {
  if (number < 1) return false;
  --number;
  for (int& place : earlier) place = std::max(place - 1, 1);
  text = AttachBadgeNumbers(badge, Places(), side);
  return true;
}

std::vector<int> TTaskBadgeNumber::Places() const {
  std::vector<int> places = earlier;
  places.push_back(number);
  return places;
}

TBadgeLook LookOfBadge(TBrellumStateAnim& badge, const TSprite* scene) {
  TBadgeLook look;
  look.badge = std::static_pointer_cast<TBrellumStateAnim>(badge.shared_from_this());
  look.frame = badge.GetFrame();
  look.spec = badge.GetSpec();
  for (const TSprite* parent = badge.GetParent(); parent && parent != scene; parent = parent->GetParent())
    look.placeInScene = look.placeInScene * parent->GetSpec().transform;
  look.number = badge.GetChildren();
  return look;
}

std::shared_ptr<TMovingParticle> FadingBadge(const TBadgeLook& look, int durationMs) {
  auto fading = TMovingParticle::Create(look.badge ? look.badge->GetLayer() : 0);
  fading->GetSpec().transform = look.placeInScene;
  auto tick = TBrellumStateAnim::Create(fading->GetLayer());
  tick->AddState(str(kTickArt));
  tick->ShowFrame(0, look.frame);
  tick->SetSpec(look.spec);
  fading->AddChild(tick);
  for (const std::shared_ptr<TSprite>& part : look.number) tick->AddChild(part);
  fading->SetVisible(true);
  fading->FadeOut(durationMs);
  return fading;
}
