// TSprite: the tree sorted by layer, what each sprite draws with, bounds, depth limits,
// bounds-only hit tests and the live-sprite count. Textures here only write down what
// they were asked to draw.
#include "core/sprite/sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "tests/core/render/recording_back_end.h"

namespace {

struct DrawCall {
  std::string name;
  TDrawSpec spec;
};

// A texture of a given size that logs its draws (and may run a callback while drawing).
class LoggingTexture : public TTexture {
 public:
  LoggingTexture(std::string name, int width, int height, std::vector<DrawCall>* log)
      : name_(std::move(name)), width_(width), height_(height), log_(log) {}
  void Draw(const TDrawSpec& spec) override {
    log_->push_back({name_, spec});
    if (onDraw) onDraw();
  }
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  std::function<void()> onDraw;

 private:
  std::string name_;
  int width_, height_;
  std::vector<DrawCall>* log_;
};

class SpriteTreeTest : public testing::Test {
 protected:
  void TearDown() override { TRenderer::Destroy(); }

  std::shared_ptr<LoggingTexture> Texture(const std::string& name, int width = 10, int height = 10) {
    return std::make_shared<LoggingTexture>(name, width, height, &log_);
  }
  std::shared_ptr<TSprite> Sprite(const std::string& name, int layer = 0) {
    return TSprite::Create(layer, Texture(name));
  }
  std::vector<std::string> DrawnNames(TSprite& root, int depth = -1) {
    log_.clear();
    root.Draw(TDrawSpec(), depth);
    std::vector<std::string> names;
    for (const DrawCall& call : log_) names.push_back(call.name);
    return names;
  }
  using Names = std::vector<std::string>;

  test_support::ScopedRecordingBackEnd backEnd_;
  std::vector<DrawCall> log_;
};

TEST_F(SpriteTreeTest, ChildrenDrawInLayerOrderAroundTheParentsTexture) {
  auto parent = Sprite("P");
  auto a = Sprite("A", 2), b = Sprite("B", 2), below = Sprite("below", -1), zero = Sprite("zero", 0);
  parent->AddChild(a);
  parent->AddChild(zero);
  parent->AddChild(b);
  parent->AddChild(below);
  EXPECT_EQ((Names{"below", "P", "zero", "A", "B"}), DrawnNames(*parent));

  // A new layer re-sorts at once; equal layers keep the order they were added in.
  a->SetLayer(-5);
  EXPECT_EQ((Names{"A", "below", "P", "zero", "B"}), DrawnNames(*parent));
  // A re-layered child keeps its place in the list among its new equals.
  zero->SetLayer(2);
  EXPECT_EQ((Names{"A", "below", "P", "zero", "B"}), DrawnNames(*parent));
  // Adding a child that is already there changes nothing (it does not go to the end).
  parent->AddChild(zero);
  EXPECT_EQ((Names{"A", "below", "P", "zero", "B"}), DrawnNames(*parent));
}

TEST_F(SpriteTreeTest, AddingAChildOfAnotherSpriteMovesIt) {
  auto first = Sprite("first"), second = Sprite("second");
  auto child = Sprite("child");
  first->AddChild(child);
  second->AddChild(child);
  EXPECT_EQ(second.get(), child->GetParent());
  EXPECT_TRUE(first->GetChildren().empty());
  EXPECT_FALSE(first->RemoveChild(child));
  EXPECT_TRUE(second->RemoveChild(child));
  EXPECT_EQ(nullptr, child->GetParent());

  // Detached children live on as roots.
  second->AddChild(child);
  second->RemoveAllChildren();
  EXPECT_EQ(nullptr, child->GetParent());
  EXPECT_EQ((Names{"child"}), DrawnNames(*child));
}

TEST_F(SpriteTreeTest, ChildrenDrawWithSpecsCombinedDownTheTree) {
  auto parent = Sprite("P");
  parent->GetSpec() = TDrawSpec(TVec2{100, 50}, 0.5f, 2.0f, TDrawSpec::kFlipHorizontal);
  parent->GetSpec().blendMode = 2;
  auto inherits = Sprite("inherits", 1);
  inherits->GetSpec() = TDrawSpec(TVec2{10, 0}, 0.5f, 1.0f, TDrawSpec::kFlipHorizontal);
  auto own = Sprite("own", 1);
  own->GetSpec().blendMode = 5;
  auto grandchild = Sprite("grandchild");
  grandchild->GetSpec() = TDrawSpec(TVec2{1, 1}, 0.5f, 1.0f, 0);
  parent->AddChild(inherits);
  parent->AddChild(own);
  inherits->AddChild(grandchild);

  ASSERT_EQ((Names{"P", "inherits", "grandchild", "own"}), DrawnNames(*parent));
  const TDrawSpec& child = log_[1].spec;
  EXPECT_FLOAT_EQ(0.25f, child.alpha);
  EXPECT_EQ(0, child.flags);
  EXPECT_EQ(2, child.blendMode);
  const TVec2 origin = child.transform.Transform(TVec2{0, 0});
  EXPECT_FLOAT_EQ(120.0f, origin.x);
  EXPECT_FLOAT_EQ(50.0f, origin.y);
  const TDrawSpec& deep = log_[2].spec;
  EXPECT_FLOAT_EQ(0.125f, deep.alpha);
  EXPECT_EQ(0, deep.flags);
  EXPECT_EQ(2, deep.blendMode);
  const TVec2 deepOrigin = deep.transform.Transform(TVec2{0, 0});
  EXPECT_FLOAT_EQ(122.0f, deepOrigin.x);
  EXPECT_FLOAT_EQ(52.0f, deepOrigin.y);
  EXPECT_EQ(5, log_[3].spec.blendMode);
  EXPECT_EQ(TDrawSpec::kFlipHorizontal, log_[3].spec.flags);
}

// A scene of two sprites, each with a label: drawn sprite by sprite, the second sprite
// would cover the first one's label. Labels drawn later are left out of their sprites'
// drawing and drawn afterwards, placed, scaled and faded as their sprite would have; a
// label deeper down (under a child that is not drawn later) is found, a label's own
// drawn-later child follows it, and a hidden sprite hides its labels.
TEST_F(SpriteTreeTest, ChildrenDrawnLaterAreLeftOutAndDrawnAfterwardsInTheirPlace) {
  auto first = Sprite("first"), second = Sprite("second");
  first->GetSpec() = TDrawSpec(TVec2{100, 50}, 0.5f, 1.0f, 0);
  auto label = Sprite("label", 1), below = Sprite("below", -1), ring = Sprite("ring", -1);
  auto deepLabel = Sprite("deep label", 2), badge = Sprite("badge");
  label->GetSpec() = TDrawSpec(TVec2{10, 0}, 0.5f, 1.0f, 0);
  deepLabel->GetSpec() = TDrawSpec(TVec2{0, 7}, 1.0f, 1.0f, 0);
  for (const auto& later : {label, below, deepLabel, badge}) later->SetDrawnLater(true);
  first->AddChild(label);
  first->AddChild(below);
  first->AddChild(ring);
  ring->AddChild(deepLabel);
  label->AddChild(badge);
  auto secondLabel = Sprite("second label", 1);
  secondLabel->SetDrawnLater(true);
  second->AddChild(secondLabel);

  EXPECT_EQ((Names{"ring", "first"}), DrawnNames(*first));
  EXPECT_EQ((Names{"second"}), DrawnNames(*second));
  log_.clear();
  first->DrawLater(TDrawSpec());
  second->DrawLater(TDrawSpec());
  Names later;
  for (const DrawCall& call : log_) later.push_back(call.name);
  EXPECT_EQ((Names{"below", "deep label", "label", "badge", "second label"}), later);
  const TDrawSpec& labelSpec = log_[2].spec;
  EXPECT_FLOAT_EQ(0.25f, labelSpec.alpha);
  EXPECT_FLOAT_EQ(110.0f, labelSpec.transform.Transform(TVec2{0, 0}).x);
  EXPECT_FLOAT_EQ(57.0f, log_[1].spec.transform.Transform(TVec2{0, 0}).y);

  // Depth counts as in Draw: 1 reaches the sprite's own children only.
  log_.clear();
  first->DrawLater(TDrawSpec(), 1);
  ASSERT_EQ(2u, log_.size());
  EXPECT_EQ("below", log_[0].name);
  EXPECT_EQ("label", log_[1].name);

  first->SetVisible(false);
  log_.clear();
  first->DrawLater(TDrawSpec());
  EXPECT_TRUE(log_.empty());
  first->SetVisible(true);
  label->SetVisible(false);
  log_.clear();
  first->DrawLater(TDrawSpec());
  ASSERT_EQ(2u, log_.size()) << "a hidden label hides its badge";
}

TEST_F(SpriteTreeTest, DepthLimitsDrawingAndMeasuring) {
  auto root = Sprite("root");
  auto child = Sprite("child");
  auto grandchild = Sprite("grandchild");
  grandchild->GetSpec() = TDrawSpec(TVec2{100, 0}, 1.0f, 1.0f, 0);
  root->AddChild(child);
  child->AddChild(grandchild);
  EXPECT_EQ((Names{"root"}), DrawnNames(*root, 0));
  EXPECT_EQ((Names{"root", "child"}), DrawnNames(*root, 1));
  EXPECT_EQ((Names{"root", "child", "grandchild"}), DrawnNames(*root, -1));
  EXPECT_EQ(TRect(-5, -5, 5, 5), root->GetRect(TDrawSpec(), 0));
  EXPECT_EQ(TRect(-5, -5, 105, 5), root->GetRect(TDrawSpec(), -1));
}

TEST_F(SpriteTreeTest, HiddenSpritesDrawNothingAndAreNotHitButAreMeasured) {
  auto root = Sprite("root");
  auto child = Sprite("child");
  root->AddChild(child);
  root->SetVisible(false);
  EXPECT_TRUE(DrawnNames(*root).empty());
  EXPECT_FALSE(root->HitTest(0, 0, TDrawSpec(), -1));
  EXPECT_EQ(TRect(-5, -5, 5, 5), root->GetRect(TDrawSpec()));
  root->SetVisible(true);
  EXPECT_TRUE(root->HitTest(0, 0, TDrawSpec(), -1));
}

TEST_F(SpriteTreeTest, BoundsOfTheTextureUnderOriginAndSourceRectangle) {
  struct Case {
    const char* what;
    int flags;
    TVec2 origin;
    TRect source;
    TRect expected;
  } const cases[] = {
      {"centred", 0, {0, 0}, {0, 0, 0, 0}, {150, 75, 250, 125}},
      {"origin (0, 0)", TDrawSpec::kOrigin, {0, 0}, {0, 0, 0, 0}, {200, 100, 300, 150}},
      {"origin inside", TDrawSpec::kOrigin, {30, 40}, {0, 0, 0, 0}, {170, 60, 270, 110}},
      {"source rectangle", TDrawSpec::kSourceRect, {0, 0}, {10, 0, 30, 20}, {190, 90, 210, 110}},
      {"origin is ignored without its flag", 0, {30, 40}, {0, 0, 0, 0}, {150, 75, 250, 125}},
  };
  for (const Case& c : cases) {
    auto sprite = TSprite::Create(0, Texture("t", 100, 50));
    sprite->GetSpec() = TDrawSpec(TVec2{200, 100}, 1.0f, 1.0f, c.flags);
    sprite->GetSpec().origin = c.origin;
    sprite->GetSpec().sourceRect = c.source;
    EXPECT_EQ(c.expected, sprite->GetRect(TDrawSpec())) << c.what;
  }
}

TEST_F(SpriteTreeTest, BoundsTruncateTowardZeroAndFollowTheParent) {
  auto parent = TSprite::Create(0);
  parent->GetSpec() = TDrawSpec(TVec2{0.0f, 0.0f}, 1.0f, 0.5f, 0);
  auto child = TSprite::Create(0, Texture("t", 5, 5));
  parent->AddChild(child);
  // The child's corners at -2.5 and 2.5, halved: -1.25 and 1.25 truncate to -1 and 1.
  EXPECT_EQ(TRect(-1, -1, 1, 1), parent->GetRect(TDrawSpec()));
  // Without a texture and without children: the empty rectangle.
  EXPECT_EQ(TRect(10000000, 10000000, -10000000, -10000000), TSprite::Create(0)->GetRect(TDrawSpec()));
}

TEST_F(SpriteTreeTest, ASpriteWithoutTextureIsNeverHitWhateverItsChildrenShow) {
  auto root = TSprite::Create(0);
  root->AddChild(Sprite("child"));
  EXPECT_FALSE(root->HitTest(0, 0, TDrawSpec(), -1));
  auto textured = Sprite("textured");
  struct Probe {
    int x, y;
    bool hit;
  } const probes[] = {{-5, -5, true}, {4, 4, true}, {5, 0, false}, {0, 5, false}, {-6, 0, false}};
  for (const Probe& p : probes) EXPECT_EQ(p.hit, textured->HitTest(p.x, p.y, TDrawSpec(), -1)) << p.x << "," << p.y;
}

TEST_F(SpriteTreeTest, ChildrenAddedOrRemovedWhileDrawingAreSafe) {
  auto root = Sprite("root");
  auto first = Sprite("first", 1);
  auto second = TSprite::Create(2, Texture("second"));
  root->AddChild(first);
  root->AddChild(second);
  std::weak_ptr<TSprite> secondAlive = second;
  second.reset();
  // While "first" draws, its sibling is dropped (its last reference goes) and a new child appears.
  auto firstTexture = std::static_pointer_cast<LoggingTexture>(first->GetTexture());
  firstTexture->onDraw = [&] {
    root->RemoveChild(root->GetChildren().back());
    root->AddChild(Sprite("late", 3));
    firstTexture->onDraw = nullptr;
  };
  // The walk finishes the list it started with; the next draw sees the change.
  EXPECT_EQ((Names{"root", "first", "second"}), DrawnNames(*root));
  EXPECT_TRUE(secondAlive.expired());
  EXPECT_EQ((Names{"root", "first", "late"}), DrawnNames(*root));
}

TEST_F(SpriteTreeTest, TheLiveSpriteCountIsPublished) {
  const int before = TSprite::GetLiveCount();
  {
    auto a = TSprite::Create(0);
    auto b = TSprite::Create(0);
    a->AddChild(b);
    EXPECT_EQ(before + 2, TSprite::GetLiveCount());
    EXPECT_EQ(str::Format("%d", before + 2), TPlatform::GetConfig("current_sprite_count", ""));
  }
  EXPECT_EQ(before, TSprite::GetLiveCount());
  EXPECT_EQ(str::Format("%d", before), TPlatform::GetConfig("current_sprite_count", ""));
}

}  // namespace
