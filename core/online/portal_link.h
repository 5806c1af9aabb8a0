// TPortalLink: the game's side of the link to a hosting portal page. The host pauses,
// resumes, mutes, restarts and sends the game back to its menu through numbered events; the
// game tells the host when it is ready, takes a break, scores and ends through short texts
// (portal_messages.h). Two host modes exist, one per portal family; they differ in which
// texts go out and when the sound is muted. Outside both modes the link does nothing.
//
// The game drives the link through game-state keys (TMsnZylomHandler hands them on) and the
// engine asks it whether to restart, return to the menu, mute or suspend. The process has
// one link (PortalLink()); tests make their own. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/clock.h"

class TPortalLink {
 public:
  static constexpr int32_t kBroadcastIntervalMs = 5000;

  // The first mode ("-msn", "-pq=") and the second ("-zylom"); set once, never cleared.
  void EnterFirstMode() { firstMode_ = true; }
  void EnterSecondMode() { secondMode_ = true; }
  bool IsFirstMode() const { return firstMode_; }
  bool IsSecondMode() const { return secondMode_; }
  bool IsOn() const { return firstMode_ || secondMode_; }

  // A change of a game-state key; true when the link took it (the store offers it no further).
  bool OnStateChange(const std::string& key, const std::string& value);
  // What a read of `key` answers instead of `value`; null keeps the value.
  const char* FilterValue(const std::string& key) const;
  // A host event by its number.
  void OnHostEvent(long event);

  // The engine's questions. Restart and menu requests are taken: they answer true once.
  bool TakeRestartRequest();
  bool TakeJumpToMenuRequest();
  bool IsGameMuted() const { return IsOn() && gameMute_; }
  bool IsHostPauseActive() const { return IsOn() && hostPause_; }
  // The engine's suspend question: a host pause holds the game only while a host is there to
  // end it. One whose host has gone ends here, with a log line, and the game goes on.
  bool TakeSuspendAnswer();
  // Milliseconds the host has held the game paused, over all its pauses that ended.
  uint32_t HostPausedTime() const { return IsOn() ? hostPausedTotal_ : 0; }

  // State, for the engine's tests and the log.
  bool IsInPlay() const { return inPlay_; }
  bool IsAtMenu() const { return atMenu_; }
  bool IsGamePaused() const { return gamePaused_; }
  bool IsSoundMutedByLink() const { return mutedByLink_; }
  int BreakCount() const { return breaks_; }
  int32_t RestartIntervalSeconds() const { return restartInterval_; }
  int32_t PlayedSeconds() const { return playClock_.GetTime() / 1000; }

 private:
  // Sends a text to the host; `startsHostPause` for the texts after which the first mode's
  // host takes over until it sends an ending event.
  void Post(const std::string& text, bool startsHostPause);
  void SetGamePause(bool paused);
  void BeginHostPause();
  void EndHostPause();
  void UpdateMute();
  // False when an installed portal host says nobody is there; true without one (tests).
  static bool HostThere();

  bool firstMode_ = false;
  bool secondMode_ = false;
  bool sessionReadySent_ = false;
  bool jumpToMenuRequest_ = false;
  bool restartRequest_ = false;
  bool hostMute_ = false;
  bool gameMute_ = false;
  bool mutedByLink_ = false;
  float savedVolume_ = 1.0f;
  bool hostPause_ = false;
  int32_t hostPauseStart_ = 0;
  uint32_t hostPausedTotal_ = 0;
  bool inPlay_ = false;
  bool gamePaused_ = false;
  bool atMenu_ = true;
  int breaks_ = 0;
  // No broadcast has gone out since the last start of a game: the next one goes at once.
  bool broadcastSent_ = false;
  int32_t lastBroadcast_ = 0;
  int32_t restartInterval_ = -1;
  TClock playClock_;
};

// The process's link.
TPortalLink& PortalLink();
