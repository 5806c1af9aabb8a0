#pragma once

#include <cstdint>

#include "core/base/str.h"

// A GUID as four 32-bit words: the first field; the second and third fields together
// (the second in the low half); the last eight bytes as two little-endian words. In
// memory it is exactly the GUID's 16 bytes.
struct TGuid {
  uint32_t data[4] = {};
};

// Fills the record from a new random GUID.
void CreateGuid(TGuid& guid);

// A new GUID as 32 lower-case hexadecimal digits, the four words in order
// ("%08x%08x%08x%08x"; not the hyphenated form).
str CreateGuidString();

// This machine's identity: 16 letters derived from the first network adapter's hardware
// address, the same on every run. Without a readable adapter a new GUID stands in, and
// the identity then changes from run to run.
str GetComputerId();

// The identity for a given 8-byte hardware-address field (the two last bytes are
// replaced as part of the derivation).
str ComputerIdFromAddress(const uint8_t address[8]);
