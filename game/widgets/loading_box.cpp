#include "game/widgets/loading_box.h"

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/animated_texture.h"
#include "core/ui/text_block.h"
#include "game/asset_source/game_asset_source.h"
#include "game/sprite/brellum_anim_sprite.h"
#include "game/sprite/game_text_sprite.h"

namespace {

constexpr int kTextWidth = 200;
constexpr int kTextHeight = 50;
constexpr int kTextSize = 36;

str LoadingText() {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(str(TLoadingBox::kLoadingLabel)) : str(kMissingString);
}

}  // namespace

TLoadingBox::TLoadingBox()
    : TBrellumSprite(0), background_(TBrellumSprite::Create(0)), text_(KRTTextSprite::Create(100)) {}

TLoadingBox::~TLoadingBox() = default;

std::shared_ptr<TLoadingBox> TLoadingBox::Create() { return std::make_shared<TLoadingBox>(); }

void TLoadingBox::Build(const TRect& area) {
  const float width = static_cast<float>(area.Width()), height = static_cast<float>(area.Height());
  background_->SetTexture(LoadGameTexture(str(kBackgroundPicture)));
  AddChild(background_);
  background_->SetPosition(width * 0.5f - static_cast<float>(background_->GetWidth()) * 0.5f,
                           height * 0.5f - static_cast<float>(background_->GetHeight()) * 0.5f, kAnchorDefault);

  auto progress = TBrellumAnimSprite::Create(10);
  progress->SetTexture(LoadGameAnimation(str(kProgressAnimation)));
  const int animationWidth = progress->GetWidth(), animationHeight = progress->GetHeight();
  SetProgressSprite(progress, -(animationWidth / 2), 2 * animationHeight);

  AddChild(text_);
  text_->SetText(LoadingText(), kTextWidth, kTextHeight, TTextBlock::kCenterX | TTextBlock::kCenterY, str(kFont),
                 kTextSize, TColor(1, 1, 1, 1));
  text_->SetPosition(-100.0f, static_cast<float>(progress_->GetPosition().y + 2 * animationHeight), kAnchorDefault);
}

void TLoadingBox::SetProgressSprite(const std::shared_ptr<TBrellumAnimSprite>& sprite, int x, int y) {
  if (progress_ && progress_ != sprite) RemoveChild(progress_);
  progress_ = sprite;
  if (!progress_) return;
  AddChild(progress_);
  progress_->SetPosition(static_cast<float>(x), static_cast<float>(y), kAnchorDefault);
}

void TLoadingBox::SetProgress(int frame) {
  if (!progress_) return;
  const int last = progress_->GetFrameCount() - 1;
  progress_->SetFrame(frame >= last ? last : frame);
}
