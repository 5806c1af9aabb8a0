#pragma once

#include <cstdint>

// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/"), "=" padding and no line
// breaks.

// ceil(n / 3) * 4.
int Base64EncodedLength(int n);
// Writes the text of n bytes (no terminator); returns the characters written.
int Base64Encode(char* output, const uint8_t* input, int n);

// ceil(n / 4) * 3: what the output of Base64Decode must hold, since padded groups still
// write three bytes.
int Base64DecodedLength(int n);
// Decodes n characters (a ragged end counts as padded with "="); returns the bytes
// produced. Characters outside the alphabet decode as zero bits.
int Base64Decode(uint8_t* output, const char* input, int n);
