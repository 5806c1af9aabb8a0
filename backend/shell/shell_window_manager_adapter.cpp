#include "backend/shell/shell_window_manager_adapter.h"

#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

TShellWindowManagerAdapter::TShellWindowManagerAdapter(bool fastFrames)
    : manager_(std::make_unique<TWindowManager>(MakePlatformWindowManagerHost(fastFrames))) {}

TShellWindowManagerAdapter::~TShellWindowManagerAdapter() = default;

bool TShellWindowManagerAdapter::IsMovieShowing() { return manager_->IsMovieShowing(); }
bool TShellWindowManagerAdapter::IsInputBlocked() { return manager_->IsInputBlocked(); }
void TShellWindowManagerAdapter::RequestRedraw() { manager_->Invalidate(); }

void TShellWindowManagerAdapter::StopMovieAndResume() { manager_->StopMovieAndResume(); }

lua_State* TShellWindowManagerAdapter::GetScriptState() {
  TWindowScript* script = manager_->GetScript();
  return script ? script->GetState() : nullptr;
}
