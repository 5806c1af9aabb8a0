#include "core/online/portal_link.h"

#include <cstdlib>
#include <cstring>

#include "core/base/log.h"
#include "core/online/portal_host.h"
#include "core/online/portal_messages.h"
#include "core/script/game_state_host.h"
#include "platform/api/os.h"

namespace {

constexpr const char* kRestartIntervalSwitch = "-com_interval";

enum HostEvent : long {
  kJumpToMenu = 1,
  kMute = 2,
  kUnmute = 3,
  kPause = 4,
  kResume = 5,
  kResumeToo = 6,
  kNewGame = 7,
  kRestart = 8,
  kResumeAfterBreak = 9,
  kResumeAfterEnd = 10,
};

long Number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int32_t Tick() { return platform::os().MonotonicMs(); }

}  // namespace

TPortalLink& PortalLink() {
  static TPortalLink link;
  return link;
}

bool TPortalLink::OnStateChange(const std::string& key, const std::string& value) {
  if (!IsOn()) return false;
  if (key == "windowmessage") {
    OnHostEvent(Number(value));
    return true;
  }
  if (key == "sessionready") {
    if (!sessionReadySent_) {
      sessionReadySent_ = true;
      Post(portal_message::SessionReady(), true);
    }
    return true;
  }
  if (key == "cmdline") {
    if (secondMode_) {
      const size_t at = value.find(kRestartIntervalSwitch);
      // The number follows the switch and one separator.
      const size_t number = at == std::string::npos ? std::string::npos : at + std::strlen(kRestartIntervalSwitch) + 1;
      restartInterval_ = number == std::string::npos || number > value.size()
                             ? -1
                             : static_cast<int32_t>(Number(value.substr(number)));
    }
    return false;
  }
  if (key == "pause") {
    SetGamePause(Number(value) != 0);
    return false;
  }
  if (key == "mute") {
    gameMute_ = Number(value) != 0;
    UpdateMute();
    return true;
  }
  if (key == "breaknow") {
    ++breaks_;
    Post(portal_message::GameBreak(breaks_), true);
    return false;
  }
  if (key == "score") {
    const int32_t now = Tick();
    if (inPlay_ && (!broadcastSent_ || now - lastBroadcast_ >= kBroadcastIntervalMs)) {
      broadcastSent_ = true;
      lastBroadcast_ = now;
      Post(portal_message::ScoreBroadcast(Number(value), PlayedSeconds()), false);
    }
    return false;
  }
  if (key == "gamemode") {
    Post(portal_message::GameReady(value), true);
    return false;
  }
  if (key == "gameover") {
    inPlay_ = false;
    Post(portal_message::GameEnd(), true);
    return false;
  }
  return false;
}

const char* TPortalLink::FilterValue(const std::string& key) const {
  if (!IsOn()) return nullptr;
  if (key == "systemmode") return firstMode_ ? "msn" : "zylom";
  if (key == "restartbutton") return restartInterval_ >= 0 && PlayedSeconds() > restartInterval_ ? "1" : "0";
  return nullptr;
}

void TPortalLink::OnHostEvent(long event) {
  switch (event) {
    case kJumpToMenu: jumpToMenuRequest_ = true; break;
    case kMute: hostMute_ = true; break;
    case kUnmute: hostMute_ = false; break;
    case kPause:
      if (TPortalHost* host = GetPortalHost(); host && host->IsHostedMode()) host->ReleaseMouseCapture();
      BeginHostPause();
      break;
    case kResume:
    case kResumeToo:
    case kResumeAfterBreak:
    case kResumeAfterEnd:
      EndHostPause();
      break;
    case kNewGame:
      inPlay_ = true;
      broadcastSent_ = false;
      gamePaused_ = false;
      EndHostPause();
      playClock_.Stop();
      playClock_.Start();
      breaks_ = 0;
      if (atMenu_) {
        atMenu_ = false;
      } else {
        restartRequest_ = true;
      }
      break;
    case kRestart: restartRequest_ = true; break;
    default: break;
  }
  UpdateMute();
}

bool TPortalLink::HostThere() {
  TPortalHost* host = GetPortalHost();
  return host == nullptr || host->HasHost();
}

bool TPortalLink::TakeSuspendAnswer() {
  if (!IsHostPauseActive()) return false;
  if (HostThere()) return true;
  DebugLog("The portal host is gone while it held the game paused; the game goes on");
  EndHostPause();
  UpdateMute();
  return false;
}

bool TPortalLink::TakeRestartRequest() {
  if (!IsOn() || !restartRequest_) return false;
  restartRequest_ = false;
  inPlay_ = true;
  UpdateMute();
  return true;
}

bool TPortalLink::TakeJumpToMenuRequest() {
  if (!IsOn() || !jumpToMenuRequest_) return false;
  jumpToMenuRequest_ = false;
  atMenu_ = true;
  inPlay_ = false;
  UpdateMute();
  return true;
}

void TPortalLink::Post(const std::string& text, bool startsHostPause) {
  TPortalHost* host = GetPortalHost();
  if (host && host->IsHostedMode()) {
    // A hosted page takes no messages; that the game talks means it is playing.
    inPlay_ = true;
    return;
  }
  // Only a host that is there can end a pause: without one the game plays on.
  if (secondMode_ || !HostThere()) startsHostPause = false;
  if (host)
    for (const platform::HostRecord& record : SplitIntoHostRecords(text)) host->PostToHost(record.first, record.second);
  if (startsHostPause) BeginHostPause();
  UpdateMute();
}

void TPortalLink::SetGamePause(bool paused) {
  if (paused != gamePaused_) {
    gamePaused_ = paused;
    if (!hostPause_) {
      if (paused) {
        playClock_.Pause();
      } else {
        playClock_.Start();
      }
      if (secondMode_) Post(portal_message::GamePause(paused), false);
    }
  }
  UpdateMute();
}

void TPortalLink::BeginHostPause() {
  if (hostPause_) return;
  hostPause_ = true;
  hostPauseStart_ = Tick();
  if (gamePaused_) return;
  playClock_.Pause();
  if (TPortalHost* host = GetPortalHost()) host->ShowHostPointer();
}

void TPortalLink::EndHostPause() {
  if (!hostPause_) return;
  hostPause_ = false;
  hostPausedTotal_ += static_cast<uint32_t>(Tick() - hostPauseStart_);
  if (gamePaused_) return;
  playClock_.Start();
  if (TPortalHost* host = GetPortalHost()) host->RestoreGamePointer();
}

void TPortalLink::UpdateMute() {
  bool mute = hostMute_ || gamePaused_ || hostPause_ || gameMute_;
  if (!secondMode_ && !inPlay_) mute = true;
  TGameStateHost* host = GetGameStateHost();
  // Without the application there is no sound to mute; the next update catches up.
  if (mute == mutedByLink_ || host == nullptr) return;
  if (mute) {
    savedVolume_ = host->GetMasterVolume();
    host->SetMasterVolume(0.0f);
  } else {
    host->SetMasterVolume(savedVolume_);
  }
  mutedByLink_ = mute;
}
