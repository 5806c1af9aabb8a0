#pragma once
// What an animation file describes: one picture (a sprite sheet) and the frames cut from
// it, each with a registration point, optional anchors, an optional 2-D transform and an
// alpha factor, plus the script text that plays the frames. The XML reader
// (animated_texture_xml.h) and the binary reader (anm_file.h) both fill this record;
// TAnimatedTexture draws from it.

#include <cstdint>
#include <vector>

#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/str.h"

// A named point inside a frame (a hand, a hot spot) for game code to attach things to.
struct TAnimationAnchor {
  str name;
  int32_t x = 0;
  int32_t y = 0;
};

struct TAnimationFrame {
  // The first transform value of a frame that has no transform of its own.
  static constexpr float kNoTransform = -10000000.0f;

  str name;
  int32_t x = 0, y = 0, w = 0, h = 0;  // the frame's rectangle in the picture
  int32_t regx = 0, regy = 0;          // the point drawn at the sprite's position
  std::vector<TAnimationAnchor> anchors;
  // A 2-D affine transform as six numbers (m00, m01, m10, m11, m20, m21).
  float xform[6] = {kNoTransform, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  float alpha = 1.0f;

  bool HasTransform() const { return xform[0] != kNoTransform; }
  // The frame's transform as a matrix for row vectors (identity without one).
  TMat3 Transform() const;
  void ClearTransform();
};

struct TAnimationRecord {
  str name;       // of the sequence
  str source;     // of the sequence; kept, not used by the engine
  str path;       // the animation's name as asked for
  str imageName;  // the picture, relative to the folder
  str maskName;   // the alpha picture, relative to the folder; empty when none
  str folder;     // the path up to and including its last '/' or '\'
  str script;     // the animation script text
  int32_t widestFrame = 0;
  int32_t tallestFrame = 0;
  int32_t currentFrame = 0;  // -1: no frame shown
  // The picture's description; kept, not used by the engine.
  int32_t imageRegX = 0, imageRegY = 0, imageWidth = 0, imageHeight = 0;
  std::vector<TAnimationFrame> frames;

  int32_t FrameCount() const { return static_cast<int32_t>(frames.size()); }
  bool IsFrame(int32_t index) const { return index >= 0 && index < FrameCount(); }
  // Recomputes the widest and tallest frame from the frames.
  void MeasureFrames();
};

// The script used when a file gives none: wait 60 ms, then show every frame in turn.
str GenerateDefaultScript(int32_t frameCount);

// The part of a path up to and including its last '/' or '\' (empty without one).
str FolderOfPath(const str& path);
