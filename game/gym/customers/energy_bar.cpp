#include "game/gym/customers/energy_bar.h"

#include "game/asset_source/game_asset_source.h"
#include "game/sprite/brellum_sprite.h"

namespace {

constexpr const char* kOverlayPicture = "assets/images/fx/fx_mad/fx_mad_0001";
constexpr float kDimBrightness = 0.7f;

}  // namespace

TEnergyBar::TEnergyBar(int layer) : TBrellumStateAnim(layer) {}

TEnergyBar::~TEnergyBar() {
  if (overlay_) RemoveChild(overlay_);
  overlay_.reset();
}

std::shared_ptr<TEnergyBar> TEnergyBar::Create(int layer) { return std::make_shared<TEnergyBar>(layer); }

void TEnergyBar::InitOverlay() {
  if (overlay_) RemoveChild(overlay_);
  overlay_ = TBrellumSprite::Create(kOverlayLayer);
  AddChild(overlay_);
  overlay_->SetTexture(LoadGameTexture(kOverlayPicture));
  overlay_->SetVisible(false);
  overlay_->SetPosition(0, 0);
  // Centred on the bar's frame; the bar's own bounds would include the overlay, so measure
  // the frame alone.
  const int barWidth = GetWidth();
  const int barHeight = GetHeight();
  const int overlayWidth = overlay_->GetWidth();
  const int overlayHeight = overlay_->GetHeight();
  overlay_->SetPosition(static_cast<float>(barWidth / 2 - overlayWidth / 2),
                        static_cast<float>(barHeight / 2 - overlayHeight / 2));
}

void TEnergyBar::SetValue(int energy, int maxEnergy) {
  ShowFrame(0, energy);
  if (!overlay_) return;
  const bool angry = static_cast<float>(maxEnergy) * 0.25f > static_cast<float>(energy);
  if (angry && !overlay_->IsVisible()) overlay_->SetVisible(true);
  if (!angry && overlay_->IsVisible()) overlay_->SetVisible(false);
}

void TEnergyBar::SetBlink(bool bright) {
  if (!overlay_ || !overlay_->IsVisible()) return;
  const float level = bright ? 1.0f : kDimBrightness;
  overlay_->GetSpec().color = TColor{level, level, level, 1.0f};
}
