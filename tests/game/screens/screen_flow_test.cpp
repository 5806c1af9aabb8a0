// The game's first screens, driven as a player would: a first start asks for a name, the
// menu greets the player and opens options and the player list, and every screen keeps to
// the profile's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/io/prefs.h"
#include "core/io/string_table.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "game/app/game_loop.h"
#include "game/app/game_main.h"
#include "game/profile/online_hiscores.h"
#include "game/profile/story_progress.h"
#include "game/screens/main_menu.h"
#include "tests/game/support/button_faces.h"
#include "tests/game/support/screen_fixture.h"
#include "tests/game/support/stored_numbers.h"
#include "tests/support/str_print.h"

namespace game_test {
namespace {

std::string TextOf(TWindow* window) {
  TText* text = CastToText(window);
  return text ? text->GetText().c_str() : "(no text)";
}

class ScreenFlowTest : public ScreenTest {
 protected:
  // The windows of the top screen a player sees (shown, as all their parents are) that
  // overlap `area`, by name; `texts` keeps to texts and `buttons` to buttons.
  std::vector<std::string> ShownOver(const TRect& area, bool texts, bool buttons) {
    std::vector<std::string> found;
    std::vector<TWindow*> pending{manager_->GetTopModal()};
    while (!pending.empty()) {
      TWindow* window = pending.back();
      pending.pop_back();
      if (!window->IsVisible()) continue;
      const bool wanted = (texts && CastToText(window)) || (buttons && CastToButton(window));
      TRect overlap;
      overlap.SetIntersection(window->GetScreenRect(), area);
      if (wanted && overlap.right > overlap.left && overlap.bottom > overlap.top)
        found.push_back(std::string(window->GetName().c_str()) + " '" + TextOf(window) + "'");
      for (TWindow* child : window->GetChildren()) pending.push_back(child);
    }
    return found;
  }
};

TEST_F(ScreenFlowTest, AFirstStartAsksForANameAndThenGreetsThePlayerOnTheMenu) {
  MakeProfile();
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_FALSE(Find("enterok")->IsVisible());
  EXPECT_EQ(Find("cancel"), nullptr) << "without a player there is nothing to cancel to";
  // The menu's picture stands behind the card: its title banner (down to row 106 of the
  // picture, its ribbon's tips included) shows whole above the card, the ground below it.
  constexpr int kTitleBannerBottom = 106, kGroundTop = 528;
  ASSERT_NE(Find("panel"), nullptr);
  const TRect card = Find("panel")->GetScreenRect();
  EXPECT_GT(card.top, kTitleBannerBottom) << "the name card covers the title banner";
  EXPECT_LE(card.bottom, kGroundTop) << "the name card covers the ground";

  // Typing goes to the name field at once.
  Type("   Ann");
  EXPECT_EQ(TextOf(Find("nameedit")), "Ann");
  EXPECT_TRUE(Find("enterok")->IsVisible());
  ClickOn("enterok");

  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(GetGameProfile()->GetCurrentUserName(), str("Ann"));
  EXPECT_EQ(TextOf(Find("welcome")), "Ann");
}

// A card that comes over the name screen (a save that failed at start-up) takes the typing
// while it shows; once it goes, however it is closed, the typing is back in the name field
// without a click into it, where it was.
TEST_F(ScreenFlowTest, ACardOverTheNameScreenGivesTheTypingBackWhenItCloses) {
  struct Case {
    const char* what;
    const char* typedBefore;
    const char* close;  // a button to click, or the keys to press
    bool byClick;
  } const cases[] = {
      {"nothing typed yet, closed by its button", "", "noticeok", true},
      {"half a name typed, closed with Return", "An", "\r", false},
      {"half a name typed, closed with Escape", "An", "\x1b", false},
  };
  MakeProfile();
  StartMainLoop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Find("entername"), nullptr);
    auto* edit = dynamic_cast<TTextEdit*>(Find("nameedit"));
    ASSERT_NE(edit, nullptr);
    edit->SetText(str());
    Type(c.typedBefore);
    manager_->PushDialog(str(TMainMenu::kNoticeScript), str("#Something to know"), str("savefailed_title"),
                         str("notice"));
    Settle();
    ASSERT_NE(Find("noticeok"), nullptr);
    Type("x");
    EXPECT_EQ(std::string(edit->GetText().c_str()), c.typedBefore) << "the card has the typing while it shows";
    if (c.byClick)
      ClickOn(c.close);
    else
      Type(c.close);
    ASSERT_EQ(Find("noticeok"), nullptr);
    Type("Ann");
    EXPECT_EQ(TextOf(Find("nameedit")), std::string(c.typedBefore) + "Ann");
  }
}

// Names typed in any language, and one typed as markup, are kept whole and shown as typed:
// in the field, on the menu's greeting and in the player list. 李 and 雷 are in none of the
// game's fonts; the text draws them as boxes, and the name keeps them.
TEST_F(ScreenFlowTest, NamesInAnyLanguageAreKeptWholeAndShownAsTyped) {
  const std::string names[] = {"Zoë", "Ωμέγα", "Юля", "<b>Ann</b>", "李雷"};
  TGameProfile& profile = MakeProfile();
  StartMainLoop();
  for (const std::string& name : names) {
    if (Find("entername") == nullptr) {
      ClickOn("changeplayer");
      ClickOn("new");
    }
    ASSERT_NE(Find("entername"), nullptr) << name;
    TypeUnicode(name);
    auto* edit = dynamic_cast<TTextEdit*>(Find("nameedit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::string(edit->GetText().c_str()), name);
    ClickOn("enterok");
    if (Find("chooseplayer")) ClickOn("choose");
    ASSERT_NE(Find("menu"), nullptr) << name;
    EXPECT_EQ(std::string(profile.GetCurrentUserName().c_str()), name);
    TText* welcome = CastToText(Find("welcome"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(TextOf(welcome), std::string(PlainText(str(name.c_str())).c_str())) << name;
    for (const TTextRun& run : welcome->GetBlock()->GetLine(0).runs) EXPECT_FALSE(run.bold) << name;
  }
  ClickOn("changeplayer");
  for (int i = 0; i < 5; ++i) {
    TText* label = CastToText(Find(("button" + std::to_string(i)).c_str())->FindChild(str("label"), -1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(TextOf(label), std::string(PlainText(str(names[i].c_str())).c_str()));
    for (const TTextRun& run : label->GetBlock()->GetLine(0).runs) EXPECT_FALSE(run.bold) << names[i];
  }
}

TEST_F(ScreenFlowTest, TheNameLimitCountsCharactersAndBackspaceTakesAWholeOne) {
  MakeProfile();
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  auto* edit = dynamic_cast<TTextEdit*>(Find("nameedit"));
  ASSERT_NE(edit, nullptr);
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "ж";
  TypeUnicode(twenty);
  EXPECT_EQ(Utf8Length(edit->GetText()), 15) << "fifteen characters of two bytes each";
  TypeUnicode("\b\b");
  EXPECT_EQ(Utf8Length(edit->GetText()), 13);
  EXPECT_EQ(edit->GetText().length(), 26) << "no half character is left behind";
  for (int i = 0; i < 13; ++i) TypeUnicode("\b");
  TypeUnicode("Zoë李\b");
  EXPECT_EQ(std::string(edit->GetText().c_str()), "Zoë");
}

TEST_F(ScreenFlowTest, MoreGamesListsTheCrossSellFilesGamesAndOpensTheirPages) {
  MakeProfile().CreateNewUser("Ann");
  AddFile("xsell/xsell.xml",
          "<xsell>"
          "<gameinfo description=\"One\" linktext=\"Learn more\" link=\"https://games.example.com/sample-one\"/>"
          "<gameinfo description=\"Two\" linktext=\"Learn more\" link=\"https://games.example.com/sample-two\"/>"
          "<sitelink link=\"https://games.example.com/\"/>"
          "<centertext text1=\"More games from the team\" text2=\"\"/>"
          "</xsell>");
  StartMainLoop();
  ASSERT_TRUE(Find("moregames")->IsVisible());
  ClickOn("moregames");
  ASSERT_NE(Find("xsell"), nullptr);
  EXPECT_TRUE(Find("descrip2")->IsVisible());
  EXPECT_FALSE(Find("descrip3")->IsVisible()) << "the file lists two games";
  EXPECT_FALSE(Find("xsellbutton3")->IsVisible());
  EXPECT_NE(TextOf(Find("descrip1")).find("<a id='xsellbutton1'>Learn more</a>"), std::string::npos);
  EXPECT_EQ(TextOf(Find("centertext1")), "More games from the team");

  ClickOn("xsellbutton2");
  ClickOn("gamesite");
  EXPECT_EQ(scriptHost_->urls, (std::vector<std::string>{"https://games.example.com/sample-two",
                                                        "https://games.example.com/"}));
  ClickOn("done");
  EXPECT_NE(Find("menu"), nullptr);
  EXPECT_EQ(Find("xsell"), nullptr);
}

TEST_F(ScreenFlowTest, TheShippedMoreGamesPageSaysThereIsNothingToShowAndOffersNoDeadLinks) {
  MakeProfile().CreateNewUser("Ann");
  AddAsset("xsell/xsell.xml");
  StartMainLoop();
  ClickOn("moregames");
  ASSERT_NE(Find("xsell"), nullptr);
  for (const char* name : {"descrip1", "xsellbutton1", "gamesite"})
    EXPECT_FALSE(Find(name)->IsVisible()) << name;
  EXPECT_EQ(TextOf(Find("centertext1")), "No other games yet");
  EXPECT_NE(TextOf(Find("centertext2")), "");
  ClickOn("done");
  EXPECT_NE(Find("menu"), nullptr);
}

TEST_F(ScreenFlowTest, WithoutACrossSellFileTheMenuShowsNoMoreGames) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ASSERT_NE(Find("moregames"), nullptr);
  EXPECT_FALSE(Find("moregames")->IsVisible());
}

TEST_F(ScreenFlowTest, ReturnConfirmsATypedNameAndDoesNothingWithoutOne) {
  MakeProfile();
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  Type("\r");
  ASSERT_NE(Find("entername"), nullptr) << "no name yet: Return has nothing to confirm";
  EXPECT_EQ(GetGameProfile()->GetNumUsers(), 0);

  Type("Ann\r");
  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(GetGameProfile()->GetCurrentUserName(), str("Ann"));
}

// The hint says "click OK" from the start: while there is no name a dimmed OK stands where
// the real one shows. Pressing it confirms nothing, says what is missing and leaves the
// typing in the name field; the real OK, shown in its place, takes the next click there.
TEST_F(ScreenFlowTest, AnOkButtonIsInSightBeforeANameIsTyped) {
  MakeProfile();
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  TWindow* ok = Find("enterok");
  TWindow* idle = Find("enterokidle");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->GetScreenRect(), ok->GetScreenRect());
  EXPECT_EQ(TextOf(idle->FindChild(str("label"), -1)), TextOf(ok->FindChild(str("label"), -1)));
  // The real button lies over its stand-in (children are listed topmost first).
  const std::vector<TWindow*> siblings = ok->GetParent()->GetChildren();
  EXPECT_EQ(idle->GetParent(), ok->GetParent());
  EXPECT_LT(std::find(siblings.begin(), siblings.end(), ok), std::find(siblings.begin(), siblings.end(), idle));

  struct Moment {
    const char* typed;
    bool okShows;
  } const moments[] = {{"", false}, {"A", true}, {"\b", false}, {"Bo", true}};
  for (const Moment& m : moments) {
    TypeUnicode(m.typed);
    EXPECT_EQ(ok->IsVisible(), m.okShows) << "after '" << m.typed << "'";
    EXPECT_NE(idle->IsVisible(), m.okShows) << "after '" << m.typed << "'";
    if (m.okShows) continue;
    ClickOn("enterokidle");
    ASSERT_NE(Find("entername"), nullptr) << "the dimmed button confirms nothing";
    EXPECT_EQ(GetGameProfile()->GetNumUsers(), 0);
    ASSERT_EQ(Run("gAsked = GetString( 'entername_empty' )"), 0);
    EXPECT_EQ(TextOf(Find("note")), Global("gAsked"));
    EXPECT_NE(TextOf(Find("note")), "");
  }
  ClickOn("enterok");
  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(GetGameProfile()->GetCurrentUserName(), str("Bo"));
}

// A fresh display leaves the pointer in the middle of the screen, and a first start shows
// the name screen full screen under it. No line of the name screen lies under the pointer's
// picture there (32 x 32, its tip 6 across and 3 down): not the hint, not the note that
// says why a name was not taken, not a typed name; nor when a player is added or renamed.
TEST_F(ScreenFlowTest, ThePointerInTheMiddleOfTheScreenCoversNoLineOfTheNameScreen) {
  const TRect pointer(400 - 6, 300 - 3, 400 - 6 + 32, 300 - 3 + 32);
  MakeProfile();
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_EQ(ShownOver(pointer, true, false), std::vector<std::string>{}) << "a first start";
  TypeUnicode("ABCDEFGHIJKLMNOP");  // past the limit: the note says so
  ASSERT_NE(TextOf(Find("note")), "");
  EXPECT_EQ(ShownOver(pointer, true, false), std::vector<std::string>{}) << "a full field";
  ClickOn("enterok");

  ClickOn("changeplayer");
  ClickOn("new");
  TypeUnicode("ABCDEFGHIJKLMNO");
  ClickOn("enterok");
  ASSERT_NE(TextOf(Find("note")), "") << "the name is taken";
  EXPECT_EQ(ShownOver(pointer, true, false), std::vector<std::string>{}) << "a taken name";
  ClickOn("cancel");
  ClickOn("rename");
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_EQ(ShownOver(pointer, true, false), std::vector<std::string>{}) << "a rename";
}

// The menu's buttons stand on the gym's wall, clear of the grass strip along the bottom of
// its picture (the strip's outline from row 528) and under the quit question's card (to
// row 530), none over another, with More games or without. Alone on its row, Quit stands
// in the middle, under the other buttons.
TEST_F(ScreenFlowTest, TheMenusButtonsStandOnTheWallClearOfTheGrass) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  for (bool crossSell : {false, true}) {
    SCOPED_TRACE(crossSell ? "with More games" : "without More games");
    ASSERT_NE(Find("menu"), nullptr);
    EXPECT_EQ(Find("moregames")->IsVisible(), crossSell);
    EXPECT_EQ(ShownOver(TRect(0, 528, 800, 600), false, true), std::vector<std::string>{});
    std::vector<TRect> placed;
    for (const char* name : {"story", "endless", "changeplayer", "options", "hiscores", "moregames", "quit"}) {
      TWindow* button = Find(name);
      ASSERT_NE(button, nullptr) << name;
      if (!button->IsVisible()) continue;
      const TRect rect = button->GetScreenRect();
      for (const TRect& other : placed) {
        TRect overlap;
        overlap.SetIntersection(rect, other);
        EXPECT_FALSE(overlap.right > overlap.left && overlap.bottom > overlap.top) << name << " lies over another";
      }
      placed.push_back(rect);
    }
    const TRect quit = Find("quit")->GetScreenRect();
    if (!crossSell) EXPECT_EQ(quit.left + quit.right, 800) << "Quit alone stands in the middle";
    // The menu is built again when it shows again: now with the cross-sell file.
    AddFile("xsell/xsell.xml", "<xsell/>");
    ClickOn("options");
    ClickOn("done");
  }
}

TEST_F(ScreenFlowTest, ABrokenMenuIsLoggedOnceAndTheCloseButtonStillAsksToQuit) {
  MakeProfile().CreateNewUser("Ann");
  AddFile("scripts/menu.lua", "MakeDialog { MainMenu { name = 'menu', w = 800, h = 600 } ");
  StartMainLoop();
  const size_t logged = ErrorLines().size();
  EXPECT_EQ(logged, 1u);
  for (int second = 0; second < 5; ++second) Settle(50);
  EXPECT_EQ(ErrorLines().size(), logged) << "not tried again and again";

  ASSERT_TRUE(script_->RunScript("scripts/quitverify.lua"));
  Settle();
  EXPECT_NE(Find("quityes"), nullptr);
}

TEST_F(ScreenFlowTest, TheStartUpProbeEndsTheLoopOnceTheMenuHasBeenDrawnAndNotBefore) {
  MakeProfile();
  TGameLoop loop(manager_.get(), GetGameProfile());
  loop.EndAtFirstMenuFrame();
  // One turn of the program's loop, as Step makes one for the bench's window manager.
  auto turn = [&]() {
    time_.Advance(20);
    host_->now += 20;
    tasks_.Run(kIdlePass);
    TEvent idle;
    idle.type = kEventIdle;
    return loop.Turn(idle);
  };
  ASSERT_TRUE(script_->RunScript("scripts/mainloop.lua"));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(turn()) << "the name screen is no menu";
  ASSERT_NE(Find("entername"), nullptr);

  Type("Ann\r");
  ASSERT_NE(Find("menu"), nullptr);
  manager_->Invalidate();  // a frame not yet drawn
  int turns = 0;
  while (turn()) ASSERT_LT(++turns, 20) << "the menu was drawn, but the loop went on";
  EXPECT_FALSE(manager_->IsRedrawRequested());
}

// The distributor's start: its logo first, then the usual flow.
class DistributorStartTest : public ScreenTest {
 protected:
  DistributorStartTest() {
    RegisterGameScriptFunctions();
    // Any small picture stands in for the distributor's logo.
    std::ifstream logo(std::string(FH_ASSETS_DIR) + "/cursor/cursor_01.png", std::ios::binary);
    std::stringstream bytes;
    bytes << logo.rdbuf();
    AddFile("splash/distributor_logo.png", bytes.str());
  }
  void StartDistributorLoop() {
    ASSERT_TRUE(script_->RunScript("scripts/mainloop_dl.lua"));
    Settle();
  }
};

TEST_F(DistributorStartTest, TheLogoShowsCentredForThreeSecondsAndThenTheMenu) {
  MakeProfile().CreateNewUser("Ann");
  StartDistributorLoop();
  TWindow* logo = Find("distributorlogo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetScreenRect(), TRect(384, 284, 416, 316)) << "a 32 x 32 picture in the middle";
  EXPECT_TRUE(IsInSplashScreen());
  Settle(100);  // two seconds
  EXPECT_NE(Find("distributorlogo"), nullptr);
  Settle(60);
  EXPECT_EQ(Find("distributorlogo"), nullptr);
  EXPECT_FALSE(IsInSplashScreen());
  EXPECT_NE(Find("menu"), nullptr);
}

TEST_F(DistributorStartTest, AClickCutsTheLogoShortAndAFirstStartStillAsksForAName) {
  MakeProfile();
  StartDistributorLoop();
  ASSERT_NE(Find("distributorlogo"), nullptr);
  ClickOn("splashbackdrop");
  EXPECT_EQ(Find("distributorlogo"), nullptr);
  EXPECT_NE(Find("entername"), nullptr);
  Type("Ann\r");
  EXPECT_NE(Find("menu"), nullptr);
}

// A save that fails from the start may be told over the distributor's logo, which goes by
// itself after three seconds: the logo waits under the card, so the card stays until it is
// answered (it is told once only), and the logo and the name screen follow it.
TEST_F(DistributorStartTest, AFailedSaveToldOverTheLogoStaysUntilAnswered) {
  const std::string blocker = user_.Join("prefs.dat.new");
  std::filesystem::create_directory(blocker);
  TGameLoop loop(manager_.get(), &MakeProfile());
  TEvent idle;
  idle.type = kEventIdle;
  StartDistributorLoop();
  ASSERT_NE(Find("distributorlogo"), nullptr);
  auto turns = [&](int n) {
    for (int i = 0; i < n; ++i) {
      loop.Turn(idle);
      Step(20);
    }
  };
  turns(1);
  ASSERT_NE(Find("noticeok"), nullptr) << "told over the logo";
  turns(400);
  ASSERT_NE(Find("noticeok"), nullptr) << "eight seconds on, it waits for its answer";
  ClickOn("noticeok");
  turns(200);
  EXPECT_NE(Find("entername"), nullptr) << "then the usual start";
  std::filesystem::remove(blocker);
}

TEST_F(ScreenFlowTest, OptionsShowTheStoredLevelsAndKeepTheSliders) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("options");
  ASSERT_NE(Find("options"), nullptr);
  auto* effects = dynamic_cast<TSlider*>(Find("sfxlevelslider"));
  auto* music = dynamic_cast<TSlider*>(Find("musiclevelslider"));
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(effects->GetValue(), 0.8f);
  EXPECT_FALSE(CastToButton(Find("mutebox"))->GetToggleState());

  effects->SetValue(0.25f, false);
  music->SetValue(0.9999f, false);
  Settle();
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("soundlevel", -1), 800);  // heard, not yet kept
  ClickOn("done");
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("soundlevel", -1), 250);
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("musiclevel", -1), 999);
  EXPECT_NE(Find("menu"), nullptr);
}

TEST_F(ScreenFlowTest, OptionsSwitchSoundAndFullScreen) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("options");
  // The toggles' captions say how they stand, since their faces hardly do.
  const auto caption = [this](const char* name) { return TextOf(Find(name)->FindChild(str("label"), -1)); };
  EXPECT_NE(caption("mutebox").find("options_sound_is_on"), std::string::npos) << caption("mutebox");
  EXPECT_NE(caption("fullscreen").find("options_fullscreen_is_off"), std::string::npos) << caption("fullscreen");
  ClickOn("mutebox");
  EXPECT_NE(caption("mutebox").find("options_sound_is_off"), std::string::npos) << caption("mutebox");
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("soundoff", -1), 1);
  EXPECT_FLOAT_EQ(record_.sound.master, 0.0f);
  ClickOn("fullscreen");
  EXPECT_NE(caption("fullscreen").find("options_fullscreen_is_on"), std::string::npos) << caption("fullscreen");
  EXPECT_TRUE(record_.fullScreen);
  EXPECT_EQ(GetGameProfile()->Prefs().GetInt("fullscreen", -1, -1), 1);
}

// Alt+Enter switches the display without the options screen's doing; the screen follows.
TEST_F(ScreenFlowTest, OptionsFollowAFullScreenSwitchMadeWhileTheyAreOpen) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("options");
  const auto caption = [this] { return TextOf(Find("fullscreen")->FindChild(str("label"), -1)); };
  const auto toggled = [this] { return CastToButton(Find("fullscreen"))->GetToggleState(); };
  for (const bool fullScreen : {true, false, true}) {
    record_.fullScreen = fullScreen;
    Settle();
    EXPECT_NE(caption().find(fullScreen ? "options_fullscreen_is_on" : "options_fullscreen_is_off"), std::string::npos)
        << caption();
    EXPECT_EQ(toggled(), fullScreen);
  }
  // The toggle now switches from the mode the display is in.
  ClickOn("fullscreen");
  EXPECT_FALSE(record_.fullScreen);
  EXPECT_NE(caption().find("options_fullscreen_is_off"), std::string::npos) << caption();
  EXPECT_FALSE(toggled());
}

TEST_F(ScreenFlowTest, AFullScreenSwitchTheDisplayRefusesLeavesTheToggleAsTheDisplayIs) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("options");
  record_.refuseSwitch = true;
  ClickOn("fullscreen");
  EXPECT_FALSE(record_.fullScreen);
  EXPECT_FALSE(CastToButton(Find("fullscreen"))->GetToggleState());
  const std::string caption = TextOf(Find("fullscreen")->FindChild(str("label"), -1));
  EXPECT_NE(caption.find("options_fullscreen_is_off"), std::string::npos) << caption;
}

// A press of the full-screen toggle on a given desktop: the display's answer shows on the
// toggle, and a refusal is explained on the note line under the toggles. The game's window
// is 800 x 600.
struct DisplaySwitchCase {
  const char* what;
  int desktopWidth, desktopHeight;
  bool startFullScreen, refuse;
  bool fullScreenAfter;
  const char* note;  // the label on the note line afterwards, "" for none
};

class DisplaySwitchTest : public ScreenTest, public testing::WithParamInterface<DisplaySwitchCase> {};

TEST_P(DisplaySwitchTest, TheToggleShowsTheDisplayAndARefusalIsExplained) {
  const DisplaySwitchCase& c = GetParam();
  record_.desktopWidth = c.desktopWidth;
  record_.desktopHeight = c.desktopHeight;
  record_.fullScreen = c.startFullScreen;
  record_.refuseSwitch = c.refuse;
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("options");
  ASSERT_NE(Find("fullscreennote"), nullptr);
  EXPECT_EQ(TextOf(Find("fullscreennote")), "");
  ClickOn("fullscreen");
  EXPECT_EQ(record_.fullScreen, c.fullScreenAfter);
  EXPECT_EQ(CastToButton(Find("fullscreen"))->GetToggleState(), c.fullScreenAfter);
  const std::string caption = TextOf(Find("fullscreen")->FindChild(str("label"), -1));
  EXPECT_NE(caption.find(c.fullScreenAfter ? "options_fullscreen_is_on" : "options_fullscreen_is_off"),
            std::string::npos)
      << caption;
  const std::string note = TextOf(Find("fullscreennote"));
  if (*c.note == '\0')
    EXPECT_EQ(note, "");
  else
    EXPECT_NE(note.find(c.note), std::string::npos) << note;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DisplaySwitchTest,
    testing::Values(
        DisplaySwitchCase{"AsLargeAsTheGame", 800, 600, true, false, true, "options_window_needs_larger_desktop"},
        DisplaySwitchCase{"WiderOnly", 1024, 600, true, false, true, "options_window_needs_larger_desktop"},
        DisplaySwitchCase{"Larger", 1024, 768, true, false, false, ""},
        DisplaySwitchCase{"LargerBackToFullScreen", 1024, 768, false, false, true, ""},
        DisplaySwitchCase{"FullScreenRefused", 1920, 1080, false, true, false, "options_display_cannot_switch"}),
    [](const testing::TestParamInfo<DisplaySwitchCase>& info) { return std::string(info.param.what); });

// Once the display does switch (Alt+Enter on a desktop that grew), the old reason goes.
TEST_F(ScreenFlowTest, TheReasonForARefusedSwitchGoesOnceTheDisplaySwitches) {
  record_.desktopWidth = 800;
  record_.desktopHeight = 600;
  record_.fullScreen = true;
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("options");
  ClickOn("fullscreen");
  ASSERT_NE(TextOf(Find("fullscreennote")).find("options_window_needs_larger_desktop"), std::string::npos);
  record_.fullScreen = false;
  Settle();
  EXPECT_EQ(TextOf(Find("fullscreennote")), "");
}

// Without a sound device there is no sound to switch: a plain line says so where the mute
// toggle stood (no button face to press), the volume sliders and their captions are dimmed
// and do not move, and the stored settings are left for a start with a device. A device
// that turns up while the screen is open brings the controls back.
TEST_F(ScreenFlowTest, WithoutASoundDeviceTheOptionsSaySoOnALineAndDimTheSliders) {
  MakeProfile().CreateNewUser("Ann");
  GetGameProfile()->SetPlayerInt("soundoff", 1);
  record_.sound.started = false;
  StartMainLoop();
  ClickOn("options");
  auto* effects = dynamic_cast<TSlider*>(Find("sfxlevelslider"));
  auto* music = dynamic_cast<TSlider*>(Find("musiclevelslider"));
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(Find("nosounddevice"), nullptr);
  const auto noDevice = [&] {
    EXPECT_FALSE(Find("mutebox")->IsVisible());
    EXPECT_TRUE(Find("nosounddevice")->IsVisible());
    EXPECT_EQ(CastToButton(Find("nosounddevice")), nullptr) << "a line, not a button";
    EXPECT_EQ(TextOf(Find("nosounddevice")), "options_no_sound_device");
    for (TSlider* slider : {effects, music}) EXPECT_FALSE(slider->IsEnabled());
    for (const char* label : {"sfxlabel", "musiclabel"})
      EXPECT_FLOAT_EQ(CastToText(Find(label))->GetDrawAlpha(), TSlider::kDisabledAlpha) << label;
  };
  noDevice();

  // Pressing where the toggle was, or dragging a slider, changes nothing.
  ClickOn("nosounddevice");
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("soundoff", -1), 1);
  const TRect rail = effects->GetScreenRect();
  const TRect knob = effects->GetKnob()->GetScreenRect();
  Send(kEventMouseMove, (knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
  Send(kEventLeftDown, (knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
  Send(kEventMouseMove, rail.left + 5, (knob.top + knob.bottom) / 2);
  Send(kEventLeftUp, rail.left + 5, (knob.top + knob.bottom) / 2);
  Settle();
  EXPECT_FLOAT_EQ(effects->GetValue(), 0.8f);
  noDevice();

  record_.sound.started = true;
  Settle();
  EXPECT_TRUE(Find("mutebox")->IsVisible());
  EXPECT_FALSE(Find("nosounddevice")->IsVisible());
  EXPECT_NE(TextOf(Find("mutebox")->FindChild(str("label"), -1)).find("options_sound_is_off"), std::string::npos);
  for (TSlider* slider : {effects, music}) EXPECT_TRUE(slider->IsEnabled());
  EXPECT_FLOAT_EQ(CastToText(Find("sfxlabel"))->GetDrawAlpha(), 1.0f);
}

TEST_F(ScreenFlowTest, PlayersAreChosenRenamedAndDeletedOnThePlayerScreen) {
  TGameProfile& profile = MakeProfile();
  profile.CreateNewUser("Ann");
  profile.CreateNewUser("it's \"Bo\"\n{}");
  StartMainLoop();
  ClickOn("changeplayer");
  ASSERT_NE(Find("chooseplayer"), nullptr);
  EXPECT_EQ(TextOf(Find("button1")->FindChild(str("label"), -1)), "it's \"Bo\"\n{}");
  EXPECT_TRUE(CastToButton(Find("button1"))->GetToggleState());
  EXPECT_FALSE(Find("button2")->IsVisible());

  ClickOn("button0");
  ClickOn("rename");
  // The field starts from the name as it stands.
  EXPECT_EQ(TextOf(Find("nameedit")), "Ann");
  EXPECT_TRUE(Find("enterok")->IsVisible());
  Type("a");
  ClickOn("enterok");
  EXPECT_EQ(profile.GetUserName(0), str("Anna"));

  // With players, the name screen can be left without a change.
  ClickOn("rename");
  ClickOn("cancel");
  ASSERT_NE(Find("chooseplayer"), nullptr);
  EXPECT_EQ(profile.GetUserName(0), str("Anna"));

  ClickOn("button1");
  ClickOn("delete");
  ClickOn("questionyes");
  EXPECT_EQ(profile.GetNumUsers(), 1);
  EXPECT_FALSE(Find("button1")->IsVisible());
  ClickOn("choose");
  EXPECT_EQ(profile.GetCurrentUserName(), str("Anna"));
  EXPECT_EQ(TextOf(Find("welcome")), "Anna");
}

// The list marks who plays: the chosen player's button wears a face unlike the others',
// under the pointer too, and the mark moves with a new choice.
TEST_F(ScreenFlowTest, TheChosenPlayersButtonLooksPlainlyUnlikeTheOthers) {
  TGameProfile& profile = MakeProfile();
  for (const char* name : {"Ann", "Bo", "Cy"}) profile.CreateNewUser(name);
  ASSERT_EQ(profile.GetCurrentUserIndex(), 2);
  for (const char* face : {"menubutton", "menubutton_down", "menubutton_over", "menubutton_on", "menubutton_mask"})
    AddAsset(std::string("images/ui/buttons/") + face + ".png");
  StartMainLoop();
  ClickOn("changeplayer");
  ASSERT_NE(Find("chooseplayer"), nullptr);
  const std::string plain = ShownFace(Find("button0"));
  EXPECT_EQ(ShownFace(Find("button1")), plain);
  EXPECT_GE(PlainDifference(ShownFace(Find("button2")), plain), 0.25)
      << ShownFace(Find("button2")) << " against " << plain;

  // Clicked, the pointer stays over the new choice: it is marked still, the old one no longer.
  ClickOn("button0");
  EXPECT_GE(PlainDifference(ShownFace(Find("button0")), ShownFace(Find("button1"))), 0.25)
      << ShownFace(Find("button0")) << " against " << ShownFace(Find("button1"));
  EXPECT_EQ(ShownFace(Find("button2")), plain);
}

TEST_F(ScreenFlowTest, AfterTheLastPlayerIsDeletedANameIsAskedBeforePlayGoesOn) {
  TGameProfile& profile = MakeProfile();
  profile.CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("changeplayer");
  ClickOn("button0");
  ClickOn("delete");
  ClickOn("questionyes");
  ASSERT_EQ(profile.GetNumUsers(), 0);

  // Renaming nobody makes the typed name a new player rather than dropping it.
  ClickOn("rename");
  ASSERT_NE(Find("entername"), nullptr);
  ClickOn("nameedit");
  Type("Bo");
  ClickOn("enterok");
  EXPECT_EQ(profile.GetNumUsers(), 1);
  EXPECT_EQ(profile.GetCurrentUserName(), str("Bo"));
  EXPECT_TRUE(CastToButton(Find("button0"))->GetToggleState());

  ClickOn("button0");
  ClickOn("delete");
  ClickOn("questionyes");
  ASSERT_EQ(profile.GetNumUsers(), 0);
  ClickOn("choose");
  ASSERT_NE(Find("entername"), nullptr);
  ClickOn("nameedit");
  Type("Cy");
  ClickOn("enterok");
  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(profile.GetCurrentUserName(), str("Cy"));
  EXPECT_EQ(TextOf(Find("welcome")), "Cy");
}

TEST_F(ScreenFlowTest, WithTheCurrentPlayerOffTheListNoButtonActsOnAnotherPlayer) {
  TGameProfile& profile = MakeProfile();
  for (int i = 0; i < 12; ++i) profile.CreateNewUser(str::Format("P%d", i));
  ASSERT_EQ(profile.GetCurrentUserIndex(), 11);
  StartMainLoop();
  ClickOn("changeplayer");
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(CastToButton(Find(str::Format("button%d", i).c_str()))->GetToggleState());

  ClickOn("delete");
  ClickOn("rename");
  EXPECT_EQ(Find("entername"), nullptr);
  EXPECT_EQ(profile.GetNumUsers(), 12);
  EXPECT_EQ(profile.GetUserName(0), str("P0"));
  ClickOn("choose");
  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(profile.GetCurrentUserName(), str("P11"));
}

TEST_F(ScreenFlowTest, NamesOfAnyBytesAreShownOnTheMenuAndThePlayerList) {
  const std::string names[] = {std::string(2048, 'W'), "\xff\xfe broken \xc3", std::string("nul\0inside", 11),
                               "]] ..os.exit().. [[\n\t'"};
  TGameProfile& profile = MakeProfile();
  for (const std::string& name : names) profile.CreateNewUser(str(name.data(), static_cast<int>(name.size())));
  StartMainLoop();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // What the profile keeps of each name is what every screen shows, as plain text: a byte
    // outside a whole UTF-8 character shows as its Latin-1 letter.
    const std::string kept = PlainText(profile.GetUserName(i)).c_str();
    ClickOn("changeplayer");
    ASSERT_NE(Find("chooseplayer"), nullptr);
    const std::string button = "button" + std::to_string(i);
    EXPECT_EQ(TextOf(Find(button.c_str())->FindChild(str("label"), -1)), kept);
    ClickOn(button.c_str());
    ClickOn("choose");
    ASSERT_NE(Find("menu"), nullptr);
    EXPECT_EQ(profile.GetCurrentUserIndex(), i);
    EXPECT_EQ(TextOf(Find("welcome")), kept);
  }
  EXPECT_EQ(profile.GetNumUsers(), 4);
  EXPECT_EQ(std::string(profile.GetUserName(0).c_str()), names[0]);
  EXPECT_EQ(std::string(profile.GetUserName(3).c_str()), names[3]);
}

TEST_F(ScreenFlowTest, ATakenNameIsRefusedWithANote) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("changeplayer");
  ClickOn("new");
  ClickOn("nameedit");
  Type("Ann");
  ClickOn("enterok");
  EXPECT_EQ(GetGameProfile()->GetNumUsers(), 1);
  EXPECT_NE(Find("entername"), nullptr);
  EXPECT_NE(TextOf(Find("note")), "");
}

// The note over the field follows the name: "taken" goes once the name is changed (and
// does not come back by itself), and the field says when it is full.
TEST_F(ScreenFlowTest, TheNameNoteGoesWithAChangeAndSaysWhenTheFieldIsFull) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("changeplayer");
  ClickOn("new");
  struct Moment {
    const char* typed;
    bool confirm;
    const char* note;
  } const moments[] = {
      {"Ann", true, "entername_taken"},
      {"a", false, ""},                      // "Anna": changed, the note goes
      {"\b", false, ""},                    // "Ann" again: nothing says so until OK
      {"", true, "entername_taken"},
      {"0123456789A", false, ""},            // fourteen letters
      {"B", false, "entername_full(15"},     // fifteen: the field's limit, which the line names
      {"C", false, "entername_full(15"},     // refused, still full
      {"\b", false, ""},
  };
  for (const Moment& m : moments) {
    TypeUnicode(m.typed);
    if (m.confirm) ClickOn("enterok");
    ASSERT_NE(Find("entername"), nullptr) << m.typed;
    const std::string note = TextOf(Find("note"));
    if (*m.note == '\0')
      EXPECT_EQ(note, "") << "after '" << m.typed << "'" << (m.confirm ? " and OK" : "");
    else
      EXPECT_NE(note.find(m.note), std::string::npos) << note << " after '" << m.typed << "'";
  }
  EXPECT_EQ(GetGameProfile()->GetNumUsers(), 1);
}

// A rename that keeps the name, or changes only what it keeps, closes without a complaint;
// a rename to another player's name is refused.
TEST_F(ScreenFlowTest, ARenameStartsFromTheNameAndKeepingItIsNoClash) {
  TGameProfile& profile = MakeProfile();
  profile.CreateNewUser("Ann");
  profile.CreateNewUser("Bo");
  StartMainLoop();
  ClickOn("changeplayer");
  ClickOn("button0");
  ClickOn("rename");
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_EQ(TextOf(Find("nameedit")), "Ann");
  ClickOn("enterok");
  ASSERT_NE(Find("chooseplayer"), nullptr) << "the name as it stands is no taken name";
  EXPECT_EQ(profile.GetUserName(0), str("Ann"));

  ClickOn("rename");
  TypeUnicode("\b\b\bBo");
  ClickOn("enterok");
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_NE(TextOf(Find("note")).find("entername_taken"), std::string::npos);
  ClickOn("cancel");
  EXPECT_EQ(profile.GetUserName(0), str("Ann"));
  EXPECT_EQ(profile.GetUserName(1), str("Bo"));

  // Escape cancels, as the Cancel button does: the name typed is dropped.
  ClickOn("rename");
  TypeUnicode("\b\b\bCy");
  Type("\x1b");
  ASSERT_NE(Find("chooseplayer"), nullptr) << "Escape did not cancel the rename";
  EXPECT_EQ(profile.GetUserName(0), str("Ann"));
}

// The list shows ten players. An eleventh could not be chosen, renamed or deleted, so "New
// player" refuses one and says why; once a player is deleted there is room again.
TEST_F(ScreenFlowTest, NoPlayerIsMadePastWhatTheListShowsAndTheScreenSaysWhy) {
  TGameProfile& profile = MakeProfile();
  for (int i = 0; i < 10; ++i) profile.CreateNewUser(str::Format("P%d", i));
  StartMainLoop();
  ClickOn("changeplayer");
  EXPECT_EQ(TextOf(Find("note")), "");
  ClickOn("new");
  EXPECT_EQ(Find("entername"), nullptr);
  ASSERT_NE(Find("chooseplayer"), nullptr);
  EXPECT_NE(TextOf(Find("note")).find("players_full"), std::string::npos) << TextOf(Find("note"));
  EXPECT_EQ(profile.GetNumUsers(), 10);

  ClickOn("button3");
  ClickOn("delete");
  ClickOn("questionyes");
  ASSERT_EQ(profile.GetNumUsers(), 9);
  EXPECT_EQ(TextOf(Find("note")), "") << "the reason is gone with the player";
  ClickOn("new");
  ASSERT_NE(Find("entername"), nullptr);
  Type("Zed\r");
  EXPECT_EQ(profile.GetNumUsers(), 10);
  EXPECT_TRUE(CastToButton(Find("button9"))->GetToggleState()) << "the new player is on the list, chosen";
}

// A players file from before the list's limit may hold more players than the list shows; the
// current one may be past its end, where no button is ticked and Rename and Delete have
// nothing to act on. The list says that players lie past its end and how to reach them, and
// once deleting has brought everyone on the list the current player is ticked again.
TEST_F(ScreenFlowTest, PlayersPastTheEndOfTheListAreSaidToBeThere) {
  TGameProfile& profile = MakeProfile();
  // Made as the game made them before it had a limit.
  for (int i = 0; i < 12; ++i) profile.CreateNewUser(str::Format("P%d", i));
  ASSERT_EQ(profile.GetCurrentUserIndex(), 11);
  StartMainLoop();
  ClickOn("changeplayer");
  ASSERT_NE(Find("chooseplayer"), nullptr);
  const auto ticked = [this] {
    std::vector<int> found;
    for (int i = 0; i < 10; ++i)
      if (CastToButton(Find(("button" + std::to_string(i)).c_str()))->GetToggleState()) found.push_back(i);
    return found;
  };
  EXPECT_TRUE(ticked().empty()) << "the current player is past the list";
  EXPECT_NE(TextOf(Find("note")).find("players_hidden"), std::string::npos) << TextOf(Find("note"));

  for (int left = 11; left >= 10; --left) {
    ClickOn("button0");
    ClickOn("delete");
    ClickOn("questionyes");
    ASSERT_EQ(profile.GetNumUsers(), left);
    if (left > 10)
      EXPECT_NE(TextOf(Find("note")).find("players_hidden"), std::string::npos) << left << " players";
  }
  EXPECT_EQ(TextOf(Find("note")), "") << "everyone is on the list";
  ASSERT_LT(profile.GetCurrentUserIndex(), 10);
  EXPECT_EQ(ticked(), std::vector<int>{profile.GetCurrentUserIndex()});
}

// Delete names the player, as the list shows the name, in the game's question card, and
// deletes nothing until the answer is yes: "Keep" and Escape keep the player.
TEST_F(ScreenFlowTest, DeleteAsksFirstNamingThePlayer) {
  TGameProfile& profile = MakeProfile();
  profile.CreateNewUser("<b>Ann</b>");
  profile.CreateNewUser("Bo");
  StartMainLoop();
  ClickOn("changeplayer");
  ClickOn("button0");
  struct Answer {
    const char* how;  // a button of the card, or "escape"
    int playersLeft;
  } const answers[] = {{"questionno", 2}, {"escape", 2}, {"questionyes", 1}};
  for (const Answer& a : answers) {
    ClickOn("delete");
    ASSERT_NE(Find("questionyes"), nullptr) << a.how;
    EXPECT_EQ(TextOf(Find("questionsubject")), std::string(PlainText(str("<b>Ann</b>")).c_str())) << a.how;
    EXPECT_EQ(TextOf(Find("question")), "players_delete_question");
    EXPECT_EQ(profile.GetNumUsers(), 2) << "nothing goes before the answer";
    if (std::string(a.how) == "escape")
      Type("\x1b");
    else
      ClickOn(a.how);
    ASSERT_NE(Find("chooseplayer"), nullptr) << a.how;
    EXPECT_EQ(profile.GetNumUsers(), a.playersLeft) << a.how;
  }
  EXPECT_EQ(profile.GetUserName(0), str("Bo"));
}

// The menu's Quit asks as the window's close button does.
TEST_F(ScreenFlowTest, TheMenusQuitAsksBeforeQuitting) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  ClickOn("quit");
  ASSERT_NE(Find("quitno"), nullptr);
  EXPECT_EQ(host_->quits, 0);
  ClickOn("quitno");
  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(host_->quits, 0);
  ClickOn("quit");
  ClickOn("quityes");
  EXPECT_EQ(host_->quits, 1);
}

// Back on the menu from a level, the menu says that the story is done when the player went
// on from the last day; back from any other level it says nothing.
TEST_F(ScreenFlowTest, BackFromTheLastDaysCardTheMenuSaysTheStoryIsDone) {
  const int lastDay = story_progress::kLastStoryDay;
  const str lastDayScript = str::Format("assets/scripts/definitions/levels/level1.%d.lua", lastDay);
  struct Case {
    int currentLevelOnLeaving;
    bool told;
  } const cases[] = {{lastDay + 1, true}, {lastDay, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currentLevelOnLeaving);
    MakeProfile().CreateNewUser("Ann");
    GetGameProfile()->SetPlayerInt("lastLevel", lastDay);
    AddFile(lastDayScript.c_str(), "gStarted = true");
    StartMainLoop();
    auto* menu = dynamic_cast<TMainMenu*>(Find("menu"));
    ASSERT_NE(menu, nullptr);
    ClickOn("story");
    ASSERT_NE(manager_->GetTopModal(), menu->GetModalAncestor());
    // The level stores what it stores, and its screen closes.
    GetGameProfile()->SetPlayerInt("currentLevel", c.currentLevelOnLeaving);
    manager_->PopModalsTo(manager_->GetTopModal()->GetIdString());
    Settle();
    if (c.told) {
      ASSERT_NE(Find("noticeok"), nullptr);
      EXPECT_EQ(TextOf(Find("noticetitle")), "storydone_title");
      EXPECT_EQ(TextOf(Find("noticetext")), "storydone_text");
      ClickOn("noticeok");
    }
    EXPECT_EQ(Find("noticeok"), nullptr);
    EXPECT_EQ(Find("menu"), menu);
    // Story then plays the last day again.
    ClickOn("story");
    EXPECT_EQ(menu->GetStartedScript(), lastDayScript);
    manager_->PopModalsTo(menu->GetModalAncestor()->GetIdString());
    Settle();
    std::remove(user_.Join("prefs.dat").c_str());
  }
}

// A player who finished the story was told so once; the endless gym played since leaves the
// story where it stands and the menu says nothing on the way back.
TEST_F(ScreenFlowTest, BackFromEndlessAfterTheStoryTheMenuSaysNothing) {
  MakeProfile().CreateNewUser("Ann");
  GetGameProfile()->SetPlayerInt("lastLevel", story_progress::kLastStoryDay);
  GetGameProfile()->SetPlayerInt("currentLevel", story_progress::kLastStoryDay + 1);
  AddFile("assets/scripts/definitions/levels/arcade1.lua", "gStarted = true");
  StartMainLoop();
  auto* menu = dynamic_cast<TMainMenu*>(Find("menu"));
  ASSERT_NE(menu, nullptr);
  ClickOn("endless");
  ASSERT_NE(manager_->GetTopModal(), menu->GetModalAncestor());
  manager_->PopModalsTo(manager_->GetTopModal()->GetIdString());
  Settle();
  EXPECT_EQ(Find("noticeok"), nullptr);
  EXPECT_EQ(Find("menu"), menu);
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("currentLevel", -1), story_progress::kLastStoryDay + 1);
}

// The keys a player's record holds today, as the game leaves them, and the day Story starts:
// the day after the furthest won. Endless starts its first round and leaves the story's
// day as it was.
TEST_F(ScreenFlowTest, TheMenuStartsTheStoryAfterTheFurthestDayWonAndEndlessAtItsFirstRound) {
  struct Case {
    const char* button;
    int lastLevel;           // 0: none stored (no day won)
    int storedCurrentLevel;  // 0: none stored
    std::string script;
    int currentLevel;
  };
  const int lastDay = story_progress::kLastStoryDay;
  const std::string lastDayScript = str::Format("assets/scripts/definitions/levels/level1.%d.lua", lastDay).c_str();
  const Case cases[] = {
      {"story", 0, 0, "assets/scripts/definitions/levels/level1.1.lua", 1},
      {"story", 0, 1, "assets/scripts/definitions/levels/level1.1.lua", 1},
      // Day 4 won, its card left by "Continue" or "Main menu".
      {"story", 4, 5, "assets/scripts/definitions/levels/level1.5.lua", 5},
      // Day 4 won and the program closed over its card.
      {"story", 4, 4, "assets/scripts/definitions/levels/level1.5.lua", 5},
      {"story", 4, 0, "assets/scripts/definitions/levels/level1.5.lua", 5},
      // Endless played since, by a game that stored its round as the current day.
      {"story", 4, 1, "assets/scripts/definitions/levels/level1.5.lua", 5},
      // The story done: its last day again.
      {"story", lastDay, lastDay + 1, lastDayScript, lastDay},
      {"story", lastDay, lastDay, lastDayScript, lastDay},
      {"story", lastDay + 1, 0, lastDayScript, lastDay},
      {"endless", 4, 5, "assets/scripts/definitions/levels/arcade1.lua", 5},
      {"endless", 0, 0, "assets/scripts/definitions/levels/arcade1.lua", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + " " + std::to_string(c.lastLevel) + "/" + std::to_string(c.storedCurrentLevel));
    MakeProfile().CreateNewUser("Ann");
    if (c.lastLevel > 0) {
      GetGameProfile()->SetPlayerInt("lastLevel", c.lastLevel);
      GetGameProfile()->SetPlayerInt("lastMap", 1);
    }
    if (c.storedCurrentLevel > 0) GetGameProfile()->SetPlayerInt("currentLevel", c.storedCurrentLevel);
    AddFile(c.script, "gStarted = true");
    StartMainLoop();
    auto* menu = dynamic_cast<TMainMenu*>(Find("menu"));
    ASSERT_NE(menu, nullptr);
    ClickOn(c.button);
    EXPECT_EQ(menu->GetStartedScript(), str(c.script.c_str()));
    EXPECT_EQ(GetGameProfile()->GetPlayerInt("currentMap", -1), 1);
    EXPECT_EQ(GetGameProfile()->GetPlayerInt("currentLevel", -1), c.currentLevel);
    manager_->PopModalsTo(menu->GetModalAncestor()->GetIdString());
    Settle();
    std::remove(user_.Join("prefs.dat").c_str());
  }
}

// A players file edited or damaged where the game keeps numbers: the menu, its script
// functions, the options and Story each take the numbers within what they can mean. The
// options show the volumes the player hears and whether the sound is off, and Story starts a
// day of the story.
TEST_F(ScreenFlowTest, NumbersPastWhatTheyCanMeanLeaveTheMenuOptionsAndStoryWithinTheGame) {
  for (int day = 1; day <= story_progress::kLastStoryDay; ++day)
    AddFile(str::Format("assets/scripts/definitions/levels/level1.%d.lua", day).c_str(), "gStarted = true");
  const char* const keys[] = {"lastLevel", "lastMap",  "currentLevel", "currentMap",
                              "isFirstTime", "soundlevel", "musiclevel", "soundoff"};
  const auto caption = [this](const char* name) { return TextOf(Find(name)->FindChild(str("label"), -1)); };
  for (const std::string& text : HostileNumberTexts()) {
    SCOPED_TRACE("stored '" + text.substr(0, 20) + "'");
    std::remove(user_.Join("prefs.dat").c_str());
    TGameProfile& profile = MakeProfile();
    profile.CreateNewUser("Ann");
    for (const char* key : keys) StoreText(profile, key, text);
    StoreText(profile, "fullscreen", text, true);
    record_.sound.groups.clear();
    MakeProfile().ApplyDisplaySettings();
    StartMainLoop();
    auto* menu = dynamic_cast<TMainMenu*>(Find("menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Run("venue = GetCurrentVenue() day = GetCurrentLevel() first = IsFirstTime() who = GetCurrentUser()"), 0);
    const int venue = std::stoi(Global("venue"));
    const int day = std::stoi(Global("day"));
    const int first = std::stoi(Global("first"));
    EXPECT_TRUE(venue >= 1 && venue <= 5) << venue;
    EXPECT_TRUE(day >= 0 && day <= story_progress::kLastStoryDay) << day;
    EXPECT_TRUE(first == 0 || first == 1) << first;
    EXPECT_EQ(Global("who"), "0");

    ClickOn("options");
    auto* effects = dynamic_cast<TSlider*>(Find("sfxlevelslider"));
    auto* music = dynamic_cast<TSlider*>(Find("musiclevelslider"));
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(effects->GetValue(), record_.sound.groups[kEffectsGroup]);
    EXPECT_FLOAT_EQ(music->GetValue(), record_.sound.groups[kMusicGroup]);
    const bool silent = record_.sound.master == 0.0f;
    EXPECT_NE(caption("mutebox").find(silent ? "options_sound_is_off" : "options_sound_is_on"), std::string::npos)
        << caption("mutebox") << " at master volume " << record_.sound.master;
    ClickOn("done");

    menu = dynamic_cast<TMainMenu*>(Find("menu"));  // the menu comes back anew
    ASSERT_NE(menu, nullptr);
    ClickOn("story");
    const std::string started = menu->GetStartedScript().c_str();
    const std::string prefix = "assets/scripts/definitions/levels/level1.";
    ASSERT_EQ(started.rfind(prefix, 0), 0u) << started;
    const int startedDay = std::stoi(started.substr(prefix.size()));
    EXPECT_TRUE(startedDay >= 1 && startedDay <= story_progress::kLastStoryDay) << started;
    EXPECT_EQ(GetGameProfile()->GetPlayerInt("currentLevel", -1), startedDay);
    manager_->PopModalsTo(menu->GetModalAncestor()->GetIdString());
    Settle();
  }
}

// The close button asks; "Keep playing", and Escape as in the game's other questions, go
// back to the game.
TEST_F(ScreenFlowTest, TheCloseButtonAsksBeforeQuitting) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  for (const char* answer : {"quitno", "escape"}) {
    ASSERT_TRUE(script_->RunScript("scripts/quitverify.lua"));
    Settle();
    ASSERT_NE(Find("quitno"), nullptr) << answer;
    if (std::string(answer) == "escape")
      Type("\x1b");
    else
      ClickOn(answer);
    EXPECT_NE(Find("menu"), nullptr) << answer;
    EXPECT_EQ(host_->quits, 0) << answer;
  }

  ASSERT_TRUE(script_->RunScript("scripts/quitverify.lua"));
  Settle();
  ClickOn("quityes");
  EXPECT_EQ(host_->quits, 1);
}

// Every caption the screens show is found in the game's own string table: none would show
// the mark of a missing label. The bench looks no label up, so each text shows its label
// ("menu_story"), and the labels can be read off the screens.
class ScreenLabelTest : public ScreenTest {
 protected:
  ScreenLabelTest() {
    std::ifstream file(std::string(FH_ASSETS_DIR) + "/strings.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    strings_.LoadFromMemory(bytes.data(), bytes.size(), "strings.xml");
  }

  // The labels the top screen asked for that the game's strings do not hold.
  std::vector<std::string> MissingLabels() {
    std::vector<std::string> missing;
    std::vector<TWindow*> pending{manager_->GetTopModal()};
    while (!pending.empty()) {
      TWindow* window = pending.back();
      pending.pop_back();
      if (TText* text = CastToText(window)) {
        const std::string label = text->GetText().c_str();
        if (label.find('_') != std::string::npos &&
            label.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos) {
          ++asked_;
          if (!strings_.Has(str(label.c_str()))) missing.push_back(label);
        }
      }
      for (TWindow* child : window->GetChildren()) pending.push_back(child);
    }
    return missing;
  }

  // How many cards named `name` stand among the open modal screens, the top one and those under it.
  int OpenCardsNamed(const char* name) {
    int count = 0;
    for (TWindow* w = manager_->GetTopModal(); w; w = w->GetParent())
      if (w->GetName() == name) ++count;
    return count;
  }

  TStringTable strings_;
  int asked_ = 0;
};

TEST_F(ScreenLabelTest, EveryScreenFindsItsCaptionsInTheGamesStrings) {
  MakeProfile();
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "name entry";
  ClickOn("nameedit");
  Type("Ann");
  ClickOn("enterok");
  ASSERT_NE(Find("menu"), nullptr);
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "menu";
  ClickOn("options");
  ASSERT_NE(Find("options"), nullptr);
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "options";
  ClickOn("done");
  ClickOn("changeplayer");
  ASSERT_NE(Find("chooseplayer"), nullptr);
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "players";
  ClickOn("button0");
  ClickOn("delete");
  ASSERT_NE(Find("questionyes"), nullptr);
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "delete question";
  ClickOn("questionno");
  ClickOn("choose");
  ASSERT_NE(manager_->PushDialog(str("scripts/notice.lua"), str("storydone_text"), str("storydone_title"), str("")),
            nullptr);
  Settle();
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "story done";
  ClickOn("noticeok");
  ASSERT_TRUE(script_->RunScript("scripts/quitverify.lua"));
  Settle();
  ASSERT_NE(Find("quityes"), nullptr);
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "quit question";
  EXPECT_GE(asked_, 20);  // the labels were read off the screens at all
}

// Every screen the menu opens goes back to it one way: a button that says "Done", at one
// place on every such screen, which Escape presses too.
TEST_F(ScreenLabelTest, EveryScreenOfTheMenuGoesBackThroughDoneAtOnePlaceAndByEscape) {
  AddAsset("scripts/hiscores.lua");
  AddAsset("xsell/xsell.xml");
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  struct Screen {
    const char* opener;  // the menu's button
    const char* screen;
    const char* back;
  } const screens[] = {{"options", "options", "done"},
                       {"changeplayer", "chooseplayer", "choose"},
                       {"hiscores", "hiscores", "done"},
                       {"moregames", "xsell", "done"}};
  std::optional<TRect> place;
  for (const Screen& s : screens) {
    for (const bool escape : {false, true}) {
      const std::string how = std::string(s.screen) + (escape ? " left by Escape" : " left by its button");
      ClickOn(s.opener);
      ASSERT_EQ(Find("menu"), nullptr) << how;
      ASSERT_NE(Find(s.screen), nullptr) << how;
      TWindow* back = Find(s.back);
      ASSERT_NE(back, nullptr) << how;
      const str label = CastToText(back->FindChild(str("label"), -1))->GetText();
      EXPECT_EQ(std::string(strings_.GetString(label).c_str()), "Done") << how << ": " << label.c_str();
      if (!place) place = back->GetScreenRect();
      EXPECT_EQ(back->GetScreenRect(), *place) << how;
      if (escape)
        Type("\x1b");
      else
        ClickOn(s.back);
      ASSERT_NE(Find("menu"), nullptr) << how;
      EXPECT_EQ(Find(s.back), nullptr) << how;
      EXPECT_EQ(GetGameProfile()->GetCurrentUserName(), str("Ann")) << how;
    }
  }
}

// A players file that cannot be written is told to the player once per streak of failed
// saves, on a card over whatever screen is up, naming the file; saving goes on trying, and
// once a save works a later failure is told again. A failure before the first screen waits
// for it.
TEST_F(ScreenLabelTest, AFailedSaveIsToldOncePerStreakWithTheFilesPlace) {
  const std::string blocker = user_.Join("prefs.dat.new");  // the save's temporary file
  std::filesystem::create_directory(blocker);
  TGameLoop loop(manager_.get(), &MakeProfile());  // its start-up save fails
  TEvent idle;
  idle.type = kEventIdle;
  loop.Turn(idle);  // only the bare root screen: no screen of the game's yet
  StartMainLoop();
  auto turn = [&] {
    loop.Turn(idle);
    Settle();
  };
  auto notices = [&] { return OpenCardsNamed(TGameLoop::kSaveFailedNotice); };

  turn();
  ASSERT_EQ(notices(), 1) << "told over the first screen";
  EXPECT_NE(TextOf(Find("noticetext")).find(user_.Join("prefs.dat")), std::string::npos) << TextOf(Find("noticetext"));
  EXPECT_EQ(TextOf(Find("noticetitle")), "savefailed_title");
  EXPECT_TRUE(strings_.Has("savefailed_title") && strings_.Has("savefailed_text"));
  ClickOn("noticeok");
  ASSERT_EQ(notices(), 0);
  ASSERT_NE(Find("entername"), nullptr) << "the first screen is back";

  ClickOn("nameedit");
  Type("Ann\r");  // a new player: four more saves that fail
  turn();
  EXPECT_EQ(notices(), 0) << "once per streak";
  EXPECT_EQ(GetGameProfile()->GetCurrentUserName(), str("Ann")) << "play goes on";

  std::filesystem::remove(blocker);
  GetGameProfile()->SetPlayerInt("currentLevel", 2);  // the next save writes the file
  turn();
  EXPECT_EQ(notices(), 0);
  std::filesystem::create_directory(blocker);
  GetGameProfile()->SetPlayerInt("currentLevel", 3);
  turn();
  EXPECT_EQ(notices(), 1) << "a new streak is told again";
  ClickOn("noticeok");
  std::filesystem::remove(blocker);
  GetGameProfile()->SetPlayerInt("currentLevel", 4);
  MakeProfile();
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("currentLevel", 0), 4) << "kept once saving works";
}

// A players file and saved scores that could not be read are moved aside, and the player is
// told of each once, on a card over the first screen that names where the file went; a start
// after that finds whole files and tells nothing.
TEST_F(ScreenLabelTest, FilesMovedAsideAreToldOnceEachWithWhereTheyWent) {
  user_.WriteFile("prefs.dat", std::string(100, 'x'));
  user_.WriteFile("hiscore.dat", std::string(64, 'x'));
  TGameLoop loop(manager_.get(), &MakeProfile(std::make_unique<TOnlineHiscores>()));
  TEvent idle;
  idle.type = kEventIdle;
  StartMainLoop();
  auto turn = [&] {
    loop.Turn(idle);
    Settle();
  };
  auto notices = [&] { return OpenCardsNamed(TGameLoop::kSetAsideNotice); };
  for (const char* aside : {"prefs.dat.bad", "hiscore.dat.damaged"}) {
    SCOPED_TRACE(aside);
    turn();
    turn();
    ASSERT_EQ(notices(), 1);
    EXPECT_NE(TextOf(Find("noticetext")).find(user_.Join(aside)), std::string::npos) << TextOf(Find("noticetext"));
    EXPECT_EQ(TextOf(Find("noticetitle")), "setaside_title");
    ClickOn("noticeok");
    ASSERT_EQ(notices(), 0);
  }
  turn();
  EXPECT_EQ(notices(), 0);
  EXPECT_TRUE(strings_.Has("setaside_title") && strings_.Has("setaside_players_text") &&
              strings_.Has("setaside_scores_text"));

  TGameLoop again(manager_.get(), &MakeProfile(std::make_unique<TOnlineHiscores>()));
  again.Turn(idle);
  Settle();
  EXPECT_EQ(notices(), 0);
}

// The card may come up over the name screen while the player types: once it is answered by
// the keyboard (Return, as the card says), the typing goes on into the name field without a
// click, and the name typed before the card is still there.
TEST_F(ScreenLabelTest, AfterTheSaveFailureCardTheNameFieldTakesTheTypingAgain) {
  const std::string blocker = user_.Join("prefs.dat.new");
  TGameLoop loop(manager_.get(), &MakeProfile());
  TEvent idle;
  idle.type = kEventIdle;
  StartMainLoop();
  ASSERT_NE(Find("entername"), nullptr);
  Type("An");
  std::filesystem::create_directory(blocker);  // the disk turns full while she types
  GetGameProfile()->SetPlayerInt("musicLevel", 50);
  loop.Turn(idle);
  Settle();
  ASSERT_NE(Find("noticeok"), nullptr) << "the card is up";
  Send(kEventKeyDown, 0, 0, 13);
  Send(kEventChar, 0, 0, 13);
  Settle();
  ASSERT_EQ(Find("noticeok"), nullptr) << "Return answered the card";
  ASSERT_NE(Find("entername"), nullptr);
  Type("n\r");
  EXPECT_EQ(GetGameProfile()->GetNumUsers(), 1);
  EXPECT_EQ(GetGameProfile()->GetCurrentUserName(), str("Ann"));
  std::filesystem::remove(blocker);
}

// The name screen says what it is for: a first start and a new player are asked for their
// name, a rename for a new one.
TEST_F(ScreenLabelTest, TheNameScreensTitleSaysWhetherItNamesOrRenames) {
  MakeProfile();
  StartMainLoop();
  EXPECT_EQ(TextOf(Find("title")), "entername_title") << "a first start";
  Type("Ann\r");
  ClickOn("changeplayer");
  ClickOn("new");
  EXPECT_EQ(TextOf(Find("title")), "entername_title") << "a new player";
  ClickOn("cancel");
  ClickOn("rename");
  ASSERT_NE(Find("entername"), nullptr);
  EXPECT_EQ(TextOf(Find("title")), "entername_rename_title");
  EXPECT_EQ(MissingLabels(), std::vector<std::string>{}) << "rename";
}

}  // namespace
}  // namespace game_test
