// The fixture level played with a tutorial, headless, one step at a time: each step waits
// for what it asks, clicks elsewhere are filtered out, skipping ends the tutorial, and a
// paused level goes on at the step it was at.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "core/app/event.h"
#include "core/io/string_table.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/showers/disaster_object.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/object_kinds.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_steps.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

// Level 1.1: greet the jogger (continue button), send the heroine to the water station,
// then a second of play.
constexpr const char* kTutorial = R"lua(
tutorial = { Venue1 = { SkipTutorialNbLevelAlwaysOpen = 0, Level1 = {
  nbCommand = 3, nbUpgradeStep = 0, userRestriction = "true", nbCommandUnRestricted = 0,
  tutorial1 = { nbInstructions = 1, position = "Right", tutorialNumber = 1,
                instruction1 = { command = "Overview", param1 = "Jogger" } },
  tutorial2 = { nbInstructions = 1, position = "Left", tutorialNumber = 2,
                instruction1 = { command = "ClickStation", param1 = "WaterStation" } },
  tutorial3 = { nbInstructions = 1, tutorialNumber = 3,
                instruction1 = { command = "PauseShowing", param1 = "1000", param2 = "false" } },
} } }
)lua";

class TutorialPlayTest : public GymTest {
 protected:
  void SetUp() override {
    GymTest::SetUp();
    for (const char* look : {"normal", "running", "popup"})
      AddAnimation(std::string("images/stations/waterstation1/") + look + ".xml", 3, 60, 60);
  }

  TGame& StartWithTutorial() {
    Run(kTutorial);
    TGame& game = StartLevel(1, 1);
    StartPlay();
    return game;
  }
  FTutorialManager& Tutorial(TGame& game) {
    auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
    EXPECT_NE(tutorial, nullptr);
    return *tutorial;
  }
  // Plays until the tutorial holds `steps` steps or `limitMs` of play have passed.
  void PlayUntilSteps(TGame& game, int steps, int limitMs = 20000) {
    for (int t = 0; t < limitMs && Tutorial(game).GetStepCount() > steps; t += TGame::kUpdatePeriodMs) Step();
  }
  void ClickStation(TGame& game) {
    ASSERT_FALSE(game.Model().GetStations().empty());
    // A water station takes presses on the 125 x 90 box below its position.
    const TGamePoint at = game.Model().GetStations().front()->GetPosition();
    Click(at.x + 60, at.y + 45);
  }
  int HeroineTasks(TGame& game) { return game.Model().GetKesh() ? game.Model().GetKesh()->GetTaskCount() : 0; }
  // Until the jogger stands in the entrance queue, and the first hint shows.
  void ReachFirstHint(TGame& game) {
    for (int t = 0; t < 10000 && !Tutorial(game).IsShowing(); t += TGame::kUpdatePeriodMs) Step();
    ASSERT_TRUE(Tutorial(game).IsShowing());
  }
};

// The first day's lesson takes hearts from its Hank so that its water step has something to
// give back: its first hint and the README say how many he comes in with.
TEST(TutorialWords, TheLessonSaysHowManyHeartsItsHankComesInWith) {
  static const char* const kWords[] = {"no", "one", "two", "three", "four", "five"};
  ASSERT_EQ(TGame::kLessonEnergy % 2, 0) << "the words say whole hearts";
  const std::string hearts = kWords[TGame::kLessonEnergy / 2];
  const std::string root = SupportFolder() + "/../../../../";
  const std::string xml = ReadWholeFile(root + "assets/strings.xml");
  TStringTable table;
  table.LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  const std::string hint = table.GetString(str("tutorial_1")).c_str();
  EXPECT_NE(hint.find("(he comes in tired, with " + hearts + ")"), std::string::npos) << hint;
  std::string readme = std::regex_replace(ReadWholeFile(root + "README.md"), std::regex(R"(\s+)"), " ");
  EXPECT_NE(readme.find("the Hank of the first day's lesson comes in tired, with " + hearts + " hearts"),
            std::string::npos);
}

TEST_F(TutorialPlayTest, EachStepWaitsForItsActionAndTheEndHandsTheLevelBack) {
  TGame& game = StartWithTutorial();
  ASSERT_TRUE(game.Model().IsTutorialRunning());
  EXPECT_TRUE(game.Model().IsTutorialFilterOn());
  ReachFirstHint(game);
  // The overview waits in tutorial play for the continue button, however long it takes.
  EXPECT_EQ(game.Model().GetState(), kLevelTutorialPlay);
  EXPECT_TRUE(game.IsButtonShown("ContinueTutorial"));
  StepFor(3000);
  EXPECT_EQ(Tutorial(game).GetStepCount(), 3);
  Run("ButtonContinue()");
  EXPECT_EQ(Tutorial(game).GetStepCount(), 2);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);

  // The station step points at the station and waits for a press on it.
  Step();
  EXPECT_TRUE(Tutorial(game).IsShowing());
  EXPECT_EQ(Tutorial(game).GetHintPosition().x, KRTutorialManager::kLeftX);
  EXPECT_EQ(game.Model().GetState(), kLevelTutorialPlay);
  StepFor(2000);
  EXPECT_EQ(Tutorial(game).GetStepCount(), 2);
  ClickStation(game);
  EXPECT_TRUE(Tutorial(game).IsActionDone());
  EXPECT_EQ(HeroineTasks(game), 1);
  // Play resumes while the heroine works, and the step ends once she is idle.
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  PlayUntilSteps(game, 1);
  EXPECT_EQ(Tutorial(game).GetStepCount(), 1);
  EXPECT_EQ(HeroineTasks(game), 0);

  // A second of play without a hint, then the tutorial is done and lets go of the clicks.
  const int32_t start = game.Model().GetPlayTime();
  PlayUntilSteps(game, 0, 3000);
  EXPECT_GE(game.Model().GetPlayTime() - start, 1000);
  EXPECT_FALSE(Tutorial(game).IsShowing());
  Step();
  EXPECT_FALSE(game.Model().IsTutorialRunning());
  EXPECT_FALSE(game.Model().IsTutorialFilterOn());
  EXPECT_EQ(game.Model().GetTutorialOutcome(), 0);
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1);
}

TEST_F(TutorialPlayTest, ClicksTheStepDoesNotAskForAreFiltered) {
  TGame& game = StartWithTutorial();
  ReachFirstHint(game);
  // The overview allows nothing: the station takes no press.
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 0);
  EXPECT_FALSE(Tutorial(game).IsActionDone());
  // A press on the floor during the station step changes nothing either.
  Run("ButtonContinue()");
  Step();
  ASSERT_TRUE(Tutorial(game).IsShowing());
  Click(5, 5);
  EXPECT_FALSE(Tutorial(game).IsActionDone());
  EXPECT_EQ(HeroineTasks(game), 0);
  // A second press on the station, once the first was taken, reaches no station.
  ClickStation(game);
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1);
}

// Two quick clicks in the order the hints ask for ("the station, then ..."): the second comes
// while the first is still being done. It is kept for the next instruction, taken when that
// one asks for it, and let go when it asks for something else.
struct QuickSecondClickCase {
  const char* next;  // the instruction after the first station click
  bool taken;
};
class TutorialQuickClickTest : public TutorialPlayTest, public testing::WithParamInterface<QuickSecondClickCase> {};

TEST_P(TutorialQuickClickTest, TheSecondClickGoesToTheInstructionItIsMeantFor) {
  Run(str::Format(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 3, userRestriction = "true",
    tutorial1 = { nbInstructions = 1, tutorialNumber = 1,
                  instruction1 = { command = "ClickStation", param1 = "WaterStation" } },
    tutorial2 = { nbInstructions = 1, tutorialNumber = 2, instruction1 = %s },
    tutorial3 = { nbInstructions = 1, tutorialNumber = 3,
                  instruction1 = { command = "PauseShowing", param1 = "5000", param2 = "true" } } } } })lua",
                  GetParam().next)
          .c_str());
  TGame& game = StartLevel(1, 1);
  StartPlay();
  ReachFirstHint(game);
  ClickStation(game);
  Step();
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1) << "the second click waits";
  PlayUntilSteps(game, 2);
  ASSERT_EQ(Tutorial(game).GetStepCount(), 2);
  Step();
  EXPECT_EQ(Tutorial(game).IsActionDone(), GetParam().taken);
  EXPECT_EQ(HeroineTasks(game), GetParam().taken ? 1 : 0);
  PlayUntilSteps(game, 1, 5000);
  EXPECT_EQ(Tutorial(game).GetStepCount(), GetParam().taken ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Next, TutorialQuickClickTest,
    testing::Values(QuickSecondClickCase{R"({ command = "ClickStation", param1 = "WaterStation" })", true},
                    QuickSecondClickCase{R"({ command = "ShowStation", param1 = "WaterStation", param2 = "true" })",
                                         false}));

// A click while the lesson waits between two instructions of one hint (a timed pause after the
// station's click) says "wait for the next hint". The same hint then shows again with its
// "Got it!": the word goes as it shows, and does not stand beside the hint it spoke of.
TEST_F(TutorialPlayTest, AWordToWaitGoesAsTheHintShowsAgain) {
  // The player's words, so that the word to wait reads as no other.
  const std::string strings = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  Run(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 1, userRestriction = "true",
    tutorial1 = { nbInstructions = 2, tutorialNumber = 1,
                  instruction1 = { command = "ClickStation", param1 = "WaterStation" },
                  instruction2 = { command = "PauseShowing", param1 = "300", param2 = "true" } } } } })lua");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  ReachFirstHint(game);
  ClickStation(game);
  FTutorialManager& tutorial = Tutorial(game);
  for (int t = 0; t < 10000 && tutorial.GetCurrentCommand() != kCmdPauseShowing; t += TGame::kUpdatePeriodMs) Step();
  ASSERT_EQ(tutorial.GetCurrentCommand(), kCmdPauseShowing);
  Step();
  ASSERT_FALSE(tutorial.IsShowing());

  const std::string wait = level_support::Text(str(FTutorialManager::kWaitForHintLabel)).c_str();
  const auto waitWords = [&] {
    int count = 0;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text->IsVisible() && text->GetText() && !text->IsFading() &&
          std::string(text->GetText()->GetString().c_str()).find(wait) != std::string::npos)
        ++count;
    return count;
  };
  ClickStation(game);
  Step();
  ASSERT_EQ(waitWords(), 1) << "no hint up: \"" << wait << "\"";
  for (int t = 0; t < 5000 && !tutorial.IsShowing(); t += TGame::kUpdatePeriodMs) Step();
  ASSERT_TRUE(tutorial.IsShowing());
  ASSERT_EQ(tutorial.GetSteps().front().textNumber, 1) << "the same hint";
  Step();
  EXPECT_EQ(waitWords(), 0) << "\"" << wait << "\" stands beside the hint";
}

TEST_F(TutorialPlayTest, SkippingEndsTheTutorialAndFreesTheClicks) {
  TGame& game = StartWithTutorial();
  ReachFirstHint(game);
  EXPECT_TRUE(game.IsButtonShown("skiptutorial"));
  Run("SkipTutorial()");
  EXPECT_FALSE(game.Model().IsTutorialRunning());
  EXPECT_FALSE(game.Model().IsTutorialFilterOn());
  EXPECT_EQ(Tutorial(game).GetStepCount(), 0);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_EQ(game.Model().GetTutorialOutcome(), 1);
  StepFor(200);
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1);
}

// The skip button asks first, over the paused level. Kept, the lesson goes on where it was;
// skipped, it ends, and the customer it started low on hearts (the first day's hungry man)
// has the hearts a day without the lesson would have given him.
struct SkipAnswerCase {
  const char* answer;  // a button of the question, or "Escape"
  bool skipped;
};
class TutorialSkipQuestionTest : public TutorialPlayTest, public testing::WithParamInterface<SkipAnswerCase> {};

TEST_P(TutorialSkipQuestionTest, TheSkipButtonAsksFirst) {
  TGame& game = StartWithTutorial();
  ReachFirstHint(game);
  StepFor(2000);  // the hungry man is in
  std::shared_ptr<TBrellumCustomer> lesson;
  for (const auto& customer : game.Model().GetCustomers())
    if (customer->GetTypeName() == "HungryManS") lesson = customer;
  ASSERT_NE(lesson, nullptr);
  ASSERT_EQ(lesson->GetEnergy(), TGame::kLessonEnergy);

  const size_t depth = manager_->ModalDepth();
  Run("SendGameMessage( 'ui.tutorial.askskip' )");
  ASSERT_EQ(manager_->ModalDepth(), depth + 1);
  ASSERT_EQ(manager_->GetTopModal()->GetName(), "skipquestion");
  EXPECT_EQ(game.Model().GetState(), kLevelPaused);
  EXPECT_TRUE(game.Model().IsTutorialRunning()) << "nothing is skipped before the answer";

  if (std::string(GetParam().answer) == "Escape") {
    // A key press comes as the key and then its character.
    Send(kEventKeyDown, 0, 0, 27, 0);
    Send(kEventChar, 0, 0, 27);
  } else {
    // Read first: the question takes no click in the moment it opens.
    StepFor(TLevelDialog::kSettleMs);
    TWindow* button = manager_->GetTopModal()->FindChild(str(GetParam().answer), -1);
    ASSERT_NE(button, nullptr);
    const TRect rect = button->GetScreenRect();
    Send(kEventMouseMove, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(manager_->ModalDepth(), depth);
  EXPECT_FALSE(Logged("Hot key")) << "the question answers Escape itself";
  EXPECT_EQ(game.Model().IsTutorialRunning(), !GetParam().skipped);
  if (GetParam().skipped) {
    EXPECT_EQ(game.Model().GetState(), kLevelPlay);
    EXPECT_EQ(game.Model().GetTutorialOutcome(), 1);
    EXPECT_EQ(lesson->GetEnergy(), 5) << "the hungry man's starting energy";
  } else {
    EXPECT_EQ(game.Model().GetState(), kLevelTutorialPlay);
    EXPECT_EQ(Tutorial(game).GetCurrentStepIndex(), 1);
    EXPECT_TRUE(Tutorial(game).IsShowing());
    EXPECT_EQ(lesson->GetEnergy(), TGame::kLessonEnergy);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, TutorialSkipQuestionTest,
                         testing::Values(SkipAnswerCase{"skipyes", true}, SkipAnswerCase{"skipno", false},
                                         SkipAnswerCase{"Escape", false}));

TEST_F(TutorialPlayTest, APausedLevelGoesOnAtTheStepItWasAt) {
  TGame& game = StartWithTutorial();
  ReachFirstHint(game);
  Run("ButtonContinue()");
  Step();
  ASSERT_TRUE(Tutorial(game).IsShowing());
  Run("SendGameMessage( 'ui.game.pause' )");
  EXPECT_EQ(game.Model().GetState(), kLevelPaused);
  StepFor(2000);
  Run("PopModal( 'pause' ) SendGameMessage( 'ui.game.unpause' )");
  EXPECT_EQ(game.Model().GetState(), kLevelTutorialPlay);
  Step();
  EXPECT_EQ(Tutorial(game).GetStepCount(), 2);
  EXPECT_TRUE(Tutorial(game).IsShowing());
  ClickStation(game);
  EXPECT_TRUE(Tutorial(game).IsActionDone());
  PlayUntilSteps(game, 1);
  EXPECT_EQ(Tutorial(game).GetStepCount(), 1);
}

TEST_F(TutorialPlayTest, ALevelWithoutATutorialTableRunsWithoutOne) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  EXPECT_FALSE(game.Model().IsTutorialRunning());
  EXPECT_FALSE(game.Model().IsTutorialFilterOn());
  StepFor(200);
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1);
}

TEST_F(TutorialPlayTest, ATutorialWhoseStepsAreAllFaultyLeavesTheLevelPlayable) {
  Run(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 2, userRestriction = "true",
    tutorial1 = { nbInstructions = 1, instruction1 = { command = "Jump" } },
    tutorial2 = { nbInstructions = "one" } } } })lua");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  EXPECT_TRUE(Logged("'Jump' is no command"));
  EXPECT_TRUE(Logged("nbInstructions is not a number"));
  EXPECT_FALSE(game.Model().IsTutorialRunning());
  EXPECT_FALSE(game.Model().IsTutorialFilterOn());
  StepFor(200);
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1);
}

TEST_F(TutorialPlayTest, AStepThatFindsNothingNeverHoldsEveryClickForEver) {
  // Nobody of this type comes to the fixture level.
  Run(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 1, userRestriction = "true",
    tutorial1 = { nbInstructions = 1, tutorialNumber = 1,
                  instruction1 = { command = "Overview", param1 = "Senior" } } } } })lua");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  game.HideButton("skiptutorial");
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 0);
  StepFor(FTutorialManager::kOfferSkipAfterMs + 100);
  EXPECT_TRUE(game.IsButtonShown("skiptutorial"));
  EXPECT_TRUE(game.Model().IsTutorialFilterOn());
  StepFor(FTutorialManager::kLiftFilterAfterMs - FTutorialManager::kOfferSkipAfterMs);
  EXPECT_FALSE(game.Model().IsTutorialFilterOn());
  EXPECT_TRUE(game.Model().IsTutorialRunning()) << "the step still waits for its customer";
  ClickStation(game);
  EXPECT_EQ(HeroineTasks(game), 1);
}

TEST_F(TutorialPlayTest, ARestartedLevelRunsItsTutorialFromTheFirstStep) {
  TGame& game = StartWithTutorial();
  ReachFirstHint(game);
  Run("ButtonContinue()");
  Step();
  ASSERT_EQ(Tutorial(game).GetCurrentStepIndex(), 2);
  // The restart builds the level anew, and its tutorial with it: nothing of the first
  // attempt's progress carries over.
  Run("SendGameMessage( 'ui.dialog.restartlevel.title' )");
  Step();
  TGame* again = Game();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, &game);
  for (int i = 0; i < 20 && again->Model().GetState() == kLevelLoading; ++i) Step();
  Step();
  StartPlay();
  EXPECT_TRUE(again->Model().IsTutorialRunning());
  EXPECT_TRUE(again->Model().IsTutorialFilterOn());
  EXPECT_EQ(again->Model().GetTutorialOutcome(), -1);
  EXPECT_EQ(Tutorial(*again).GetCurrentStepIndex(), 1);
  EXPECT_EQ(Tutorial(*again).GetStepCount(), 3);
  ReachFirstHint(*again);
  EXPECT_EQ(Tutorial(*again).GetCurrentCommand(), kCmdOverview);
}

// Disaster objects other than showers: the tutorial knows them by their disaster kind.
class TutorialDisasterTest : public TutorialPlayTest {
 protected:
  void SetUp() override {
    TutorialPlayTest::SetUp();
    AddAnimation("images/test/disaster.xml", 1, 60, 50);
  }
  std::shared_ptr<TDisasterObject> AddObject(TGame& game, int disasterKind, int x, int y, bool visible = true) {
    auto object = TDisasterObject::Create(503, disasterKind);
    object->AddState(str("images/test/disaster.xml"));
    object->PlayLoop(0);
    object->SetPosition(static_cast<float>(x), static_cast<float>(y));
    object->SetVisible(visible);
    game.Model().AddDisasterObject(object);
    return object;
  }
  // A level whose tutorial is one instruction (and then a short pause, so that it does not
  // end at once).
  TGame& StartWith(const char* command, const char* param1 = "", const char* param2 = "") {
    Run(str::Format(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 2, userRestriction = "true",
      tutorial1 = { nbInstructions = 1, tutorialNumber = 1,
                    instruction1 = { command = "%s", param1 = "%s", param2 = "%s" } },
      tutorial2 = { nbInstructions = 1, tutorialNumber = 2,
                    instruction1 = { command = "PauseShowing", param1 = "5000", param2 = "true" } } } } })lua",
                    command, param1, param2)
            .c_str());
    return StartLevel(1, 1);
  }
};

TEST_F(TutorialDisasterTest, ClickingTheTvCompletesItsStepAndOtherPressesDoNot) {
  TGame& game = StartWith("ClickTV");
  // A hidden TV and an air cooler whose object kind tag happens to read 2 are not the TV.
  AddObject(game, TDisasterObject::kKindTv, 500, 100, /*visible=*/false);
  AddObject(game, TDisasterObject::kKindAirCooler, 100, 400)->SetKind(TDisasterObject::kKindTv);
  auto tv = AddObject(game, TDisasterObject::kKindTv, 300, 300);
  StartPlay();
  Step();
  ASSERT_TRUE(Tutorial(game).IsShowing());
  const TTutorialAsk ask = Tutorial(game).GetAsk();
  EXPECT_EQ(ask.kind, TTutorialAsk::kPress);
  EXPECT_EQ(ask.target, tv);
  Click(120, 420);  // the air cooler
  Click(520, 120);  // where the hidden TV stands
  StepFor(200);
  EXPECT_FALSE(Tutorial(game).IsActionDone());
  EXPECT_EQ(Tutorial(game).GetCurrentStepIndex(), 1);
  Click(320, 320);
  EXPECT_TRUE(Tutorial(game).IsActionDone());
  Step();
  EXPECT_EQ(Tutorial(game).GetCurrentStepIndex(), 2);
  EXPECT_FALSE(Logged("the instruction is skipped"));
}

TEST_F(TutorialDisasterTest, AClickOnADisasterIsAskedOnlyOfItsOwnKind) {
  TGame& game = StartWith("ClickDisaster", "Paparazzi");
  AddObject(game, TDisasterObject::kKindIceCreamMan, 100, 400);
  auto paparazzi = AddObject(game, TDisasterObject::kKindPaparazzi, 300, 300);
  StartPlay();
  Step();
  ASSERT_TRUE(Tutorial(game).IsShowing());
  EXPECT_EQ(Tutorial(game).GetAsk().target, paparazzi);
  Click(120, 420);
  EXPECT_FALSE(Tutorial(game).IsActionDone());
  Click(320, 320);
  Step();
  EXPECT_EQ(Tutorial(game).GetCurrentStepIndex(), 2);
}

// The tutorial knows an item by its kind, not by its picture: two kinds may share one.
TEST_F(TutorialDisasterTest, AnItemIsAskedForByItsKindWhateverItsPicture) {
  TGame& game = StartWith("PickFloorItem", "Juice");
  const str juiceArt(ItemKindInfo(kItemJuice)->art), towelArt(ItemKindInfo(kItemTowel)->art);
  auto juice = TRequestItem::Create(towelArt, kItemJuice, TGame::kObjectLayer);
  auto towel = TRequestItem::Create(juiceArt, kItemTowel, TGame::kObjectLayer);
  // The step looks from the last item on the floor back: the towel drawn as a juice first.
  for (const auto& item : {juice, towel}) {
    item->SetPosition(300, 300);
    item->SetVisible(true);
    game.Model().AddFloorItem(item);
  }
  StartPlay();
  Step();
  ASSERT_TRUE(Tutorial(game).IsShowing());
  EXPECT_TRUE(Tutorial(game).GetAsk().target == juice) << "the towel drawn as a juice was taken for one";
}

// The lesson asks for the bottle on the floor; a towel lies over part of it. A click where the
// towel is drawn over the bottle is a click on the towel, which the lesson does not ask for:
// the bottle is taken only where it shows.
TEST_F(TutorialDisasterTest, AClickOnAnItemDrawnOverTheAskedOneDoesNotTakeTheOneUnder) {
  AddAnimation("images/test/used_item.xml", 3, 32, 32);
  TGame& game = StartWith("PickFloorItem", "Water");
  const auto lay = [&](int kind, int at) {
    auto item = TRequestItem::Create("assets/images/test/used_item.xml", kind, TGame::kObjectLayer);
    item->SetGame(&game.Model());
    item->SetFrame(TRequestItem::kFrameWaiting);
    item->SetVisible(true);
    item->SetPosition(static_cast<float>(at), static_cast<float>(at), 0);
    game.Model().AddRequestItem(item);
    game.Model().AddToRoot(item);
    game.Model().AddFloorItem(item);
    return item;
  };
  auto bottle = lay(kItemWater, 300);
  auto towel = lay(kItemTowel, 310);  // put down later, drawn over the bottle
  game.Model().GetKesh()->SetPosition(700, 100);
  StartPlay();
  Step();
  ASSERT_TRUE(Tutorial(game).IsShowing());
  ASSERT_TRUE(Tutorial(game).GetAsk().target == bottle);
  Click(320, 320);
  EXPECT_EQ(bottle->GetPendingTasks(), 0) << "the bottle under the towel was taken";
  EXPECT_EQ(towel->GetPendingTasks(), 0);
  Click(303, 303);
  EXPECT_EQ(bottle->GetPendingTasks(), 1) << "where it shows, the bottle is taken";
}

// An instruction that waits on an object the level does not have could never end: it is
// logged and passed over, and the tutorial goes on.
struct MissingObjectCase {
  const char* command;
  const char* param1;
  const char* param2;
  const char* logged;
};
class TutorialMissingObjectTest : public TutorialDisasterTest,
                                  public testing::WithParamInterface<MissingObjectCase> {};

TEST_P(TutorialMissingObjectTest, TheInstructionIsSkippedWithALogLine) {
  const MissingObjectCase& c = GetParam();
  TGame& game = StartWith(c.command, c.param1, c.param2);
  AddObject(game, TDisasterObject::kKindIceCreamMan, 100, 400);
  StartPlay();
  Step();
  EXPECT_TRUE(Logged(std::string("'") + c.command + "' " + c.logged));
  EXPECT_TRUE(Logged("the instruction is skipped"));
  Step();
  EXPECT_EQ(Tutorial(game).GetCurrentStepIndex(), 2);
  EXPECT_TRUE(game.Model().IsTutorialRunning());
}

constexpr const char* kNoObject = "has no such object in this level";
INSTANTIATE_TEST_SUITE_P(Objects, TutorialMissingObjectTest,
                         testing::Values(MissingObjectCase{"ClickTV", "", "", kNoObject},
                                         MissingObjectCase{"ClickDisaster", "AirCooler", "", kNoObject},
                                         MissingObjectCase{"IsDisaster", "Paparazzi", "", kNoObject},
                                         MissingObjectCase{"ClickShower", "false", "4", "names no shower"},
                                         MissingObjectCase{"ClickShower", "false", "3", "names no shower"}));

// A customer found before any machine of the asked kind is allowed once, however many
// ticks the step goes on looking for the machine.
TEST_F(TutorialPlayTest, ACustomerWaitingForAMachineIsAllowedOnce) {
  Run(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 1, userRestriction = "true",
    tutorial1 = { nbInstructions = 1, tutorialNumber = 1, takeOccurence = 1,
                  instruction1 = { command = "GoMachine", param1 = "Jogger", param2 = "rowing" } } } } })lua");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  StepFor(3000);
  EXPECT_FALSE(Tutorial(game).IsShowing()) << "the level has no rowing machine";
  EXPECT_EQ(Tutorial(game).GetAllowedCustomers().size(), 1u);
}

// A step that waits for a customer while none is left would keep the level from ending.
TEST_F(TutorialPlayTest, InstructionsAboutCustomersArePassedOverOnceAllHaveLeft) {
  Run(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 2, userRestriction = "true",
    tutorial1 = { nbInstructions = 2, tutorialNumber = 1,
                  instruction1 = { command = "ClickCustomer", param1 = "Senior" },
                  instruction2 = { command = "ShowStation", param1 = "WaterStation", param2 = "true" } },
    tutorial2 = { nbInstructions = 1, tutorialNumber = 2,
                  instruction1 = { command = "ReadyToPay", param1 = "Senior" } } } } })lua");
  TGame& game = StartLevel(1, 1);
  StartPlay();
  StepFor(1000);
  EXPECT_EQ(Tutorial(game).GetCurrentCommand(), kCmdClickCustomer) << "customers are still to come";
  while (!game.Model().GetCustomers().empty()) game.Model().RemoveCustomer(game.Model().GetCustomers().front());
  Step();
  EXPECT_TRUE(Logged("'ClickCustomer' waits for a customer, and none is left"));
  // The station does not need customers: it is shown as asked.
  Step();
  EXPECT_EQ(Tutorial(game).GetCurrentCommand(), kCmdShowStation);
  EXPECT_TRUE(Tutorial(game).IsShowing());
  Run("ButtonContinue()");
  StepFor(200);
  EXPECT_FALSE(game.Model().IsTutorialRunning());
  EXPECT_EQ(game.Model().GetTutorialOutcome(), 0);
}

}  // namespace
}  // namespace gym_test
