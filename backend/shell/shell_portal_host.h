// The portal host link's view of the running program (core/online/portal_host.h), answered
// by the platform record: messages go to the host the command line named, the pointer and
// the capture are the main window's.
#pragma once

#include "core/online/portal_host.h"

class TPlatformImpl;

class TShellPortalHost : public TPortalHost {
 public:
  explicit TShellPortalHost(TPlatformImpl& record) : record_(record) {}

  void PostToHost(uint32_t first, uint32_t second) override;
  bool HasHost() override;
  bool IsHostedMode() override;
  void ShowHostPointer() override;
  void RestoreGamePointer() override;
  void ReleaseMouseCapture() override;

 private:
  TPlatformImpl& record_;
};
