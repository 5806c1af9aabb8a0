#pragma once
// The process-wide cache of vector fonts by name. Fonts are never removed before the
// shutdown, so text blocks keep plain pointers to them. The name "__DEFAULT" stands for the
// font image built into the program; a file that cannot be opened falls back to
// "fonts/default.mvec" and then to the built-in image. Only the game's own fonts
// ("fonts/<name>.mvec") are ever opened: any other name gets the default font.
//
// Each font is built once: every name that falls back shares the one fallback font, and
// every spelling of one file shares that file's font. Names are remembered up to a bound,
// so the cache stays small whatever text asks for.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/str.h"

class TVecFont;

// The most names the cache remembers. The game asks for a handful of fonts by a handful of
// names, but markup may name any number: past this many a name is looked up again each time
// it is asked for, and always comes to one of the fonts already built.
constexpr size_t kMaxRememberedFontNames = 256;

// The font of that name, loaded on first use; null (cached, logged once) when no font can
// be built from it.
TVecFont* GetFont(const str& name);
// Deletes every cached font (the shutdown, once no text block is left).
void ClearFontCache();
// The number of names remembered (missing fonts' included).
size_t FontCacheSize();
// The number of fonts built and held.
size_t FontsBuilt();
// A copy of the built-in font image.
std::vector<uint8_t> BuiltInFontImage();
