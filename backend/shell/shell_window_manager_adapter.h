#pragma once
// The window manager as the shell sees it: the movie flags the event pump and the pointer
// thread read, redraw requests from the window procedure, and the window script's state.

#include <memory>

#include "core/ui/shell_window_manager.h"

class TWindowManager;

class TShellWindowManagerAdapter : public TShellWindowManager {
 public:
  // `fastFrames`: frames are paced for the foreground even in the background (a host
  // window or the "-pq=" switch).
  explicit TShellWindowManagerAdapter(bool fastFrames);
  ~TShellWindowManagerAdapter() override;

  bool IsMovieShowing() override;
  bool IsInputBlocked() override;
  void RequestRedraw() override;
  void StopMovieAndResume() override;
  lua_State* GetScriptState() override;
  TWindowManager* GetWindowManager() override { return manager_.get(); }

 private:
  std::unique_ptr<TWindowManager> manager_;
};
