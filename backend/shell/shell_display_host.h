#pragma once
// TShellDisplayHost: the display host of the running program, answered by the application
// shell's platform record (main window, host window, view scale, activation) and by the
// program's presenter, which shows each presented frame in the window.

#include <functional>

#include "backend/display/display_host.h"

class TPlatformImpl;

class TShellDisplayHost : public TDisplayHost {
 public:
  // `show` puts the screen's picture into the main window (full screen: the whole screen).
  using ShowFrame = std::function<void(platform::WindowHandle window, bool fullScreen)>;
  explicit TShellDisplayHost(ShowFrame show) : show_(std::move(show)) {}

  platform::WindowHandle MainWindow() override;
  platform::WindowHandle HostParent() override;
  bool IsEmbedded() override;
  bool IsHostedPage() override;
  bool IsZylomMode() override;
  float ViewScale() override;
  void SetViewScale(float scale) override { scale_ = scale; }
  float BaseScale() override;
  bool IsActive() override;
  bool IsMinimised() override;
  bool IsForeground() override;
  void SetDisplayResetPending() override;
  void RequestRedraw() override;
  bool IsMovieShowing() override;
  void ExitProcess(int code) override;
  void OnFramePresented() override;

 private:
  // The shell's record while the application object exists, else null.
  static TPlatformImpl* Record();

  ShowFrame show_;
  float scale_ = 0.0f;  // 0: the record's own view scale
};
