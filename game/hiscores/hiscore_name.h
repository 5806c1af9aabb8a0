#pragma once
// The name a score is sent under. The hiscore service takes names of 8-bit text and
// refuses any byte from 0xC0 up, which every UTF-8 letter outside ASCII starts with. So
// the form offers the player's name as the service can carry it: a Latin letter with an
// accent or stroke becomes its plain letter (Zoë -> Zoe, Łukasz -> Lukasz, ß -> ss), and
// a character with no such form (Greek, Cyrillic, CJK, symbols) is left out. The player
// sees that name in the form and can change it before sending.

#include "core/base/str.h"

str HiscoreSendableName(const str& name);
