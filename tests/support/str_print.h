// Lets GoogleTest show a `str` as its text in failure messages.
#pragma once

#include <ostream>

#include "core/base/str.h"

inline void PrintTo(const str& value, std::ostream* out) { *out << '"' << value.c_str() << '"'; }
