#pragma once
// The process-wide cache of vector fonts by name. Fonts are never removed before the
// shutdown, so text blocks keep plain pointers to them. The name "__DEFAULT" stands for the
// font image built into the program; a file that cannot be opened falls back to
// "fonts/default.mvec" and then to the built-in image. Only the game's own fonts
// ("fonts/<name>.mvec") are ever opened: any other name gets the default font.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/str.h"

class TVecFont;

// The font of that name, loaded on first use; null (cached, logged once) when no font can
// be built from it.
TVecFont* GetFont(const str& name);
// Deletes every cached font (the shutdown, once no text block is left).
void ClearFontCache();
// The number of fonts cached (missing ones included).
size_t FontCacheSize();
// A copy of the built-in font image.
std::vector<uint8_t> BuiltInFontImage();
