#pragma once
// The animation-script text a state-animation sprite runs to play a state: a function
// "DoAnim" that sets the frame delay and walks a frame list, once, a number of times, or
// (looping) forever. Frame numbers in the text count from 1.

#include "core/base/str.h"

struct TDoAnimPlan {
  int frameCount = 0;      // frames of the animation
  int delayMs = 100;       // between frames
  bool loop = false;       // repeat the list until the script is replaced
  bool singleFrame = false;  // the list is the one frame `frameToShow` (0-based)
  int frameToShow = 0;
  int repeatCount = 1;     // runs through all frames; 0 or less lists none
};

str BuildDoAnimScript(const TDoAnimPlan& plan);
