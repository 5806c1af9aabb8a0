// Stations in a level: recycling scores with their climbing texts, and snacks and juice
// made during play that the level learns of as they are made.
#include "game/gym/stations/stations.h"

#include <functional>
#include <string>

#include "core/app/platform.h"
#include "core/io/string_table.h"

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class StationLevelTest : public GymTest {
 protected:
  // Level 1.2 becomes a level of a water station and a snack station (and a juice station
  // after them, when asked); its one customer comes late, so the level stays in play.
  void UseStationLevel(bool withJuice = false) {
    AddFile("scripts/gymdata.lua",
            ReadWholeFile(SupportFolder() + "/level_data/gymdata.lua") +
                "\nMachines.water1 = { sAssetPath = 'images/stations/water1', nID = 24, nNumberUnit = 3 }"
                "\nMachines.snack1 = { sAssetPath = 'images/stations/snack1', nID = 33, nNumberUnit = 0,"
                " nTimeAction = 1 }"
                "\nMachines.juice1 = { sAssetPath = 'images/stations/juice1', nID = 30, nNumberUnit = 0,"
                " nTimeAction = 1, fModifierLvl = 2 }\n");
    AddFile("scripts/definitions/levels/level1.2.lua",
            "Level = { LevelScore = { nScorePass = 100, nScoreExpert = 300 },\n"
            "  WOMachines = { Objects = { { sName = 'water1', nColumn = 4, nRow = 0 },\n"
            "                             { sName = 'snack1', nColumn = 4, nRow = 2 }" +
                std::string(withJuice ? ",\n { sName = 'juice1', nColumn = 4, nRow = 1 }" : "") +
                " } },\n"
            "  Disasters = { Objects = { Shower = '' } }, Kesh = { Objects = { Kesh = 'Kesh' } },\n"
            "  CustomerEntry = { Objects = { { sName = 'Jogger', nDelaySecond = 600, sTowelEvent = '',\n"
            "    sBrokenEvent = '', sSweatEvent = '', sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 0 } } } }\n"
            "MakeDialog { name = 'LevelDialogGenerator', GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, h = 600 } }\n");
    for (const char* look : {"normal", "running", "popup"}) {
      AddAnimation(std::string("images/stations/water1/") + look + ".xml", 2, 125, 90);
      AddAnimation(std::string("images/stations/snack1/") + look + ".xml", 2, 100, 90);
      AddAnimation(std::string("images/stations/juice1/") + look + ".xml", 2, 100, 90);
    }
    AddAnimation("assets/images/accessories/bottle/normal.xml", 3, 10, 20);
    AddAnimation("assets/images/accessories/powerup/normal.xml", 3, 16, 16);
    AddAnimation("assets/images/accessories/juiceglace/normal.xml", 3, 12, 16);
  }
  // The station level with its juice bar, in play with the game's words, two juice orders
  // placed at the bar (JuiceBar).
  TGame& StartJuiceBarWithTwoOrders() {
    const std::string xml = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
    TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
    UseStationLevel(true);
    TGame& game = StartLevel(1, 2);
    StartPlay();
    JuiceBar(game).AddBarRequest();
    JuiceBar(game).AddBarRequest();
    return game;
  }
  static TStations& JuiceBar(TGame& game) { return *game.Model().GetStations().at(2); }
  static bool Lists(const TGame& game, const std::shared_ptr<TRequestItem>& item) {
    const auto& known = game.Model().GetRequestItems();
    return std::find(known.begin(), known.end(), item) != known.end();
  }
  // Makes one more item at a juice or snack station; answers the station's first item.
  std::shared_ptr<TRequestItem> Produce(TStations& station) {
    if (station.GetStationKind() == kStationJuice)
      station.StartProduction();
    else
      station.StartRunning();
    StepFor(1200);
    EXPECT_FALSE(station.GetItems().empty());
    return station.GetItems().empty() ? nullptr : station.GetItems().front();
  }
};

TEST_F(StationLevelTest, RecyclingTextsClimbInStepsAndStartAgain) {
  UseStationLevel();
  TGame& game = StartLevel(1, 2);
  StartPlay();
  ASSERT_EQ(game.Model().GetStations().size(), 2u);
  TStations& water = *game.Model().GetStations()[0];
  ASSERT_EQ(water.GetStationKind(), kStationWater);
  const TGamePoint at = water.GetPosition();

  std::vector<TGamePoint> offsets;
  const int score = game.GetScore();
  for (int i = 0; i < 3; ++i) {
    auto bottle = water.TakeItem();
    ASSERT_NE(bottle, nullptr);
    bottle->ShowFrame(0, TRequestItem::kFrameUsed);
    game.Model().AddCleanupCount(1);
    const size_t texts = game.Model().GetFloatingTexts().size();
    water.ReturnItem(bottle);
    ASSERT_EQ(game.Model().GetFloatingTexts().size(), texts + 1);
    const TGamePoint shown = game.Model().GetFloatingTexts().back()->GetPosition();
    offsets.push_back(TGamePoint{shown.x - at.x, shown.y - at.y});
  }
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], (TGamePoint{0, 40}));
  EXPECT_EQ(offsets[1], (TGamePoint{-30, 0}));
  // The steps start again; the first text still rises there, so the third waits at its spot
  // until the first has risen off it, and shows there whole.
  EXPECT_EQ(offsets[2], (TGamePoint{0, 40}));
  const auto third = game.Model().GetFloatingTexts().back();
  EXPECT_FALSE(third->IsVisible());
  EXPECT_TRUE(StepUntil([&] { return third->IsVisible(); }, TLevelModel::kLongestWaitMs));
  ASSERT_TRUE(game.Model().PlacesOfWord(*third));
  const TGamePoint started = game.Model().PlacesOfWord(*third)->placed;
  EXPECT_EQ(started.x, at.x);
  EXPECT_NEAR(started.y, at.y + 40, 4);
  EXPECT_GE(game.GetScore(), score + 3 * 19);  // and the chain's bonus
  EXPECT_EQ(game.Model().GetCleanupCount(), 0);
}

// Used bottles brought back one after another pay more each time (the chain of like jobs):
// the word over the station says the amount it paid and, from the second on, how long the
// chain is, so that a bigger amount reads as earned rather than as a mistake.
TEST_F(StationLevelTest, ABottleBackInAChainSaysTheChainWithItsAmount) {
  UseStationLevel();
  TGame& game = StartLevel(1, 2);
  StartPlay();
  ASSERT_FALSE(game.Model().GetStations().empty());
  TStations& water = *game.Model().GetStations()[0];
  ASSERT_EQ(water.GetStationKind(), kStationWater);
  struct Case {
    const char* what;
    const char* chain;  // what the word ends with; empty: no chain shown
  } const cases[] = {{"the first bottle", ""}, {"the second in a row", " x2"}, {"the third in a row", " x3"}};
  std::vector<int> paid;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bottle = water.TakeItem();
    ASSERT_NE(bottle, nullptr);
    bottle->ShowFrame(0, TRequestItem::kFrameUsed);
    game.Model().AddCleanupCount(1);
    const int before = game.GetScore();
    const size_t texts = game.Model().GetFloatingTexts().size();
    water.ReturnItem(bottle);
    ASSERT_EQ(game.Model().GetFloatingTexts().size(), texts + 1);
    const auto& word = game.Model().GetFloatingTexts().back();
    ASSERT_NE(word->GetText(), nullptr);
    const std::string said = word->GetText()->GetString().c_str();
    paid.push_back(game.GetScore() - before);
    EXPECT_NE(said.find("+" + std::to_string(paid.back()) + "<br>"), std::string::npos) << said;
    if (*c.chain)
      EXPECT_NE(said.find(c.chain), std::string::npos) << said;
    else
      EXPECT_EQ(said.find(" x"), std::string::npos) << said;
  }
  ASSERT_EQ(paid.size(), 3u);
  EXPECT_LT(paid[0], paid[1]);
  EXPECT_EQ(paid[2] - paid[1], paid[1] - paid[0]) << "each link of the chain adds the same bonus";
}

TEST_F(StationLevelTest, ASnackMadeDuringPlayCanBeClickedOnItsStation) {
  UseStationLevel();
  TGame& game = StartLevel(1, 2);
  StartPlay();
  TStations& snack = *game.Model().GetStations()[1];
  ASSERT_EQ(snack.GetStationKind(), kStationSnack);
  snack.StartRunning();
  StepFor(1200);
  ASSERT_EQ(snack.GetItems().size(), 1u);
  const std::shared_ptr<TRequestItem> powerUp = snack.GetItems()[0];
  const auto& known = game.Model().GetRequestItems();
  EXPECT_NE(std::find(known.begin(), known.end(), powerUp), known.end());
  EXPECT_TRUE(powerUp->IsVisible());
  // The power-up stands at (30, 40) on the station, which stands at (700, 380).
  EXPECT_TRUE(powerUp->OnMouseDown(TGamePoint{700 + 30 + 5, 380 + 40 + 5}));
  EXPECT_FALSE(powerUp->OnMouseDown(TGamePoint{30 + 5, 40 + 5}));
}

// What the station's shown tick reads beside it, "" when it is hidden.
std::string ShownTickText(TStations& station) {
  TBrellumStateAnim* tick = station.GetTaskBadge(0);
  if (!tick || !tick->IsVisible()) return "";
  for (const auto& child : tick->GetChildren())
    if (const auto* number = dynamic_cast<const TMovingParticle*>(child.get()); number && number->GetText())
      return number->GetText()->GetString().c_str();
  return "?";
}

// A station is one place to the player, as a machine or a customer is: the heroine's visits
// to it share one tick, their places joined, and move up together as her list moves on.
TEST_F(StationLevelTest, AStationsVisitsShareOneTickWithTheirPlacesJoined) {
  UseStationLevel();
  TGame& game = StartLevel(1, 2);
  StartPlay();
  TStations& water = *game.Model().GetStations()[0];
  const TGamePoint on{water.GetPosition().x + 20, water.GetPosition().y + 20};
  EXPECT_TRUE(water.OnMouseDown(on));
  EXPECT_TRUE(water.OnMouseUp(on));
  EXPECT_EQ(ShownTickText(water), "1");
  EXPECT_TRUE(water.OnMouseDown(on));  // a station may be queued again
  EXPECT_EQ(game.Model().GetKesh()->GetTaskCount(), 2);
  EXPECT_EQ(water.GetTaskNumber(0), 1);
  EXPECT_EQ(water.GetTaskNumber(1), 2);
  EXPECT_EQ(ShownTickText(water), "1,2");
  EXPECT_FALSE(water.GetTaskBadge(1)->IsVisible());

  water.AdvanceTaskNumber();  // the heroine finished a task, her first visit here
  water.SetPendingTasks(1);
  EXPECT_EQ(water.GetTaskNumber(0), 1);
  EXPECT_EQ(water.GetTaskNumber(1), 0);
  EXPECT_EQ(ShownTickText(water), "1");
  EXPECT_FALSE(water.GetTaskBadge(1)->IsVisible());

  water.SetPendingTasks(0);
  EXPECT_EQ(ShownTickText(water), "");
}

TEST_F(StationLevelTest, AfterABottleIsTakenTheStationRunsItsPopUpAndStandsIdle) {
  UseStationLevel();
  TGame& game = StartLevel(1, 2);
  StartPlay();
  TStations& water = *game.Model().GetStations()[0];
  ASSERT_NE(water.TakeItem(), nullptr);
  EXPECT_EQ(water.GetState(), TStations::kStateRunning);
  EXPECT_TRUE(water.IsPopupPending());
  StepFor(300);  // the running look plays once...
  EXPECT_EQ(water.GetState(), TStations::kStatePopup);
  EXPECT_FALSE(water.IsPopupPending());
  StepFor(300);  // ...then the pop-up, and the station stands idle with its bottles shown
  EXPECT_EQ(water.GetState(), TStations::kStateIdle);
  for (const auto& bottle : water.GetItems()) EXPECT_TRUE(bottle->IsVisible());
}

// The level offers presses to the items it lists; an item that has left play (drunk, eaten,
// dropped, replaced by a new batch, or turned away by a full station) is no longer listed,
// so the list stays as long as the items in play however long the level lasts.
TEST_F(StationLevelTest, ItemsLeaveTheLevelsListWhenTheyLeavePlay) {
  UseStationLevel(true);
  TGame& game = StartLevel(1, 2);
  StartPlay();
  ASSERT_EQ(game.Model().GetStations().size(), 3u);
  TStations& water = *game.Model().GetStations()[0];
  TStations& snack = *game.Model().GetStations()[1];
  TStations& juice = *game.Model().GetStations()[2];
  ASSERT_EQ(juice.GetStationKind(), kStationJuice);
  const std::shared_ptr<TBrellumCustomer> customer = game.Model().GetCustomers().front();
  const std::shared_ptr<TBrellumKesh> heroine = game.Model().GetKesh();

  struct Case {
    const char* what;
    std::function<std::shared_ptr<TRequestItem>()> leavePlay;  // answers the item that left
  } const cases[] = {
      {"a glass replaced by the next batch",
       [&] {
         auto first = Produce(juice);
         Produce(juice);
         return first;
       }},
      {"a glass drunk",
       [&] {
         Produce(juice);
         auto glass = juice.TakeItem();
         customer->GiveItem(glass, kItemJuice);
         return glass;
       }},
      {"a power-up eaten",
       [&] {
         Produce(snack);
         auto powerUp = snack.TakeItem();
         customer->GiveItem(powerUp, kItemPowerUp);
         return powerUp;
       }},
      {"a bottle a full station turned away",
       [&] {
         auto bottle = water.TakeItem();
         auto spare = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kItemWater, 504);
         spare->SetGame(&game.Model());
         game.Model().AddRequestItem(spare);
         water.ReturnItem(spare);  // the station is full again
         water.ReturnItem(bottle);
         return bottle;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<TRequestItem> gone = c.leavePlay();
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(Lists(game, gone));
  }
  // Whatever passed through, the level lists exactly the items still in play.
  size_t inPlay = 0;
  for (const auto& station : game.Model().GetStations()) inPlay += station->GetItems().size();
  for (const auto& item : heroine->GetHands().Items()) inPlay += item ? 1 : 0;
  EXPECT_EQ(game.Model().GetRequestItems().size(), inPlay);
  for (int batch = 0; batch < 5; ++batch) Produce(juice);
  EXPECT_EQ(game.Model().GetRequestItems().size(), inPlay + 5) << "five more glasses, each batch replacing the last";
}

// Two customers asked for juice and Kesh holds a glass for each. When an order goes (its
// customer walks out or is served otherwise), the glass it leaves over goes from her hand to
// the bar, and she says so: it stands there ready, not kept for anyone, until the next order
// takes it. No poured glass is lost, and the level still offers it to clicks.
TEST_F(StationLevelTest, AGlassWhoseOrderIsGoneStandsOnTheBarForTheNextOrder) {
  TGame& game = StartJuiceBarWithTwoOrders();
  TStations& juice = JuiceBar(game);
  ASSERT_EQ(juice.GetStationKind(), kStationJuice);
  const std::shared_ptr<TBrellumKesh> heroine = game.Model().GetKesh();
  ASSERT_NE(heroine, nullptr);
  std::shared_ptr<TRequestItem> glasses[2];
  for (auto& glass : glasses) {
    Produce(juice);
    glass = juice.TakeItem();
    ASSERT_NE(glass, nullptr);
  }
  heroine->PutInHand(TKeshHands::kFirst, glasses[0]);
  heroine->PutInHand(TKeshHands::kSecond, glasses[1]);
  ASSERT_TRUE(juice.GetItems().empty());
  const auto said = [&](size_t from) {
    std::string text;
    const auto& texts = game.Model().GetFloatingTexts();
    for (size_t i = from; i < texts.size(); ++i)
      if (texts[i]->GetText()) text += std::string(texts[i]->GetText()->GetString().c_str()) + "|";
    return text;
  };

  // One order gone: she keeps one glass for the other; the first stands on the bar.
  size_t texts = game.Model().GetFloatingTexts().size();
  juice.RemoveBarRequest();
  EXPECT_EQ(heroine->GetHands().CountKind(kItemJuice), 1);
  EXPECT_TRUE(heroine->GetHands().Holds(glasses[1].get()));
  ASSERT_EQ(juice.GetItems().size(), 1u) << "the glass her hand let go of was lost";
  EXPECT_EQ(juice.GetItems().front(), glasses[0]);
  EXPECT_EQ(glasses[0]->GetParent(), &juice);
  EXPECT_TRUE(glasses[0]->IsVisible());
  EXPECT_EQ(juice.GetAvailableItems(), 1);
  EXPECT_EQ(juice.GetReservedBarItems(), 0) << "the order left is met by the glass in her hand";
  EXPECT_FALSE(juice.HasItemReady()) << "nobody's glass is not hers to fetch";
  EXPECT_TRUE(Lists(game, glasses[0])) << "the glass on the bar takes clicks";
  EXPECT_NE(said(texts).find("Order gone: glass back on the bar"), std::string::npos) << said(texts);

  // The next order finds that glass ready at once.
  juice.AddBarRequest();
  EXPECT_TRUE(juice.HasItemReady());
  ASSERT_NE(glasses[0]->GetGlow(), nullptr);
  EXPECT_TRUE(glasses[0]->GetGlow()->IsVisible()) << "a glass kept for an order glows";

  // Both orders left gone: her other glass stands beside it; nothing more is said for a
  // hand that lets go of nothing.
  juice.RemoveBarRequest();
  EXPECT_EQ(heroine->GetHands().CountKind(kItemJuice), 1) << "one order still waits";
  juice.RemoveBarRequest();
  EXPECT_EQ(heroine->GetHands().CountKind(kItemJuice), 0);
  ASSERT_EQ(juice.GetItems().size(), 2u);
  EXPECT_EQ(juice.GetAvailableItems(), 2);
  EXPECT_EQ(juice.GetReservedBarItems(), 0);
  EXPECT_NE(juice.GetItems()[0]->GetPosition().x, juice.GetItems()[1]->GetPosition().x)
      << "the two glasses stand side by side";
  texts = game.Model().GetFloatingTexts().size();
  juice.RemoveBarRequest();
  EXPECT_EQ(said(texts), "");
  for (const auto& glass : glasses) EXPECT_TRUE(Lists(game, glass));
}

// Two customers asked for juice; Kesh holds a glass for one and the bar has poured the other's.
// The customer still waiting for the bar walks out: the order left is met by the glass in her
// hand, so the glass on the bar is nobody's. It stops glowing, and a visit with a hand free
// takes no second glass for one order: she says she has a glass for every order.
TEST_F(StationLevelTest, AnOrderGoneWhileKeshHoldsAGlassForTheOtherLeavesTheBarsGlassForNobody) {
  TGame& game = StartJuiceBarWithTwoOrders();
  TStations& juice = JuiceBar(game);
  ASSERT_EQ(juice.GetStationKind(), kStationJuice);
  const std::shared_ptr<TBrellumKesh> heroine = game.Model().GetKesh();
  ASSERT_NE(heroine, nullptr);
  Produce(juice);
  heroine->PutInHand(TKeshHands::kFirst, juice.TakeItem());
  const std::shared_ptr<TRequestItem> onBar = Produce(juice);
  ASSERT_NE(onBar, nullptr);
  ASSERT_TRUE(juice.HasItemReady()) << "poured for the second order";

  juice.RemoveBarRequest();
  EXPECT_EQ(heroine->GetHands().CountKind(kItemJuice), 1) << "her glass is for the order left";
  EXPECT_EQ(juice.GetReservedBarItems(), 0);
  EXPECT_FALSE(juice.HasItemReady()) << "the glass on the bar is nobody's";
  ASSERT_NE(onBar->GetGlow(), nullptr);
  EXPECT_FALSE(onBar->GetGlow()->IsVisible()) << "a glass kept for no order does not glow";

  const size_t texts = game.Model().GetFloatingTexts().size();
  heroine->ArriveStation(&juice);
  EXPECT_EQ(heroine->GetHands().CountKind(kItemJuice), 1) << "no second glass for one order";
  EXPECT_EQ(juice.GetItems().size(), 1u);
  std::string said;
  const auto& shown = game.Model().GetFloatingTexts();
  for (size_t i = texts; i < shown.size(); ++i)
    if (shown[i]->GetText()) said += std::string(shown[i]->GetText()->GetString().c_str()) + "|";
  EXPECT_NE(said.find("Has a glass for every order!"), std::string::npos) << said;
}

// The glass Kesh hands to the customer who asked for it is drunk: handing it over meets the
// order, and the bar, told so, finds no glass of hers left over to stand on itself.
TEST_F(StationLevelTest, AGlassHandedToTheCustomerWhoAskedIsNotStoodBackOnTheBar) {
  UseStationLevel(true);
  AddFile("scripts/definitions/levels/level1.2.lua",
          "Level = { LevelScore = { nScorePass = 100, nScoreExpert = 300 },\n"
          "  WOMachines = { Objects = { { sName = 'bike1', nColumn = 1, nRow = 1 },\n"
          "                             { sName = 'juice1', nColumn = 4, nRow = 1 } } },\n"
          "  Disasters = { Objects = { Shower = '' } }, Kesh = { Objects = { Kesh = 'Kesh' } },\n"
          "  CustomerEntry = { Objects = { { sName = 'Jogger', nDelaySecond = 0, sTowelEvent = '',\n"
          "    sBrokenEvent = '', sSweatEvent = '', sTvEvent = '', sJuiceEvent = '1,', nColorMatchColor = 0 } } } }\n"
          "MakeDialog { name = 'LevelDialogGenerator', GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, "
          "h = 600 } }\n");
  TGame& game = StartLevel(1, 2);
  StartPlay();
  ASSERT_EQ(game.Model().GetStations().size(), 1u);
  ASSERT_EQ(game.Model().GetMachines().size(), 1u);
  ASSERT_EQ(game.Model().GetCustomers().size(), 1u);
  TStations& juice = *game.Model().GetStations().front();
  const std::shared_ptr<TMachines> bike = game.Model().GetMachines().front();
  const std::shared_ptr<TBrellumCustomer> customer = game.Model().GetCustomers().front();
  StepFor(1000);  // she comes in
  const TGamePoint at = bike->GetPosition();
  ASSERT_TRUE(bike->OnMouseUpCarrying({at.x + 60, at.y + 60}, customer));
  for (int tick = 0; tick < 3; ++tick) customer->FillGoals();
  customer->CheckRequests();
  ASSERT_EQ(customer->GetRequest(), kItemJuice);
  ASSERT_EQ(juice.GetPendingBarRequests(), 1);
  Produce(juice);
  const std::shared_ptr<TRequestItem> glass = juice.TakeItem();
  ASSERT_NE(glass, nullptr);
  const std::shared_ptr<TBrellumKesh> heroine = game.Model().GetKesh();
  heroine->PutInHand(TKeshHands::kFirst, glass);

  heroine->ArriveMachine(bike.get());
  EXPECT_EQ(customer->GetRequest(), TBrellumCustomer::kRequestNone) << "the juice met her order";
  EXPECT_EQ(juice.GetPendingBarRequests(), 0);
  EXPECT_FALSE(heroine->GetHands().Holds(glass.get()));
  EXPECT_TRUE(juice.GetItems().empty()) << "the drunk glass stands on the bar again";
  EXPECT_FALSE(Lists(game, glass)) << "the drunk glass still takes clicks";
}

}  // namespace
}  // namespace gym_test
