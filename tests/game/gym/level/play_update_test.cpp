// Play, the end of a level and what it keeps: the play update's order and its timing, the
// story and endless level ends, endless arrivals, the clean-up guidance, floating texts,
// scores and progress in the player's preferences, and the statistics record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>

#include "core/io/string_table.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/object_kinds.h"
#include "game/profile/story_progress.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class PlayUpdateTest : public GymTest {
 protected:
  std::vector<std::string> RecordFrom(const std::string& first) {
    std::vector<std::string> record;
    bool started = false;
    for (const std::string& change : states_->changes) {
      if (change == first) started = true;
      if (started) record.push_back(change);
    }
    return record;
  }
};

TEST_F(PlayUpdateTest, AWonStoryLevelWaitsSixSecondsThenShowsTheWonScreenAndKeepsTheProgress) {
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EmptyTheGym(game);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
  EXPECT_FALSE(game.IsButtonShown("menu"));
  StepFor(5980);
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelWon);
  Step();
  TLevelDialog* dialog = game.GetLevelDialog();
  EXPECT_EQ(dialog->GetParent(), &game);
  EXPECT_EQ(dialog->GetMode(), TLevelDialog::kWon);
  EXPECT_EQ(game.Model().GetResultKind(), kResultWon);
  EXPECT_EQ(Pref("lastMap"), 1);
  EXPECT_EQ(Pref("lastLevel"), 3);
  EXPECT_EQ(Pref("currentMap"), 1);
  EXPECT_EQ(Pref("currentLevel"), 3);
  EXPECT_EQ(Pref("totalScore"), 0);
  // The won screen slides in over one second.
  StepFor(1000);
  EXPECT_TRUE(dialog->HasArrived());
}

TEST_F(PlayUpdateTest, ALostStoryLevelShowsTheLostScreenAfterOneSecond) {
  TGame& game = StartLevel(1, 2);  // a pass goal out of reach
  StartPlay();
  EmptyTheGym(game);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
  StepFor(980);
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelLost);
  Step();
  EXPECT_EQ(game.GetLevelDialog()->GetMode(), TLevelDialog::kLost);
  EXPECT_EQ(game.GetLevelDialog()->GetParent(), &game);
  EXPECT_EQ(game.Model().GetResultKind(), kResultLost);
  EXPECT_TRUE(game.Model().GetKesh()->IsHalted());
  // A lost level keeps no progress.
  EXPECT_EQ(Pref("lastLevel"), -1);
}

TEST_F(PlayUpdateTest, PendingCleanUpHoldsTheEndAndStartsTheGuidanceOnce) {
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  game.Model().AddCleanupCount(1);
  EmptyTheGym(game);
  StepFor(200);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_TRUE(game.Model().IsCleanupHintOn());
  game.Model().AddCleanupCount(-1);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
  EXPECT_FALSE(game.Model().IsCleanupHintOn());
}

TEST_F(PlayUpdateTest, TheLevelDoesNotEndWhileCustomersRemain) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  StepFor(400);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_GE(game.Model().GetPlayTime(), 400);
}

TEST_F(PlayUpdateTest, AnEndlessLevelEndsWhenItsLivesAreSpent) {
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
  game.Model().LoseEndlessLife();
  EXPECT_EQ(game.Model().GetEndlessLives(), 0);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
  StepFor(1000);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelLost);
  Step();
  EXPECT_EQ(game.GetLevelDialog()->GetMode(), TLevelDialog::kLost);
}

TEST_F(PlayUpdateTest, EndlessCustomersArriveEachIntervalAndNeverWhileNoTypeCanCome) {
  std::srand(7);
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  // The arrival timer starts full: the first customer comes on the first play update.
  EXPECT_EQ(game.Model().GetCustomers().size(), 1u);
  StepFor(4000);
  EXPECT_EQ(game.Model().GetCustomers().size(), 1u);
  StepFor(1100);
  EXPECT_EQ(game.Model().GetCustomers().size(), 2u);
}

// A customer who walked out is let go by every list of the level: an endless level that
// kept them would grow for as long as it is played.
TEST_F(PlayUpdateTest, ACustomerWhoFledIsHeldByNoListOfTheLevel) {
  std::srand(7);
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  ASSERT_EQ(game.Model().GetCustomers().size(), 1u);
  std::weak_ptr<TBrellumCustomer> fleeing = game.Model().GetCustomers().front();
  const auto& queue = game.Model().GetWaitingLine()->GetQueue();
  for (int i = 0; i < 50 && std::find(queue.begin(), queue.end(), fleeing.lock()) == queue.end(); ++i) Step();
  ASSERT_NE(std::find(queue.begin(), queue.end(), fleeing.lock()), queue.end()) << "never queued";
  fleeing.lock()->SetEnergy(0);
  fleeing.lock()->SetState(TBrellumCustomer::kStatePanic);
  for (int ms = 0; ms < 30000 && !fleeing.expired(); ms += TGame::kUpdatePeriodMs) Step();
  EXPECT_TRUE(fleeing.expired()) << "the customer who left is still held";
}

// A face that flies off a customer hangs from the scene while it flies; once it has arrived
// the level lets go of it, or an endless level would keep every face it ever showed until it
// ends.
TEST_F(PlayUpdateTest, AFlyingFaceIsLetGoOnceItHasArrived) {
  const struct {
    const char* cause;
    std::function<void(TBrellumCustomer&)> launch;
  } kCauses[] = {
      {"a sweating neighbour",
       [](TBrellumCustomer& customer) {
         customer.OnSweatPenalty(customer.GetPosition().x + 150, customer.GetPosition().y);
       }},
      {"a disaster", [](TBrellumCustomer& customer) { customer.OnDisaster(0, 0, 0); }},
  };
  std::srand(7);
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  ASSERT_EQ(game.Model().GetCustomers().size(), 1u);
  const std::shared_ptr<TBrellumCustomer> customer = game.Model().GetCustomers().front();
  const auto& queue = game.Model().GetWaitingLine()->GetQueue();
  ASSERT_TRUE(StepUntil([&] { return std::find(queue.begin(), queue.end(), customer) != queue.end(); }, 1000));
  ASSERT_TRUE(customer->IsVisible());
  const auto& texts = game.Model().GetFloatingTexts();
  for (const auto& [cause, launch] : kCauses) {
    SCOPED_TRACE(cause);
    customer->SetEnergy(customer->GetMaxEnergy());
    const size_t before = texts.size();
    launch(*customer);
    // The face, beside any word said with it.
    const auto flying = std::find_if(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end(),
                                     [](const auto& text) { return !text->GetText(); });
    ASSERT_NE(flying, texts.end());
    std::weak_ptr<TMovingParticle> face = *flying;
    ASSERT_TRUE(StepUntil([&] { return std::find(texts.begin(), texts.end(), face.lock()) == texts.end(); }, 5000))
        << "the face never arrived";
    EXPECT_TRUE(face.expired()) << "the level still holds the face after its flight";
  }
}

TEST_F(PlayUpdateTest, EndlessSettingsThatCouldHangOrDivideByZeroAreSurvived) {
  const std::string level =
      "Level = { LevelScore = { nScorePass = 0 }, Kesh = { Objects = { Kesh = 'Kesh' } },"
      " CustomerEntry = { Objects = { " + CustomerEntry("Jogger") + " } },"
      " EndlessSettings = { nCreationTimeMlls = 100, nMinGuestCount = 3, nMaxGuestCount = 1 },"
      " CustomerAlloc = { Objects = { Jogger = 0, Nobody = -0.5 } } }\n" + kLevelScreen;
  AddFile("scripts/definitions/levels/arcade1.lua", level);
  TGame& game = StartLevel(1, 1, true);
  // A zero goal would be reached on every update: it is refused.
  EXPECT_EQ(game.Model().GetPassGoal(), 100);
  EXPECT_TRUE(Logged("pass goal 0"));
  StartPlay();
  StepFor(500);
  EXPECT_TRUE(game.Model().GetCustomers().empty());
  EXPECT_TRUE(Logged("no customer type has a share above 0"));
  EXPECT_EQ(game.Model().GetLevel(), 1);
}

TEST_F(PlayUpdateTest, AnEndlessLevelWithoutAnArrivalIntervalDoesNotFloodTheGym) {
  const std::string level =
      "Level = { LevelScore = { nScorePass = 1000 }, Kesh = { Objects = { Kesh = 'Kesh' } },"
      " CustomerEntry = { Objects = { " + CustomerEntry("Jogger") + " } },"
      " EndlessSettings = { nMinGuestCount = 1, nMaxGuestCount = 1 },"
      " CustomerAlloc = { Objects = { Jogger = 1 } } }\n" + kLevelScreen;
  AddFile("scripts/definitions/levels/arcade1.lua", level);
  TGame& game = StartLevel(1, 1, true);
  EXPECT_TRUE(Logged("arrival interval 0 ms"));
  StartPlay();
  StepFor(2000);
  EXPECT_EQ(game.Model().GetCustomers().size(), 1u);
}

TEST_F(PlayUpdateTest, TwoFloatingTextsFinishingTogetherLeaveOnConsecutiveUpdates) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  Step();  // the hidden floating message has gone by now
  const size_t base = game.Model().GetFloatingTexts().size();
  game.Model().ShowFloatingText("+10", 100, 400);
  game.Model().ShowFloatingText("+20", 200, 400);
  ASSERT_EQ(game.Model().GetFloatingTexts().size(), base + 2);
  std::vector<size_t> counts;
  for (int i = 0; i < 60; ++i) {
    Step();
    counts.push_back(game.Model().GetFloatingTexts().size());
  }
  const auto firstDrop = std::find(counts.begin(), counts.end(), base + 1);
  ASSERT_NE(firstDrop, counts.end());
  ASSERT_NE(firstDrop + 1, counts.end());
  EXPECT_EQ(*(firstDrop + 1), base);
}

TEST_F(PlayUpdateTest, TutorialPlayLeavesPlayTimeAndTheWaitingCustomersAlone) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  Step();
  game.Model().SetState(kLevelTutorialPlay);
  const int32_t playTime = game.Model().GetPlayTime();
  StepFor(400);
  EXPECT_EQ(game.Model().GetPlayTime(), playTime);
  EXPECT_EQ(game.Model().GetState(), kLevelTutorialPlay);
}

TEST_F(PlayUpdateTest, ProgressKeepsTheFurthestLevelAndTheNextOne) {
  // A player who won 1.6 and now wins 1.4 again.
  SetPref("lastMap", 1);
  SetPref("lastLevel", 6);
  AddFile(LevelFile(1, 4), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 4);
  game.SaveProgress();
  EXPECT_EQ(Pref("lastMap"), 1);
  EXPECT_EQ(Pref("lastLevel"), 6);
  EXPECT_EQ(Pref("currentMap"), 1);
  EXPECT_EQ(Pref("currentLevel"), 4);
}

// "Continue" on the last day's card has no day to go on to: the level closes for the menu
// (which then says the story is done), with the progress stored as ever.
TEST_F(PlayUpdateTest, ContinueAfterTheLastDayLeavesForTheMenu) {
  const int lastDay = story_progress::kLastStoryDay;
  AddFile(LevelFile(1, lastDay), StoryLevel(0, 500, CustomerEntry("Jogger")));
  const size_t depth = manager_->ModalDepth();
  TGame& game = StartLevel(1, lastDay);
  StartPlay();
  EmptyTheGym(game);
  StepFor(6100);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelWon);
  states_->changes.clear();
  SendButton("continue");
  // The menu finds "currentLevel" one past the last day (there is no such level: it plays the
  // last one) but the furthest level reached stays the last.
  EXPECT_EQ(Pref("currentLevel"), lastDay + 1);
  EXPECT_EQ(Pref("lastLevel"), lastDay);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(manager_->ModalDepth(), depth);
  EXPECT_EQ(Game(), nullptr);
  // The end of the day is not written again, nor a level past the last kept.
  EXPECT_EQ(Pref(str::Format("Score1.%d", lastDay + 1).c_str()), -1);
  EXPECT_EQ(std::count(states_->changes.begin(), states_->changes.end(), "begin-status=LevelCompleteStory"), 0);
}

// The won card of the story's last day, and only its, says that the season is over: a day's
// own text cannot know whether another day follows it.
TEST_F(PlayUpdateTest, OnlyTheLastDaysWonCardSaysTheSeasonIsOver) {
  const std::string strings = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TStringTable* table = TPlatform::GetInstance()->GetStringTable();
  table->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  const std::string seasonOver = table->GetString(str("winTextLastDay")).c_str();
  ASSERT_FALSE(seasonOver.empty()) << "no text for the story's end";
  for (const int day : {story_progress::kLastStoryDay - 1, story_progress::kLastStoryDay}) {
    const bool last = day == story_progress::kLastStoryDay;
    AddFile(LevelFile(1, day), StoryLevel(0, 500, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, day);
    const std::string own = table->GetString(str::Format("winText1.%d", day)).c_str();
    const std::string won = game.GetLevelDialog()->GetText(1).c_str();
    EXPECT_EQ(won, last ? seasonOver + " " + own : own) << "day " << day;
    EXPECT_EQ(own.find("season is over"), std::string::npos) << "day " << day << "'s own text: " << own;
    manager_->PopModal();
    Step();
  }
}

TEST_F(PlayUpdateTest, StoryScoresAreSummedOverEveryLevelReached) {
  // A furthest venue the game never writes reads as the story's one: its scores are not summed.
  SetPref("lastMap", 2);
  SetPref("lastLevel", 3);
  int expected = 0;
  for (int level = 1; level <= 3; ++level) {
    SetPref(str::Format("Score1.%d", level).c_str(), 100 * level);
    expected += 100 * level;
  }
  SetPref("Score2.1", 7000);
  SetPref("Score1.4", 5000);  // beyond the furthest level: counted only as the current level
  AddFile(LevelFile(1, 4), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 4);
  EXPECT_EQ(game.SumStoryScores(false), expected);
  EXPECT_EQ(game.SumStoryScores(true), expected + 5000);
}

TEST_F(PlayUpdateTest, TheLevelEndSendsItsStatisticsRecordInOrder) {
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  EmptyTheGym(game);
  StepFor(6100);
  Step();
  const std::vector<std::string> expected = {
      "begin-status=LevelCompleteStory", "add-value=1.3", "add-timer=PlayTime", "add-value=0",
      "add-timer=TutorialTime", "add-value=-1", "add-value=0", "add-value=0", "add-value=0",
      "add-state=ColorMatching", "add-state=PersonnalTraining", "add-state=SweatingSolve",
      "add-state=SnackGiven", "add-state=PersonnalTrainingChain", "add-state=JuiceRequestChainingChain",
      "add-state=TvRequestChain", "add-state=BrokenRequestChain", "add-state=TowelRequestChain",
      "add-state=WaterGiven", "add-state=JuiceRequest", "add-state=JuiceGiven", "add-state=BrokenRequested",
      "add-state=BrokenRepaired", "add-state=TvRequested", "add-state=TvAnswered", "add-state=TowelRequested",
      "add-state=TowelGiven", "end-status=LevelCompleteStory", "begin-status=LevelCustomerStory",
      "add-value=1.3", std::string("add-value=") + std::to_string(game.Model().GetWaitingLine()->GetScheduledCount()),
      "add-state=TotalCustomersLostInQueue", "add-state=TotalCustomersLostOnMachine",
      "add-state=CustomersEnergy1", "add-state=CustomersEnergy2", "end-status=LevelCustomerStory"};
  std::vector<std::string> record = RecordFrom("begin-status=LevelCompleteStory");
  ASSERT_GE(record.size(), expected.size());
  record.resize(expected.size());
  EXPECT_EQ(record, expected);
}

TEST_F(PlayUpdateTest, PlayStartsWithTheStatisticsReset) {
  StartLevel(1, 1);
  states_->changes.clear();
  StartPlay();
  const auto& changes = states_->changes;
  EXPECT_NE(std::find(changes.begin(), changes.end(), "PlayTime=restart"), changes.end());
  EXPECT_NE(std::find(changes.begin(), changes.end(), "TutorialTime=restart"), changes.end());
  for (const char* key : {"ColorMatching", "TowelGiven", "CustomersEnergy2"})
    EXPECT_NE(std::find(changes.begin(), changes.end(), std::string(key) + "=0"), changes.end()) << key;
}

// Whatever an item row counts starts each level at zero, reported in the level's record or
// not, so a new row's counts never run on from the level before.
TEST_F(PlayUpdateTest, EveryStatisticAnItemRowCountsIsResetAtPlayStart) {
  StartLevel(1, 1);
  states_->changes.clear();
  StartPlay();
  const auto& changes = states_->changes;
  for (const TItemKindInfo& item : AllItemKinds()) {
    for (const char* statistic :
         {item.givenStatistic, item.chainStatistic, item.requestChainStatistic, item.unaskedStatistic,
          item.requestStatistic}) {
      if (!statistic) continue;
      const std::string key = std::string(statistic).substr(2);  // without its "++"
      EXPECT_GE(std::count(changes.begin(), changes.end(), key + "=0"), 1) << item.name << ": " << key;
    }
  }
}

}  // namespace
}  // namespace gym_test
