#include "core/ui/widget_script.h"

void SetScriptReturnValue(const str& value) { (void)value; }
