#include "core/online/portal_modes.h"

#include <gtest/gtest.h>

#include "core/online/hiscore_safe_text.h"
#include "core/online/msn_zylom_handler.h"
#include "core/script/game_state.h"
#include "core/script/game_state_host.h"

namespace {

class SilentHost : public TGameStateHost {
 public:
  lua_State* GetScriptState() override { return nullptr; }
  float GetMasterVolume() override { return volume; }
  void SetMasterVolume(float value) override { volume = value; }
  float volume = 1;
};

// The mode flags live for the whole process, so one test walks through them in order.
TEST(PortalModesTest, EachModeAddsAPortalHandlerSpeakingForTheProcessLink) {
  EXPECT_FALSE(IsZylomMode());
  EXPECT_FALSE(IsMsnMode());
  EXPECT_EQ(GetHostPausedTime(), 0u);
  EXPECT_FALSE(TMsnZylomHandler().OnStateChange("mute", "1")) << "outside the modes the link takes nothing";

  EnterMsnMode();  // before the application: the handler waits for the store
  EXPECT_TRUE(IsMsnMode());
  EXPECT_FALSE(IsZylomMode());
  EXPECT_EQ(TGameState::GetGameState(), nullptr);

  SilentHost host;
  TGameStateHost* previous = platform::Service<TGameStateHost>::Install(&host);
  EnterMsnMode();
  EnterZylomMode();
  EXPECT_TRUE(IsZylomMode());
  EXPECT_EQ(GetHostPausedTime(), 0u) << "the host has held no pause";
  EXPECT_EQ(TGameState::GetHandlerCount(), 3u) << "one handler per call";

  TGameState* store = TGameState::GetGameState();
  ASSERT_NE(store, nullptr) << "made by the calls once the application exists";
  store->SetState("mute", "1");
  EXPECT_EQ(host.volume, 0.0f) << "the link mutes";
  EXPECT_EQ(std::string(store->GetState("level").c_str()), "");
  EXPECT_EQ(std::string(store->GetState("systemmode").c_str()), "msn");
  EXPECT_TRUE(store->QueryMuteGame());
  EXPECT_FALSE(store->QueryRestartMode());
  EXPECT_FALSE(store->QueryJumpToMenu());
  EXPECT_FALSE(store->QuerySuspendGame());
  store->SetState("mute", "0");
  EXPECT_EQ(host.volume, 1.0f);
  store->SetState("windowmessage", "8");
  EXPECT_TRUE(store->QueryRestartMode()) << "one handler took the event; the others never saw it";
  EXPECT_FALSE(store->QueryRestartMode());

  TGameState::Shutdown();
  EXPECT_EQ(TGameState::GetHandlerCount(), 0u) << "the store deletes its handlers";
  platform::Service<TGameStateHost>::Install(previous);
}

TEST(HiscoreSafeTextTest, RefusesBytesFromC0Up) {
  const struct {
    const char* text;
    bool safe;
  } cases[] = {
      {"", true},        {"Plain name 42", true},      {"\x7f", true},  {"\x80\xbf", true},
      {"ab\xc0", false}, {"\xc3\xa9t\xc3\xa9", false}, {"\xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsHiscoreSafeText(c.text), c.safe) << c.text;
}

}  // namespace
