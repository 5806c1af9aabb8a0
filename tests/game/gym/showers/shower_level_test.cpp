// Showers in a level: the disaster schedule runs while customers wait, only one shower
// fails at a time, a failing shower warns the customers at fixed intervals until the
// heroine repairs it, and customers dropped on showers.
#include "game/gym/showers/shower.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_support.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class ShowerLevelTest : public GymTest {
 protected:
  // Level 1.2 becomes a level of two showers on `schedule`, a bike and joggers who arrive
  // at once (one by default, or none).
  void UseShowerLevel(const std::string& schedule, bool withCustomer = true, int joggers = 1) {
    std::string customers;
    for (int i = 0; withCustomer && i < joggers; ++i)
      customers += std::string(i > 0 ? ", " : "") +
                   "{ sName = 'Jogger', nDelaySecond = 0, sTowelEvent = '', sBrokenEvent = '', sSweatEvent = '',"
                   " sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 0 }";
    AddFile("scripts/definitions/levels/level1.2.lua",
            "Level = { LevelScore = { nScorePass = 100, nScoreExpert = 300 },\n"
            "  WOMachines = { Objects = { { sName = 'bike1', nColumn = 1, nRow = 1 },\n"
            "    { sName = 'shower1', nColumn = 5, nRow = 0 }, { sName = 'shower1', nColumn = 5, nRow = 0 } } },\n"
            "  Disasters = { Objects = { Shower = '" + schedule + "' } },\n"
            "  Kesh = { Objects = { Kesh = 'Kesh' } },\n"
            "  CustomerEntry = { Objects = { " + customers + " } } }\n"
            "MakeDialog { name = 'LevelDialogGenerator', GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, h = 600 } }\n");
    for (const char* look : {"normal", "running", "disaster"})
      for (const char* layer : {"_l0", "_l1"})
        AddAnimation(std::string("images/showers/shower1/") + look + layer + ".xml", 3, 84, 140);
    AddAnimation("assets/images/characters/icons/icon_alert.xml", 3, 20, 24);
  }
  TGame& Play() {
    TGame& game = StartLevel(1, 2);
    StartPlay();
    return game;
  }
  TShower& Shower(TGame& game, size_t index) { return *game.Model().GetShowers().at(index); }
  // The game's own words, so that a test reads what the player reads.
  void LoadGameStrings() {
    std::ifstream file(std::string(FH_TEST_DATA_DIR) + "/../../../../assets/strings.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string strings = text.str();
    ASSERT_FALSE(strings.empty());
    TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  }
  // Every floating text the level shows now, joined.
  static std::string FloatingWords(TGame& game) {
    std::string words;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text && text->GetText()) words += std::string(text->GetText()->GetString().c_str()) + "|";
    return words;
  }
  // How many floating texts now shown read `word`.
  static int Said(TGame& game, const std::string& word) {
    int count = 0;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text && text->GetText() && std::string(text->GetText()->GetString().c_str()).find(word) != std::string::npos)
        ++count;
    return count;
  }
  // A power-up that finishes every goal of the customer.
  static void FinishGoals(TBrellumCustomer& customer) {
    auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
    powerUp->SetFrame(TRequestItem::kFrameWaiting);
    customer.GiveItem(powerUp, kItemPowerUp);
  }
};

TEST_F(ShowerLevelTest, OneShowerFailsOnScheduleAndTheOtherDropsItsTurn) {
  UseShowerLevel("1,1");
  TGame& game = Play();
  ASSERT_EQ(game.Model().GetShowers().size(), 2u);
  StepFor(400);  // the jogger comes in
  ASSERT_FALSE(game.Model().GetWaitingLine()->GetQueue().empty());
  StepFor(1000);
  EXPECT_TRUE(Shower(game, 0).IsInDisaster());
  EXPECT_TRUE(Shower(game, 0).IsActive());
  EXPECT_TRUE(Shower(game, 0).GetAlertIcon()->IsVisible());
  EXPECT_EQ(Shower(game, 0).GetFrontLayer()->GetState(), TShower::kStateDisaster);
  EXPECT_FALSE(Shower(game, 1).IsInDisaster());
  EXPECT_FALSE(Shower(game, 1).IsActive());
  // The failing shower's clock stands still; the other's starts again from nothing.
  EXPECT_LT(Shower(game, 1).GetElapsed(), 1000);
}

// A shower that breaks down says so over its own stall, and what to do, as it breaks: a
// broken shower the player has not noticed costs every customer who waits for it. The other
// shower, whose turn is dropped, says nothing.
TEST_F(ShowerLevelTest, AShowerThatBreaksSaysSoOverItsStall) {
  LoadGameStrings();
  const std::string word = TPlatform::GetInstance()->GetStringTable()->GetString("showerBroken").c_str();
  ASSERT_FALSE(word.empty());
  UseShowerLevel("1,1");
  TGame& game = Play();
  ASSERT_TRUE(StepUntil([&] { return Shower(game, 0).IsInDisaster(); }, 3000));
  std::vector<TMovingParticle*> said;
  for (const auto& text : game.Model().GetFloatingTexts())
    if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find(word) != std::string::npos)
      said.push_back(text.get());
  ASSERT_EQ(said.size(), 1u) << FloatingWords(game);
  const TGamePoint at = Shower(game, 0).GetPosition();
  const int x = said.front()->GetPosition().x;
  EXPECT_TRUE(at.x <= x && x < at.x + Shower(game, 0).GetWidth())
      << "the word starts at x " << x << ", the broken shower stands at " << at.x;
  StepFor(TLevelModel::FloatingTextMs(str(word.c_str())) + 1000);  // the word has had its time
  EXPECT_EQ(Said(game, word), 0) << "said again while it stays broken: " << FloatingWords(game);
}

// Each breakdown counts once for the lost day's card, however long the shower stays broken.
TEST_F(ShowerLevelTest, EachBreakdownIsCountedOnceForTheDaysCard) {
  UseShowerLevel("1,1");
  TGame& game = Play();
  const auto breakdowns = [] { return level_support::GetState(level_support::kShowerBreakdowns).ToInt(); };
  EXPECT_EQ(breakdowns(), 0);
  ASSERT_TRUE(StepUntil([&] { return Shower(game, 0).IsInDisaster(); }, 3000));
  EXPECT_EQ(breakdowns(), 1);
  StepFor(3000);
  EXPECT_EQ(breakdowns(), 1) << "still the same breakdown";
  Shower(game, 0).AvertDisaster();
  ASSERT_TRUE(StepUntil([&] { return Shower(game, 0).IsInDisaster() || Shower(game, 1).IsInDisaster(); }, 3000));
  EXPECT_EQ(breakdowns(), 2);
}

TEST_F(ShowerLevelTest, WithNobodyWaitingInAStoryLevelNothingFails) {
  UseShowerLevel("1,1", false);
  TGame& game = Play();
  StepFor(3000);
  EXPECT_FALSE(Shower(game, 0).IsInDisaster());
  EXPECT_EQ(Shower(game, 0).GetElapsed(), 0);
}

TEST_F(ShowerLevelTest, AFailingShowerWarnsFirstAfterTheInitialTimeThenAtEachInterval) {
  UseShowerLevel("1,1");
  TGame& game = Play();
  StepFor(1400);
  ASSERT_TRUE(Shower(game, 0).IsInDisaster());
  const int initial = Shower(game, 0).GetDisasterCountdown();
  EXPECT_LE(initial, 10000);
  EXPECT_GT(initial, 9000);
  StepFor(initial);
  EXPECT_GT(Shower(game, 0).GetDisasterCountdown(), 4900);  // re-armed with the interval
  EXPECT_LE(Shower(game, 0).GetDisasterCountdown(), 5000);

  // In tutorial play the warning clock stands still.
  const int before = Shower(game, 0).GetDisasterCountdown();
  game.Model().SetState(kLevelTutorialPlay);
  Shower(game, 0).DisasterUpdate(20);
  EXPECT_EQ(Shower(game, 0).GetDisasterCountdown(), before);
}

TEST_F(ShowerLevelTest, TheRepairScoresAndFreesTheShower) {
  UseShowerLevel("1,1");
  TGame& game = Play();
  StepFor(1400);
  ASSERT_TRUE(Shower(game, 0).IsInDisaster());
  const int score = game.GetScore();
  const size_t texts = game.Model().GetFloatingTexts().size();
  Shower(game, 0).AvertDisaster();
  EXPECT_EQ(Shower(game, 0).GetState(), TShower::kStateFree);
  EXPECT_FALSE(Shower(game, 0).IsActive());
  EXPECT_EQ(game.GetScore(), score + 17);
  EXPECT_EQ(game.Model().GetFloatingTexts().size(), texts + 1);
}

// The wrench of a queued repair is numbered like every other job's tick: with the place of
// the repair in her list, counting down as the jobs ahead are done. The number goes with the
// wrench: mended and broken again, the stall shows none left over.
TEST_F(ShowerLevelTest, AQueuedRepairsWrenchShowsItsJobNumber) {
  UseShowerLevel("1,1");
  TGame& game = Play();
  ASSERT_TRUE(StepUntil([&] { return Shower(game, 0).IsInDisaster(); }, 3000));
  TShower& broken = Shower(game, 0);
  TBrellumStateAnim* wrench = broken.GetAlertIcon();
  const auto numberBeside = [&]() -> std::string {
    const std::vector<std::shared_ptr<TSprite>> children = wrench->GetChildren();
    if (children.size() != 1) return children.empty() ? "none" : "several";
    const auto text = std::dynamic_pointer_cast<TMovingParticle>(children.front());
    if (!text || !text->GetText() || !text->IsVisible()) return "hidden";
    return text->GetText()->GetString().c_str();
  };
  EXPECT_EQ(numberBeside(), "none") << "the plain alert carries no number";

  const std::shared_ptr<TBrellumKesh> kesh = game.Model().GetKesh();
  ASSERT_NE(kesh, nullptr);
  kesh->AddTask(&Shower(game, 1));
  kesh->AddTask(&broken);
  EXPECT_EQ(wrench->GetFrame(), TShower::kAlertQueued);
  EXPECT_EQ(numberBeside(), "2") << "the repair is her second job";
  broken.AdvanceTaskNumber();
  EXPECT_EQ(numberBeside(), "1") << "the job ahead is done";

  kesh->ResetTasks();
  EXPECT_EQ(wrench->GetFrame(), TShower::kAlertShown);
  EXPECT_EQ(numberBeside(), "none") << "her list let go of";
  kesh->AddTask(&broken);
  EXPECT_EQ(numberBeside(), "1");
  broken.SetPendingTasks(broken.GetPendingTasks() - 1);  // she is there: the repair starts
  broken.AvertDisaster();
  broken.PlayState(TShower::kStateDisaster);
  wrench->SetVisible(true);
  EXPECT_EQ(numberBeside(), "none") << "mended and broken again, with nothing queued";
}

TEST_F(ShowerLevelTest, CustomersGoIntoAShowerOnlyWhenDoneAndItIsFree) {
  UseShowerLevel("");
  TGame& game = Play();
  StepFor(400);
  ASSERT_FALSE(game.Model().GetCustomers().empty());
  const std::shared_ptr<TBrellumCustomer> jogger = game.Model().GetCustomers()[0];
  TShower& shower = Shower(game, 0);
  const TGamePoint at = shower.GetPosition();
  const TGamePoint inside{at.x + 40, at.y + 70};

  jogger->SetState(5);
  EXPECT_TRUE(shower.OnMouseUpCarrying(inside, jogger));  // goals not done: it complains
  EXPECT_EQ(shower.GetCustomer(), nullptr);
  EXPECT_EQ(shower.GetState(), TShower::kStateFree);

  // A power-up that finishes every goal.
  auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
  powerUp->SetFrame(TRequestItem::kFrameWaiting);
  jogger->GiveItem(powerUp, kItemPowerUp);
  ASSERT_TRUE(jogger->AreAllGoalsDone());

  shower.PlayState(TShower::kStateDisaster);  // a failing shower takes nobody
  EXPECT_TRUE(shower.OnMouseUpCarrying(inside, jogger));
  EXPECT_EQ(shower.GetCustomer(), nullptr);
  shower.PlayState(TShower::kStateFree);

  jogger->SetState(5);
  EXPECT_TRUE(shower.OnMouseMoveCarrying(inside, jogger));  // hovering snaps it into the stall
  EXPECT_EQ(jogger->GetPosition(), (TGamePoint{at.x + 42 - jogger->GetWidth() / 2, at.y + 60}));
  EXPECT_TRUE(shower.OnMouseUpCarrying(inside, jogger));
  EXPECT_EQ(shower.GetCustomer(), jogger);
  EXPECT_EQ(shower.GetState(), TShower::kStateRunning);
  EXPECT_EQ(jogger->GetPosition(), (TGamePoint{at.x, at.y + 60}));
  EXPECT_FALSE(jogger->IsVisible());
  shower.ReleaseCustomer();
  EXPECT_EQ(shower.GetState(), TShower::kStateFree);
  EXPECT_EQ(shower.GetCustomer(), nullptr);
}

// A customer dropped on a shower someone else is using must not be left hanging: it goes
// back to the workout on its machine, and the shower keeps its own customer.
TEST_F(ShowerLevelTest, ACustomerDroppedOnAnOccupiedShowerGoesBackToItsMachine) {
  UseShowerLevel("", true, 2);
  TGame& game = Play();
  StepFor(1000);
  ASSERT_GE(game.Model().GetCustomers().size(), 2u);
  const std::shared_ptr<TBrellumCustomer> rider = game.Model().GetCustomers()[0];
  const std::shared_ptr<TBrellumCustomer> bather = game.Model().GetCustomers()[1];
  ASSERT_EQ(game.Model().GetMachines().size(), 1u);
  TMachines& bike = *game.Model().GetMachines()[0];
  TShower& shower = Shower(game, 0);
  const TGamePoint showerAt = shower.GetPosition();
  const TGamePoint inShower{showerAt.x + 40, showerAt.y + 70};

  rider->SetState(5);
  const TGamePoint bikeAt = bike.GetPosition();
  ASSERT_TRUE(bike.OnMouseUpCarrying(TGamePoint{bikeAt.x + 60, bikeAt.y + 60}, rider));
  ASSERT_EQ(bike.GetCustomer(), rider);
  const int workout = rider->GetState();

  auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
  powerUp->SetFrame(TRequestItem::kFrameWaiting);
  bather->GiveItem(powerUp, kItemPowerUp);
  ASSERT_TRUE(bather->AreAllGoalsDone());
  bather->SetState(5);
  ASSERT_TRUE(shower.OnMouseUpCarrying(inShower, bather));
  ASSERT_EQ(shower.GetCustomer(), bather);

  rider->SetState(5);  // picked up from the bike
  EXPECT_TRUE(shower.OnMouseUpCarrying(inShower, rider));
  EXPECT_EQ(shower.GetCustomer(), bather);
  EXPECT_EQ(shower.GetState(), TShower::kStateRunning);
  EXPECT_EQ(bike.GetCustomer(), rider);
  EXPECT_EQ(rider->GetMachine().get(), &bike);
  EXPECT_EQ(rider->GetState(), workout);
}

// A drop the shower does not take says why over the stall, as a machine's does: the angry
// pose alone left the player guessing. A drop it takes says nothing of the kind.
TEST_F(ShowerLevelTest, ADropTheShowerDoesNotTakeSaysWhy) {
  struct Case {
    const char* what;
    bool goalsDone;
    bool failing;
    bool occupied;
    const char* word;  // "" for none
  } const cases[] = {
      {"workout not done", false, false, false, "Needs cardio"},
      {"done, but the shower fails", true, true, false, "Broken!"},
      {"done, but someone showers", true, false, true, "Someone's in it!"},
      {"done and free: taken in", true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseShowerLevel("", true, 2);
    TGame& game = Play();
    LoadGameStrings();
    StepFor(1000);
    ASSERT_GE(game.Model().GetCustomers().size(), 2u);
    const std::shared_ptr<TBrellumCustomer> jogger = game.Model().GetCustomers()[0];
    TShower& shower = Shower(game, 0);
    const TGamePoint at = shower.GetPosition();
    const TGamePoint inside{at.x + 40, at.y + 70};
    if (c.occupied) {
      const std::shared_ptr<TBrellumCustomer> bather = game.Model().GetCustomers()[1];
      FinishGoals(*bather);
      bather->SetState(5);
      ASSERT_TRUE(shower.OnMouseUpCarrying(inside, bather));
      ASSERT_EQ(shower.GetCustomer(), bather);
    }
    if (c.failing) shower.PlayState(TShower::kStateDisaster);
    if (c.goalsDone) FinishGoals(*jogger);
    const std::string before = FloatingWords(game);

    jogger->SetState(5);
    EXPECT_TRUE(shower.OnMouseUpCarrying(inside, jogger));
    const std::string after = FloatingWords(game);
    if (*c.word) {
      EXPECT_NE(after.find(c.word), std::string::npos) << after;
      EXPECT_EQ(before.find(c.word), std::string::npos) << before;
    } else {
      EXPECT_EQ(shower.GetCustomer(), jogger);
      for (const char* refusal : {"Needs", "Broken!", "Someone's in it!"})
        EXPECT_EQ(after.find(refusal), std::string::npos) << after;
    }
    manager_->PopModal();
    Step();
  }
}

// A shower that does not take the customer dropped on it says why over the stall, as a
// machine does: what the customer has still to do, that someone is in it, or that it is
// out of order. A drop it takes says nothing.
TEST_F(ShowerLevelTest, AShowerThatDoesNotTakeADropSaysWhy) {
  UseShowerLevel("", true, 2);
  const std::string strings = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  TGame& game = Play();
  StepFor(1000);
  ASSERT_GE(game.Model().GetCustomers().size(), 2u);
  const std::shared_ptr<TBrellumCustomer> jogger = game.Model().GetCustomers()[0];
  const std::shared_ptr<TBrellumCustomer> bather = game.Model().GetCustomers()[1];
  const auto said = [&](const std::string& word) {
    int count = 0;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find(word) != std::string::npos) ++count;
    return count;
  };
  const auto finishGoals = [](const std::shared_ptr<TBrellumCustomer>& customer) {
    auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
    powerUp->SetFrame(TRequestItem::kFrameWaiting);
    customer->GiveItem(powerUp, kItemPowerUp);
    ASSERT_TRUE(customer->AreAllGoalsDone());
  };
  const auto drop = [&](TShower& shower, const std::shared_ptr<TBrellumCustomer>& customer) {
    const TGamePoint at = shower.GetPosition();
    customer->SetState(5);
    EXPECT_TRUE(shower.OnMouseUpCarrying({at.x + 40, at.y + 70}, customer));
  };

  drop(Shower(game, 0), jogger);
  EXPECT_EQ(said("Needs cardio"), 1) << "goals left: what it has still to do";

  finishGoals(jogger);
  Shower(game, 0).PlayState(TShower::kStateDisaster);
  drop(Shower(game, 0), jogger);
  EXPECT_EQ(Shower(game, 0).GetCustomer(), nullptr);
  EXPECT_EQ(said("Broken!"), 1) << "a shower out of order";

  finishGoals(bather);
  drop(Shower(game, 1), bather);
  ASSERT_EQ(Shower(game, 1).GetCustomer(), bather);
  drop(Shower(game, 1), jogger);
  EXPECT_EQ(Shower(game, 1).GetCustomer(), bather);
  EXPECT_EQ(said("Someone's in it!"), 1) << "a shower in use";
  EXPECT_EQ(said("Needs cardio") + said("Broken!"), 2) << "a shower that takes its customer says nothing";
}

}  // namespace
// While carried over a shower, only a customer it would take is drawn in its stall; one it
// sends back stays under the pointer and, dropped, hears why.
TEST_F(ShowerLevelTest, OnlyACustomerTheShowerTakesShowsInItsStallAndTheRestHearWhy) {
  LoadGameStrings();
  enum Stall { kFree, kTaken, kFailing };
  struct Case {
    const char* what;
    bool goalsDone;
    Stall shower;
    const char* word;  // over the shower after the drop; nullptr: it takes the customer
  } const cases[] = {
      {"a jogger before the run", false, kFree, "Needs cardio"},
      {"a finished jogger, someone inside", true, kTaken, "Someone's in it!"},
      {"a finished jogger, the shower failing", true, kFailing, "Broken!"},
      {"a finished jogger, a free shower", true, kFree, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseShowerLevel("", true, 2);
    TGame& game = Play();
    StepFor(1000);
    ASSERT_GE(game.Model().GetCustomers().size(), 2u);
    const std::shared_ptr<TBrellumCustomer> jogger = game.Model().GetCustomers()[0];
    const std::shared_ptr<TBrellumCustomer> bather = game.Model().GetCustomers()[1];
    TShower& shower = Shower(game, 0);
    const TGamePoint at = shower.GetPosition();
    const TGamePoint inside{at.x + 40, at.y + 70};
    if (c.shower == kTaken) {
      FinishGoals(*bather);
      bather->SetState(5);
      ASSERT_TRUE(shower.OnMouseUpCarrying(inside, bather));
    }
    if (c.shower == kFailing) shower.PlayState(TShower::kStateDisaster);
    if (c.goalsDone) FinishGoals(*jogger);

    jogger->SetState(5);
    const TGamePoint before = jogger->GetPosition();
    EXPECT_TRUE(shower.OnMouseMoveCarrying(inside, jogger));
    EXPECT_EQ(jogger->GetPosition() != before, c.word == nullptr) << "shown in the stall only where it would go";
    EXPECT_TRUE(shower.OnMouseUpCarrying(inside, jogger));
    EXPECT_EQ(shower.GetCustomer() == jogger, c.word == nullptr);
    if (c.word) EXPECT_EQ(Said(game, c.word), 1);
    manager_->PopModal();
  }
}

}  // namespace gym_test
