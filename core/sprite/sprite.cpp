#include "core/sprite/sprite.h"

#include <algorithm>
#include <cmath>

#include "core/render/animated_texture.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/texture_lock.h"

namespace {

int gLiveSprites = 0;
// The 4 x 4 target alpha hit tests draw into; kept while any sprite lives.
std::shared_ptr<TTexture>& HitTestTarget() {
  static std::shared_ptr<TTexture> target;
  return target;
}

void PublishLiveCount() { TPlatform::SetConfig("current_sprite_count", str::Format("%d", gLiveSprites)); }

// The renderer's mode of BeginRenderTarget that clears the whole target first.
constexpr int kClearWholeTarget = 4;

}  // namespace

TSprite::TSprite(int layer) : layer_(layer) {
  ++gLiveSprites;
  PublishLiveCount();
}

TSprite::~TSprite() {
  RemoveAllChildren();
  --gLiveSprites;
  if (gLiveSprites == 0) HitTestTarget().reset();
  PublishLiveCount();
}

std::shared_ptr<TSprite> TSprite::Create(int layer, const std::shared_ptr<TTexture>& texture) {
  auto sprite = std::make_shared<TSprite>(layer);
  if (texture) sprite->SetTexture(texture);
  return sprite;
}

int TSprite::GetLiveCount() { return gLiveSprites; }

void TSprite::SetTexture(const std::shared_ptr<TTexture>& texture) { texture_ = texture; }

TAnimatedTexture* TSprite::GetAnimatedTexture() const {
  if (!texture_ || !texture_->IsKindOf(TAnimatedTexture::ClassId())) return nullptr;
  return static_cast<TAnimatedTexture*>(texture_.get());
}

void TSprite::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (parent_) parent_->SortChildren();
}

void TSprite::SortChildren() {
  std::stable_sort(children_.begin(), children_.end(),
                   [](const std::shared_ptr<TSprite>& a, const std::shared_ptr<TSprite>& b) {
                     return a->layer_ < b->layer_;
                   });
}

void TSprite::AddChild(const std::shared_ptr<TSprite>& child) {
  if (!child || child->parent_ == this) return;
  // Held here while the old parent lets go, which may drop its last reference.
  std::shared_ptr<TSprite> keep = child;
  if (child->parent_) child->parent_->RemoveChild(child);
  children_.push_back(child);
  SortChildren();
  child->parent_ = this;
}

bool TSprite::RemoveChild(const std::shared_ptr<TSprite>& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return false;
  (*it)->parent_ = nullptr;
  children_.erase(it);
  return true;
}

void TSprite::RemoveAllChildren() {
  std::vector<std::shared_ptr<TSprite>> children;
  children.swap(children_);
  for (const auto& child : children) child->parent_ = nullptr;
}

void TSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!visible_) return;
  const TDrawSpec spec = TDrawSpec::Combine(spec_, parent);
  // A child's draw may add or remove siblings (scripts run from it); walking a copy keeps
  // the walk valid and every child alive until it has been drawn.
  std::vector<std::shared_ptr<TSprite>> children;
  if (depth != 0) children = children_;
  size_t next = 0;
  for (; next < children.size() && children[next]->layer_ < 0; ++next)
    if (!children[next]->drawnLater_) children[next]->Draw(spec, depth - 1);
  if (texture_) texture_->Draw(spec);
  for (; next < children.size(); ++next)
    if (!children[next]->drawnLater_) children[next]->Draw(spec, depth - 1);
}

void TSprite::DrawLater(const TDrawSpec& parent, int depth) {
  if (!visible_ || depth == 0) return;
  const TDrawSpec spec = TDrawSpec::Combine(spec_, parent);
  std::vector<std::shared_ptr<TSprite>> children = children_;
  for (const auto& child : children) {
    if (child->drawnLater_) child->Draw(spec, depth - 1);
    child->DrawLater(spec, depth - 1);
  }
}

TRect TSprite::GetRect(const TDrawSpec& parent, int depth) {
  const TDrawSpec spec = TDrawSpec::Combine(spec_, parent);
  TRect rect(10000000, 10000000, -10000000, -10000000);
  if (texture_) {
    float width = 0, height = 0;
    if (spec_.flags & TDrawSpec::kSourceRect) {
      width = static_cast<float>(spec_.sourceRect.right - spec_.sourceRect.left);
      height = static_cast<float>(spec_.sourceRect.bottom - spec_.sourceRect.top);
    } else {
      width = static_cast<float>(texture_->GetWidth());
      height = static_cast<float>(texture_->GetHeight());
    }
    TVec2 topLeft{-(width * 0.5f), -(height * 0.5f)};
    if (spec_.flags & TDrawSpec::kOrigin) topLeft = TVec2{-spec_.origin.x, -spec_.origin.y};
    const TVec2 corners[4] = {topLeft, TVec2{topLeft.x + width, topLeft.y}, TVec2{topLeft.x, topLeft.y + height},
                              TVec2{topLeft.x + width, topLeft.y + height}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
      const TVec2 p = spec.transform.Transform(corners[i]);
      minX = i == 0 ? p.x : std::min(minX, p.x);
      minY = i == 0 ? p.y : std::min(minY, p.y);
      maxX = i == 0 ? p.x : std::max(maxX, p.x);
      maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    rect = TRect(static_cast<int32_t>(minX), static_cast<int32_t>(minY), static_cast<int32_t>(maxX),
                 static_cast<int32_t>(maxY));
  }
  if (depth != 0) {
    for (const auto& child : children_) {
      const TRect childRect = child->GetRect(spec, depth - 1);
      rect.SetUnion(rect, childRect);
    }
  }
  return rect;
}

bool TSprite::HitTest(int x, int y, const TDrawSpec& parent, int alphaThreshold, int depth) {
  if (!texture_ || !visible_) return false;
  const TRect rect = GetRect(parent, depth);
  if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return false;
  if (alphaThreshold < 0) return true;

  std::shared_ptr<TTexture>& target = HitTestTarget();
  if (!target) target = TTexture::CreateRenderTarget(4, 4, true);
  if (!target) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer->BeginRenderTarget(target, kClearWholeTarget)) return false;
  renderer->FillRect(TRect(1, 1, 2, 2), TColor(0, 0, 0, 0), nullptr);
  {
    TRenderer::Begin2dScope block;
    if (block.Begin()) {
      // Moves the screen point (x, y) onto pixel (1, 1) of the target.
      TDrawSpec shifted = parent;
      shifted.transform.Set(2, 0, shifted.transform.At(2, 0) - static_cast<float>(x - 1));
      shifted.transform.Set(2, 1, shifted.transform.At(2, 1) - static_cast<float>(y - 1));
      Draw(shifted, depth);
    }
  }
  renderer->EndRenderTarget();

  int alpha = 0;
  {
    TTextureLock pixels(*target);
    if (!pixels.IsLocked()) return false;
    alpha = static_cast<int>(pixels.Pixels()[pixels.Pitch() + 1] >> 24);
  }
  // Sixteen-bit surfaces keep four bits of alpha.
  if (renderer->GetRendererOption("16bitmode").ToInt() != 0 && alphaThreshold > 240) alphaThreshold &= ~15;
  return alpha >= alphaThreshold;
}
