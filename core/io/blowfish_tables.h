#pragma once

#include <cstdint>

constexpr int kBlowfishRounds = 16;

// The standard starting state of Blowfish, taken from the hexadecimal digits of pi; every
// key schedule begins from these.
extern const uint32_t kBlowfishInitialP[kBlowfishRounds + 2];
extern const uint32_t kBlowfishInitialS[4][256];
