#pragma once
// The settings the file layer reads ("publisher", "activex", "firstpeek") live in the
// application's settings store, which sits above this layer. The application installs a
// lookup; until it does (and in tests that install none) every setting is absent.

#include <functional>

#include "core/base/str.h"

// Answers true and the value when the setting exists.
using TFileSettingLookup = std::function<bool(const char* key, str& value)>;

// Installs the lookup (an empty function uninstalls it) and returns the previous one.
TFileSettingLookup SetFileSettingLookup(TFileSettingLookup lookup);

bool GetFileSetting(const char* key, str& value);
