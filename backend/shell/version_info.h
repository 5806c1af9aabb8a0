#pragma once
// The executable's version record: file version, product name and internal name. It is
// compiled into the program rather than read from the file.

#include "core/base/str.h"

struct TVersionInfo {
  bool present = false;
  int major = 0, minor = 0, patch = 0, build = 0;
  str productName;
  str internalName;
};

// The program's own record.
TVersionInfo ProgramVersionInfo();

// "%d.%d.%d.%d" of the file version.
str FormatFileVersion(const TVersionInfo& info);
