// Sliders: clamped values, the knob's place, orientation from the window spec table,
// dragging with the mouse held, paging clicks and the messages the parent hears at once.
#include "core/ui/image_window.h"
#include "core/ui/slider.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    rail_ = "railtop = '" + Art("top", 8, 4, 0xFF808080u) + "', railmid = '" + Art("mid", 8, 4, 0xFFA0A0A0u) +
            "', railbot = '" + Art("bot", 6, 4, 0xFF808080u) + "', sliderimage = '" + Art("knob", 10, 12, 0xFFFFFF00u) +
            "', sliderrollimage = '" + Art("roll", 10, 12, 0xFFFF8000u) + "'";
  }
  // A horizontal slider 200 long at (100, 100).
  TSlider* MakeSlider(const std::string& keys = "") {
    return Make<TSlider>("{ name = 'volume', x = 100, y = 100, w = 200, h = 20, " + rail_ + ", " + keys + " }");
  }

  std::string rail_;
};

TEST_F(SliderTest, ValuesAreClampedAndPlaceTheKnob) {
  TSlider* slider = MakeSlider();
  TakeMessages();
  struct Case {
    float value, stored;
    int knobX;
  } const cases[] = {{0.5f, 0.5f, 95}, {1.5f, 1.0f, 190}, {-1.0f, 0.0f, 0}, {NAN, 0.0f, 0}, {INFINITY, 1.0f, 190}};
  for (const Case& c : cases) {
    slider->SetValue(c.value, false);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.stored) << c.value;
    EXPECT_EQ(slider->GetKnob()->GetRect().left, c.knobX) << c.value;
  }
  EXPECT_EQ(TakeMessages(), Log(5, "9:volume"));
  slider->SetValue(0.25f, true);
  EXPECT_EQ(TakeMessages(), Log{}) << "silently";
}

TEST_F(SliderTest, OrientationComesFromHsliderOrFromTheSides) {
  struct Case {
    const char* keys;
    bool horizontal;
    int width, height;
  } const cases[] = {
      {"w = 200, h = 20", true, 200, 12},        // thickness: the knob's 12 beats the rails' 8
      {"w = 200, h = 20, hslider = 0", false, 10, 20},
      {"w = 20, h = 200", false, 10, 200},
      {"w = 20, h = 200, hslider = true", true, 20, 12},
      {"w = 200, h = 20, yoffset = 5", true, 200, 17},
      {"w = 200, h = 20, scale = 2", true, 200, 24},
  };
  for (const Case& c : cases) {
    auto* slider = Make<TSlider>(std::string("{ ") + c.keys + ", " + rail_ + " }");
    EXPECT_EQ(slider->IsHorizontal(), c.horizontal) << c.keys;
    EXPECT_EQ(slider->GetWidth(), c.width) << c.keys;
    EXPECT_EQ(slider->GetHeight(), c.height) << c.keys;
  }
}

TEST_F(SliderTest, DraggingTheKnobSendsEveryClampedValueAndTheEndOfTheDrag) {
  TSlider* slider = MakeSlider();
  TakeMessages();
  Send(kEventMouseMove, 105, 105);
  Send(kEventLeftDown, 105, 105);
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_TRUE(manager_->HoldsMouse(slider));
  Send(kEventMouseMove, 200, 105);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  Send(kEventMouseMove, 400, 300);  // past the end and off the slider: the drag goes on
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
  Send(kEventLeftUp, 400, 300);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(manager_->HoldsMouse(slider));
  EXPECT_EQ(TakeMessages(), (Log{"9:volume", "9:volume", "10:volume"}));
}

TEST_F(SliderTest, TheKnobShowsTheRollImageWhileHoveredOrDragged) {
  TSlider* slider = MakeSlider();
  const auto plain = slider->GetKnob()->GetTexture();
  Send(kEventMouseMove, 105, 105);
  EXPECT_NE(slider->GetKnob()->GetTexture(), plain);
  Send(kEventMouseMove, 150, 105);  // on the rail, off the knob
  EXPECT_EQ(slider->GetKnob()->GetTexture(), plain);
  Send(kEventMouseMove, 400, 400);
  EXPECT_FALSE(manager_->HoldsMouse(slider));
}

TEST_F(SliderTest, ClicksOnTheRailPageWithoutMovingTheKnob) {
  TSlider* slider = MakeSlider();
  slider->SetValue(0.5f, true);
  TakeMessages();
  Click(100 + 150, 105);
  Click(100 + 20, 105);
  Click(100 + 95, 105);  // on the knob: a drag that ends at once
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  // A paging click leaves its release to the tree, which reports it as a press of any key.
  EXPECT_EQ(TakeMessages(), (Log{"12:volume", "4:mouse:up", "11:volume", "4:mouse:up", "10:volume"}));
}

// A disabled slider stays where it is: no drag, no paging, no roll-over, its knob faded;
// enabled again, it works as before. A drag under way when it is disabled ends there.
TEST_F(SliderTest, ADisabledSliderIgnoresThePointerAndFadesItsKnob) {
  TSlider* slider = MakeSlider();
  slider->SetValue(0.5f, true);
  const auto plain = slider->GetKnob()->GetTexture();
  Send(kEventMouseMove, 195, 105);
  Send(kEventLeftDown, 195, 105);
  ASSERT_TRUE(slider->IsDragging());
  slider->SetEnabled(false);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(manager_->HoldsMouse(slider));
  EXPECT_FLOAT_EQ(slider->GetKnob()->GetAlpha(), TSlider::kDisabledAlpha);
  Send(kEventLeftUp, 195, 105);
  TakeMessages();

  Send(kEventMouseMove, 195, 105);
  EXPECT_EQ(slider->GetKnob()->GetTexture(), plain) << "no roll-over";
  Send(kEventLeftDown, 195, 105);
  Send(kEventMouseMove, 280, 105);
  Send(kEventLeftUp, 280, 105);
  Click(100 + 20, 105);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  for (const std::string& message : TakeMessages()) EXPECT_EQ(message.find(":volume"), std::string::npos) << message;

  slider->SetEnabled(true);
  EXPECT_FLOAT_EQ(slider->GetKnob()->GetAlpha(), 1.0f);
  Send(kEventMouseMove, 195, 105);
  Send(kEventLeftDown, 195, 105);
  Send(kEventMouseMove, 290, 105);
  Send(kEventLeftUp, 290, 105);
  EXPECT_GT(slider->GetValue(), 0.9f);
}

TEST_F(SliderTest, ASliderWithoutParentOrKnobSendsNothing) {
  TSlider loose;
  loose.SetValue(0.5f, false);
  EXPECT_TRUE(loose.OnMouseDown(TWindowPoint{1, 1})) << "a knob without a picture takes the click";
  EXPECT_EQ(TakeMessages(), Log{});
  loose.RemoveChild(loose.GetKnob());
  EXPECT_EQ(loose.GetKnob(), nullptr);
  EXPECT_FALSE(loose.OnMouseDown(TWindowPoint{1, 1})) << "no knob at all";
}

TEST_F(SliderTest, ARailWithoutAKnobPicturePagesByTheKnobsPlace) {
  // Only rails: the knob has no picture, so no size, and sits at its place along the rail.
  auto* slider = Make<TSlider>("{ name = 'volume', x = 100, y = 100, w = 200, h = 20, railtop = '" +
                               Art("top", 8, 4, 0xFF808080u) + "' }");
  ASSERT_NE(slider->GetKnob(), nullptr);
  EXPECT_EQ(slider->GetKnob()->GetTexture(), nullptr);
  slider->SetValue(0.5f, true);
  TakeMessages();
  Click(100 + 150, 102);
  Click(100 + 20, 102);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  EXPECT_EQ(TakeMessages(), (Log{"12:volume", "4:mouse:up", "11:volume", "4:mouse:up"}));
}

}  // namespace
}  // namespace widget_test
