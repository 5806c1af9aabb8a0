#include "core/io/file_settings.h"

#include <utility>

namespace {
TFileSettingLookup& Lookup() {
  static TFileSettingLookup lookup;
  return lookup;
}
}  // namespace

TFileSettingLookup SetFileSettingLookup(TFileSettingLookup lookup) {
  return std::exchange(Lookup(), std::move(lookup));
}

bool GetFileSetting(const char* key, str& value) {
  const TFileSettingLookup& lookup = Lookup();
  return lookup && lookup(key, value);
}
