// Scripted movie players for tests: the test says which kinds are installed and with which
// version, what a movie answers when its variables are read, and whether a movie file
// loads; every call a player receives is written down, and mouse messages can be sent to
// a player's window to see which reach it past the message filter.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/api/movie_player.h"

namespace platform {

class HeadlessMoviePlayers : public MoviePlayers {
 public:
  HeadlessMoviePlayers();
  ~HeadlessMoviePlayers() override;

  // The script -------------------------------------------------------------------------
  // Whether the system has players at all (true at first).
  void SetAvailable(bool available) { available_ = available; }
  // A kind of player that Create makes, with its major version.
  void Install(const std::string& playerId, int majorVersion) { installed_[playerId] = majorVersion; }
  // What reading a movie variable answers; a name without an answer is not read.
  void SetVariableAnswer(const std::string& name, const std::string& value) { answers_[name] = value; }
  // SetMovie answers false (a movie the player cannot load).
  void FailMovies(bool fail) { failMovies_ = fail; }

  // What happened ---------------------------------------------------------------------------
  // Every call of every player in order, e.g. "Create ShockwaveFlash.ShockwaveFlash.6",
  // "SetMovie /x/intro.swf", "SetVariable name=text", "Play".
  const std::vector<std::string>& Calls() const { return calls_; }
  // The player made last while it exists, else null.
  MoviePlayer* Current() const;
  // Sends a message to the current player's input window: true when it reached the player
  // (the filter let it through).
  bool Deliver(uint32_t message);
  // The messages that reached the current player.
  const std::vector<uint32_t>& Received() const { return received_; }
  // The movie reached its end (IsPlaying answers false from now on).
  void EndMovie() { playing_ = false; }

  bool IsAvailable() override { return available_; }
  std::unique_ptr<MoviePlayer> Create(const std::string& playerId, WindowHandle parent, const Rect& area) override;

 private:
  class Player;
  friend class Player;

  bool available_ = true;
  bool failMovies_ = false;
  bool playing_ = false;
  std::map<std::string, int> installed_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> calls_;
  std::vector<uint32_t> received_;
  Player* current_ = nullptr;
};

}  // namespace platform
