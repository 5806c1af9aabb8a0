// Readable names of the window layer's message codes, for logs.
#pragma once

#include <cstdint>

namespace window_demo {

// "Unknown" for codes without a name here.
const char* MessageName(uint32_t message);

}  // namespace window_demo
