#pragma once
// The program's built-in pointer picture: a PNG file kept in the executable, shown while the
// game has set no pointer of its own.

#include <cstdint>

const uint8_t* SystemPointerImage();
uint32_t SystemPointerImageSize();
