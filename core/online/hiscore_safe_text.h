#pragma once

#include "core/base/str.h"

// True when every byte of the text is below 0xC0 (ASCII and UTF-8 continuation bytes
// only); false at the first byte of 0xC0 or more.
bool IsHiscoreSafeText(const str& text);
