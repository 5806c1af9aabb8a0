#pragma once
// TMovieHost: one movie shown over the main window by a movie player of the system
// (platform/api/movie_player.h). The window script starts a movie through MovieHostFactory
// (its TScriptMovie face), asks whether it still plays and closes it; the event pump ends it
// when the user closes the window (the window manager's StopMovieAndResume).
//
// While a movie shows, the window manager knows it (movieShowing: no frames are drawn, the
// pointer thread leaves the pointer alone, the click filter is off). A movie that blocks
// input also sets the manager's inputBlocked flag (the event pump then drops every mouse
// button), lies over a transparent blocker window, and never sees a right click. The
// movie's texts come from the string table: the names it lists in its "textvarnames"
// variable and every "FLASH_" label.
//
// Without a player (every Linux machine: no player for the movie format exists there)
// Create answers false and the caller carries on without the movie. Main thread only; at
// most one host exists at a time.
//
//   TMovieHost movie("intro.swf");
//   if (movie.Create(false, true, true)) { ... while (movie.IsPlaying()) ...; movie.Close(); }

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/ui/script_movie.h"

namespace platform {
class MoviePlayer;
}

// The kind of player a movie asks for and the least major version it takes.
struct TMoviePlayerChoice {
  str playerId;
  int minimumVersion = 0;
};
// Version 4 plays any movie; one that is to play at once needs 6; the setting
// "flashmajorversion" may ask for a higher one (its text then ends the player's name).
TMoviePlayerChoice ChooseMoviePlayer(bool play, const str& majorVersionSetting);
// The names of a "textvarnames" answer: each ends with ";", a last one without is ignored.
std::vector<str> SplitTextVariableNames(const str& answer);

// The window script's movies (its StartMovie, DisplaySplash): a host per movie, not
// looping; null when the movie cannot show.
TScriptMovieFactory MovieHostFactory();

class TMovieHost : public TScriptMovie {
 public:
  // Keeps the name (a file under "assets/") and the pointer's visibility now, which Close
  // gives back.
  explicit TMovieHost(const str& movieName);
  // Closes the movie.
  ~TMovieHost() override;
  TMovieHost(const TMovieHost&) = delete;
  TMovieHost& operator=(const TMovieHost&) = delete;

  // Shows the movie, looping or not, started at once (`play`) or only loaded, over a
  // blocker window when `blockInput`. False leaves no window behind: no player, an old
  // player, a missing movie file, a broken display ("dxbroken").
  bool Create(bool loop, bool play, bool blockInput);
  // Whether the movie still plays; false when none shows.
  bool IsPlaying() override;
  // Ends the movie: windows gone, flags cleared, one frame of the screen's background
  // drawn, the pointer as it was when the host was made. Nothing when no movie shows.
  void Close() override;

  // The host whose movie shows now, or null.
  static TMovieHost* Showing();

  bool IsShowing() const { return player_ != nullptr; }
  const str& GetMovieName() const { return movieName_; }
  uintptr_t GetBlockerWindow() const { return blocker_; }

 private:
  bool LoadMovie(bool loop, bool play);
  void SetMovieTexts();
  void DestroyWindows();
  void DrawBackgroundFrame();

  str movieName_;
  std::unique_ptr<platform::MoviePlayer> player_;
  uintptr_t blocker_ = 0;
  bool pointerWasShown_ = true;
  bool inputBlocked_ = false;
};
