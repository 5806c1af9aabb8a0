#include "game/gym/stations/req_bubble.h"

#include "core/base/log.h"

namespace {

constexpr const char* kBubble = "assets/images/characters/icons/bubble.xml";
constexpr const char* kIcons = "assets/images/characters/icons/bubble_icons.xml";
constexpr int kIconX[TReqBubble::kIconCount] = {17, 8, 12, 12, 12, 5, 10};
constexpr int kIconY[TReqBubble::kIconCount] = {10, 5, 5, 5, 5, 5, 4};

}  // namespace

TReqBubble::TReqBubble(int layer) : TBrellumStateAnim(layer) {
  AddState(kBubble);
  ShowFrame(0, 0);
  SetVisible(false);
  icon_ = TBrellumStateAnim::Create(layer + 1);
  icon_->AddState(kIcons);
  AddChild(icon_);
  icon_->ShowFrame(0, 0);
  icon_->SetPosition(static_cast<float>(kIconX[0]), static_cast<float>(kIconY[0]));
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
  if (icon >= kIconCount) {
    DebugLog("TReqBubble: no place for icon %d", icon);
    return;
  }
  icon_->SetPosition(static_cast<float>(kIconX[icon]), static_cast<float>(kIconY[icon]));
}
