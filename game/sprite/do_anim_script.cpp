#include "game/sprite/do_anim_script.h"

str BuildDoAnimScript(const TDoAnimPlan& plan) {
  str text = "function DoAnim()\n";
  text += str::Format("    delay(%d);\n", plan.delayMs);
  if (plan.frameCount > 0) {
    if (plan.loop) text += " repeat   ";
    text += "    frames{";
    if (plan.singleFrame) {
      text += str::Format("%d", plan.frameToShow + 1);
    } else {
      bool first = true;
      for (int run = 0; run < plan.repeatCount; ++run) {
        if (run > 0) text += ",";
        for (int frame = 1; frame <= plan.frameCount; ++frame) {
          // Each run starts with a plain number after the separating comma.
          text += str::Format(first || frame == 1 ? "%d" : ",%d", frame);
          first = false;
        }
      }
    }
    text += "};\n";
    if (plan.loop) text += " until false; ";
  }
  text += "end\n";
  return text;
}
