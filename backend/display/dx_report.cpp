#include "backend/display/dx_report.h"

#include "backend/display/display_handler.h"
#include "core/base/log.h"

void ReportDxError(platform::DisplayResult result, const char* source, TSourceLocation where) {
  ReportDxError(result, source, kDxGoesOn, where);
}

void ReportDxError(platform::DisplayResult result, const char* source, const char* then, TSourceLocation where) {
  // The display's own failure goes straight to its handler.
  if (result == platform::kDisplayOutOfVideoMemory) {
    if (TDisplayHandler* handler = TDisplayHandler::GetInstance()) handler->OnOutOfVideoMemory();
  }
  DebugLog("DX Error: %s (0x%x), File %s, Line %d: %s", platform::DisplayResultMeaning(result), result, source,
           static_cast<int>(where.line()), then ? then : kDxGoesOn);
}

platform::DisplayResult DxCheck(platform::DisplayResult result, const char* source, TSourceLocation where) {
  return DxCheck(result, source, kDxGoesOn, where);
}

platform::DisplayResult DxCheck(platform::DisplayResult result, const char* source, const char* then,
                                TSourceLocation where) {
  if (platform::DisplayFailed(result)) ReportDxError(result, source, then, where);
  return result;
}
