#include "core/ui/widget_types.h"

#include "core/ui/button.h"
#include "core/ui/image_window.h"
#include "core/ui/slider.h"
#include "core/ui/text_edit.h"
#include "core/ui/text_window.h"
#include "core/ui/window_script.h"
#include "core/ui/window_types.h"

namespace {

const TWidgetType kWidgetTypes[] = {
    {"Text", &TText::ClassId},         {"Button", &TButton::ClassId}, {"Slider", &TSlider::ClassId},
    {"TextEdit", &TTextEdit::ClassId}, {"Bitmap", &TImage::ClassId},
};

}  // namespace

std::span<const TWidgetType> WidgetTypes() { return kWidgetTypes; }

void RegisterWidgetTypes(TWindowTypeRegistry& registry) {
  for (const TWidgetType& type : kWidgetTypes) registry.Register(str(type.name), type.creator);
}

void RegisterWidgetTypes(TWindowScript& script) {
  for (const TWidgetType& type : kWidgetTypes) script.RegisterWindowType(str(type.name), type.creator);
}
