#include "backend/display/dx_report.h"

#include "backend/display/display_handler.h"
#include "core/base/log.h"

void ReportDxError(platform::DisplayResult result, const char* file, int line) {
  // The display's own failure goes straight to its handler.
  if (result == platform::kDisplayOutOfVideoMemory) {
    if (TDisplayHandler* handler = TDisplayHandler::GetInstance()) handler->OnOutOfVideoMemory();
  }
  DebugLog("DX Error: %s (0x%x), File %s, Line %d", "", result, file, line);
}
