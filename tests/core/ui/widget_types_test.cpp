// The widget type names make the widget classes, each with the flags its creator gives it.
#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/image_window.h"
#include "core/ui/slider.h"
#include "core/ui/text_edit.h"
#include "core/ui/text_window.h"
#include "core/ui/widget_types.h"
#include "core/ui/window_types.h"

namespace {

TEST(WidgetTypes, EachNameMakesItsClassWhoseIdIsItsCreator) {
  TWindowTypeRegistry registry;
  RegisterWidgetTypes(registry);
  struct Case {
    const char* name;
    const char* className;
    TWindowCreator creator;
    bool marked;
  } const cases[] = {
      {"Text", "TText", &TText::ClassId, false},          {"Button", "TButton", &TButton::ClassId, false},
      {"Slider", "TSlider", &TSlider::ClassId, false},    {"TextEdit", "TTextEdit", &TTextEdit::ClassId, false},
      {"Bitmap", "TImage", &TImage::ClassId, true},
  };
  EXPECT_EQ(registry.Size(), std::size(cases));
  for (const Case& c : cases) {
    std::unique_ptr<TWindow> window = registry.Create(str(c.name));
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_STREQ(window->GetClassName(), c.className);
    EXPECT_TRUE(window->IsKindOf(ClassIdOf(c.creator))) << c.name;
    EXPECT_TRUE(window->IsKindOf(ClassIdOf(&TWindow::ClassId))) << c.name;
    EXPECT_EQ((window->GetFlags() & kWindowScreenMark) != 0, c.marked) << c.name;
  }
  // A text edit is a text window; a text window is not a text edit.
  EXPECT_NE(CastToText(registry.Create(str("TextEdit")).get()), nullptr);
  auto text = registry.Create(str("Text"));
  EXPECT_FALSE(text->IsKindOf(ClassIdOf(&TTextEdit::ClassId)));
  EXPECT_TRUE(registry.Create(str("TextEdit"))->GetFlags() & kWindowFocusRoot);
}

}  // namespace
