// Input and the level's flow: which states take input, the keys, pause and resume through
// the pause screen, the dialog buttons' messages (start, continue, restart), the level's
// script functions and what becomes of them when the level goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "core/app/event.h"
#include "core/online/qz_hiscores.h"
#include "core/render/renderer.h"
#include "core/ui/modal_window.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/app/game_level_hooks.h"
#include "game/app/game_loop.h"
#include "game/app/game_main.h"
#include "game/gym/level/game.h"
#include "game/gym/scoring/score_board.h"
#include "game/profile/online_hiscores.h"
#include "game/widgets/screen_pointer.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class LevelFlowTest : public GymTest {
 protected:
  // The game's level hooks, installed as the game's start-up installs them, for one test.
  struct GameHooks {
    GameHooks() { SetLevelHooks(&GameLevelHooks()); }
    ~GameHooks() { SetLevelHooks(nullptr); }
    GameHooks(const GameHooks&) = delete;
    GameHooks& operator=(const GameHooks&) = delete;
  };
  void PressKey(int key, int modifiers = 0) { Send(kEventKeyDown, 0, 0, key, modifiers); }
  // A press and its release at once, the clocks left as they are.
  void QuickClick(int x, int y) {
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
  }
  // The frame the player sees: the level's screen drawn as the program draws it.
  void ShowFrame() {
    TRenderer* renderer = TRenderer::GetInstance();
    if (auto* backEnd = dynamic_cast<test_support::RecordingBackEnd*>(renderer->GetBackEnd())) backEnd->calls.clear();
    if (!renderer->BeginDraw(false)) return;
    manager_->GetTopModal()->DrawTree();
    renderer->EndDraw(false);
  }
  // Time goes by with no update: the program is busy drawing a slow frame, and what the
  // player does meanwhile waits for the frame to end.
  void PassTimeInASlowFrame(int ms) {
    record_->time += static_cast<uint32_t>(ms);
    time_.Advance(ms);
    host_->now += static_cast<uint32_t>(ms);
  }
  // Plays the fixture level 1.3 (goal 0, so emptying the gym wins it) to its won screen.
  TGame& WinLevel(int level) {
    AddFile(LevelFile(1, level), StoryLevel(0, 500, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, level);
    StartPlay();
    EmptyTheGym(game);
    StepFor(6100);
    Step();
    EXPECT_EQ(game.Model().GetState(), kLevelWon);
    return game;
  }
};

TEST_F(LevelFlowTest, TheIntroButtonStartsPlay) {
  TGame& game = StartLevel();
  EXPECT_FALSE(game.IsButtonShown("menu"));
  // The dialog's button, pressed and released where it stands a moment after the dialog has
  // arrived.
  StepFor(1000 + TLevelDialog::kSettleMs);
  TImageButton* button = game.GetLevelDialog()->GetWorkoutButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetName(), "lets_plan");
  const TRect rect = button->GetScreenRect();
  Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_EQ(game.GetLevelDialog()->GetParent(), nullptr);
  EXPECT_TRUE(game.IsButtonShown("menu"));
}

TEST_F(LevelFlowTest, LoadingAndTheInterludeTakeNoInput) {
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  EmptyTheGym(game);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelInterlude);
  EXPECT_TRUE(game.OnMouseDown(TWindowPoint{10, 10}));
  EXPECT_TRUE(game.OnMouseUp(TWindowPoint{10, 10}));
  EXPECT_TRUE(game.OnMouseMove(TWindowPoint{10, 10}));
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
}

TEST_F(LevelFlowTest, EscapePausesTheLevelUnderThePauseScreenAndItsButtonResumes) {
  TGame& game = StartLevel();
  StartPlay();
  const size_t depth = manager_->ModalDepth();
  states_->changes.clear();
  PressKey(27);
  EXPECT_EQ(game.Model().GetState(), kLevelPaused);
  ASSERT_EQ(manager_->ModalDepth(), depth + 1);
  EXPECT_EQ(manager_->GetTopModal()->GetName(), "pause");
  EXPECT_NE(std::find(states_->changes.begin(), states_->changes.end(), "PlayTime=0"), states_->changes.end());

  const int32_t playTime = game.Model().GetPlayTime();
  StepFor(2000);
  EXPECT_EQ(game.Model().GetPlayTime(), playTime);

  TWindow* resume = manager_->GetTopModal()->FindChild(str("pauseresume"), -1);
  ASSERT_NE(resume, nullptr);
  const TRect rect = resume->GetScreenRect();
  Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_EQ(manager_->ModalDepth(), depth);
  // The paused time is not counted: the first step after the pause is an ordinary one.
  const int32_t resumed = game.Model().GetPlayTime();
  Step();
  EXPECT_EQ(game.Model().GetPlayTime() - resumed, 20);
}

// Escape opens the pause and Escape closes it. A press of Escape is a key press followed by
// the character it types, as the window system sends them: the character of the press that
// opened the pause must not close it again.
TEST_F(LevelFlowTest, EscapeClosesThePauseAsItOpenedIt) {
  TGame& game = StartLevel();
  StartPlay();
  const size_t depth = manager_->ModalDepth();
  const auto pressEscape = [this] {
    PressKey(27);
    Send(kEventChar, 0, 0, 27);
    for (int i = 0; i < 5; ++i) Step();
  };
  for (int round = 0; round < 2; ++round) {
    pressEscape();
    ASSERT_EQ(game.Model().GetState(), kLevelPaused) << round;
    ASSERT_EQ(manager_->ModalDepth(), depth + 1) << round;
    EXPECT_EQ(manager_->GetTopModal()->GetName(), "pause");
    pressEscape();
    EXPECT_EQ(game.Model().GetState(), kLevelPlay) << round;
    EXPECT_EQ(manager_->ModalDepth(), depth) << round;
  }
}

TEST_F(LevelFlowTest, ThePauseScriptFunctionsPauseAndResume) {
  TGame& game = StartLevel();
  StartPlay();
  Run("SendGameMessage( 'ui.game.pause' )");
  EXPECT_EQ(game.Model().GetState(), kLevelPaused);
  Run("PopModal( 'pause' ) SendGameMessage( 'ui.game.unpause' )");
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
}

TEST_F(LevelFlowTest, ASecondPauseWhilePausedOpensNothingAndTheResumeStillPlaysOn) {
  TGame& game = StartLevel();
  StartPlay();
  Run("SendGameMessage( 'ui.game.pause' )");
  TModalWindow* pause = manager_->GetTopModal();
  Run("SendGameMessage( 'ui.game.pause' )");
  EXPECT_EQ(manager_->GetTopModal(), pause);
  Run("PopModal( 'pause' ) SendGameMessage( 'ui.game.unpause' )");
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
}

TEST_F(LevelFlowTest, LosingActivationPausesOnlyTheStatesOfPlay) {
  TGame& game = StartLevel();
  game.PauseOnDeactivation();
  EXPECT_EQ(game.Model().GetState(), kLevelIntro);
  StartPlay();
  game.PauseOnDeactivation();
  EXPECT_EQ(game.Model().GetState(), kLevelPaused);
}

TEST_F(LevelFlowTest, TheDeveloperKeysNeedCheatModeAndUpperCaseOrCtrl) {
  TGame& game = StartLevel();
  StartPlay();
  PressKey('W', 1);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);  // cheat mode off

  TPlatform::SetConfig("cheatmode", "1");
  PressKey('w', 1);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);  // lower case needs Ctrl alone
  PressKey('W', 1 | 4);
  EXPECT_EQ(game.Model().GetState(), kLevelWon);
  EXPECT_TRUE(game.Model().GetCustomers().empty());
  EXPECT_EQ(game.Model().CountMachines(), 0);
}

// A developer key can end the day while a tutorial hint waits for "Got it!": neither that
// button nor "Skip lesson" may stay over the result card.
TEST_F(LevelFlowTest, TheResultCardLeavesNoTutorialButtonOnTheScreen) {
  TPlatform::SetConfig("cheatmode", "1");
  for (const auto& [key, ended] : {std::pair{'W', kLevelWon}, std::pair{'L', kLevelLost}}) {
    TGame& game = StartLevel();
    StartPlay();
    game.ShowButton(str("skiptutorial"), 685, 550);
    game.ShowButton(str("ContinueTutorial"), 400, 300);
    ASSERT_TRUE(game.IsButtonShown("ContinueTutorial"));
    PressKey(key, 1 | 4);
    Step();
    ASSERT_EQ(game.Model().GetState(), ended) << key;
    ASSERT_NE(game.GetLevelDialog()->GetParent(), nullptr) << key << ": the card is up";
    for (const char* button : {"skiptutorial", "ContinueTutorial", "ContinueTutorialtx", "menu"})
      EXPECT_FALSE(game.IsButtonShown(button)) << button << " after " << key;
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// The developer keys act on a day under way only. On a card or in the cheer before one, a win
// or loss would slip under the card and its button would go on as from the other end: the
// intro's "Let's work out" would go on to the next day with no end card.
TEST_F(LevelFlowTest, TheDeveloperKeysActOnlyInPlay) {
  TPlatform::SetConfig("cheatmode", "1");
  AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
  enum Stage { kIntroCard, kInterlude, kWonCard, kLostCard };
  struct Case {
    const char* what;
    Stage stage;
    int state;
  } const cases[] = {{"the intro card", kIntroCard, kLevelIntro},
                     {"the cheer before the end card", kInterlude, kLevelInterlude},
                     {"the won card", kWonCard, kLevelWon},
                     {"the lost card", kLostCard, kLevelLost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = StartLevel(1, 3);
    if (c.stage != kIntroCard) StartPlay();
    if (c.stage == kInterlude || c.stage == kWonCard) {
      str chain;
      game.Model().GetScoreBoard()->AddScore(100, -1, chain);
      EmptyTheGym(game);
      Step();
    }
    if (c.stage == kWonCard) StepFor(6100);
    if (c.stage == kLostCard) {
      PressKey('L', 1);
      StepFor(1100);
    }
    ASSERT_EQ(game.Model().GetState(), c.state);
    const int score = game.GetScore();
    for (int key : {'W', 'L', '1'}) {
      PressKey(key, 1);
      Step();
      EXPECT_EQ(game.Model().GetState(), c.state) << static_cast<char>(key);
    }
    EXPECT_EQ(game.GetScore(), score);
    if (c.stage == kIntroCard) {
      SendButton("lets_workout");
      Step();
      EXPECT_EQ(game.Model().GetState(), kLevelPlay) << "the day is played, not skipped";
      EXPECT_EQ(Game(), &game);
    }
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// A day's score in the total is the score of the try that won it. A lost try's score is no
// part of it, however a later try won (here by the developer key, with fewer points).
TEST_F(LevelFlowTest, AWonDayCountsTheWinningTrysScoreNotALostOnes) {
  TPlatform::SetConfig("cheatmode", "1");
  AddFile(LevelFile(1, 2), StoryLevel(800, 1500, CustomerEntry("Jogger")));
  GetGameProfile()->SetPlayerInt("lastLevel", 1);
  GetGameProfile()->SetPlayerInt("Score1.1", 630);
  str chain;
  {
    TGame& lost = StartLevel(1, 2);
    StartPlay();
    lost.Model().GetScoreBoard()->AddScore(575, -1, chain);
    PressKey('L', 1);
    StepFor(1100);
    ASSERT_EQ(lost.Model().GetState(), kLevelLost);
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
  TGame& won = StartLevel(1, 2);
  StartPlay();
  won.Model().GetScoreBoard()->AddScore(200, -1, chain);
  PressKey('W', 1);
  StepFor(1100);
  ASSERT_EQ(won.Model().GetState(), kLevelWon);
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("Score1.2", 0), 200);
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("totalScore", 0), 830);
}

TEST_F(LevelFlowTest, CtrlLowerCaseLLosesTheLevel) {
  TGame& game = StartLevel();
  StartPlay();
  TPlatform::SetConfig("cheatmode", "1");
  EXPECT_FALSE(game.OnKeyDown('l', 2));
  EXPECT_EQ(game.Model().GetState(), kLevelLost);
}

TEST_F(LevelFlowTest, ContinueOnTheWonScreenPushesTheNextLevel) {
  AddFile(LevelFile(1, 4), StoryLevel(100, 500, CustomerEntry("Jogger")));
  TGame& game = WinLevel(3);
  SendButton("continue");
  Step();
  TGame* next = Game();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, &game);
  EXPECT_EQ(GetGameProfile()->GetPlayerInt("currentLevel", 0), 4);
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(next->Model().GetLevel(), 4);
  EXPECT_EQ(next->Model().GetState(), kLevelIntro);
}

// Both result cards have a way back to the menu, on the card and clear of its other
// buttons. From a won day the story then picks up at the next day, as "continue" would have
// gone on; the day's end is written once.
TEST_F(LevelFlowTest, TheResultCardsLeadBackToTheMenu) {
  TPlatform::SetConfig("cheatmode", "1");
  struct Case {
    const char* what;
    int endKey;  // the developer key that ends the day
    int endState;
    int currentLevelAfter;
  } const cases[] = {{"won", 'W', kLevelWon, 4}, {"lost", 'L', kLevelLost, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
    const size_t depth = manager_->ModalDepth();
    TGame& game = StartLevel(1, 3);
    StartPlay();
    PressKey(c.endKey, 1);
    StepFor(1100);
    ASSERT_EQ(game.Model().GetState(), c.endState);
    TLevelDialog* dialog = game.GetLevelDialog();
    ASSERT_TRUE(dialog->HasArrived());
    TImageButton* menu = dialog->GetMenuButton();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetParent(), dialog) << "shown on the card";
    EXPECT_EQ(menu->GetMessageName(), TLevelDialog::kMainMenuMessage);
    // On the card's frame (560 x 460 in the middle of the screen), clear of the other button.
    const TRect rect = menu->GetScreenRect();
    EXPECT_TRUE(TRect(120, 70, 680, 530).Contains(rect.left, rect.top) &&
                TRect(120, 70, 681, 531).Contains(rect.right, rect.bottom))
        << rect.left << "," << rect.top;
    TImageButton* other = c.endState == kLevelWon ? dialog->GetContinueButton() : dialog->GetRestartButton();
    ASSERT_EQ(other->GetParent(), dialog);
    const TRect otherRect = other->GetScreenRect();
    EXPECT_TRUE(rect.right <= otherRect.left || otherRect.right <= rect.left || rect.bottom <= otherRect.top ||
                otherRect.bottom <= rect.top);

    StepFor(TLevelDialog::kSettleMs);
    states_->changes.clear();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(manager_->ModalDepth(), depth);
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(Pref("currentLevel"), c.currentLevelAfter);
    EXPECT_EQ(std::count(states_->changes.begin(), states_->changes.end(), "begin-status=LevelCompleteStory"), 0);
  }
}

// A card comes while the player is busy in the gym. A click meant for the gym is no click on
// the card: neither a press made before the card came and let go over one of its buttons, nor
// a press on a button still sliding in under the pointer. Once the card stands, its buttons
// answer as ever.
TEST_F(LevelFlowTest, ACardTakesNoClickInTheMomentItOpens) {
  struct Case {
    const char* what;
    // Plays out the stray click on an endless run's closing card, its "Main menu" button
    // given; the card has just come up (the run ended one second ago) and slides in.
    std::function<void(TLevelDialog&, TImageButton&)> gesture;
  } const cases[] = {
      {"a press on the gym let go over the button",
       [this](TLevelDialog& dialog, TImageButton& menu) {
         Send(kEventLeftDown, 5, 5);
         ASSERT_TRUE(StepUntil([&] { return dialog.HasArrived(); }, 2000));
         const TRect rect = menu.GetScreenRect();
         Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
         Send(kEventLeftUp, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
       }},
      {"a press on the button as it slides under the pointer",
       [this](TLevelDialog& dialog, TImageButton& menu) {
         // Still sliding, the button already on the screen.
         ASSERT_TRUE(StepUntil([&] { return dialog.GetSlideOffset() < 100; }, 2000));
         ASSERT_FALSE(dialog.HasArrived());
         const TRect rect = menu.GetScreenRect();
         ASSERT_LT(rect.bottom, 600);
         Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
         Send(kEventLeftDown, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
         ASSERT_TRUE(StepUntil([&] { return dialog.HasArrived(); }, 2000));
         Send(kEventLeftUp, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t depth = manager_->ModalDepth();
    TGame& game = StartLevel(1, 1, true);
    StartPlay();
    for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
    ASSERT_TRUE(StepUntil([&] { return game.Model().GetState() == kLevelLost; }, 2000));
    Step();  // the card comes
    TLevelDialog* dialog = game.GetLevelDialog();
    ASSERT_FALSE(dialog->HasArrived());
    TImageButton* menu = dialog->GetMenuButton();
    ASSERT_EQ(menu->GetParent(), dialog);
    c.gesture(*dialog, *menu);
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_EQ(Game(), &game) << "the stray click left the run's card";
    EXPECT_EQ(game.Model().GetState(), kLevelLost);

    // The card now stands, and has for a moment: a click on its button is the player's.
    StepFor(TLevelDialog::kSettleMs);
    const TRect rect = menu->GetScreenRect();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(manager_->ModalDepth(), depth);
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// The player clicks on through a day's end, and a card comes to rest under clicks meant for
// what was there before (the cheer, the card before it). Pressed in the moment the card
// stands still, or 0.6 s later, a click takes none of its buttons: what the card says would
// go unread. One pressed a moment later does. So for the day's intro and its result cards.
TEST_F(LevelFlowTest, ACardTakesOnlyAClickPressedAMomentAfterItStands) {
  TPlatform::SetConfig("cheatmode", "1");
  enum Card { kIntroCard, kWonCard, kLostCard };
  struct Case {
    const char* what;
    Card card;
    int afterRestMs;
    bool taken;
  } const cases[] = {
      {"intro, at once", kIntroCard, 0, false},   {"intro, 0.6 s on", kIntroCard, 600, false},
      {"intro, 0.9 s on", kIntroCard, 900, true}, {"won, at once", kWonCard, 0, false},
      {"won, 0.6 s on", kWonCard, 600, false},    {"won, 0.9 s on", kWonCard, 900, true},
      {"lost, at once", kLostCard, 0, false},     {"lost, 0.6 s on", kLostCard, 600, false},
      {"lost, 0.9 s on", kLostCard, 900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, 3);
    if (c.card != kIntroCard) {
      StartPlay();
      PressKey(c.card == kWonCard ? 'W' : 'L', 1);
    }
    TLevelDialog* dialog = game.GetLevelDialog();
    ASSERT_TRUE(StepUntil([&] { return dialog->GetParent() == &game && dialog->HasArrived(); }, 3000));
    StepFor(c.afterRestMs);
    // The intro's one button starts play; a result card's "Main menu" leaves the level.
    TImageButton* button = c.card == kIntroCard ? dialog->GetWorkoutButton() : dialog->GetMenuButton();
    ASSERT_EQ(button->GetParent(), dialog);
    const TRect rect = button->GetScreenRect();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Step();
    const bool taken = c.card == kIntroCard ? game.Model().GetState() == kLevelPlay : Game() != &game;
    EXPECT_EQ(taken, c.taken);
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// The pause card and the questions that come over a day open at once, from a key, on their
// own or from a click, while the player may still be clicking in the gym. As the day's cards
// do, they take no click in their first moment (0.15 s after they opened, on any of their
// buttons); a click a moment later is the player's.
TEST_F(LevelFlowTest, ThePauseCardAndTheQuestionsOverADayTakeNoClickInTheMomentTheyOpen) {
  const GameHooks hooks;
  RegisterGameScriptFunctions();
  AddFile("scripts/quitverify.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/quitverify.lua"));
  AddFile("scripts/question.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/question.lua"));
  const auto escape = [this](TGame&) { PressKey(27); };
  const auto focusLost = [](TGame& game) { game.PauseOnDeactivation(); };
  const auto skipQuestion = [](TGame& game) { game.Pause(TGame::kSkipQuestionScript); };
  const auto leaveQuestion = [this](TGame&) {
    PressKey(27);
    StepFor(1000);
    TWindow* menu = manager_->GetTopModal()->FindChild(str("pausemenu"), -1);
    ASSERT_NE(menu, nullptr);
    const TRect rect = menu->GetScreenRect();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    QuickClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  };
  const auto closeButton = [this](TGame&) {
    TGameLoop loop(manager_.get(), GetGameProfile());
    TEvent close;
    close.type = kEventCloseRequest;
    loop.Turn(close);
  };
  struct Case {
    const char* what;
    std::function<void(TGame&)> open;
    const char* button;
  } const cases[] = {
      {"Escape, Back to work", escape, "pauseresume"},
      {"Escape, Start again", escape, "pauserestart"},
      {"Escape, Main menu", escape, "pausemenu"},
      {"the window left, Back to work", focusLost, "pauseresume"},
      {"the skip question, yes", skipQuestion, "skipyes"},
      {"the skip question, no", skipQuestion, "skipno"},
      {"the pause card's Main menu, stay", leaveQuestion, "questionno"},
      {"the pause card's Main menu, leave", leaveQuestion, "questionyes"},
      {"the window's close button, no", closeButton, "quitno"},
      {"the window's close button, yes", closeButton, "quityes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, 3);
    StartPlay();
    const int quitsBefore = host_->quits;
    c.open(game);
    Step();
    TModalWindow* card = manager_->GetTopModal();
    TWindow* button = card->FindChild(str(c.button), -1);
    ASSERT_NE(button, nullptr) << "the card did not open";
    // Taken: the card closed, another came over it, or the game quits.
    const auto taken = [&] {
      return manager_->GetTopModal() != card || !card->FindChild(str(c.button), -1) || host_->quits != quitsBefore;
    };
    const TRect rect = button->GetScreenRect();
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    StepFor(150);
    Send(kEventMouseMove, x, y);
    QuickClick(x, y);
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_FALSE(taken()) << "a click in the moment the card opened";

    StepFor(TLevelDialog::kSettleMs + 100);
    QuickClick(x, y);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_TRUE(taken()) << "a click a moment later";
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Run("gQuitVerifyId = nil");
    Step(1);
  }
}

// The menu's stand-in under the level: a screen of one window that counts the presses it
// takes.
class MenuStandIn : public TWindow {
 public:
  bool OnMouseDown(const TWindowPoint&) override {
    ++presses;
    return true;
  }
  int presses = 0;
};

// Quick clicks through a card: the menu that its button leads to takes no press in the moment
// it shows (the player meant the click for the card, and "Hiscores" would open under it); a
// moment later it does. So from a lost day's card and from the pause card.
TEST_F(LevelFlowTest, TheMenuACardLeadsToTakesNoClickInTheMomentItShows) {
  TPlatform::SetConfig("cheatmode", "1");
  struct Case {
    const char* what;
    // Brings up the card; answers its button that leads to the menu.
    std::function<TWindow*(TGame&)> card;
  } const cases[] = {
      {"a lost day's card",
       [this](TGame& game) -> TWindow* {
         PressKey('L', 1);
         TLevelDialog* dialog = game.GetLevelDialog();
         EXPECT_TRUE(StepUntil([&] { return dialog->GetParent() == &game && dialog->HasArrived(); }, 3000));
         StepFor(1000);  // read at leisure
         return dialog->GetMenuButton();
       }},
      {"the pause card",
       [this](TGame&) -> TWindow* {
         PressKey(27);
         StepFor(1000);
         return manager_->GetTopModal()->FindChild(str("pausemenu"), -1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = std::make_unique<TModalWindow>();
    screen->SetSize(800, 600);
    auto standIn = std::make_unique<MenuStandIn>();
    standIn->SetSize(800, 600);
    MenuStandIn* menu = standIn.get();
    screen->AddChild(std::move(standIn), false);
    manager_->PushModal(std::move(screen));
    TModalWindow* menuScreen = manager_->GetTopModal();
    AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, 3);
    StartPlay();
    TWindow* button = c.card(game);
    ASSERT_NE(button, nullptr);
    const TRect rect = button->GetScreenRect();
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    Send(kEventMouseMove, x, y);
    Click(x, y);
    Step();
    ASSERT_EQ(manager_->GetTopModal(), menuScreen) << "back on the menu";
    ASSERT_EQ(menu->presses, 0);

    Click(x, y);
    StepFor(300);
    Click(x, y);
    StepFor(300);
    Click(x, y);
    EXPECT_EQ(menu->presses, 0) << "the clicks through the card, each one starting the wait again";
    StepFor(TLevelDialog::kSettleMs + 100);
    Click(x, y);
    EXPECT_EQ(menu->presses, 1) << "a click a moment after the player stopped";
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// A player clicks on steadily (every 0.3 s, or an unhurried 0.6 s), at the customer she meant
// to serve, as the Endless run ends and its closing card comes up under the pointer. Each click
// starts the card's moment again, so it takes none until the card has stood on the screen for
// the longest wait; then the next one goes through to "Main menu". The menu then holds the
// clicks that keep coming the same way: shown, it is seen before "Hiscores" opens under the
// pointer. Neither stays deaf: the stream gets through.
TEST_F(LevelFlowTest, ASteadyStreamOfClicksPassesACardAndTheMenuOnlyOnceEachHasBeenSeen) {
  for (const int period : {300, 600}) {
    SCOPED_TRACE(period);
    auto screen = std::make_unique<TModalWindow>();
    screen->SetSize(800, 600);
    auto standIn = std::make_unique<MenuStandIn>();
    standIn->SetSize(800, 600);
    MenuStandIn* menu = standIn.get();
    screen->AddChild(std::move(standIn), false);
    manager_->PushModal(std::move(screen));
    TModalWindow* menuScreen = manager_->GetTopModal();

    TGame& game = StartLevel(1, 1, true);
    StartPlay();
    TLevelDialog* dialog = game.GetLevelDialog();
    for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();

    // Aimed at the gym before the card comes, then at "Main menu" wherever it stands, then
    // where it stood.
    int x = 400, y = 300;
    int now = 0, seenAt = -1, leftCardAt = -1, menuTookAt = -1;
    for (int nextClick = 0; now < 10000 && menuTookAt < 0; now += TGame::kUpdatePeriodMs) {
      if (now == nextClick) {
        if (Game() == &game && dialog->GetParent() == &game) {
          const TRect at = dialog->GetMenuButton()->GetScreenRect();
          x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
        }
        QuickClick(x, y);
        nextClick += period;
      }
      if (leftCardAt < 0 && Game() != &game) leftCardAt = now;
      if (menuTookAt < 0 && menu->presses > 0) menuTookAt = now;
      if (seenAt < 0 && Game() == &game && dialog->IsSeenAtRest()) seenAt = now;
      Step();
    }
    ASSERT_GE(seenAt, 0) << "the card came to rest";
    ASSERT_GE(leftCardAt, 0) << "the stream never got through the card";
    EXPECT_GE(leftCardAt, seenAt + static_cast<int>(TLevelDialog::kLongestSettleMs)) << "seen at " << seenAt;
    EXPECT_LE(leftCardAt, seenAt + static_cast<int>(TLevelDialog::kLongestSettleMs) + period + 20) << "seen at " << seenAt;
    EXPECT_EQ(manager_->GetTopModal(), menuScreen);
    ASSERT_GE(menuTookAt, 0) << "the stream never got through to the menu";
    EXPECT_GE(menuTookAt, leftCardAt + static_cast<int>(TLevelDialog::kLongestSettleMs)) << "left the card at " << leftCardAt;
    EXPECT_LE(menuTookAt, leftCardAt + static_cast<int>(TLevelDialog::kLongestSettleMs) + period + 20);
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// The day is won: the cheer plays out over the empty gym and is over before the won card comes
// (it would be drawn under the card), and a click in the cheer does nothing. Then the card's
// moment counts from the frame that shows it standing, not from the update that stopped it: a
// slow frame can keep the player looking at the card still sliding in long after that update,
// and a click made then is no click on the card. Its buttons stay faint until they take a click.
TEST_F(LevelFlowTest, AWonCardTakesNoClickBeforeAFrameHasShownItStanding) {
  const std::string cheer = "scripts/fx/fx_end_of_level_1_fullscreen.lua";
  AddFile(cheer, ReadWholeFile(SupportFolder() + "/../../../../assets/" + cheer));
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  EmptyTheGym(game);
  Step();
  ShowFrame();
  ASSERT_EQ(game.Model().GetState(), kLevelInterlude);
  TLevelDialog* dialog = game.GetLevelDialog();
  TImageButton* button = dialog->GetMenuButton();

  StepFor(2000);
  ShowFrame();
  EXPECT_GT(game.Model().GetSpecialEffects().GetCount(), 0u) << "the cheer";
  QuickClick(400, 400);
  ASSERT_TRUE(StepUntil(
      [&] {
        ShowFrame();
        return dialog->GetParent() == &game;
      },
      6000));
  EXPECT_EQ(game.Model().GetSpecialEffects().GetCount(), 0u) << "the cheer is over when the card comes";
  EXPECT_EQ(game.Model().GetState(), kLevelWon);

  // The frames show it sliding in; then the update that stops it, and a slow frame.
  ASSERT_TRUE(StepUntil(
      [&] {
        if (dialog->HasArrived()) return true;
        ShowFrame();
        return false;
      },
      2000));
  EXPECT_FALSE(button->LooksReady()) << "faint while it comes";
  ShowFrame();
  PassTimeInASlowFrame(TLevelDialog::kSettleMs + 100);
  const TRect rect = button->GetScreenRect();
  const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  Send(kEventMouseMove, x, y);
  QuickClick(x, y);
  Step();
  ShowFrame();
  ASSERT_EQ(Game(), &game) << "a click made before the card was seen standing went through it";
  EXPECT_TRUE(dialog->IsSeenAtRest());
  EXPECT_FALSE(button->LooksReady()) << "faint for a moment after it is seen";

  ASSERT_TRUE(StepUntil(
      [&] {
        ShowFrame();
        return button->LooksReady();
      },
      TLevelDialog::kSettleMs + 40));
  QuickClick(x, y);
  Step();
  EXPECT_NE(Game(), &game) << "a click once the card has been seen a moment";
  while (manager_->ModalDepth() > 1) manager_->PopModal();
  Step(1);
}

// A day that is over has nothing to pause: Escape on a won or lost card opens no pause (whose
// first button would offer to go back to work) and leaves the card as it stands; nor while
// the day's end is cheered, before the card.
TEST_F(LevelFlowTest, EscapeOnAResultCardOpensNoPause) {
  {
    TGame& game = StartLevel();  // pass 100
    StartPlay();
    str chain;
    game.Model().GetScoreBoard()->AddScore(100, -1, chain);
    EmptyTheGym(game);
    ASSERT_TRUE(StepUntil([&] { return game.Model().GetState() == kLevelInterlude; }, 10000));
    const size_t depth = manager_->ModalDepth();
    PressKey(27);
    Send(kEventChar, 0, 0, 27);
    Step();
    EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
    EXPECT_EQ(manager_->ModalDepth(), depth);
    EXPECT_TRUE(StepUntil([&] { return game.Model().GetState() == kLevelWon; }, 10000));
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
  TPlatform::SetConfig("cheatmode", "1");
  for (const auto& [key, ended] : {std::pair{'W', kLevelWon}, std::pair{'L', kLevelLost}}) {
    SCOPED_TRACE(key);
    TGame& game = StartLevel();
    StartPlay();
    PressKey(key, 1);
    StepFor(1100);
    ASSERT_EQ(game.Model().GetState(), ended);
    ASSERT_TRUE(game.GetLevelDialog()->HasArrived());
    const size_t depth = manager_->ModalDepth();
    TModalWindow* top = manager_->GetTopModal();
    PressKey(27);
    Send(kEventChar, 0, 0, 27);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(game.Model().GetState(), ended);
    EXPECT_EQ(manager_->ModalDepth(), depth);
    EXPECT_EQ(manager_->GetTopModal(), top);
    EXPECT_EQ(game.GetLevelDialog()->GetParent(), &game) << "the card still stands";
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

TEST_F(LevelFlowTest, RestartPushesTheSameLevelAgainAndReportsIt) {
  TGame& game = StartLevel();
  StartPlay();
  states_->changes.clear();
  Run("SendGameMessage( 'ui.dialog.restartlevel.title' )");
  Step();
  TGame* again = Game();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, &game);
  EXPECT_NE(std::find(states_->changes.begin(), states_->changes.end(), "add-value=3"), states_->changes.end());
  for (int i = 0; i < 12; ++i) Step();
  EXPECT_EQ(again->Model().GetLevel(), 1);
}

TEST_F(LevelFlowTest, TheRestartButtonOfTheLostScreenRestartsAnEndlessLevelFromItsTable) {
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
  StepFor(1100);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelLost);
  SendButton("ui.dialog.restartlevel.title");
  Step();
  ASSERT_NE(Game(), nullptr);
  EXPECT_NE(Game(), &game);
  EXPECT_TRUE(Game()->Model().IsEndless());
}

// The screen flow waits for the level screen to close. A restart (or going on to the next
// level) closes it while the level has the focus: the notice must still reach the script.
TEST_F(LevelFlowTest, TheScriptHearsThatARestartedLevelsScreenClosed) {
  Run("local wait = WaitForMessage "
      "WaitForMessage = function( timeout, fresh ) "
      "  local m = wait( timeout, fresh ) "
      "  if m and m.type == kModalClosed then gHeardClosed = m.name end "
      "  return m "
      "end");
  Step();
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  const std::string closed = manager_->GetTopModal()->GetIdString().c_str();
  for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
  StepFor(1100);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelLost);
  SendButton("ui.dialog.restartlevel.title");
  StepFor(200);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Global("gHeardClosed"), closed);

  // A message that is not the level's own is not the level's to take.
  TMessage notice(kModalClosed, str("elsewhere"), nullptr);
  EXPECT_FALSE(Game()->HandleMessage(&notice));
}

TEST_F(LevelFlowTest, QuittingFromThePauseScreenClosesTheLevel) {
  StartLevel();
  StartPlay();
  const size_t depth = manager_->ModalDepth();
  PressKey(27);
  Run("SendGameMessage( 'ui.pause.quit' )");
  Step();
  EXPECT_EQ(manager_->ModalDepth(), depth - 1);
  EXPECT_EQ(Game(), nullptr);
}

// The pointer a level leaves behind. A hand the player rested on a customer (the open one)
// or held one with (the closed one) belongs to that day: the pause card, the screen a day
// hands over to and the next day's intro show the plain pointer, each with its own hot spot:
// the level's (15, 1), the screens' outside a level (6, 3), as at start-up.
class LevelPointerTest : public LevelFlowTest {
 protected:
  struct Pointer {
    std::string image;
    int hotX, hotY;
  };
  static constexpr const char* kPlain = "cursor_01";

  LevelPointerTest() {
    for (const char* image : {"cursor/cursor_01", "cursor/cursor_02", "cursor/cursor_03"}) AddPicture(image, 32, 32);
  }

  Pointer Shown() const {
    if (record_->cursorCalls.empty()) return {"(none)", 0, 0};
    const GymClockRecord::CursorCall& last = record_->cursorCalls.back();
    std::string name = last.texture ? last.texture->GetFileName().c_str() : "(no picture)";
    name = name.substr(name.find_last_of('/') + 1);
    return {name.substr(0, name.find('.')), last.hotX, last.hotY};
  }

  // After a day is left: the next day's intro (when one starts) shows the level's plain
  // pointer, and the screen below the level the screens' own, each with its hot spot.
  void ExpectPlainPointerAfter(TGame& left, size_t depth, bool nextDay) {
    if (nextDay) {
      TGame* next = Game();
      ASSERT_NE(next, nullptr);
      ASSERT_NE(next, &left);
      ASSERT_TRUE(StepUntil([&] { return next->Model().GetState() == kLevelIntro; }, 1000));
      Step();
      EXPECT_EQ(Shown().image, kPlain) << "at the next day's intro";
      EXPECT_EQ(Shown().hotX, TGame::kCursorHotX);
      EXPECT_EQ(Shown().hotY, TGame::kCursorHotY);
      EXPECT_EQ(next->Model().GetCursorKind(), 0);
      while (manager_->ModalDepth() > depth) manager_->PopModal();
      Step();
    } else {
      EXPECT_EQ(Game(), nullptr);
      EXPECT_EQ(manager_->ModalDepth(), depth);
    }
    EXPECT_EQ(Shown().image, kPlain) << "on the screen below the level";
    EXPECT_EQ(Shown().hotX, kScreenPointerHotX);
    EXPECT_EQ(Shown().hotY, kScreenPointerHotY);
  }
};

TEST_F(LevelPointerTest, EveryScreenADayHandsOverToShowsThePlainPointer) {
  TPlatform::SetConfig("cheatmode", "1");
  AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
  AddFile(LevelFile(1, 4), StoryLevel(100, 500, CustomerEntry("Jogger")));
  enum Leave { kPauseMenu, kPauseRestart, kRestartMessage, kWonMenu, kWonContinue };
  struct Case {
    const char* what;
    Leave leave;
    bool nextDay;  // a day starts after it (else the screen below the level shows)
  } const cases[] = {
      {"Escape, Main menu", kPauseMenu, false},
      {"Escape, Start again", kPauseRestart, true},
      {"a restart while the hand shows", kRestartMessage, true},
      {"won, Main menu", kWonMenu, false},
      {"won, Continue", kWonContinue, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t depth = manager_->ModalDepth();
    TGame& game = StartLevel(1, 3);
    StartPlay();
    ASSERT_TRUE(game.SetCursor(1)) << "the pointer rests on a customer";
    ASSERT_EQ(Shown().image, "cursor_02");

    if (c.leave == kPauseMenu || c.leave == kPauseRestart) {
      PressKey(27);
      Step();
      ASSERT_EQ(manager_->GetTopModal()->GetName(), "pause");
      EXPECT_EQ(Shown().image, kPlain) << "on the pause card";
      EXPECT_EQ(Shown().hotX, TGame::kCursorHotX);
      Run(c.leave == kPauseMenu ? "SendGameMessage( 'ui.pause.quit' )"
                                : "SendGameMessage( 'ui.dialog.restartlevel.title' )");
    } else if (c.leave == kRestartMessage) {
      Run("SendGameMessage( 'ui.dialog.restartlevel.title' )");
    } else {
      PressKey('W', 1);
      StepFor(1100);
      ASSERT_EQ(game.Model().GetState(), kLevelWon);
      game.SetCursor(2);  // a hand that outlived the day's last drag
      SendButton(c.leave == kWonMenu ? TLevelDialog::kMainMenuMessage : "continue");
    }
    Step();
    ExpectPlainPointerAfter(game, depth, c.nextDay);
  }
}

// The other ways out of a day: its lost card (to the menu or once more), a pause that losing
// the window's activation opened, and an endless round lost. Each screen after it shows the
// plain pointer with its own hot spot, however the hand was left.
TEST_F(LevelPointerTest, TheLostCardAndAFocusPauseHandBackThePlainPointerToo) {
  TPlatform::SetConfig("cheatmode", "1");
  AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
  enum Leave { kLostMenu, kLostRestart, kFocusPauseMenu, kEndlessLostRestart };
  struct Case {
    const char* what;
    Leave leave;
    bool nextDay;
  } const cases[] = {
      {"lost, Main menu", kLostMenu, false},
      {"lost, Try again", kLostRestart, true},
      {"activation lost, then Main menu", kFocusPauseMenu, false},
      {"endless lost, Try again", kEndlessLostRestart, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t depth = manager_->ModalDepth();
    TGame& game = c.leave == kEndlessLostRestart ? StartLevel(1, 1, true) : StartLevel(1, 3);
    StartPlay();
    ASSERT_TRUE(game.SetCursor(2)) << "a customer held";
    if (c.leave == kFocusPauseMenu) {
      game.PauseOnDeactivation();
      Step();
      ASSERT_EQ(manager_->GetTopModal()->GetName(), "pause");
      EXPECT_EQ(Shown().image, kPlain) << "on the pause card";
      Run("SendGameMessage( 'ui.pause.quit' )");
    } else {
      if (c.leave == kEndlessLostRestart) {
        for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
      } else {
        PressKey('L', 1);
      }
      StepFor(1100);
      Step();
      ASSERT_EQ(game.Model().GetState(), kLevelLost);
      game.SetCursor(1);  // the pointer came to rest on a customer still standing
      SendButton(c.leave == kLostMenu ? TLevelDialog::kMainMenuMessage : "ui.dialog.restartlevel.title");
    }
    Step();
    ExpectPlainPointerAfter(game, depth, c.nextDay);
  }
}

// A save that fails in the middle of a day (a full-screen toggle stores the window's mode)
// brings its card over the level. The day waits under it, as under the pause card: no play
// time passes, and the card shows the plain pointer, not the hand left on a customer. Once
// it is answered, play and the keys are the level's again.
TEST_F(LevelPointerTest, TheSaveFailureCardOverADayHoldsThePlayAndGivesItBack) {
  AddFile("scripts/notice.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/notice.lua"));
  TGameLoop loop(manager_.get(), GetGameProfile());
  const GameHooks hooks;
  AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  StepFor(500);
  ASSERT_TRUE(game.SetCursor(1));
  const std::string blocker = user_.Join("prefs.dat.new");
  std::filesystem::create_directory(blocker);
  TEvent toggle;
  toggle.type = kEventFullScreenToggle;
  loop.Turn(toggle);
  Step();
  TModalWindow* card = manager_->GetTopModal();
  ASSERT_EQ(card->GetName(), TGameLoop::kSaveFailedNotice);
  const int32_t playTime = game.Model().GetPlayTime();
  StepFor(3000);
  EXPECT_EQ(game.Model().GetPlayTime(), playTime) << "the day waits under the card";
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_EQ(Shown().image, kPlain) << "on the card";

  Send(kEventChar, 0, 0, 13);
  Step();
  Step();
  ASSERT_EQ(Game(), &game) << "the card is gone";
  StepFor(500);
  EXPECT_GT(game.Model().GetPlayTime(), playTime) << "play goes on";
  PressKey(27);
  Step();
  EXPECT_EQ(manager_->GetTopModal()->GetName(), "pause") << "the keys are the level's again";
  std::filesystem::remove(blocker);

  // The quit question, asked while the hand rests on a customer, shows the plain pointer too.
  Run("PopModal( 'pause' ) SendGameMessage( 'ui.game.unpause' )");
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelPlay);
  ASSERT_TRUE(game.SetCursor(1));
  AddFile("scripts/quitverify.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/quitverify.lua"));
  TEvent close;
  close.type = kEventCloseRequest;
  loop.Turn(close);
  Step();
  ASSERT_NE(manager_->GetTopModal()->FindChild(str("quitno"), -1), nullptr);
  EXPECT_EQ(Shown().image, kPlain) << "on the quit question";
  EXPECT_EQ(game.Model().GetCursorKind(), 0);
}

// The quit question asked in the middle of a day says what quitting ends: the day under way
// is not kept (Story starts it again), an endless run keeps its best cash. Before a day begins
// and once its end is recorded, there is nothing to say: it asks a plain quit.
TEST_F(LevelFlowTest, TheQuitQuestionSaysWhatQuittingEnds) {
  const GameHooks hooks;
  RegisterGameScriptFunctions();
  AddFile("scripts/quitverify.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/quitverify.lua"));
  TPlatform::SetConfig("cheatmode", "1");
  enum Moment { kIntro, kPlaying, kPaused, kLost };
  struct Case {
    const char* what;
    bool endless;
    Moment moment;
    const char* underWay;  // what the question is told
    const char* question;  // the label of what it asks
  } const cases[] = {
      {"a day's intro", false, kIntro, "", "quit_question"},
      {"a day under way", false, kPlaying, "day", "quit_question_day"},
      {"a day paused", false, kPaused, "day", "quit_question_day"},
      {"a lost day's card", false, kLost, "", "quit_question"},
      {"an endless run under way", true, kPlaying, "run", "quit_question_run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = StartLevel(1, 1, c.endless);
    if (c.moment != kIntro) StartPlay();
    if (c.moment == kPaused) PressKey(27);
    if (c.moment == kLost) {
      PressKey('L', 1);
      Step();
    }
    TGameLoop loop(manager_.get(), GetGameProfile());
    TEvent close;
    close.type = kEventCloseRequest;
    loop.Turn(close);
    Step();
    TModalWindow* question = manager_->GetTopModal();
    ASSERT_NE(question->FindChild(str("quitno"), -1), nullptr);
    ASSERT_EQ(Run("gUnderWay = LevelUnderWay()"), 0);
    EXPECT_EQ(Global("gUnderWay"), c.underWay);
    EXPECT_EQ(question->FindChild(str("quitnote"), -1) != nullptr, *c.underWay != 0);
    auto* asked = dynamic_cast<TText*>(question->FindChild(str("quittitle"), -1));
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(PlainText(asked->GetText()), str(c.question));  // the bench shows labels as they are
    (void)game;
    Run("gQuitVerifyId = nil");
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// "Main menu" and "Start again" on the pause card end what is under way as quitting does, so in
// the middle of a day or of an endless run each asks first, on the question card, saying what
// is lost or kept, and goes only on its yes; "Stay", or Escape, goes back to the pause card,
// the day paused. A stray click on "Start again" wiped a day half played.
TEST_F(LevelFlowTest, ThePauseCardsMainMenuAsksBeforeItEndsWhatIsUnderWay) {
  const GameHooks hooks;
  RegisterGameScriptFunctions();
  AddFile("scripts/question.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/question.lua"));
  enum Answer { kLeave, kStay, kEscape };
  struct Case {
    const char* what;
    bool endless;
    const char* button;
    Answer answer;
    const char* question;
    const char* note;
    const char* yes;
  } const cases[] = {
      {"a day, left", false, "pausemenu", kLeave, "leave_question_day", "quit_note_day", "leave_yes"},
      {"a day, stayed", false, "pausemenu", kStay, "leave_question_day", "quit_note_day", "leave_yes"},
      {"a day, Escape", false, "pausemenu", kEscape, "leave_question_day", "quit_note_day", "leave_yes"},
      {"an endless run, left", true, "pausemenu", kLeave, "leave_question_run", "quit_note_run", "leave_yes"},
      {"an endless run, stayed", true, "pausemenu", kStay, "leave_question_run", "quit_note_run", "leave_yes"},
      {"a day, started again", false, "pauserestart", kLeave, "restart_question_day", "restart_note_day",
       "restart_yes"},
      {"a day, not started again", false, "pauserestart", kStay, "restart_question_day", "restart_note_day",
       "restart_yes"},
      {"a day, Escape at starting again", false, "pauserestart", kEscape, "restart_question_day",
       "restart_note_day", "restart_yes"},
      {"an endless run, started again", true, "pauserestart", kLeave, "restart_question_run", "quit_note_run",
       "restart_yes"},
  };
  const auto press = [this](const char* name) {
    StepFor(TLevelDialog::kSettleMs);  // the card read a moment: it takes no click as it opens
    TWindow* button = manager_->GetTopModal()->FindChild(str(name), -1);
    ASSERT_NE(button, nullptr) << name;
    const TRect rect = button->GetScreenRect();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    for (int i = 0; i < 5; ++i) Step();
  };
  const auto label = [this](const char* name) {
    TWindow* window = manager_->GetTopModal()->FindChild(str(name), -1);
    // A button's caption is its child.
    if (window && !dynamic_cast<TText*>(window)) window = window->FindChild(str("label"), -1);
    auto* text = dynamic_cast<TText*>(window);
    return text ? std::string(PlainText(text->GetText()).c_str()) : std::string("(none)");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t depth = manager_->ModalDepth();
    TGame& game = StartLevel(1, 1, c.endless);
    StartPlay();
    PressKey(27);
    StepFor(TLevelDialog::kLongestSettleMs);
    ASSERT_EQ(manager_->GetTopModal()->GetName(), "pause");
    press(c.button);
    ASSERT_EQ(manager_->ModalDepth(), depth + 3) << "the question over the pause card over the level";
    EXPECT_EQ(label("question"), c.question);
    EXPECT_EQ(label("questionnote"), c.note);
    EXPECT_EQ(label("questionyes"), c.yes);
    EXPECT_EQ(label("questionno"), "leave_no");
    EXPECT_EQ(game.Model().GetState(), kLevelPaused) << "the day waits for the answer";
    switch (c.answer) {
      case kLeave:
        press("questionyes");
        if (std::string(c.button) == "pausemenu") {
          EXPECT_EQ(manager_->ModalDepth(), depth) << "the level is gone";
          EXPECT_EQ(Game(), nullptr);
        } else {
          EXPECT_NE(manager_->GetTopModal()->GetName(), "pause") << "the day starts again";
          ASSERT_NE(Game(), nullptr);
          EXPECT_NE(Game()->Model().GetState(), kLevelPaused);
        }
        break;
      case kStay:
        press("questionno");
        break;
      case kEscape:
        PressKey(27);
        Send(kEventChar, 0, 0, 27);
        for (int i = 0; i < 5; ++i) Step();
        break;
    }
    if (c.answer != kLeave) {
      EXPECT_EQ(manager_->GetTopModal()->GetName(), "pause") << "back on the pause card";
      EXPECT_EQ(game.Model().GetState(), kLevelPaused);
    }
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// Paused over a day's intro card, before the day or the run has begun, the pause card's "Main
// menu" and "Start again" have nothing to end: they go at once, without asking about a day or a
// run that never started ("This run ends here" for a run of $0).
TEST_F(LevelFlowTest, ThePauseCardOverAnIntroCardAsksNothing) {
  const GameHooks hooks;
  RegisterGameScriptFunctions();
  AddFile("scripts/question.lua", ReadWholeFile(SupportFolder() + "/../../../../assets/scripts/question.lua"));
  struct Case {
    const char* what;
    bool endless;
    const char* button;
  } const cases[] = {
      {"a day's card, main menu", false, "pausemenu"},
      {"the endless card, main menu", true, "pausemenu"},
      {"a day's card, start again", false, "pauserestart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t depth = manager_->ModalDepth();
    TGame& game = StartLevel(1, 1, c.endless);
    ASSERT_EQ(game.Model().GetState(), kLevelIntro);
    PressKey(27);
    StepFor(TLevelDialog::kLongestSettleMs);
    ASSERT_EQ(manager_->GetTopModal()->GetName(), "pause");
    StepFor(TLevelDialog::kSettleMs);
    TWindow* button = manager_->GetTopModal()->FindChild(str(c.button), -1);
    ASSERT_NE(button, nullptr);
    const TRect rect = button->GetScreenRect();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(manager_->GetTopModal() ? manager_->GetTopModal()->FindChild(str("question"), -1) : nullptr, nullptr)
        << "asked";
    if (std::string(c.button) == "pausemenu") {
      EXPECT_EQ(manager_->ModalDepth(), depth) << "the level is gone";
      EXPECT_EQ(Game(), nullptr);
    } else {
      ASSERT_NE(Game(), nullptr);
      EXPECT_NE(Game()->Model().GetState(), kLevelPaused) << "the day starts again";
    }
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

// An endless run left before its end keeps the most cash it held as the player's best, as a
// run that ends does: left from the pause card (to the menu, or to start again), or by
// quitting the game. A run that held less than the best leaves the best as it was.
TEST_F(LevelFlowTest, AnEndlessRunLeftBeforeItsEndKeepsItsBestCash) {
  const GameHooks hooks;
  struct Case {
    const char* what;
    std::function<void()> leave;
  } const cases[] = {
      {"the pause card's main menu", [this] { Run("SendGameMessage( 'ui.pause.quit' )"); }},
      {"the pause card's start again", [this] { Run("SendGameMessage( 'ui.dialog.restartlevel.title' )"); }},
      {"quitting the game",
       [this] {
         TGameLoop loop(manager_.get(), GetGameProfile());
         TEvent quit;
         quit.type = kEventQuit;
         EXPECT_FALSE(loop.Turn(quit));
       }},
  };
  for (const Case& c : cases) {
    for (const int held : {1500, 600}) {
      SCOPED_TRACE(std::string(c.what) + ", $" + std::to_string(held));
      SetPref("ArcadeScore1", 900);
      TGame& game = StartLevel(1, 1, true);
      StartPlay();
      str chain;
      game.Model().GetScoreBoard()->AddScore(held, -1, chain);
      game.Model().GetScoreBoard()->AddScore(-held / 2, -1, chain);  // walk-outs cost cash
      PressKey(27);
      ASSERT_EQ(game.Model().GetState(), kLevelPaused);
      c.leave();
      Step();
      EXPECT_EQ(Pref("ArcadeScore1"), std::max(held, 900));
      while (manager_->ModalDepth() > 1) manager_->PopModal();
      Step(1);
    }
  }
}

// The hiscores' endless list and the endless card's "Best cash" are one record: the player's
// row holds the best cash of her runs however each one ended (lost, or left from the pause
// card, to the menu or to start again, or by quitting the game), the figure the card shows.
TEST_F(LevelFlowTest, TheEndlessHiscoresHoldTheBestCashTheCardShows) {
  const GameHooks hooks;
  TPlatform::SetConfig("cheatmode", "1");
  TGameProfile& profile = MakeProfile(std::make_unique<TOnlineHiscores>());
  profile.CreateNewUser("Ann");
  TQzHiscores* client = profile.Hiscores().Client();
  ASSERT_NE(client, nullptr);
  const auto pauseThen = [this](const char* message) {
    return [this, message](TGame& game) {
      PressKey(27);
      ASSERT_EQ(game.Model().GetState(), kLevelPaused);
      Run(std::string("SendGameMessage( '") + message + "' )");
    };
  };
  struct Case {
    const char* what;
    int held;  // the most cash the run held; it ends with half of it
    std::function<void(TGame&)> end;
  } const cases[] = {
      {"a run lost", 300, [this](TGame&) { PressKey('L', 1); }},
      {"the pause card's main menu", 500, pauseThen("ui.pause.quit")},
      {"the pause card's start again", 700, pauseThen("ui.dialog.restartlevel.title")},
      {"quitting the game", 900,
       [this](TGame&) {
         TGameLoop loop(manager_.get(), GetGameProfile());
         TEvent quit;
         quit.type = kEventQuit;
         EXPECT_FALSE(loop.Turn(quit));
       }},
      {"a poorer run left to the menu", 400, pauseThen("ui.pause.quit")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = StartLevel(1, 1, true);
    StartPlay();
    str chain;
    game.Model().GetScoreBoard()->AddScore(c.held, -1, chain);
    game.Model().GetScoreBoard()->AddScore(-c.held / 2, -1, chain);
    c.end(game);
    Step();
    const int best = Pref("ArcadeScore1");
    EXPECT_GE(best, c.held);
    ASSERT_EQ(client->GetScoreCount(true), 1) << "one row a player";
    int listed = 0;
    ASSERT_TRUE(client->GetScore(true, 0, nullptr, nullptr, 0, nullptr, &listed, nullptr, 0));
    EXPECT_EQ(listed, best) << "the hiscores and the card's best cash";
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

TEST_F(LevelFlowTest, TheDecorFunctionsBuyNothing) {
  StartLevel();
  Run("gPrice1 = GetDecorUpgradePrice( 1 ) gPrice4 = GetDecorUpgradePrice( 4 )"
      " gLevel = GetDecorUpgradeLevel( 1, 2 ) gChosen = ChooseDecor( 1 )");
  // Venue 1 prices with its tuning factor, 0.5 in the fixture data.
  EXPECT_EQ(Global("gPrice1"), "500");
  EXPECT_EQ(Global("gPrice4"), "0");
  EXPECT_EQ(Global("gLevel"), "-1");
  EXPECT_EQ(Global("gChosen"), "false");
}

TEST_F(LevelFlowTest, TheLevelsScriptFunctionsGoWithTheLevel) {
  StartLevel();
  EXPECT_NE(Global("SendGameMessage"), "(nil)");
  manager_->PopModal();
  Step();
  EXPECT_EQ(Game(), nullptr);
  EXPECT_EQ(Global("SendGameMessage"), "(nil)");
  EXPECT_EQ(Global("GetDecorUpgradePrice"), "(nil)");
}

TEST_F(LevelFlowTest, ALevelFunctionKeptPastTheLevelIsAScriptErrorNotACallIntoIt) {
  StartLevel();
  Run("keptMessage = SendGameMessage keptPrice = GetDecorUpgradePrice");
  manager_->PopModal();
  Step();
  ASSERT_EQ(Game(), nullptr);
  ASSERT_EQ(Run("okMessage, whyMessage = pcall( keptMessage, 'ui.game.pause' )"
                " okPrice, whyPrice = pcall( keptPrice, 1 )"),
            0);
  EXPECT_EQ(Global("okMessage"), "false");
  EXPECT_NE(Global("whyMessage").find("SendGameMessage was called after its owner closed"), std::string::npos)
      << Global("whyMessage");
  EXPECT_EQ(Global("okPrice"), "false");
  EXPECT_NE(Global("whyPrice").find("GetDecorUpgradePrice was called after its owner closed"), std::string::npos);
}

TEST_F(LevelFlowTest, SkipTutorialReturnsToPlay) {
  TGame& game = StartLevel();
  StartPlay();
  game.Model().SetState(kLevelTutorialPlay);
  Run("SkipTutorial()");
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_EQ(game.Model().GetTutorialOutcome(), 1);
  EXPECT_FALSE(game.Model().IsTutorialRunning());
}

}  // namespace
}  // namespace gym_test
