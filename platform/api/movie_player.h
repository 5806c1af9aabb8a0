// Movie players: a window that plays one movie file over the program's main window. The
// movie host (core/ui/movie_host.h) drives one through this interface.
//
// Reached like every platform interface (see os.h): `platform::moviePlayers()` answers the
// MoviePlayers installed in `platform::Service<MoviePlayers>`, or null when none is
// installed. No player for the game's movie format exists on Linux: the program installs
// the empty set (platform/linux/no_movie_players.h), so every movie falls back to what its
// caller shows instead. Tests install the scripted one (platform/headless).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/api/service.h"
#include "platform/api/window_system.h"

namespace platform {

// One player window with a movie.
class MoviePlayer {
 public:
  virtual ~MoviePlayer() = default;

  // The player's window (a visible child of the window it was made in); it goes with the player.
  virtual WindowHandle Window() = 0;
  // The player's major version.
  virtual int MajorVersion() = 0;

  // The movie file (an absolute path) and whether it starts again at its end.
  virtual bool SetMovie(const std::string& path) = 0;
  virtual bool SetLoop(bool loop) = 0;
  virtual bool Stop() = 0;
  virtual bool Play() = 0;
  virtual bool IsPlaying() = 0;

  // The movie's own variables, by name.
  virtual bool GetVariable(const std::string& name, std::string* value) = 0;
  virtual bool SetVariable(const std::string& name, const std::string& value) = 0;

  // Every message the player's input window receives is first shown to `filter`; an answer
  // of true keeps the message from the player. An empty filter lets everything through.
  using MessageFilter = std::function<bool(uint32_t message)>;
  virtual void SetMessageFilter(MessageFilter filter) = 0;
};

// The players the system has.
class MoviePlayers {
 public:
  virtual ~MoviePlayers() = default;

  // False when the system has no movie player at all.
  virtual bool IsAvailable() = 0;
  // A player of the kind `playerId` names, in a visible child window of `parent` covering
  // `area` of its client area; null when that kind is not installed or the window cannot be made.
  virtual std::unique_ptr<MoviePlayer> Create(const std::string& playerId, WindowHandle parent,
                                              const Rect& area) = 0;
};

// The installed set, or null when none is installed (the same as a system without players).
inline MoviePlayers* moviePlayers() { return Service<MoviePlayers>::Get(); }

}  // namespace platform
