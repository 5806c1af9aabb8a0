#pragma once
// The widgets scripts make by type name: "Text", "Button", "Slider", "TextEdit" and
// "Bitmap". This is the one place that names them.

#include <span>

#include "core/ui/window.h"

class TWindowScript;
class TWindowTypeRegistry;

struct TWidgetType {
  const char* name;
  TWindowCreator creator;
};

// Every widget type with its creator.
std::span<const TWidgetType> WidgetTypes();
// Registers every widget type (a name registered before is replaced).
void RegisterWidgetTypes(TWindowTypeRegistry& registry);
// The same with the window script, which also defines each type's constructor function.
void RegisterWidgetTypes(TWindowScript& script);
