// Constants shared by the chunk writer and reader.
#pragma once

#include <cstdint>

namespace lua::chunk {

constexpr uint8_t VERSION = 0x50;
constexpr uint8_t SIZE_INT = 4;
constexpr uint8_t SIZE_SIZE_T = 4;  // written as 4 bytes whatever the host's size_t
constexpr uint8_t SIZE_INSTRUCTION = 4;
constexpr uint8_t SIZE_NUMBER = 8;
constexpr double TEST_NUMBER = 31415926.535897933;

// Constant type bytes.
constexpr uint8_t CONST_NIL = 0;
constexpr uint8_t CONST_NUMBER = 3;
constexpr uint8_t CONST_STRING = 4;
constexpr uint8_t CONST_WSTRING = 9;

inline bool machine_is_little_endian() {
  const uint16_t probe = 1;
  return *reinterpret_cast<const uint8_t*>(&probe) == 1;
}

}  // namespace lua::chunk
