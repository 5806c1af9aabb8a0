#pragma once
// What a window asks of the window manager: redraws, the focus, posted messages, the
// screen's size, deferred deletion and forgetting a deleted window. The window manager
// implements this and installs itself; while none is installed, windows work on their own
// (redraw requests go nowhere, posted messages are dropped, nothing takes the focus).

#include <memory>

#include "platform/api/service.h"

class TMessage;
class TWindow;

class TWindowServices {
 public:
  virtual ~TWindowServices() = default;

  virtual void Invalidate() = 0;
  virtual TWindow* GetFocusWindow() = 0;
  // Makes the window the focus window and calls its OnFocus with the previous one.
  virtual void SetFocusWindow(TWindow* window) = 0;
  // Queues the message.
  virtual void PostMessage(std::unique_ptr<TMessage> message) = 0;
  // The screen window, the bottom of the modal stack; null before the display exists.
  virtual TWindow* GetScreen() = 0;
  // Deletes the window at the next event. It comes out of its parent (RemoveChild) or from
  // whoever else owned it.
  virtual void AddToDeleteList(std::unique_ptr<TWindow> window) = 0;
  // The window is being deleted: drop it as focus, mouse capture and remembered focus child.
  virtual void ForgetWindow(TWindow* window) = 0;
};

// The services installed in platform::Service<TWindowServices>, or null.
inline TWindowServices* GetWindowServices() { return platform::Service<TWindowServices>::Get(); }

// Convenience wrappers that do nothing without services; a message no one can take is
// dropped.
void RequestRedraw();
void PostWindowMessage(std::unique_ptr<TMessage> message);
