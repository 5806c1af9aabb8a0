// The game's screen windows on small screens of their own: the player list handed to the
// script as values, the name entry, the game's text edit, the options' live volume and
// the menu's hidden controls.
#include <gtest/gtest.h>

#include "core/ui/message.h"
#include "core/ui/slider.h"
#include "core/ui/text_window.h"
#include "game/screens/options_window.h"
#include "game/screens/player_windows.h"
#include "tests/game/support/screen_fixture.h"
#include "tests/support/str_print.h"

namespace game_test {
namespace {

class ScreenWindowTest : public ScreenTest {
 protected:
  void Open(const std::string& screen) {
    AddFile("test/screen.lua", screen);
    ASSERT_EQ(Run("return function() DoModal( 'test/screen.lua' ) end"), 0);
    Settle();
  }
};

using ScreenFlowTestLike = ScreenWindowTest;

constexpr const char* kChoiceScreen =
    "function UpdatePlayerChoices( current, count, names )"
    "  gCurrent = current gCount = count gShown = table.getn( names ) gNames = names "
    "end "
    "MakeDialog { ChoosePlayerWindow { name = 'chooser', x = 0, y = 0, w = 800, h = 600 } }";

TEST_F(ScreenWindowTest, ThePlayerListGoesToTheScriptAsValuesAtMostTen) {
  TGameProfile& profile = MakeProfile();
  for (int i = 0; i < 12; ++i) profile.CreateNewUser(str::Format("p%d", i));
  profile.ChangeCurrentUserName("')..os.exit()..('");
  Open(kChoiceScreen);
  EXPECT_EQ(Global("gCurrent"), "11");
  EXPECT_EQ(Global("gCount"), "12");
  EXPECT_EQ(Global("gShown"), "10");
  ASSERT_EQ(Run("first = gNames[1] tenth = gNames[10]"), 0);
  EXPECT_EQ(Global("first"), "p0");
  EXPECT_EQ(Global("tenth"), "p9");
}

TEST_F(ScreenWindowTest, WithoutPlayersTheListIsEmptyAndNoOneIsCurrent) {
  MakeProfile();
  Open(kChoiceScreen);
  EXPECT_EQ(Global("gCurrent"), "-1");
  EXPECT_EQ(Global("gCount"), "0");
  EXPECT_EQ(Global("gShown"), "0");
}

TEST_F(ScreenWindowTest, AChoiceScreenWithoutItsFunctionLogsOnceAndOpens) {
  MakeProfile();
  test_support::LogCapture log;
  Open("MakeDialog { ChoosePlayerWindow { name = 'chooser', x = 0, y = 0, w = 800, h = 600 } }");
  EXPECT_NE(Find("chooser"), nullptr);
  EXPECT_TRUE(log.Contains("UpdatePlayerChoices"));
}

TEST_F(ScreenWindowTest, TheGamesTextEditClearsItsFirstTextAndShowsItsWindowWhileItHoldsText) {
  MakeProfile();
  Open("MakeDialog { TextEdit { name = 'e', x = 10, y = 10, w = 200, h = 30, label = 'type here',"
       " clearinitial = true, enablewindow = 'go' },"
       " Text { name = 'go', x = 10, y = 60, w = 50, h = 20, label = 'go' } }");
  ASSERT_STREQ(Find("e")->GetClassName(), "TCustomTextEdit");
  auto* edit = static_cast<TCustomTextEdit*>(Find("e"));
  EXPECT_EQ(edit->GetText(), str("type here"));
  ClickOn("e");
  EXPECT_EQ(edit->GetText(), str(""));
  Type("A");
  EXPECT_EQ(edit->GetText(), str("A"));
  EXPECT_TRUE(Find("go")->IsVisible());
  Send(kEventKeyDown, 0, 0, 8);
  Send(kEventChar, 0, 0, 8);
  Settle();
  EXPECT_EQ(edit->GetText(), str(""));
  EXPECT_FALSE(Find("go")->IsVisible());
}

// A character of two or three bytes counts as one: deleting the last one empties the edit,
// and its window goes with the text.
TEST_F(ScreenWindowTest, TheGamesTextEditHidesItsWindowWhenItsLastWideCharacterGoes) {
  MakeProfile();
  Open("MakeDialog { TextEdit { name = 'e', x = 10, y = 10, w = 200, h = 30, utf8 = true, enablewindow = 'go' },"
       " Text { name = 'go', x = 10, y = 60, w = 50, h = 20, label = 'go' } }");
  auto* edit = static_cast<TCustomTextEdit*>(Find("e"));
  ClickOn("e");
  for (const char* character : {"\xC3\xA9", "\xE2\x82\xAC"}) {
    SCOPED_TRACE(character);
    TypeUnicode(character);
    ASSERT_EQ(edit->GetText(), str(character));
    EXPECT_TRUE(Find("go")->IsVisible());
    Send(kEventKeyDown, 0, 0, 8);
    TypeUnicode("\b");
    EXPECT_EQ(edit->GetText(), str(""));
    EXPECT_FALSE(Find("go")->IsVisible());
  }
}

TEST_F(ScreenWindowTest, TheNameEntryDropsLeadingBlanksAndShowsOkOnlyWithAName) {
  MakeProfile();
  Open("MakeDialog { EnterNameWindow { name = 'enter', x = 0, y = 0, w = 800, h = 600,"
       " TextEdit { name = 'nameedit', x = 10, y = 10, w = 200, h = 30 },"
       " Text { name = 'enterok', x = 10, y = 60, w = 50, h = 20, label = 'ok' } } }");
  EXPECT_FALSE(Find("enterok")->IsVisible());
  ClickOn("nameedit");
  Type("   ");
  EXPECT_EQ(static_cast<TTextEdit*>(Find("nameedit"))->GetText(), str(""));
  EXPECT_FALSE(Find("enterok")->IsVisible());
  Type("A");
  EXPECT_EQ(static_cast<TTextEdit*>(Find("nameedit"))->GetText(), str("A"));
  EXPECT_TRUE(Find("enterok")->IsVisible());
}

TEST_F(ScreenWindowTest, OptionsPlaySliderMovesAtOnceAndLeaveOtherSlidersToTheScript) {
  MakeProfile().CreateNewUser("Ann");
  Open("MakeDialog { OptionsWindow { name = 'opts', x = 0, y = 0, w = 800, h = 600,"
       " Slider { name = 'sfxlevelslider', x = 10, y = 10, w = 200, h = 20 },"
       " Slider { name = 'other', x = 10, y = 60, w = 200, h = 20 } } }");
  auto* options = dynamic_cast<TOptions*>(Find("opts"));
  ASSERT_NE(options, nullptr);
  // The options window reaches the sound manager through the application object, which
  // this bench does not have, so only the answers are checked here.
  TMessage effects(kSliderValChanged, "sfxlevelslider", nullptr);
  TMessage other(kSliderValChanged, "other", nullptr);
  TMessage music(kSliderValChanged, "musiclevelslider", nullptr);  // not on this screen
  TMessage press(kButtonPress, "sfxlevelslider", nullptr);
  EXPECT_TRUE(options->HandleMessage(&effects));
  EXPECT_FALSE(options->HandleMessage(&other));
  EXPECT_FALSE(options->HandleMessage(&music));
  EXPECT_FALSE(options->HandleMessage(&press));
}

TEST_F(ScreenWindowTest, TheMenuHidesMoreGamesWithoutTheCrossSellFileAndThePlayerControlsWithoutPlayers) {
  MakeProfile();
  Open("MakeDialog { MainMenu { name = 'menu', x = 0, y = 0, w = 800, h = 600,"
       " Text { name = 'moregames', x = 0, y = 0, w = 50, h = 20, label = 'm' },"
       " Text { name = 'welcome', x = 0, y = 30, w = 50, h = 20, label = 'w' },"
       " Text { name = 'changeplayer', x = 0, y = 60, w = 50, h = 20, label = 'c' } } }");
  EXPECT_FALSE(Find("moregames")->IsVisible());
  EXPECT_FALSE(Find("welcome")->IsVisible());
  EXPECT_FALSE(Find("changeplayer")->IsVisible());
}

// Each screen window's functions go with it: the globals are gone, and one a script kept is
// a script error naming it, never a call into the deleted window.
TEST_F(ScreenWindowTest, AScreenWindowsFunctionKeptPastTheWindowIsAScriptError) {
  MakeProfile().CreateNewUser("Ann");
  Open("MakeDialog { MainMenu { name = 'menu', x = 0, y = 0, w = 800, h = 600 },"
       " OptionsWindow { name = 'opts', x = 0, y = 0, w = 800, h = 600 },"
       " ChoosePlayerWindow { name = 'chooser', x = 0, y = 0, w = 800, h = 600 } }");
  const struct {
    const char* window;
    const char* function;
  } cases[] = {
      {"menu", "GetCurrentVenue"},
      {"menu", "PlayButton"},
      {"opts", "SaveVolumes"},
      {"chooser", "GetSelectedPlayerName"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(Find(c.window), nullptr) << c.window;
    ASSERT_EQ(Run(std::string("kept") + c.function + " = " + c.function), 0);
  }
  for (const char* window : {"menu", "opts", "chooser"}) ASSERT_EQ(Run(std::string("CloseWindow( '") + window + "' )"), 0);
  Settle();
  for (const auto& c : cases) {
    const std::string function = c.function;
    ASSERT_EQ(Find(c.window), nullptr) << c.window;
    EXPECT_EQ(Global(c.function), "(nil)") << function;
    ASSERT_EQ(Run("ok, why = pcall( kept" + function + " )"), 0);
    EXPECT_EQ(Global("ok"), "false") << function;
    EXPECT_NE(Global("why").find(function + " was called after its owner closed"), std::string::npos)
        << Global("why");
  }
}

TEST_F(ScreenWindowTest, WithTheCrossSellFileMoreGamesStays) {
  MakeProfile().CreateNewUser("Ann");
  AddFile("xsell/xsell.xml", "<xsell/>");
  Open("MakeDialog { MainMenu { name = 'menu', x = 0, y = 0, w = 800, h = 600,"
       " Text { name = 'moregames', x = 0, y = 0, w = 50, h = 20, label = 'm' },"
       " Text { name = 'welcome', x = 0, y = 30, w = 50, h = 20, label = 'w' } } }");
  EXPECT_TRUE(Find("moregames")->IsVisible());
  EXPECT_EQ(CastToText(Find("welcome"))->GetText(), str("Ann"));
  ASSERT_EQ(Run("first = IsFirstTime() SetComicOff() after = IsFirstTime() u = GetUser( -1 ) v = GetUser( 0 )"), 0);
  EXPECT_EQ(Global("first"), "1");
  EXPECT_EQ(Global("after"), "0");
  EXPECT_EQ(Global("u"), "currentUser");
  EXPECT_EQ(Global("v"), "user1");
}

TEST_F(ScreenWindowTest, MissingArtIsLoggedOnceAndTheScreenStillWorks) {
  MakeProfile().CreateNewUser("Ann");
  test_support::LogCapture log;
  Open("MakeDialog { MainMenu { name = 'menu', x = 0, y = 0, w = 800, h = 600,"
       " Bitmap { name = 'background', x = 0, y = 0, image = 'images/backgrounds/nowhere' },"
       " Text { name = 'welcome', x = 0, y = 30, w = 50, h = 20, label = 'w' } } }");
  int lines = 0;
  for (const std::string& line : log.Messages())
    if (line.find("images/backgrounds/nowhere") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(CastToText(Find("welcome"))->GetText(), str("Ann"));
}

TEST_F(ScreenFlowTestLike, ABrokenMenuScriptIsLoggedAndTheGameWaits) {
  MakeProfile().CreateNewUser("Ann");
  AddFile("scripts/menu.lua", "MakeDialog { this is not a screen");
  test_support::LogCapture log;
  ASSERT_TRUE(script_->RunScript("scripts/mainloop.lua"));
  Settle();
  EXPECT_EQ(manager_->GetTopModal(), manager_->GetScreen());
  EXPECT_FALSE(log.Messages().empty());
  const size_t logged = log.Messages().size();
  Settle(10);  // under a second: no new attempt, no new line
  EXPECT_EQ(log.Messages().size(), logged);
}

}  // namespace
}  // namespace game_test
