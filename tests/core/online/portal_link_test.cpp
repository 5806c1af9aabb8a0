#include "core/online/portal_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/online/msn_zylom_handler.h"
#include "core/online/portal_host.h"
#include "core/online/portal_messages.h"
#include "core/script/game_state_host.h"
#include "tests/support/headless_env.h"
#include "tests/support/log_capture.h"

namespace {

// The host as the link sees it: records are put back together into the texts they carry.
class RecordingPortalHost : public TPortalHost {
 public:
  void PostToHost(uint32_t first, uint32_t second) override { records.push_back({first, second}); }
  bool HasHost() override { return present; }
  bool IsHostedMode() override { return hosted; }
  void ShowHostPointer() override { pointer.push_back("arrow"); }
  void RestoreGamePointer() override { pointer.push_back("game"); }
  void ReleaseMouseCapture() override { ++captureReleases; }

  // The texts posted so far, each cut at its closing zero.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    std::string current;
    for (const platform::HostRecord& record : records) {
      unsigned char block[8];
      for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<unsigned char>(record.first >> (8 * i));
        block[4 + i] = static_cast<unsigned char>(record.second >> (8 * i));
      }
      const void* zero = std::memchr(block, 0, sizeof block);
      const size_t used = zero ? static_cast<const unsigned char*>(zero) - block : sizeof block;
      current.append(reinterpret_cast<const char*>(block), used);
      if (zero) {
        texts.push_back(current);
        current.clear();
      }
    }
    return texts;
  }

  std::vector<platform::HostRecord> records;
  std::vector<std::string> pointer;
  bool hosted = false;
  bool present = true;
  int captureReleases = 0;
};

class VolumeHost : public TGameStateHost {
 public:
  lua_State* GetScriptState() override { return nullptr; }
  float GetMasterVolume() override { return volume; }
  void SetMasterVolume(float value) override { volume = value; }
  float volume = 0.8f;
};

class PortalLinkTest : public ::testing::Test {
 protected:
  PortalLinkTest() : portal_(&host_), volume_(&sound_) {
    test_support::TestOs().UseManualClock(true);
    test_support::TestOs().SetTimeMs(100000);
  }

  void Advance(int ms) { test_support::TestOs().AdvanceMs(ms); }
  bool Set(const char* key, const char* value = "1") { return handler_.OnStateChange(key, value); }
  void Event(int number) { Set("windowmessage", std::to_string(number).c_str()); }
  std::string Filtered(const char* key) { return handler_.FilterValue(key, "kept"); }

  RecordingPortalHost host_;
  VolumeHost sound_;
  platform::Service<TPortalHost>::ScopedInstall portal_;
  platform::Service<TGameStateHost>::ScopedInstall volume_;
  TPortalLink link_;
  TMsnZylomHandler handler_{&link_};
};

TEST(PortalMessageRecordsTest, TextsGoOutInEightByteRunsThatKeepTheLastBlocksLeftovers) {
  // 25 characters and the zero: 8, 8, 8 and a last run of 2 bytes, whose block still holds
  // bytes 19-24 of the run before.
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  const std::vector<platform::HostRecord> records = SplitIntoHostRecords(text);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], (platform::HostRecord{0x44434241, 0x48474645}));
  EXPECT_EQ(records[2], (platform::HostRecord{0x54535251, 0x58575655}));
  EXPECT_EQ(records[3], (platform::HostRecord{0x54530059, 0x58575655}));

  const struct {
    std::string text;
    size_t records;
    platform::HostRecord last;
  } cases[] = {
      {"", 1, {0, 0}},                                    // the zero alone, in a clean block
      {"abcdefg", 1, {0x64636261, 0x00676665}},           // exactly one block with its zero
      {"abcdefgh", 2, {0x64636200, 0x68676665}},          // the zero opens a second run
  };
  for (const auto& c : cases) {
    const std::vector<platform::HostRecord> got = SplitIntoHostRecords(c.text);
    ASSERT_EQ(got.size(), c.records) << c.text;
    EXPECT_EQ(got.back(), c.last) << c.text;
  }
}

TEST(PortalMessageTextTest, TheModeIsEscapedForTheMarkupItSitsIn) {
  EXPECT_EQ(portal_message::GameReady("arcade"), "GameReady(\"<data><mode>arcade</mode></data>\")");
  EXPECT_EQ(portal_message::GameReady("a\"<b>&"), "GameReady(\"<data><mode>a&quot;&lt;b&gt;&amp;</mode></data>\")");
  EXPECT_EQ(portal_message::ScoreBroadcast(-5, 12), "ScoreBroadcast(\"<game><score>-5</score><time>12</time></game>\")");
}

TEST_F(PortalLinkTest, OutsideBothModesTheLinkDoesNothing) {
  EXPECT_FALSE(Set("windowmessage", "7"));
  EXPECT_FALSE(Set("sessionready"));
  EXPECT_FALSE(Set("mute"));
  EXPECT_EQ(Filtered("systemmode"), "kept");
  EXPECT_FALSE(handler_.QueryMuteGame());
  EXPECT_FALSE(handler_.QuerySuspendGame());
  EXPECT_TRUE(host_.records.empty());
  EXPECT_FLOAT_EQ(sound_.volume, 0.8f);
  EXPECT_EQ(link_.HostPausedTime(), 0u);
}

// Which key sends which text, whether the store offers the key further, and whether the
// first mode's host takes over afterwards (the second mode's never does).
TEST_F(PortalLinkTest, KeysSendTheirTextsAndTheFirstModesHostTakesOver) {
  const struct {
    const char* key;
    const char* value;
    bool taken;
    const char* text;
    bool hostPause;
  } cases[] = {
      {"sessionready", "0", true, "SessionReady(\"<data></data>\")", true},
      {"gamemode", "story", false, "GameReady(\"<data><mode>story</mode></data>\")", true},
      {"breaknow", "1", false, "GameBreak(\"<data><breakpoint>1</breakpoint></data>\")", true},
      {"gameover", "1", false, "GameEnd(\"<gamedata></gamedata>\")", true},
      {"score", "120", false, "ScoreBroadcast(\"<game><score>120</score><time>0</time></game>\")", false},
  };
  for (bool second : {false, true}) {
    for (const auto& c : cases) {
      TPortalLink link;
      second ? link.EnterSecondMode() : link.EnterFirstMode();
      TMsnZylomHandler handler(&link);
      handler.OnStateChange("windowmessage", "7");  // in play, so scores go out
      host_.records.clear();
      EXPECT_EQ(handler.OnStateChange(c.key, c.value), c.taken) << c.key;
      ASSERT_EQ(host_.Texts().size(), 1u) << c.key;
      EXPECT_EQ(host_.Texts()[0], c.text);
      EXPECT_EQ(handler.QuerySuspendGame(), c.hostPause && !second) << c.key << (second ? " second" : " first");
    }
  }
}

TEST_F(PortalLinkTest, SessionReadyGoesOncePerProcessAndBreaksCountUntilTheNextGame) {
  link_.EnterSecondMode();
  Set("sessionready");
  Set("sessionready");
  Set("breaknow");
  Set("breaknow");
  Event(7);
  Set("breaknow");
  const std::vector<std::string> texts = host_.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], portal_message::SessionReady());
  EXPECT_EQ(texts[2], portal_message::GameBreak(2));
  EXPECT_EQ(texts[3], portal_message::GameBreak(1));
}

TEST_F(PortalLinkTest, ScoresAreBroadcastAtMostOnceInFiveSecondsAndOnlyInPlay) {
  link_.EnterSecondMode();
  Set("score", "10");
  EXPECT_TRUE(host_.records.empty()) << "not in play yet";
  Event(7);
  Set("score", "10");
  Advance(3000);
  Set("score", "20");
  Advance(2000);  // five seconds after the first
  Set("score", "30");
  const std::vector<std::string> texts = host_.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], portal_message::ScoreBroadcast(30, 5)) << "with the time played";
  Set("gameover");
  Advance(6000);
  Set("score", "40");
  EXPECT_EQ(host_.Texts().size(), 3u) << "the game-end text only";
}

TEST_F(PortalLinkTest, TheRestartButtonShowsOnceTheSecondModesIntervalHasPassed) {
  link_.EnterSecondMode();
  Set("cmdline", "-zylom -com_interval 600 -x");
  EXPECT_EQ(link_.RestartIntervalSeconds(), 600);
  Event(7);
  Advance(600 * 1000);
  EXPECT_EQ(Filtered("restartbutton"), "0") << "not more than 600 s yet";
  Advance(1000);
  EXPECT_EQ(Filtered("restartbutton"), "1");
  EXPECT_EQ(Filtered("systemmode"), "zylom");
  EXPECT_EQ(Filtered("level"), "kept");

  Set("cmdline", "-zylom");
  EXPECT_EQ(link_.RestartIntervalSeconds(), -1) << "no switch, no interval";
  EXPECT_EQ(Filtered("restartbutton"), "0");

  TPortalLink first;
  first.EnterFirstMode();
  first.EnterSecondMode();
  TMsnZylomHandler both(&first);
  EXPECT_STREQ(both.FilterValue("systemmode", ""), "msn") << "the first mode wins";
  TPortalLink msn;
  msn.EnterFirstMode();
  TMsnZylomHandler firstOnly(&msn);
  firstOnly.OnStateChange("cmdline", "-com_interval 0");
  firstOnly.OnStateChange("windowmessage", "7");
  Advance(5000);
  EXPECT_STREQ(firstOnly.FilterValue("restartbutton", ""), "0") << "the interval is the second mode's";
}

TEST_F(PortalLinkTest, TheFirstNewGameLeavesTheMenuAndLaterOnesAskForARestart) {
  link_.EnterSecondMode();
  Event(7);
  EXPECT_FALSE(link_.IsAtMenu());
  EXPECT_FALSE(handler_.QueryRestartMode());
  Event(7);
  EXPECT_TRUE(handler_.QueryRestartMode());
  EXPECT_FALSE(handler_.QueryRestartMode()) << "taken";
  Event(8);
  EXPECT_TRUE(handler_.QueryRestartMode());

  Event(1);
  EXPECT_TRUE(handler_.QueryJumpToMenu());
  EXPECT_FALSE(handler_.QueryJumpToMenu());
  EXPECT_TRUE(link_.IsAtMenu());
  EXPECT_FALSE(link_.IsInPlay());
  Event(7);
  EXPECT_FALSE(handler_.QueryRestartMode()) << "from the menu a new game is no restart";
}

TEST_F(PortalLinkTest, TheFirstModeMutesWheneverTheGameIsNotInPlayTheSecondDoesNot) {
  TPortalLink second;
  second.EnterSecondMode();
  TMsnZylomHandler secondHandler(&second);
  secondHandler.OnStateChange("windowmessage", "3");
  EXPECT_FLOAT_EQ(sound_.volume, 0.8f);

  link_.EnterFirstMode();
  Event(3);
  EXPECT_FLOAT_EQ(sound_.volume, 0.0f) << "at the menu";
  Event(7);
  EXPECT_FLOAT_EQ(sound_.volume, 0.8f) << "the saved volume comes back";

  // Each reason mutes on its own; the volume saved is the one before the first.
  const struct {
    const char* key;
    const char* on;
    const char* off;
  } reasons[] = {{"windowmessage", "2", "3"}, {"pause", "1", "0"}, {"mute", "1", "0"}, {"windowmessage", "4", "5"}};
  for (const auto& r : reasons) {
    Set(r.key, r.on);
    EXPECT_FLOAT_EQ(sound_.volume, 0.0f) << r.key << "=" << r.on;
    Set(r.key, r.off);
    EXPECT_FLOAT_EQ(sound_.volume, 0.8f) << r.key << "=" << r.off;
  }
  EXPECT_TRUE(Set("mute", "1")) << "the link takes the mute key";
  EXPECT_TRUE(handler_.QueryMuteGame());
}

TEST_F(PortalLinkTest, APauseKeyWhileTheHostHoldsTheGameChangesTheGamePauseOnly) {
  link_.EnterSecondMode();
  Event(7);
  Advance(2000);
  Event(4);
  EXPECT_TRUE(handler_.QuerySuspendGame());
  host_.records.clear();
  Set("pause", "1");
  Advance(3000);
  Set("pause", "0");
  EXPECT_TRUE(host_.records.empty()) << "no pause texts while the host holds the game";
  EXPECT_EQ(link_.PlayedSeconds(), 2) << "the play clock stayed paused";
  Event(5);
  EXPECT_FALSE(handler_.QuerySuspendGame());
  EXPECT_EQ(link_.HostPausedTime(), 3000u);
  Advance(4000);
  EXPECT_EQ(link_.PlayedSeconds(), 6);

  Set("pause", "1");
  Advance(5000);
  Set("pause", "0");
  EXPECT_EQ(link_.PlayedSeconds(), 6) << "the game's own pause stops the clock too";
  const std::vector<std::string> texts = host_.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], portal_message::GamePause(true));
  EXPECT_EQ(texts[1], portal_message::GamePause(false));
}

TEST_F(PortalLinkTest, AHostPauseSwapsThePointersAndAddsUpItsTime) {
  link_.EnterFirstMode();
  Set("sessionready");
  EXPECT_TRUE(handler_.QuerySuspendGame()) << "the first mode's host takes over after its texts";
  Advance(1500);
  Event(4);  // already paused: nothing new begins
  Advance(500);
  Event(6);
  EXPECT_EQ(link_.HostPausedTime(), 2000u);
  for (int ending : {5, 6, 9, 10, 7}) {
    Event(4);
    Advance(100);
    Event(ending);
    EXPECT_FALSE(handler_.QuerySuspendGame()) << ending;
  }
  EXPECT_EQ(link_.HostPausedTime(), 2500u);
  EXPECT_EQ(host_.pointer.size(), 12u);
  EXPECT_EQ(host_.pointer.front(), "arrow");
  EXPECT_EQ(host_.pointer.back(), "game");
  EXPECT_EQ(host_.captureReleases, 0) << "only a hosted page's pause lets go of the mouse";
}

TEST_F(PortalLinkTest, OnlyAHostThatIsThereHoldsTheGame) {
  link_.EnterFirstMode();
  host_.present = false;  // "-msn" with no host named, or one already gone
  Set("sessionready");
  EXPECT_FALSE(handler_.QuerySuspendGame()) << "nobody could end the pause";

  host_.present = true;
  Set("gamemode", "story");
  EXPECT_TRUE(handler_.QuerySuspendGame());
  test_support::LogCapture log;
  host_.present = false;  // the host leaves while it holds the game
  EXPECT_FALSE(handler_.QuerySuspendGame());
  EXPECT_FALSE(link_.IsHostPauseActive());
  EXPECT_EQ(host_.pointer.back(), "game") << "the game's pointer is back";
  EXPECT_TRUE(log.Contains("gone"));
}

TEST_F(PortalLinkTest, AHostedPageGetsNoTextsAndItsPauseLetsGoOfTheMouse) {
  host_.hosted = true;
  link_.EnterFirstMode();
  Set("sessionready");
  Set("gamemode", "story");
  EXPECT_TRUE(host_.records.empty());
  EXPECT_FALSE(handler_.QuerySuspendGame());
  EXPECT_TRUE(link_.IsInPlay()) << "a game that talks is playing";
  Event(4);
  EXPECT_EQ(host_.captureReleases, 1);
  EXPECT_TRUE(handler_.QuerySuspendGame());
}

TEST_F(PortalLinkTest, NumbersAreReadAsDecimalsAndUnknownEventsDoNothing) {
  link_.EnterSecondMode();
  for (const char* value : {"", "x", "11", "-7", "99999999999999999999"}) {
    EXPECT_TRUE(Set("windowmessage", value)) << value;
    EXPECT_FALSE(link_.IsInPlay()) << value;
  }
  Set("windowmessage", "7 trailing");
  EXPECT_TRUE(link_.IsInPlay());
  EXPECT_FALSE(Set("level", "3"));
}

}  // namespace
