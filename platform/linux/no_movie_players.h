// The movie players of a Linux machine: none. No player for the game's movie format exists
// here, so the set is empty and every movie the game starts falls back to what its caller
// shows without it (a splash screen shows its picture).
#pragma once

#include "platform/api/movie_player.h"

namespace platform {

class NoMoviePlayers : public MoviePlayers {
 public:
  bool IsAvailable() override { return false; }
  std::unique_ptr<MoviePlayer> Create(const std::string&, WindowHandle, const Rect&) override { return nullptr; }
};

}  // namespace platform
