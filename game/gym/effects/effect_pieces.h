#pragma once
// Making one live effect piece from one entry of an effect script's "sfx_list". The entry
// table sits at a stack index of the script's state; values the script sets to "fromgame"
// come from the caller's launch record.

#include <memory>

#include "core/base/str.h"
#include "core/lua/lua.h"

struct EffectLaunchSpec;
class TSpecialEffect;

// Null when the entry's "type" is none of "sprite", "text", "sound" or "particles". A
// number past its range (a text's "font_size" or "outline", a "rotation_speed") is
// refused for its default, logged with the script's name.
std::unique_ptr<TSpecialEffect> CreateEffectPiece(lua_State* L, int entryIndex, const EffectLaunchSpec* launch,
                                                  const str& scriptName);
