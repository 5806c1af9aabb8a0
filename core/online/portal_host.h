// What the portal host link needs of the running engine besides the game-state store's host
// (which gives it the master volume): a way to the host, the hosted-mode switch, and the
// pointer and mouse capture of the main window. The engine the runner builds installs one;
// tests install their own. Without one the link still keeps its state but reaches nobody.
#pragma once

#include <cstdint>

#include "platform/api/service.h"

class TPortalHost {
 public:
  virtual ~TPortalHost() = default;
  // One record of a message to the host (bytes 0-3 and 4-7). Fails silently.
  virtual void PostToHost(uint32_t first, uint32_t second) = 0;
  // Whether a host was named at start and is still there to hear the game and to end the
  // pauses it holds.
  virtual bool HasHost() = 0;
  // The game runs inside a portal page that takes no messages ("-pq=").
  virtual bool IsHostedMode() = 0;
  // While the host holds the game: the game's pointer hidden, the system's arrow shown.
  virtual void ShowHostPointer() = 0;
  // The game's own pointer back: its remembered picture and hot spot, shown and applied.
  virtual void RestoreGamePointer() = 0;
  // Lets go of the mouse when a window of the game holds it.
  virtual void ReleaseMouseCapture() = 0;
};

// The installed host (platform::Service<TPortalHost>), or null.
inline TPortalHost* GetPortalHost() { return platform::Service<TPortalHost>::Get(); }
