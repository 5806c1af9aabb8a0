#pragma once
// The script functions every animated sprite's script state starts with: frame delays,
// frame lists, loops, fades, pauses and switching to another animation. They call the
// natives the sprite defines (SetCurrentFrame, WaitLuaNextFrame, SetAlpha, Load, ...).

// The library's source text, run under the chunk name kAnimationLibraryChunk.
extern const char* const kAnimationLibrarySource;
extern const char* const kAnimationLibraryChunk;
