#pragma once
// The binary animation file (".anm"): the same content as the XML form, little-endian.
//
//   "ANIM", uint32 reserved, int32 version (1 or 2), string name, string source,
//   "IMGN", int32 regx, regy, w, h, (version 1 only: 4 floats, unused),
//           string image name, string mask name,
//   "FRMS", int32 frame count, then per frame:
//           int32 regx, regy, x, y, w, h, (version 2 and later: float alpha),
//           6 floats transform, string name, int32 anchor count,
//           per anchor: int32 x, int32 y, string name
//   optionally "SCRP", string script (without it the default script is used).
//
// A string is an int32 byte count n and n bytes without a terminator (empty when n <= 0).

#include <cstddef>
#include <string>

#include "core/render/animated_texture_record.h"
#include "core/base/str.h"

// Reads the file (by logical name) into the record's file fields: names, picture,
// frames with the widest and tallest, script. A missing, damaged or truncated file
// answers false with one log line and leaves the record as it was.
bool ReadAnmFile(const str& fileName, TAnimationRecord& record);

// The same over bytes in memory; `nameForLog` names them in the log line.
bool ParseAnm(const void* bytes, size_t length, const char* nameForLog, TAnimationRecord& record);

// The bytes of a file holding the record in the given version (1 or 2). The script is
// written when `withScript` is set (an empty script then stays empty when read back).
std::string EncodeAnm(const TAnimationRecord& record, int version, bool withScript);
