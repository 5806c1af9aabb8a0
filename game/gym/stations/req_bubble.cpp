#include "game/gym/stations/req_bubble.h"

#include <optional>

#include "core/base/log.h"
#include "core/render/animated_texture.h"
#include "core/render/draw_spec.h"
#include "game/gym/model/object_kinds.h"

namespace {

constexpr const char* kBubble = "assets/images/characters/icons/bubble.xml";
constexpr const char* kIcons = "assets/images/characters/icons/bubble_icons.xml";
// The icons that stand for no item: the shower (icon 0) and the television (icon 5). An
// item's icon is its kind, placed where its row of the kinds table says.
constexpr int kShowerIcon = 0;
constexpr TBubblePlace kShowerPlace{17, 10};
constexpr int kTvIcon = 5;
constexpr TBubblePlace kTvPlace{5, 5};
// The workouts' pictures fill their frames: in the middle of the bubble's body.
constexpr TBubblePlace kWorkoutPlace{18, 8};

std::optional<TBubblePlace> IconPlace(int icon) {
  if (icon == kShowerIcon) return kShowerPlace;
  if (icon == kTvIcon) return kTvPlace;
  if (icon == TReqBubble::kCardioIcon || icon == TReqBubble::kStrengthIcon) return kWorkoutPlace;
  if (const TItemKindInfo* item = ItemKindInfo(icon)) return item->bubble;
  return std::nullopt;
}

}  // namespace

TReqBubble::TReqBubble(int layer) : TBrellumStateAnim(layer) {
  AddState(kBubble);
  ShowFrame(0, 0);
  SetVisible(false);
  icon_ = TBrellumStateAnim::Create(layer + 1);
  icon_->AddState(kIcons);
  AddChild(icon_);
  icon_->ShowFrame(0, kShowerIcon);
  icon_->SetPosition(static_cast<float>(kShowerPlace.x), static_cast<float>(kShowerPlace.y));
  icon_->SetVisible(true);
}

TReqBubble::~TReqBubble() = default;

std::shared_ptr<TReqBubble> TReqBubble::Create(int layer) { return std::make_shared<TReqBubble>(layer); }

void TReqBubble::ShowRequest(int icon) {
  if (icon < 0) {
    SetVisible(false);
    return;
  }
  SetVisible(true);
  icon_->ShowFrame(0, icon);
  if (!IconPlace(icon)) {
    DebugLog("TReqBubble: no place for icon %d", icon);
    return;
  }
  iconIndex_ = icon;
  PlaceIcon();
}

void TReqBubble::PointRight(bool right) {
  if (right == pointsRight_) return;
  pointsRight_ = right;
  // Mirrored about its own box: the picture's top-left corner stays at the sprite's point.
  // The icon takes the mirror bit too, which cancels the bubble's on it.
  const int mirror = TDrawSpec::kFlipHorizontal;
  GetSpec().flags = right ? (GetSpec().flags | mirror | TDrawSpec::kOrigin) : (GetSpec().flags & ~(mirror | TDrawSpec::kOrigin));
  GetSpec().origin = TVec2{0, 0};
  icon_->GetSpec().flags = right ? (icon_->GetSpec().flags | mirror) : (icon_->GetSpec().flags & ~mirror);
  PlaceIcon();
}

void TReqBubble::PlaceIcon() {
  const std::optional<TBubblePlace> place = IconPlace(iconIndex_);
  if (!place) return;
  int x = place->x;
  if (pointsRight_) {
    // The body is mirrored: the icon keeps its distance from the side away from the tail.
    const std::shared_ptr<TAnimatedTexture> bubble = GetCurrentAnimation();
    const std::shared_ptr<TAnimatedTexture> icons = icon_->GetCurrentAnimation();
    const int width = bubble ? bubble->GetFrameSourceRect(0).Width() : 0;
    const int iconWidth = icons ? icons->GetFrameSourceRect(0).Width() : 0;
    x = width - place->x - iconWidth;
  }
  icon_->SetPosition(static_cast<float>(x), static_cast<float>(place->y));
}
