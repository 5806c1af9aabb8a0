// The bot plays the real levels of the first gym: a careful player passes the opening
// level, a player who does nothing does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "core/io/string_table.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/machines/machines.h"
#include "game/gym/showers/shower.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class BotTest : public BotBench {};

TEST_F(BotTest, WinsTheOpeningLevelWithAPassScore) {
  const LevelResult result = Play(1);
  PrintHeader();
  PrintRow(result);
  if (std::getenv("BOT_TRACE")) PrintLog(60);
  EXPECT_TRUE(result.ended);
  EXPECT_TRUE(result.won);
  EXPECT_GE(result.score, result.passGoal);
  EXPECT_GT(result.served, 0);
}

// The opening level's tutorial played as a newcomer plays it: each hint done as it asks,
// none skipped, and the level still won.
TEST_F(BotTest, FollowsTheOpeningTutorialToItsEndAndWins) {
  const LevelResult result = Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  PrintHeader();
  PrintRow(result);
  if (std::getenv("BOT_TRACE")) PrintLog(200);
  EXPECT_GT(result.tutorialSteps, 0);
  EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps);
  EXPECT_EQ(result.tutorialOutcome, 0) << "0: followed to its end; 1: skipped";
  EXPECT_FALSE(Logged("the instruction is skipped"));
  EXPECT_FALSE(Logged("nothing to point at"));
  EXPECT_TRUE(result.ended);
  EXPECT_TRUE(result.won);
  EXPECT_GE(result.score, result.passGoal);
}

// The end-of-day card's "Happy" count takes in every customer who showered and went home,
// the tutorial's own customer among them, and nobody twice.
TEST_F(BotTest, EveryShoweredCustomerCountsAsHappyOnTheOpeningDay) {
  std::vector<std::shared_ptr<TBrellumCustomer>> showered;
  bool showeredInTutorial = false;
  watch_ = [&](TGame& game) {
    for (const auto& customer : game.Model().GetCustomers())
      if (customer && customer->HasShowered() &&
          std::find(showered.begin(), showered.end(), customer) == showered.end()) {
        showered.push_back(customer);
        showeredInTutorial = showeredInTutorial || game.Model().IsTutorialRunning();
      }
    return true;
  };
  const LevelResult result = Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  PrintHeader();
  PrintRow(result);
  ASSERT_TRUE(result.ended);
  EXPECT_TRUE(showeredInTutorial) << "the tutorial's customer never showered";
  EXPECT_EQ(result.served, static_cast<int>(showered.size()));
}

// The opening day at a new player's pace: the lesson followed, then one action every 8 s
// (the bot acts every 0.2 s). The first jogger comes soon after the lesson, not into an
// empty gym long after it, and the second not before the first has left the one treadmill;
// the day is won with nobody walking out.
TEST_F(BotTest, ASlowPlayerServesTheOpeningDaysJoggersInTurn) {
  constexpr int kSlowPeriod = 400;  // updates of 20 ms between actions
  constexpr int kSoonAfterLessonMs = 10000;
  int lessonEndMs = -1;
  std::vector<std::shared_ptr<TBrellumCustomer>> joggers;
  std::vector<int> arrivedMs;
  int firstOffTreadmillMs = -1;
  bool firstSeated = false;
  constexpr int kLastTreadmill = 2;  // treadmills are numbers 0 to 2 of the kinds table
  watch_ = [&](TGame& game) {
    const int now = game.Model().GetPlayTime();
    if (lessonEndMs < 0 && now > 0 && !game.Model().IsTutorialRunning()) lessonEndMs = now;
    for (const auto& customer : game.Model().GetCustomers())
      if (customer->GetTypeName() == str("Jogger") && customer->IsVisible() &&
          std::find(joggers.begin(), joggers.end(), customer) == joggers.end()) {
        joggers.push_back(customer);
        arrivedMs.push_back(now);
      }
    // The treadmill is hers from her seat until she has walked off it.
    if (!joggers.empty() && firstOffTreadmillMs < 0)
      for (const auto& machine : game.Model().GetMachines())
        if (machine->GetKindNumber() <= kLastTreadmill) {
          if (machine->GetCustomer() == joggers.front()) firstSeated = true;
          else if (firstSeated) firstOffTreadmillMs = now;
        }
    return true;
  };
  botPeriod_ = kSlowPeriod;
  const LevelResult result = Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  PrintHeader();
  PrintRow(result);
  ASSERT_EQ(result.tutorialOutcome, 0) << "the lesson was followed to its end";
  ASSERT_EQ(joggers.size(), 2u);
  ASSERT_GT(lessonEndMs, 0);
  EXPECT_GE(arrivedMs[0], lessonEndMs) << "the first jogger waits in line while the lesson holds the player";
  EXPECT_LE(arrivedMs[0], lessonEndMs + kSoonAfterLessonMs) << "the gym stands empty after the lesson";
  ASSERT_GE(firstOffTreadmillMs, 0);
  EXPECT_GE(arrivedMs[1], firstOffTreadmillMs) << "the second jogger comes while the first still runs";
  EXPECT_TRUE(result.won);
  EXPECT_EQ(result.lost, 0);
}

// The second level's tutorial waits on a customer's request; it too is followed to its end.
TEST_F(BotTest, FollowsTheSecondLevelsTutorialToItsEnd) {
  const LevelResult result = Play(2, /*idle=*/false, LevelBot::Tutorial::kFollow);
  PrintHeader();
  PrintRow(result);
  EXPECT_GT(result.tutorialSteps, 0);
  EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps);
  EXPECT_EQ(result.tutorialOutcome, 0);
  EXPECT_FALSE(Logged("the instruction is skipped"));
  EXPECT_TRUE(result.ended);
}

// What a tutorial text points out must be in sight while the text shows: each phrase that
// names a thing on the level has that thing there at that moment. A smiley, say, rises only
// as a happy customer steps out of the shower, so a text that speaks of smileys while the
// customer still showers names something the player cannot find.
TEST_F(BotTest, TheTutorialTextsSpeakOfWhatIsInSight) {
  ASSERT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml"));
  struct Cue {
    const char* phrase;  // lower case
    std::function<bool(TGame&)> inSight;
  };
  const Cue cues[] = {
      {"smiley",
       [](TGame& game) {
         for (const auto& customer : game.Model().GetCustomers())
           if (customer && customer->HasShowered() && customer->IsVisible() && !customer->IsGone()) return true;
         return false;
       }},
      {"running in the shower",
       [](TGame& game) {
         for (const auto& shower : game.Model().GetShowers())
           if (shower && shower->GetCustomer()) return true;
         return false;
       }},
      {"brown spots",
       [](TGame& game) {
         for (const auto& machine : game.Model().GetMachines())
           if (machine && machine->IsDirty()) return true;
         return false;
       }},
      {"on the floor", [](TGame& game) { return !game.Model().GetFloorItems().empty(); }},
  };
  for (int level : {1, 2}) {
    int checkedStep = -1;
    int spoken = 0;
    watch_ = [&](TGame& game) {
      KRTutorialManager* tutorial = game.GetTutorialManager();
      if (!tutorial || !tutorial->IsShowing() || !tutorial->GetTextSprite()) return true;
      if (tutorial->GetCurrentStepIndex() == checkedStep) return true;
      checkedStep = tutorial->GetCurrentStepIndex();
      std::string text = tutorial->GetTextSprite()->GetText().c_str();
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
      for (const Cue& cue : cues)
        if (text.find(cue.phrase) != std::string::npos) {
          ++spoken;
          EXPECT_TRUE(cue.inSight(game)) << "day 1." << level << ", hint " << checkedStep << " speaks of '"
                                         << cue.phrase << "' with none in sight: " << text;
        }
      return true;
    };
    const LevelResult result = Play(level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps) << "day 1." << level;
    if (level == 1) EXPECT_GE(spoken, 3) << "the opening hints no longer speak of what the cues look for";
    Close();
  }
}

// The opening lesson's customer dirties every machine he uses. The hints that teach cleaning
// name each machine dirty while they show, and the lesson hands the gym over clean: none is
// left dirty for the player to find with nobody having said so.
TEST_F(BotTest, TheOpeningLessonNamesAndCleansEveryMachineItDirtied) {
  ASSERT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml"));
  // What a hint calls each machine, by the machine's name less its upgrade digit.
  const std::pair<const char*, const char*> words[] = {{"bench", "bench"},       {"trendmill", "treadmill"},
                                                       {"bicycle", "bike"},      {"rowing", "rowing"},
                                                       {"stretchingmat", "mat"}, {"stairclimber", "stair"}};
  const auto wordFor = [&](const TMachines& machine) -> std::string {
    std::string name = machine.GetName().c_str();
    if (!name.empty()) name.pop_back();
    for (const auto& [kind, word] : words)
      if (name == kind) return word;
    return name;
  };
  std::string cleaningTexts;
  std::vector<std::string> dirtyWhileTaught;
  int lastStep = -1;
  bool endSeen = false;
  watch_ = [&](TGame& game) {
    KRTutorialManager* tutorial = game.GetTutorialManager();
    if (!tutorial || !tutorial->IsShowing() || tutorial->GetCurrentStepIndex() == lastStep) return true;
    lastStep = tutorial->GetCurrentStepIndex();
    std::string text = tutorial->GetTextSprite()->GetText().c_str();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text.find("dirty") != std::string::npos) {
      cleaningTexts += text + " | ";
      for (const auto& machine : game.Model().GetMachines())
        if (machine && machine->IsDirty()) dirtyWhileTaught.push_back(wordFor(*machine));
    }
    if (tutorial->GetStepCount() <= 1) {
      endSeen = true;
      for (const auto& machine : game.Model().GetMachines())
        EXPECT_FALSE(machine && machine->IsDirty()) << "the lesson ends with the " << wordFor(*machine) << " dirty";
    }
    return true;
  };
  const LevelResult result = Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps);
  EXPECT_TRUE(endSeen) << "the lesson's last hint was not seen";
  ASSERT_FALSE(dirtyWhileTaught.empty()) << "no hint taught cleaning while a machine was dirty";
  for (const std::string& word : dirtyWhileTaught)
    EXPECT_NE(cleaningTexts.find(word), std::string::npos) << "the dirty " << word << " is never named: " << cleaningTexts;
}

TEST_F(BotTest, AnIdlePlayerDoesNotWinTheOpeningLevel) {
  const LevelResult result = Play(1, /*idle=*/true);
  PrintHeader();
  PrintRow(result);
  EXPECT_TRUE(result.ended);
  EXPECT_FALSE(result.won);
  EXPECT_LT(result.score, result.passGoal);
  EXPECT_EQ(result.served, 0);
  EXPECT_GT(result.lost, 0);
}

}  // namespace
}  // namespace game_bot
