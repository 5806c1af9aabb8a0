#pragma once
// The window manager as the application shell sees it.

struct lua_State;
class TWindowManager;

// The window manager's side: the flags a playing movie sets, redraw requests and the
// window script's wait for a movie.
class TShellWindowManager {
 public:
  virtual ~TShellWindowManager() = default;
  virtual bool IsMovieShowing() = 0;  // any thread (the pointer thread asks)
  virtual bool IsInputBlocked() = 0;
  virtual void RequestRedraw() = 0;
  // When a window script exists: stops its movie and resumes the script waiting for it.
  virtual void StopMovieAndResume() = 0;
  // The window script's state, where the game-state store registers its script functions;
  // null while there is none.
  virtual lua_State* GetScriptState() = 0;
  // The engine's window manager behind this side, when there is one.
  virtual TWindowManager* GetWindowManager() { return nullptr; }
};
