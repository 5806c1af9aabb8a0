#pragma once
// TSprite: a node of the tree of things the game shows outside the window tree. Each sprite
// has an optional texture, its own draw spec and a list of children kept sorted by layer
// (stable, ascending). Children with a layer below 0 are drawn before the sprite's own
// texture, the others after it. A child marked as drawn later is left out of its parent's
// drawing: DrawLater draws it afterwards, so that a scene drawn sprite by sprite can put
// what its sprites show (a label, a gauge) on top of every other sprite. A parent owns its
// children through shared pointers; a child knows its parent through a plain pointer.
//
// Class ids follow the asset idiom: the id is the address of the class's static ClassId.

#include <memory>
#include <vector>

#include "core/render/draw_spec.h"
#include "core/asset/asset.h"
#include "core/base/rect.h"

class TAnimatedTexture;
class TTexture;

class TSprite : public std::enable_shared_from_this<TSprite> {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSprite::ClassId); }

  explicit TSprite(int layer = 0);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // A new sprite, held by a shared pointer, with `texture` set when not null.
  static std::shared_ptr<TSprite> Create(int layer = 0, const std::shared_ptr<TTexture>& texture = nullptr);

  virtual const char* GetClassName() const { return "TSprite"; }
  virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }

  // The depth argument limits the recursion: 0 is this sprite alone, each level passes
  // depth - 1 to its children, and a negative depth means the whole subtree.
  virtual void Draw(const TDrawSpec& parent, int depth = -1);
  // Draws what Draw left out: each child of the subtree marked as drawn later, whole (with
  // the children marked so below it after it), placed, scaled and faded as Draw would have. A
  // hidden sprite hides its children here as in Draw.
  void DrawLater(const TDrawSpec& parent, int depth = -1);
  // False when `child` is not in the list.
  virtual bool RemoveChild(const std::shared_ptr<TSprite>& child);
  // Bounds in the parent spec's space; hidden sprites are measured too.
  virtual TRect GetRect(const TDrawSpec& parent, int depth = -1);
  // Whether (x, y) hits the sprite: inside its bounds and, unless alphaThreshold is below
  // 0, on a pixel whose alpha reaches the threshold. A sprite without a texture of its own
  // is never hit.
  virtual bool HitTest(int x, int y, const TDrawSpec& parent, int alphaThreshold, int depth = -1);
  virtual void SetTexture(const std::shared_ptr<TTexture>& texture);
  virtual void SortChildren();

  // Moves the child here (from another parent if it has one) and keeps the list sorted.
  void AddChild(const std::shared_ptr<TSprite>& child);
  // Detaches every child; children held elsewhere live on as roots.
  void RemoveAllChildren();

  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  // Left out when the parent draws, drawn by DrawLater instead (see above).
  void SetDrawnLater(bool later) { drawnLater_ = later; }
  bool IsDrawnLater() const { return drawnLater_; }
  // Re-sorts the parent's children when the layer changes.
  void SetLayer(int layer);
  int GetLayer() const { return layer_; }
  TSprite* GetParent() const { return parent_; }
  const std::vector<std::shared_ptr<TSprite>>& GetChildren() const { return children_; }

  std::shared_ptr<TTexture> GetTexture() const { return texture_; }
  // The texture when it is an animation, else null.
  TAnimatedTexture* GetAnimatedTexture() const;

  TDrawSpec& GetSpec() { return spec_; }
  const TDrawSpec& GetSpec() const { return spec_; }
  void SetSpec(const TDrawSpec& spec) { spec_ = spec; }

  // Sprites alive in the process (also published as the setting "current_sprite_count").
  static int GetLiveCount();

 protected:
  TDrawSpec spec_{TVec2{0, 0}, 1.0f, 1.0f, 0};

 private:
  TSprite* parent_ = nullptr;
  bool visible_ = true;
  bool drawnLater_ = false;
  int layer_ = 0;
  std::shared_ptr<TTexture> texture_;
  std::vector<std::shared_ptr<TSprite>> children_;
};
