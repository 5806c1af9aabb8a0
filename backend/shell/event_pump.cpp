// TPlatform::GetEvent on the window system: each call answers exactly one event, a pending
// change of the main window's state, one message translated by the event translator
// (event_translation.h), or the idle event after the platform's idle work. The window manager draws its frames on idle events, so this is also
// the heartbeat of the frame loop.
#include "backend/shell/platform_impl.h"

#include "backend/shell/command_line.h"
#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/base/task_list.h"
#include "core/online/portal_modes.h"
#include "core/script/game_state.h"
#include "platform/api/virtual_keys.h"

using platform::WindowHandle;
using platform::windowing;
namespace msg = platform::msg;

void TPlatformImpl::GetEvent(TEvent& event) {
  platform::WindowSystem& ws = windowing();

  TGameState* store = TGameState::GetGameState();
  // What the host said before it left still counts.
  ReceiveHostEvents(store);
  if (HostLossEndsGame()) {
    event = ShellEvent(kEventQuit);
    return;
  }

  if (!firstEventDone_) {
    firstEventDone_ = true;
    if (store) store->SetState("sessionready", "0");
  }

  // While a host holds the game, only messages move (so the window stays alive).
  bool held = false;
  while (store && store->QuerySuspendGame()) {
    held = true;
    Sleep(1);
    // Only the host ends its pause; a host that left ends the game instead.
    ReceiveHostEvents(store);
    if (HostLossEndsGame()) {
      event = ShellEvent(kEventQuit);
      return;
    }
    platform::Message message;
    if (!ws.PeekMessage(message, platform::PeekFilter::Any)) continue;
    if (message.message == msg::Quit) {
      event = ShellEvent(kEventQuit);
      return;
    }
    TEvent ignored;
    if (translator_.Translate(message, ignored)) {
      ws.TranslateMessage(message);
      ws.DispatchMessage(message);
    }
  }
  // A host that left ends its pause with it; where that ends the game, it ends it now.
  if (held && HostLossEndsGame()) {
    event = ShellEvent(kEventQuit);
    return;
  }

  if (activationChanged_) {
    activationChanged_ = false;
    if (!active_) StopDisplayWhenInactive();
    event = ShellEvent(kEventActivation, active_ ? 1 : 0);
    return;
  }

  const bool ready = DisplayReady();
  if (!ready) {
    // A lost display leaves input queued until it is back; only quitting gets through.
    platform::Message quit;
    if (ws.PeekMessage(quit, platform::PeekFilter::QuitOnly)) {
      event = ShellEvent(kEventQuit);
      return;
    }
    if (!minimised_ && active_ && !activationChanged_) {
      if (TShellDisplay* display = pointerThread_.Display()) display->Restore();
      event = ShellEvent(kEventNothing);
      return;
    }
  }

  if (displayResetPending_) {
    displayResetPending_ = false;
    event = ShellEvent(kEventSurfacesRecreated);
    return;
  }

  if (redrawPending_) {
    redrawPending_ = false;
    event = ShellEvent(kEventRedraw);
    if (!DisplayReady() && !minimised_)
      if (TShellDisplay* display = pointerThread_.Display()) display->Restore();
    return;
  }

  if (applicationActivationChanged_) {
    applicationActivationChanged_ = false;
    event = ShellEvent(kEventActivation, applicationActive_ ? 1 : 0);
    return;
  }

  if (closeRequested_) {
    closeRequested_ = false;
    if (windowManager_) windowManager_->StopMovieAndResume();
    event = ShellEvent(kEventCloseRequest);
    return;
  }

  if (pointerLeftPending_) {
    pointerLeftPending_ = false;
    const TPointerPosition at = PointerPosition();
    event = ShellEvent(kEventMouseLeave);
    event.x = at.x;
    event.y = at.y;
    return;
  }

  platform::Message message;
  if (ws.PeekMessage(message, platform::PeekFilter::Any)) {
    if (message.message == msg::MouseMove) {
      // The window procedure tells the display where a move went; the event is made after
      // that, so that it carries this move's position and not the one before it (the last
      // move of a drag would otherwise never arrive).
      ws.TranslateMessage(message);
      ws.DispatchMessage(message);
      translator_.Translate(message, event);
      return;
    }
    if (translator_.Translate(message, event)) {
      ws.TranslateMessage(message);
      ws.DispatchMessage(message);
    }
    return;
  }

  IdleTurn();
  event = ShellEvent(kEventIdle);
  // The wait follows the idle event's making; input arriving meanwhile waits for the next call.
  Sleep(1);
}

bool TPlatformImpl::HostLossEndsGame() { return (IsZylomMode() || IsHostedMode()) && HostGone(); }

void TPlatformImpl::ReceiveHostEvents(TGameState* store) {
  if (!hostChannel_) return;
  // A bounded batch per call: a host that floods the channel cannot hold the game here.
  constexpr int kMaxEventsPerCall = 32;
  platform::HostRecord record;
  for (int i = 0; i < kMaxEventsPerCall && hostChannel_->Receive(record); ++i) {
    if (store) store->SetState("windowmessage", str::Format("%lu", static_cast<unsigned long>(record.first)));
  }
}

void TPlatformImpl::IdleTurn() {
  if (DisplayFullScreen() && active_ && !activationChanged_) KeepInFront();
  // The pointer thread draws on the screen but never calls the window system: what it drew
  // reaches the window here.
  if (TShellDisplay* display = pointerThread_.Display()) display->ShowScreenChanges();
  if (sound_) sound_->Feed();
  // A later start of the program asked this one to come to the front.
  if (instanceLock_ && instanceLock_->TakeActivationRequest() && window_.Handle() != 0) {
    windowing().SetForegroundWindow(window_.Handle());
    windowing().ShowWindow(window_.Handle(), platform::show::Normal);
  }
  if (TPlatform* application = TPlatform::GetInstance()) application->GetTaskList()->Run(0);
}

void TPlatformImpl::StopDisplayWhenInactive() {
  if (TShellDisplay* display = pointerThread_.Display()) display->ResetWorkingCount();
}

// Services, with the answers that stand in while one is missing -----------------------------------

bool TPlatformImpl::DisplayReady() {
  TShellDisplay* display = pointerThread_.Display();
  return display == nullptr || display->IsReady();
}

bool TPlatformImpl::DisplayFullScreen() {
  TShellDisplay* display = pointerThread_.Display();
  return display != nullptr && display->IsFullScreen();
}

TPointerPosition TPlatformImpl::PointerPosition() {
  if (TShellDisplay* display = pointerThread_.Display()) return display->GetPointerPosition();
  // Without a display: where the system's pointer is, in the window's client area.
  platform::WindowSystem& ws = windowing();
  const platform::Point screen = ws.GetCursorPos();
  const platform::Point origin = ws.ClientToScreen(window_.Handle(), {0, 0});
  TPointerPosition at;
  at.x = static_cast<int>((screen.x - origin.x) / viewScaleX_);
  at.y = static_cast<int>((screen.y - origin.y) / viewScaleY_);
  return at;
}

bool TPlatformImpl::TranslatorContext::IsInputBlocked() {
  return record_.windowManager_ && record_.windowManager_->IsInputBlocked();
}

bool TPlatformImpl::TranslatorContext::ToggleFullScreen() {
  if (record_.embedded_ && !record_.IsHostedMode()) return false;
  if (record_.IsHostedMode()) {
    record_.SetFullScreen(!record_.IsFullScreen());
  } else if (TShellDisplay* display = record_.pointerThread_.Display()) {
    display->SetFullScreen(!display->IsFullScreen());
  }
  return true;
}

bool TPlatformImpl::MovieShowing() { return windowManager_ && windowManager_->IsMovieShowing(); }

void TPlatformImpl::SoundSetActive(bool active) {
  if (sound_) sound_->SetActive(active);
}
