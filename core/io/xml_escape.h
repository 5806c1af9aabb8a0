#pragma once
// Character entities of the XML reader and writer.
//
// The writer escapes every byte that is not plain printable ASCII as a numeric entity,
// so any byte string (UTF-8 included) survives a write and a read unchanged.

#include "core/base/str.h"

// The text with "&", "<", ">", the double quote and the apostrophe written as their named
// entities and every byte below 0x20 or from 0x80 up written as "&#<decimal>;".
str XmlEscape(const str& text);

// Replaces the entities of the first `length` bytes of `text` in place and returns the new
// length; the bytes are not NUL-terminated afterwards. Recognised: the five named entities
// and "&#<number>;" (one byte, the low byte of the number read as atoi reads it). Any other
// "&" stays as it is. `beganWithEntity`, when given, tells whether the first byte of the
// result came from an entity.
int XmlUnescape(char* text, int length, bool* beganWithEntity = nullptr);
