#include "backend/shell/version_info.h"

TVersionInfo ProgramVersionInfo() {
  TVersionInfo info;
  info.present = true;
  info.major = 1;
  info.minor = 0;
  info.patch = 0;
  info.build = 1;
  info.productName = "Brellum Zint";
  info.internalName = "brellum-zint";
  return info;
}

str FormatFileVersion(const TVersionInfo& info) {
  return str::Format("%d.%d.%d.%d", info.major, info.minor, info.patch, info.build);
}
