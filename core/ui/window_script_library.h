#pragma once
// The window library every window script runs (window_script_library.lua beside this
// file), compiled by the build with our compiler and kept in the program as a chunk.

#include <cstddef>

// The chunk's name, which its error messages show.
inline constexpr const char* kWindowLibraryChunkName = "gScreenInit";

extern const unsigned char kWindowLibraryChunk[];
extern const size_t kWindowLibraryChunkSize;
