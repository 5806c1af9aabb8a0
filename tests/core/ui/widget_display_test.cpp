// Every widget kind drawn on the software display inside a dialog, compared with a small
// reference picture (FH_UPDATE_REFERENCES=1 writes it instead of comparing).
#include <cmath>

#include "core/ui/button.h"
#include "core/ui/image_window.h"
#include "core/ui/slider.h"
#include "core/ui/text_edit.h"
#include "core/ui/text_window.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class WidgetDisplayTest : public WidgetTest {};

TEST_F(WidgetDisplayTest, EachWidgetKindMatchesTheReferencePicture) {
  // A 2 x 2 picture of four colours, scaled by 10 in the image window.
  const std::string tiles =
      Art("tiles", 2, 2, std::vector<uint32_t>{0xFFE04040u, 0xFF40E040u, 0xFF4040E0u, 0xFFE0E040u});
  Make<TText>("{ x = 8, y = 4, w = 200, h = 20, label = 'Text <b>bold</b> <u>link</u>', "
              "font = { '__DEFAULT', 14, { 1, 0.9, 0.5, 1 } } }");
  Make<TButton>("{ name = 'ok', x = 8, y = 30, graphics = { '" + Art("up", 60, 20, 0xFF3060A0u) + "', '" +
                    Art("down", 60, 20, 0xFF203050u) + "', '" + Art("over", 60, 20, 0xFF5080C0u) + "' } }",
                nullptr, [this](TButton* button) {
                  Make<TText>("{ name = 'label', w = 60, h = 20, flags = 5, label = 'OK', "
                              "font = { '__DEFAULT', 14, { 1, 1, 1, 1 } } }",
                              button);
                });
  auto* slider = Make<TSlider>("{ name = 'volume', x = 80, y = 34, w = 120, h = 10, railtop = '" +
                               Art("top", 6, 3, 0xFF606060u) + "', railmid = '" + Art("mid", 6, 4, 0xFF909090u) +
                               "', railbot = '" + Art("bot", 6, 3, 0xFF606060u) + "', sliderimage = '" +
                               Art("knob", 8, 12, 0xFFF0C020u) + "' }");
  slider->SetValue(0.75f, true);
  auto* edit = Make<TTextEdit>("{ name = 'name', x = 8, y = 56, w = 120, h = 20, length = 20, label = 'Zint', "
                               "font = { '__DEFAULT', 14, { 0.8, 1, 0.8, 1 } } }");
  (void)edit;
  Make<TImage>("{ x = 140, y = 56, scale = 10, image = '" + tiles + "' }");

  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0.1f, 0.1f, 0.1f, 1), nullptr);
  dialog_->DrawTree();
  Renderer().EndDraw(false);
  ExpectMatchesReference("widgets", test_support::CropFrame(BackBuffer(), 216, 80));
}

// Spec values far out of range end in clamps, defaults or log lines, and the frame still draws.
TEST_F(WidgetDisplayTest, AbsurdSpecValuesAreClampedAndStillDraw) {
  const std::string knob = Art("knob", 8, 8, 0xFFFFFFFFu);
  const std::string face = Art("face", 8, 8, 0xFF808080u);
  auto* text = Make<TText>("{ w = 3e9, h = -7, label = '<b><i><u><font size=\"99999\">x', "
                           "font = { '::nowhere.mvec', 1e300, 'red' }, padding = 1e10, rotation = 0/0 }");
  auto* image = Make<TImage>("{ image = '" + face + "', scale = 1e30 }");
  auto* button = Make<TButton>("{ graphics = { '" + face + "' }, scale = -1, type = 99, mask = 7 }");
  auto* slider = Make<TSlider>("{ w = 1e12, h = 5, sliderimage = '" + knob + "', yoffset = 1e40, scale = 0 }");
  auto* edit = Make<TTextEdit>("{ w = 100, h = 20, length = 0/0, label = '" + std::string(5000, 'x') + "' }");
  EXPECT_LE(image->GetWidth(), 1000000);
  EXPECT_GE(button->GetWidth(), 0);
  EXPECT_LE(slider->GetThickness(), 1000000 + 8);
  EXPECT_EQ(edit->GetMaxLength(), 0);
  (void)text;
  // What scripts hand over later: a NaN alpha draws, the text layer's padding goes huge.
  image->SetAlpha(NAN);
  auto* faint = Make<TImage>("{ x = 10, y = 10, image = '" + face + "' }");
  faint->SetAlpha(-5.0f);
  auto* padded = Make<TText>("{ x = 20, y = 20, w = 100, h = 50, label = 'a\\nb\\nc' }");
  padded->SetLineGap(2147483000);
  padded->SetScroll(1.0f, 0);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  EXPECT_TRUE(dialog_->DrawTree());
  Renderer().EndDraw(false);
  Click(5, 5);
  Drag(1, 1, 400, 1);
  Type("abc");
}

}  // namespace
}  // namespace widget_test
