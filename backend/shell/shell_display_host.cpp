#include "backend/shell/shell_display_host.h"

#include "backend/display/display_handler.h"
#include "backend/shell/platform_impl.h"
#include "backend/shell/process_exit.h"
#include "core/app/platform.h"
#include "core/online/portal_modes.h"

TPlatformImpl* TShellDisplayHost::Record() {
  TPlatform* application = TPlatform::GetInstance();
  return application ? dynamic_cast<TPlatformImpl*>(application->GetRecord()) : nullptr;
}

platform::WindowHandle TShellDisplayHost::MainWindow() {
  TPlatformImpl* record = Record();
  return record ? record->MainWindow() : 0;
}

platform::WindowHandle TShellDisplayHost::HostParent() {
  TPlatformImpl* record = Record();
  return record ? record->ExternalParent() : 0;
}

bool TShellDisplayHost::IsEmbedded() {
  TPlatformImpl* record = Record();
  return record && record->IsEmbedded() && !record->IsAxTest();
}

bool TShellDisplayHost::IsHostedPage() {
  TPlatformImpl* record = Record();
  return record && record->IsHostedMode();
}

bool TShellDisplayHost::IsZylomMode() { return ::IsZylomMode(); }

float TShellDisplayHost::ViewScale() { return scale_ > 0.0f ? scale_ : BaseScale(); }

float TShellDisplayHost::BaseScale() {
  TPlatformImpl* record = Record();
  return record ? record->GetViewScale(nullptr) : 1.0f;
}

bool TShellDisplayHost::IsActive() {
  TPlatformImpl* record = Record();
  return record ? record->IsActive() : TDisplayHost::IsActive();
}

bool TShellDisplayHost::IsMinimised() {
  TPlatformImpl* record = Record();
  return record ? record->IsMinimised() : TDisplayHost::IsMinimised();
}

bool TShellDisplayHost::IsForeground() {
  TPlatformImpl* record = Record();
  return record ? record->IsForeground() : TDisplayHost::IsForeground();
}

void TShellDisplayHost::SetDisplayResetPending() {
  if (TPlatformImpl* record = Record()) record->NotifyDisplayReset();
}

void TShellDisplayHost::RequestRedraw() {
  TPlatformImpl* record = Record();
  if (TShellWindowManager* manager = record ? record->GetShellWindowManager() : nullptr) manager->RequestRedraw();
}

bool TShellDisplayHost::IsMovieShowing() {
  TPlatformImpl* record = Record();
  TShellWindowManager* manager = record ? record->GetShellWindowManager() : nullptr;
  return manager != nullptr && manager->IsMovieShowing();
}

void TShellDisplayHost::ExitProcess(int code) { ExitProgram(code); }

void TShellDisplayHost::OnFramePresented() {
  const platform::WindowHandle window = MainWindow();
  TDisplayHandler* handler = TDisplayHandler::GetInstance();
  if (show_ && window != 0) show_(window, handler != nullptr && handler->IsFullScreen());
}
