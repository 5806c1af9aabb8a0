#pragma once
// The script library of every particle script state (particles.lua beside this file),
// compiled by the build with our compiler and kept in the program as a chunk.

#include <cstddef>

// The chunk's name, which its error messages show.
inline constexpr const char* kParticleLibraryChunkName = "particles.lua";

extern const unsigned char kParticleLibraryChunk[];
extern const size_t kParticleLibraryChunkSize;
