// The hiscore screens from assets/ on the screen test bench, with the profile's real
// hiscore client talking HTTP to a hiscore service on 127.0.0.1.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "backend/http/simple_http.h"
#include "core/online/http_client.h"
#include "core/online/qz_hiscores.h"
#include "game/hiscores/hiscore_submit_window.h"
#include "game/hiscores/hiscore_window.h"
#include "game/profile/online_hiscores.h"
#include "platform/headless/headless_http.h"
#include "tests/game/support/screen_fixture.h"
#include "tests/support/hiscore_test_peer.h"

namespace game_test {

class HiscoreScreenTest : public ScreenTest {
 protected:
  HiscoreScreenTest() {
    TPlatform::SetConfig("qzgamehandle", "brellum-zint");
    TPlatform::SetConfig("version", "1.0");
    previousFactory_ = SetHttpClientFactory([] { return std::make_unique<TSimpleHttp>(); });
    // Written without a line end: the address is the file's whole text.
    work_.WriteFile("hiscoreserver.txt", peer_.Url());
    AddAsset("scripts/hiscores.lua");
    AddAsset("scripts/hiscoresubmit.lua");
    AddAsset("images/ui/buttons/icon/iconexpert.png");  // the rows' player picture
    AddAsset("images/ui/common/namefield.png");         // the form's field boxes
  }
  ~HiscoreScreenTest() override {
    // The windows poll the client, so they go before the profile that owns it.
    while (manager_->GetTopModal() && manager_->GetTopModal() != manager_->GetScreen()) manager_->PopModal();
    Settle(1);
    DeleteGameProfile();
    SetHttpClientFactory(previousFactory_);
  }

  // A profile on the online client with the player current in story mode.
  TGameProfile& MakeOnlineProfile(const char* player = "Ann") {
    TGameProfile& profile = MakeProfile(std::make_unique<TOnlineHiscores>());
    profile.CreateNewUser(player);
    profile.SetCurrentGameMode(0);
    return profile;
  }

  // Opens a hiscore screen (the game's own unless `screen` is given) and answers its window.
  THiscore* OpenScreen(const std::string& screen = "") {
    std::string file = "scripts/hiscores.lua";
    if (!screen.empty()) {
      file = "test/hiscores.lua";
      AddFile(file, screen);
    }
    EXPECT_EQ(Run("return function() DoModal( '" + file + "' ) end"), 0);
    Settle();
    return dynamic_cast<THiscore*>(Find("hiscores"));
  }

  // Turns the loop until the condition holds; bounded, so a hang fails instead of stalling.
  bool TurnUntil(const std::function<bool()>& condition, int turns = 600) {
    for (int i = 0; i < turns; ++i) {
      if (condition()) return true;
      Step(20);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return condition();
  }

  bool Shown(const char* name) {
    TWindow* window = Find(name);
    return window && window->IsVisible();
  }

  std::string TextOf(const char* name) {
    TText* text = CastToText(Find(name));
    return text ? text->GetText().c_str() : "(none)";
  }

  THiscoreSubmit* SubmitWindow() { return dynamic_cast<THiscoreSubmit*>(manager_->GetTopModal()); }

  // Fills the peer's table for a mode with `count` rows scored 1000, 990, ...
  void FillPeer(const char* mode, int count) {
    for (int i = 0; i < count; ++i) peer_.AddScore(mode, "p" + std::to_string(i), 1000 - 10 * i);
  }

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  platform::HeadlessHttp http_;
  platform::Service<platform::Http>::ScopedInstall httpInstall_{&http_};
  test_support::HiscoreTestPeer peer_{kDefaultEncryptionKey};
  THttpClientFactory previousFactory_;
};

}  // namespace game_test
