// The game's pieces on the window script test bench: a window manager with its window
// script on a manual clock, a per-user folder for the preferences, the encryption key set,
// and a profile host that records what reaches the display and the sound manager.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/io/file_names.h"
#include "core/sound/sound_manager_interface.h"
#include "game/app/game_identity.h"
#include "game/profile/game_profile.h"
#include "tests/core/ui/window_script_fixture.h"
#include "tests/support/temp_folder.h"

namespace game_test {

class RecordingSound : public TSoundManagerInterface {
 public:
  bool Start() override { return started; }
  bool IsStarted() const override { return started; }
  void SetActive(bool) override {}
  void Feed() override {}
  float GetMasterVolume() override { return master; }
  void SetMasterVolume(float volume) override { master = volume; }
  float GetVolume(int group) override { return groups.count(group) ? groups[group] : 1.0f; }
  void SetGroupVolume(int group, float volume) override { groups[group] = volume; }

  bool started = true;  // false: no sound device could be opened
  float master = 1.0f;
  std::map<int, float> groups;
};

// What the fake display and browser saw; outlives the host the profile owns.
struct HostRecord {
  bool fullScreen = false;
  bool refuseSwitch = false;
  // The desktop the game's 800 x 600 window must fit strictly inside to leave full screen.
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  std::vector<std::string> displays;
  std::vector<std::string> urls;
  RecordingSound sound;
};

class RecordingProfileHost : public TProfileHost {
 public:
  RecordingProfileHost(HostRecord& record, TWindowManager* windows, lua_State* L)
      : record_(record), windows_(windows), L_(L) {}
  void SetDisplay(int width, int height, bool fullScreen) override {
    record_.fullScreen = fullScreen;
    record_.displays.push_back(std::to_string(width) + "x" + std::to_string(height) +
                               (fullScreen ? " full" : " window"));
  }
  bool IsFullScreen() override { return record_.fullScreen; }
  bool SetFullScreen(bool on) override {
    if (record_.refuseSwitch || (!on && !WindowFitsDesktop())) return false;
    record_.fullScreen = on;
    return true;
  }
  bool WindowFitsDesktop() override { return 800 < record_.desktopWidth && 600 < record_.desktopHeight; }
  TSoundManagerInterface* GetSoundManager() override { return &record_.sound; }
  TWindowManager* GetWindowManager() override { return windows_; }
  lua_State* GetScriptState() override { return L_; }
  void OpenBrowser(const str& url) override { record_.urls.push_back(url.c_str()); }

 private:
  HostRecord& record_;
  TWindowManager* windows_;
  lua_State* L_;
};

class GameTest : public ui_test::WindowScriptTest {
 protected:
  GameTest() {
    SetUserFolder(user_.Path().c_str());
    TPlatform::SetConfig("encryptionkey", kDefaultEncryptionKey);
  }
  ~GameTest() override {
    DeleteGameProfile();
    SetUserFolder("");
  }

  // A fresh profile on the current preferences file (the old one is deleted first).
  TGameProfile& MakeProfile(std::unique_ptr<TProfileHiscores> hiscores = nullptr) {
    DeleteGameProfile();
    CreateGameProfile(std::make_unique<RecordingProfileHost>(record_, manager_.get(), script_->GetState()),
                      std::move(hiscores));
    return *GetGameProfile();
  }

  test_support::TempFolder user_;
  HostRecord record_;
};

}  // namespace game_test
