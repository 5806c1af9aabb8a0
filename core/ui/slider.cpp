#include "core/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/log.h"
#include "core/render/draw_spec.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/ui/image_window.h"
#include "core/ui/message.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_style.h"

namespace {

int Truncate(float value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// One rail picture, authored for a vertical slider: `along` is where it starts on the axis,
// `length` how long it is drawn there (its height stretched), `cross` where its left edge
// lies across the rail. A horizontal slider turns it a quarter turn.
void DrawRailPart(const std::shared_ptr<TTexture>& texture, bool horizontal, float along, float length, float cross,
                  float alpha) {
  if (!texture || texture->GetHeight() <= 0) return;
  const float width = static_cast<float>(texture->GetWidth());
  const float stretch = length / static_cast<float>(texture->GetHeight());
  TDrawSpec spec;
  spec.flags = TDrawSpec::kOrigin;
  spec.alpha = alpha;
  if (horizontal) {
    // The picture's top runs from the slider's left end; its left edge lies at the bottom.
    spec.transform = TMat3(0, -1, 0, stretch, 0, 0, along, cross + width, 1);
  } else {
    spec.transform = TMat3(1, 0, 0, 0, stretch, 0, cross, along, 1);
  }
  texture->Draw(spec);
}

}  // namespace

std::unique_ptr<TWindow> TSlider::ClassId() { return std::make_unique<TSlider>(); }

TSlider* CastToSlider(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&TSlider::ClassId)) ? static_cast<TSlider*>(window) : nullptr;
}

TSlider::TSlider() : detachedKnob_(std::make_unique<TImage>(true)) {
  knob_ = detachedKnob_.get();
  knob_->SetName(str("image0"));
}

TSlider::~TSlider() = default;

void TSlider::SetScale(float scale) { scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

void TSlider::Init(TWindowStyle& style) {
  if (initialised_) return;
  initialised_ = true;
  TWindow::Init(style);
  const int w = style.GetInt("w", 0), h = style.GetInt("h", 0);
  const double orientation = style.GetNumber("hslider", -1);
  // "hslider" may be a number or a boolean; a negative number or none leaves it to the sides.
  horizontal_ = orientation >= 0 ? style.GetBool("hslider", false) : w > h;
  const str top = style.GetString("railtop", str(""));
  const str middle = style.GetString("railmid", str(""));
  const str bottom = style.GetString("railbot", str(""));
  const str knob = style.GetString("sliderimage", str(""));
  const str roll = style.GetString("sliderrollimage", str(""));
  SetName(style.GetString("name", GetName()));
  SetScale(static_cast<float>(style.GetNumber("scale", 1.0)));
  const double offset = style.GetNumber("yoffset", 0);
  crossOffset_ = std::isfinite(offset) ? static_cast<int>(std::clamp(offset, -1.0e6, 1.0e6)) : 0;

  auto load = [](const str& name) { return name.length() > 0 ? TTexture::Get(name, 0) : nullptr; };
  SetRail(load(top), load(middle), load(bottom));
  SetKnobImages(load(knob), load(roll));
  PlaceKnob();
}

void TSlider::SetRail(const std::shared_ptr<TTexture>& top, const std::shared_ptr<TTexture>& middle,
                      const std::shared_ptr<TTexture>& bottom) {
  railTop_ = top;
  railMiddle_ = middle;
  railBottom_ = bottom;
  UpdateThickness();
}

void TSlider::SetKnobImages(const std::shared_ptr<TTexture>& image, const std::shared_ptr<TTexture>& rollImage) {
  knobImage_ = image;
  knobRollImage_ = rollImage;
  if (knob_) knob_->SetImage(knobImage_, scale_);
  if (detachedKnob_) AddChild(std::move(detachedKnob_), false);
  UpdateThickness();
}

void TSlider::UpdateThickness() {
  int widest = 0;
  for (const auto* rail : {&railTop_, &railMiddle_, &railBottom_})
    if (*rail) widest = std::max(widest, (*rail)->GetWidth());
  thickness_ = Truncate(static_cast<float>(widest) * scale_);
  if (knob_) {
    const int knobSide = horizontal_ ? knob_->GetHeight() : knob_->GetWidth();
    thickness_ = std::max(thickness_, std::abs(crossOffset_) + knobSide);
  }
  if (horizontal_)
    SetSize(GetWidth(), thickness_);
  else
    SetSize(thickness_, GetHeight());
}

void TSlider::PlaceKnob() {
  if (!knob_) return;
  if (horizontal_)
    knob_->SetPosition(Truncate(static_cast<float>(GetWidth() - knob_->GetWidth()) * value_), crossOffset_);
  else
    knob_->SetPosition(crossOffset_, Truncate(static_cast<float>(GetHeight() - knob_->GetHeight()) * value_));
}

void TSlider::SetValue(float value, bool silent) {
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  PlaceKnob();
  RequestRedraw();
  if (!silent) Send(kSliderValChanged);
}

void TSlider::Send(int code) {
  TWindow* parent = GetParent();
  TWindowManager* manager = GetInstalledWindowManager();
  if (!parent || !manager) return;
  manager->RouteMessage(std::make_unique<TMessage>(code, GetName(), parent));
}

std::unique_ptr<TWindow> TSlider::RemoveChild(TWindow* child) {
  if (child && child == knob_) knob_ = nullptr;
  return TWindow::RemoveChild(child);
}

void TSlider::ShowKnob(bool rolledOver) {
  if (!knob_) return;
  const std::shared_ptr<TTexture>& image = rolledOver && knobRollImage_ ? knobRollImage_ : knobImage_;
  if (knob_->GetTexture() != image) knob_->SetImage(image, scale_);
}

bool TSlider::InKnob(const TWindowPoint& point) const {
  return knob_ && knob_->GetRect().Contains(point.x, point.y);
}

void TSlider::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on && dragging_) {
    dragging_ = false;
    SetMouseCapture(this, false);
  }
  if (knob_) {
    ShowKnob(false);
    knob_->SetAlpha(on ? 1.0f : kDisabledAlpha);
  }
  RequestRedraw();
}

bool TSlider::OnMouseDown(const TWindowPoint& point) {
  // A disabled slider takes the press and does nothing with it.
  if (!enabled_) return true;
  // A knob without a picture is still a knob: clicks on the rail page by its place.
  if (!knob_) return false;
  if (InKnob(point)) {
    dragging_ = true;
    SetMouseCapture(this, true);
    return true;
  }
  const bool after = horizontal_ ? point.x >= knob_->GetRect().left : point.y >= knob_->GetRect().top;
  Send(after ? kSliderPageDown : kSliderPageUp);
  return true;
}

bool TSlider::OnMouseMove(const TWindowPoint& point) {
  if (!knob_ || !enabled_) return false;
  ShowKnob(dragging_ || InKnob(point));
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetWidth() && point.y < GetHeight();
  SetMouseCapture(this, inside || dragging_);
  if (!dragging_) return false;
  const float length = static_cast<float>(horizontal_ ? GetWidth() : GetHeight());
  if (length <= 0) return true;
  SetValue(static_cast<float>(horizontal_ ? point.x : point.y) / length, false);
  return true;
}

bool TSlider::OnMouseUp(const TWindowPoint& point) {
  if (!dragging_) return false;
  dragging_ = false;
  ShowKnob(InKnob(point));
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < GetWidth() && point.y < GetHeight();
  if (!inside) {
    SetMouseCapture(this, false);
    ShowKnob(false);
  }
  Send(kSliderMouseUp);
  return true;
}

bool TSlider::OnMouseLeave() {
  if (dragging_) return true;
  if (knob_) ShowKnob(false);
  SetMouseCapture(this, false);
  return true;
}

void TSlider::Draw() {
  TRenderer::Begin2dScope scope;
  if (!scope.Begin()) return;
  const float length = static_cast<float>(horizontal_ ? GetWidth() : GetHeight());
  const float topLength = railTop_ ? static_cast<float>(railTop_->GetHeight()) : 0.0f;
  const float bottomLength = railBottom_ ? static_cast<float>(railBottom_->GetHeight()) : 0.0f;
  auto cross = [this](const std::shared_ptr<TTexture>& texture) {
    return texture ? static_cast<float>((thickness_ - texture->GetWidth()) / 2) : 0.0f;
  };
  const float alpha = enabled_ ? alpha_ : alpha_ * kDisabledAlpha;
  DrawRailPart(railTop_, horizontal_, 0, topLength, cross(railTop_), alpha);
  DrawRailPart(railMiddle_, horizontal_, topLength, std::max(length - topLength - bottomLength, 0.0f),
               cross(railMiddle_), alpha);
  DrawRailPart(railBottom_, horizontal_, length - bottomLength, bottomLength, cross(railBottom_), alpha);
}
