#pragma once
// KRAnimSprite: one figure drawn as several animations on top of each other (a body and
// its under-layer), kept in step. Each part is a child sprite (a section) in a layer;
// sections are drawn in the order they were made, layer by layer, so the highest layer is
// on top. Only the master part (section 0 of layer 0) runs a script; at every draw the
// other parts are given its frame number.
//
// Build order: Create, AddLayer/AddSection, AddStates for every section (the same states
// in each), LinkSections once, then Start, SetColor and SetPosition as needed. Indices out
// of range are reported and change nothing.

#include <memory>
#include <vector>

#include "core/app/color.h"
#include "core/sprite/animated_sprite.h"

class TAnimatedTexture;

class KRAnimSprite : public TAnimatedSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&KRAnimSprite::ClassId); }

  // A new sprite has layer 0 with section 0.
  explicit KRAnimSprite(int layer = 0);
  static std::shared_ptr<KRAnimSprite> Create(int layer = 0);

  const char* GetClassName() const override { return "KRAnimSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TAnimatedSprite::IsKindOf(id); }

  // Gives every linked part the master's frame, then draws the parts.
  void Draw(const TDrawSpec& parent, int depth = -1) override;
  // Moves the figure; there is no anchor.
  void SetPosition(float x, float y);

  // Appends a layer holding one section.
  void AddLayer();
  // Appends a section (a visible part sprite at (0, 0)) to the layer.
  void AddSection(int layer);
  // Appends the animation (through the game's asset source) as the section's next state.
  void AddStates(const str& animationPath, int layer, int section);
  // Gives each part its animation for the current state and remembers the non-master parts.
  void LinkSections();
  // Plays the script function `function` of the master's animation for `state` (from that
  // animation's own script when the state brings another animation); the other parts show
  // their own animations of that state. A state the master lacks is reported
  // and the playing animation goes on.
  void Start(int state, const str& function);
  // Tints one part; indices out of range are ignored.
  void SetColor(const TColor& color, int layer, int section);

  int GetLayerCount() const { return static_cast<int>(layers_.size()); }
  int GetSectionCount(int layer) const;
  int GetCurrentState() const { return state_; }
  // The part sprite, or null.
  TAnimatedSprite* GetPart(int layer, int section) const;

 private:
  struct Section {
    std::shared_ptr<TAnimatedSprite> sprite;
    std::vector<std::shared_ptr<TAnimatedTexture>> states;
  };
  using Layer = std::vector<Section>;

  // The section's animation for the state, or null.
  static std::shared_ptr<TAnimatedTexture> StateOf(const Section& section, int state);

  std::vector<Layer> layers_;
  int state_ = 0;
  int sharedFrame_ = 0;
  // Positions rather than pointers: adding sections later must not leave links dangling.
  struct Link {
    size_t layer, section;
  };
  bool hasMaster_ = false;
  std::vector<Link> linked_;
  Section& At(const Link& link) { return layers_[link.layer][link.section]; }
  Section& Master() { return layers_[0][0]; }
};
