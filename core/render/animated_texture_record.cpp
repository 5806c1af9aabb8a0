#include "core/render/animated_texture_record.h"

#include <algorithm>

TMat3 TAnimationFrame::Transform() const {
  if (!HasTransform()) return TMat3();
  return TMat3(xform[0], xform[1], 0.0f, xform[2], xform[3], 0.0f, xform[4], xform[5], 1.0f);
}

void TAnimationFrame::ClearTransform() {
  xform[0] = kNoTransform;
  std::fill(xform + 1, xform + 6, 0.0f);
}

void TAnimationRecord::MeasureFrames() {
  widestFrame = 0;
  tallestFrame = 0;
  for (const TAnimationFrame& frame : frames) {
    widestFrame = std::max(widestFrame, frame.w);
    tallestFrame = std::max(tallestFrame, frame.h);
  }
}

str GenerateDefaultScript(int32_t frameCount) {
  str script = "function DoAnim()\n";
  script += "    delay(60);\n";
  if (frameCount > 0) {
    script += "    frames{";
    for (int32_t frame = 1; frame <= frameCount; ++frame) script += str::Format(frame == 1 ? "%d" : ",%d", frame);
    script += "};\n";
  }
  script += "end\n";
  return script;
}

str FolderOfPath(const str& path) {
  const int slash = std::max(path.FindChar('/', str::kBackward), path.FindChar('\\', str::kBackward));
  return slash < 0 ? str() : path.Substr(0, slash + 1);
}
