#include "backend/shell/shell_portal_host.h"

#include "backend/shell/platform_impl.h"
#include "platform/api/window_system.h"

void TShellPortalHost::PostToHost(uint32_t first, uint32_t second) { record_.PostToHost(first, second); }

bool TShellPortalHost::HasHost() { return record_.HasHost(); }

bool TShellPortalHost::IsHostedMode() { return record_.IsHostedMode(); }

void TShellPortalHost::ShowHostPointer() { record_.ShowHostPointer(); }

void TShellPortalHost::RestoreGamePointer() { record_.RestoreGamePointer(); }

void TShellPortalHost::ReleaseMouseCapture() {
  platform::WindowSystem& ws = platform::windowing();
  if (ws.GetCapture() != 0) ws.ReleaseCapture();
}
