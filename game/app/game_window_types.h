#pragma once
// The window types the game registers with the window manager, in registration order.

#include <span>

#include "core/ui/window.h"

struct TGameWindowType {
  const char* name;
  // Null while the window class is not part of the game yet: the type is then left out
  // (one log line at start-up) and a script that makes it gets the window manager's error.
  TWindowCreator creator;
};

std::span<const TGameWindowType> GameWindowTypes();
// Registers every type that has a creator; answers how many were registered.
int RegisterGameWindowTypes(class TWindowManager& manager);
