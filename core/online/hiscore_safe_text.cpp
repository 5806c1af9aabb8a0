#include "core/online/hiscore_safe_text.h"

bool IsHiscoreSafeText(const str& text) {
  for (const char* p = text.c_str(); *p != '\0'; ++p)
    if (static_cast<unsigned char>(*p) >= 0xC0) return false;
  return true;
}
