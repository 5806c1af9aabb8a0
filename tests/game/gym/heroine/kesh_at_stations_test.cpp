// The heroine with real stations: what she gives back to a towel station and keeps, the
// power-up she fetches off the snack station, and what she says when her hands are full.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/object_kinds.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/stations/station_art.h"

namespace gym_object_test {
namespace {

class KeshAtStationsTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    for (const char* file : {"stand/s_idle1", "stand/s_idle2", "stand/s_idle3", "walk/west1", "walk/west2",
                             "walk/west3", "walk/south1", "walk/south2", "walk/south3", "walk/north1", "walk/north2",
                             "walk/north3", "walk/east1", "walk/east2", "walk/east3", "clean/clean", "advice/s_talk1",
                             "fixing/fixing"})
      AddArt(std::string("assets/images/characters/kesh/") + file, 4, 30, 60, 15, 60);
    Data("Kesh = { Kesh = { nSpeed = 200 } }");
    kesh_ = TBrellumKesh::Create("Kesh", TGame::kObjectLayer);
    kesh_->SetGame(&Game().Model());
    kesh_->Init();
    kesh_->SetObstacles({});
  }
  void TearDown() override {
    kesh_.reset();
    StationTest::TearDown();
  }

  std::shared_ptr<TRequestItem> Towel(int frame) {
    auto towel = TRequestItem::Create("assets/images/accessories/towel/normal.xml", kItemTowel,
                                      TGame::kObjectLayer);
    towel->SetFrame(frame);
    return towel;
  }
  // One 20-ms level update of the station and the heroine, with the clock moving on.
  void Tick(TStations* station = nullptr) {
    Advance(20);
    if (station) station->Update(20);
    kesh_->Update(20);
  }
  template <class Done>
  bool TickUntil(Done done, TStations* station = nullptr, int maxMs = 20000) {
    for (int ms = 0; ms < maxMs && !done(); ms += 20) Tick(station);
    return done();
  }

  // A used bottle lying on the floor, away from the stations: a job queued after a visit.
  std::shared_ptr<TRequestItem> FloorBottle() {
    auto bottle = TRequestItem::Create(ItemKindInfo(kItemWater)->art, kItemWater, TGame::kObjectLayer);
    bottle->SetFrame(TRequestItem::kFrameWaiting);
    bottle->SetPosition(300, 500, 0);
    bottle->SetVisible(true);
    return bottle;
  }
  void LoadStrings() {
    const std::string xml = gym_test::ReadWholeFile(gym_test::SupportFolder() + "/../../../../assets/strings.xml");
    TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  }
  // The texts shown over the gym since `from` (an index into the level's list), joined.
  std::string SaidSince(size_t from) {
    std::string said;
    const auto& texts = Game().Model().GetFloatingTexts();
    for (size_t i = from; i < texts.size(); ++i)
      if (texts[i]->GetText()) said += std::string(texts[i]->GetText()->GetString().c_str()) + "|";
    return said;
  }

  std::shared_ptr<TBrellumKesh> kesh_;
};

// At an empty towel station she gives back what is used, and a fresh towel only while the
// station is still empty at that step: one she has just refilled takes no fresh towel back.
TEST_F(KeshAtStationsTest, AtAnEmptyTowelStationSheKeepsAFreshTowelOnceAUsedOneRefilledIt) {
  constexpr int kNone = -1;
  constexpr int kFresh = TRequestItem::kFrameFresh;
  constexpr int kUsed = TRequestItem::kFrameUsed;
  struct Case {
    const char* what;
    int first, second;  // frames of the towels in her hands, kNone for an empty hand
    int returned;       // towels the station holds afterwards
    int kept;           // towels still in her hands
  } const cases[] = {
      {"used, then fresh", kUsed, kFresh, 1, 1},
      {"fresh, then used", kFresh, kUsed, 2, 0},
      {"fresh alone", kFresh, kNone, 1, 0},
      {"used alone", kUsed, kNone, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto station = MakeStation("Towel1");
    while (station->GetAvailableItems() > 0) ASSERT_NE(station->TakeItem(), nullptr);
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    if (c.first != kNone) kesh_->PutInHand(TKeshHands::kFirst, Towel(c.first));
    if (c.second != kNone) kesh_->PutInHand(TKeshHands::kSecond, Towel(c.second));
    kesh_->ArriveStation(station.get());
    EXPECT_EQ(station->GetAvailableItems(), c.returned);
    EXPECT_EQ(kesh_->GetHands().Count(), c.kept);
    if (c.kept > 0 && kesh_->GetHands().First()) {
      EXPECT_EQ(kesh_->GetHands().First()->GetFrame(), kFresh);
    }
  }
}

// A power-up waits on its station to be picked up: clicked, she walks to it, takes it into a
// free hand and the station no longer holds it.
TEST_F(KeshAtStationsTest, AClickedPowerUpIsFetchedOffItsStation) {
  auto snack = MakeStation("Snack1", 3);
  snack->StartRunning();
  ASSERT_TRUE(TickUntil([&] { return !snack->GetItems().empty() && snack->GetItems()[0]->IsVisible(); },
                        snack.get()));
  const std::shared_ptr<TRequestItem> powerUp = snack->GetItems()[0];
  ASSERT_EQ(powerUp->GetFrame(), TRequestItem::kFrameWaiting);
  auto towel = Towel(TRequestItem::kFrameFresh);
  kesh_->PutInHand(TKeshHands::kFirst, towel);

  kesh_->AddTask(powerUp.get());
  ASSERT_TRUE(kesh_->GetCurrentTask().has_value()) << "the task is kept, not dropped as stale";
  EXPECT_EQ(powerUp->GetPendingTasks(), 1);
  ASSERT_TRUE(TickUntil([&] { return kesh_->GetTaskCount() == 0; }, snack.get()));
  EXPECT_EQ(kesh_->GetHands().First(), towel);
  EXPECT_EQ(kesh_->GetHands().Second(), powerUp);
  EXPECT_EQ(powerUp->GetParent(), kesh_.get());
  EXPECT_EQ(powerUp->GetFrame(), TRequestItem::kFrameWaiting) << "a power-up keeps its look in her hand";
  EXPECT_EQ(powerUp->GetPendingTasks(), 0);
  EXPECT_TRUE(snack->GetItems().empty());
  EXPECT_EQ(snack->GetAvailableItems(), 0);
  // She walked to it: it stands at (30, 40) on the station at (700, 490).
  EXPECT_NEAR(kesh_->GetPosition().x, 700 + 30 + 8, 10);
  EXPECT_NEAR(kesh_->GetPosition().y, 490 + 40, 10);
}

// In the gym a station stands on the floor as an obstacle, and her spot for a power-up on it
// is pushed below it; with no floor there (here a wall, in the gym the screen's edge) she
// fetches the power-up from where she serves the station, not from the nearest cell she can
// reach.
TEST_F(KeshAtStationsTest, APowerUpWhereSheCannotStandIsFetchedFromWhereSheServesItsStation) {
  auto snack = MakeStation("Snack1", 3);
  snack->StartRunning();
  ASSERT_TRUE(TickUntil([&] { return !snack->GetItems().empty() && snack->GetItems()[0]->IsVisible(); },
                        snack.get()));
  const std::shared_ptr<TRequestItem> powerUp = snack->GetItems()[0];
  const TRect station = snack->GetBounds(-1);
  kesh_->SetObstacles({station, TRect(station.left, station.bottom, 800, 600)});

  kesh_->AddTask(powerUp.get());
  ASSERT_TRUE(TickUntil([&] { return kesh_->GetTaskCount() == 0; }, snack.get()));
  EXPECT_EQ(kesh_->GetHands().First(), powerUp);
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{station.left - snack->GetWidth() / 4, station.bottom}));
}

// The snack station takes no clicks itself, so the only visit it gets is hers to fetch a
// power-up: taking its last one sets it making the next, which she can fetch in turn.
TEST_F(KeshAtStationsTest, TakingTheLastPowerUpSetsTheSnackStationMakingAnother) {
  auto snack = MakeStation("Snack1", 3);
  snack->StartRunning();
  const auto ready = [&] { return !snack->GetItems().empty() && snack->GetItems()[0]->IsVisible(); };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(TickUntil(ready, snack.get())) << "the station makes a power-up";
    const std::shared_ptr<TRequestItem> powerUp = snack->GetItems()[0];
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    kesh_->AddTask(powerUp.get());
    ASSERT_TRUE(TickUntil([&] { return kesh_->GetTaskCount() == 0; }, snack.get()));
    ASSERT_EQ(kesh_->GetHands().First(), powerUp);
    EXPECT_EQ(snack->GetAvailableItems(), 0);
    EXPECT_TRUE(snack->IsProducing()) << "an empty snack station starts on the next one";
  }
}

// A click on the snack cart goes to its power-up, so reaching for that is her one visit to it:
// with both hands full she gives back there the power-ups she holds (a hand is free again; the
// cart keeps its own), and says so in every station's words; holding none, her hands are full.
TEST_F(KeshAtStationsTest, ReachingForAPowerUpWithBothHandsFullPutsDownTheOnesSheHolds) {
  const std::string xml = gym_test::ReadWholeFile(gym_test::SupportFolder() + "/../../../../assets/strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  struct Case {
    const char* what;
    int first, second;  // item kinds in her hands
    int heldAfter;
    int keptKind;  // what is left in her hand, 0 for nothing
    const char* said;
  } const cases[] = {
      {"two power-ups", kItemPowerUp, kItemPowerUp, 0, 0, "Both power bars put back"},
      {"a power-up and a bottle", kItemPowerUp, kItemWater, 1, kItemWater, "Power bar put back"},
      {"a bottle and a power-up", kItemWater, kItemPowerUp, 1, kItemWater, "Power bar put back"},
      {"a bottle and a towel", kItemWater, kItemTowel, 2, kItemWater, "Hands full!"},
  };
  const auto& texts = Game().Model().GetFloatingTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    kesh_->PutInHand(TKeshHands::kFirst, TRequestItem::Create(ItemKindInfo(c.first)->art, c.first, TGame::kObjectLayer));
    kesh_->PutInHand(TKeshHands::kSecond,
                     TRequestItem::Create(ItemKindInfo(c.second)->art, c.second, TGame::kObjectLayer));
    auto snack = MakeStation("Snack1", 3);
    snack->StartRunning();
    ASSERT_TRUE(TickUntil([&] { return !snack->GetItems().empty() && snack->GetItems()[0]->IsVisible(); },
                          snack.get()));
    const std::shared_ptr<TRequestItem> waiting = snack->GetItems()[0];
    const size_t before = texts.size();
    kesh_->AddTask(waiting.get());
    ASSERT_TRUE(TickUntil([&] { return kesh_->GetTaskCount() == 0; }, snack.get()));
    EXPECT_EQ(kesh_->GetHands().Count(), c.heldAfter);
    if (c.keptKind != 0) {
      ASSERT_NE(kesh_->GetHands().First(), nullptr);
      EXPECT_EQ(kesh_->GetHands().First()->GetItemKind(), c.keptKind);
    }
    // Nothing is taken in that visit: the cart's power-up waits for the next.
    ASSERT_EQ(snack->GetItems().size(), 1u);
    EXPECT_EQ(snack->GetItems()[0], waiting);
    EXPECT_EQ(waiting->GetParent(), snack.get());
    EXPECT_EQ(waiting->GetPendingTasks(), 0);
    ASSERT_GT(texts.size(), before);
    const std::string shown = texts.back()->GetText()->GetString().c_str();
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
  }
}

// At the snack cart while it makes its next one (none on it), full hands give back the power
// bars she holds as they do with one on it, and the make goes on; holding none, her hands are
// full.
TEST_F(KeshAtStationsTest, AtTheCartMakingItsNextOneFullHandsGiveItsPowerBarsBack) {
  LoadStrings();
  struct Case {
    const char* what;
    int first, second;  // item kinds in her hands
    int heldAfter;
    const char* said;
  } const cases[] = {
      {"two power-ups", kItemPowerUp, kItemPowerUp, 0, "Both power bars put back"},
      {"a bottle and a power-up", kItemWater, kItemPowerUp, 1, "Power bar put back"},
      {"a bottle and a towel", kItemWater, kItemTowel, 2, "Hands full!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    kesh_->PutInHand(TKeshHands::kFirst, TRequestItem::Create(ItemKindInfo(c.first)->art, c.first, TGame::kObjectLayer));
    kesh_->PutInHand(TKeshHands::kSecond,
                     TRequestItem::Create(ItemKindInfo(c.second)->art, c.second, TGame::kObjectLayer));
    auto snack = MakeStation("Snack1", 3);
    snack->StartRunning();
    ASSERT_TRUE(snack->IsProducing());
    ASSERT_EQ(snack->GetAvailableItems(), 0);
    const size_t saidBefore = Game().Model().GetFloatingTexts().size();
    kesh_->ArriveStation(snack.get());
    EXPECT_EQ(kesh_->GetHands().Count(), c.heldAfter);
    EXPECT_EQ(kesh_->GetHands().CountKind(kItemPowerUp), 0);
    EXPECT_NE(SaidSince(saidBefore).find(c.said), std::string::npos) << SaidSince(saidBefore);
    EXPECT_TRUE(snack->IsProducing()) << "the make goes on";
  }
}

// She carries two items at most. With both hands full, a visit to a station that gives
// nothing back and takes nothing says why over her head, as an empty station says it is
// empty; a visit that does something says nothing of her hands, and an empty station says
// only that it is empty.
TEST_F(KeshAtStationsTest, WithBothHandsFullAVisitThatTakesNothingSaysSo) {
  const std::string xml = gym_test::ReadWholeFile(gym_test::SupportFolder() + "/../../../../assets/strings.xml");
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(xml.data(), xml.size(), "strings.xml");
  struct Held {
    int kind;
    int frame;
  };
  constexpr Held kFreshTowel{kItemTowel, TRequestItem::kFrameFresh};
  constexpr Held kUsedBottle{kItemWater, TRequestItem::kFrameUsed};
  constexpr Held kFreshBottle{kItemWater, TRequestItem::kFrameFresh};
  constexpr Held kNothing{0, 0};
  struct Case {
    const char* what;
    const char* station;
    bool emptied;  // the station's items taken away first
    Held first, second;
    const char* said;  // the text shown over her, or none
    int heldAfter;
    bool orderWithdrawn;  // at the bar: the glass made is for nobody now
  } const cases[] = {
      {"two fresh towels at the water station", "Water1", false, kFreshTowel, kFreshTowel, "Hands full!", 2, false},
      {"two fresh towels at an empty water station", "Water1", true, kFreshTowel, kFreshTowel, "No water left!", 2,
       false},
      {"two used bottles back at the water station", "Water1", false, kUsedBottle, kUsedBottle, nullptr, 0, false},
      {"a towel and a bottle at the juice bar", "Juice1", false, kFreshTowel, kFreshBottle, "Hands full!", 2, false},
      // Nothing to take and nothing to give back: the visit came to nothing, and she says why.
      {"free hands at a bar whose order was withdrawn", "Juice1", false, kNothing, kNothing, "No juice order now!", 0,
       true},
      {"a towel at the water station", "Water1", false, kFreshTowel, kNothing, nullptr, 2, false},
  };
  const auto& texts = Game().Model().GetFloatingTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    for (const auto& [hand, held] : {std::pair{TKeshHands::kFirst, c.first}, std::pair{TKeshHands::kSecond, c.second}})
      if (held.kind != 0) {
        auto item = TRequestItem::Create(ItemKindInfo(held.kind)->art, held.kind, TGame::kObjectLayer);
        item->SetFrame(held.frame);
        kesh_->PutInHand(hand, item);
      }
    auto station = MakeStation(c.station);
    if (station->IsBar()) {
      station->AddBarRequest();
      station->StartProduction();
      ASSERT_TRUE(TickUntil([&] { return station->HasItemReady(); }, station.get()));
      if (c.orderWithdrawn) station->RemoveBarRequest();
    }
    while (c.emptied && station->GetAvailableItems() > 0) ASSERT_NE(station->TakeItem(), nullptr);
    const size_t before = texts.size();
    kesh_->ArriveStation(station.get());
    EXPECT_EQ(kesh_->GetHands().Count(), c.heldAfter);
    if (!c.said) {
      EXPECT_EQ(texts.size(), before);
      continue;
    }
    ASSERT_EQ(texts.size(), before + 1);
    const std::string shown = texts.back()->GetText()->GetString().c_str();
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
  }

  // An item on the floor she cannot pick up, as well.
  auto bottle = TRequestItem::Create(ItemKindInfo(kItemWater)->art, kItemWater, TGame::kObjectLayer);
  bottle->SetFrame(TRequestItem::kFrameWaiting);
  const size_t before = texts.size();
  kesh_->ArriveItem(bottle.get());
  EXPECT_EQ(kesh_->GetHands().Count(), 2);
  ASSERT_EQ(texts.size(), before + 1);
  EXPECT_NE(std::string(texts.back()->GetText()->GetString().c_str()).find("Hands full!"), std::string::npos);
}

// A visit with a free hand to a station whose item is on its way waits there for it rather
// than giving up: the glass a bar pours for a customer who asked, or the bottle or towel
// just handed back that a shelf still puts away. Her tick stays on the station while she
// waits; then she takes the item, and the job queued after the visit still follows.
TEST_F(KeshAtStationsTest, AtAStationWhoseItemIsOnItsWaySheWaitsForItAndKeepsHerList) {
  LoadStrings();
  struct Case {
    const char* what;
    const char* station;
    int item;
  } const cases[] = {
      {"a glass pouring for a request", "Juice1", kItemJuice},
      {"a bottle handed back to the emptied water shelf", "Water1", kItemWater},
      {"a towel handed back to the emptied towel shelf", "Towel1", kItemTowel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->ResetTasks();
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    auto station = MakeStation(c.station);
    // Her first visit starts the item coming: the bar starts the glass asked for; the shelf,
    // emptied, takes a used item back.
    if (station->IsBar()) {
      station->AddBarRequest();
    } else {
      while (station->GetAvailableItems() > 0) ASSERT_NE(station->TakeItem(), nullptr);
      ASSERT_TRUE(TickUntil([&] { return station->GetState() == TStations::kStateIdle; }, station.get()));
      auto used = TRequestItem::Create(ItemKindInfo(c.item)->art, c.item, TGame::kObjectLayer);
      used->SetFrame(TRequestItem::kFrameUsed);
      kesh_->PutInHand(TKeshHands::kFirst, used);
    }
    kesh_->AddTask(station.get());
    ASSERT_TRUE(TickUntil([&] { return kesh_->GetTaskCount() == 0; }, station.get()));
    ASSERT_EQ(kesh_->GetHands().Count(), 0);
    ASSERT_FALSE(station->HasItemReady());
    ASSERT_TRUE(station->HasItemComing());

    // Sent again at once, then somewhere else.
    const size_t saidBefore = Game().Model().GetFloatingTexts().size();
    const auto later = FloorBottle();
    kesh_->AddTask(station.get());
    kesh_->AddTask(later.get());
    for (int i = 0; i < 5; ++i) Tick(station.get());
    ASSERT_TRUE(station->HasItemComing()) << "the item came too soon to see her wait";
    ASSERT_TRUE(kesh_->GetCurrentTask().has_value());
    EXPECT_TRUE(kesh_->GetCurrentTask()->Is<TStations>()) << "she waits at the station";
    EXPECT_EQ(station->GetPendingTasks(), 1) << "its tick stays while she waits";
    EXPECT_EQ(kesh_->GetTaskCount(), 2);

    ASSERT_TRUE(TickUntil([&] { return kesh_->GetHands().HoldsKind(c.item); }, station.get()))
        << "she never took the item";
    EXPECT_EQ(kesh_->GetHands().First()->GetFrame(), TRequestItem::kFrameFresh);
    EXPECT_EQ(station->GetPendingTasks(), 0);
    EXPECT_EQ(later->GetPendingTasks(), 1) << "the job after the visit was dropped";
    ASSERT_TRUE(TickUntil([&] { return kesh_->GetTaskCount() == 0; }, station.get()));
    EXPECT_EQ(kesh_->GetHands().Second(), later);
    EXPECT_EQ(SaidSince(saidBefore), "");
  }
}

// A bar's item, ready or in the making, that she may not take: nobody has asked for it, its
// order went with its customer, she holds one already for every request, or her hands are
// full. The visit says why, and her list stays: the jobs after it (most often to the customer
// whose glass she holds, or to others) are still done.
TEST_F(KeshAtStationsTest, AtABarWhoseItemIsNotHersToTakeSheSaysWhy) {
  LoadStrings();
  enum class Asked { kNobody, kHeldAlready, kWithdrawnBeforeSheComes, kWithdrawnWhileSheWaits };
  struct Case {
    const char* what;
    bool ready;  // the item stands ready; else it is in the making
    Asked asked;
    bool handsFull;
    const char* said;
    bool listKept;
  } const cases[] = {
      {"ready, she holds the one asked for", true, Asked::kHeldAlready, false, "Has a glass for every order!", true},
      {"ready, its order gone before she comes", true, Asked::kWithdrawnBeforeSheComes, false, "No juice order now!",
       true},
      {"in the making, nobody asked", false, Asked::kNobody, false, "No juice order now!", true},
      {"in the making, she holds the one asked for", false, Asked::kHeldAlready, false, "Has a glass for every order!", true},
      {"in the making, the request withdrawn while she waits", false, Asked::kWithdrawnWhileSheWaits, false,
       "No juice order now!", true},
      {"in the making, both hands full", false, Asked::kNobody, true, "Hands full!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->ResetTasks();
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    auto bar = MakeStation("Juice1");
    if (c.asked != Asked::kNobody) bar->AddBarRequest();
    if (c.asked == Asked::kHeldAlready) {
      bar->StartProduction();
      ASSERT_TRUE(TickUntil([&] { return bar->HasItemReady(); }, bar.get()));
      kesh_->PutInHand(TKeshHands::kFirst, bar->TakeItem());
    }
    if (c.handsFull) {
      kesh_->PutInHand(TKeshHands::kFirst, Towel(TRequestItem::kFrameFresh));
      kesh_->PutInHand(TKeshHands::kSecond, Towel(TRequestItem::kFrameFresh));
    }
    bar->StartProduction();
    if (c.ready) ASSERT_TRUE(TickUntil([&] { return !bar->IsProducing(); }, bar.get()));
    if (c.asked == Asked::kWithdrawnBeforeSheComes) bar->RemoveBarRequest();
    ASSERT_FALSE(bar->HasItemReady());

    const size_t saidBefore = Game().Model().GetFloatingTexts().size();
    const auto later = FloorBottle();
    kesh_->AddTask(bar.get());
    kesh_->AddTask(later.get());
    if (c.asked == Asked::kWithdrawnWhileSheWaits) {
      ASSERT_TRUE(TickUntil([&] { return kesh_->GetPath().empty(); }, bar.get()));
      for (int i = 0; i < 5; ++i) Tick(bar.get());
      ASSERT_EQ(bar->GetPendingTasks(), 1) << "she waits for the glass asked for";
      bar->RemoveBarRequest();
    }
    ASSERT_TRUE(TickUntil([&] { return bar->GetPendingTasks() == 0; }, bar.get()));
    EXPECT_NE(SaidSince(saidBefore).find(c.said), std::string::npos) << SaidSince(saidBefore);
    EXPECT_EQ(later->GetPendingTasks(), c.listKept ? 1 : 0);
    EXPECT_EQ(bar->GetItems().size(), c.ready ? 1u : 0u) << "she took nothing";
  }
}

// Two customers asked for juice; she holds the first one's glass and a towel, and the bar's
// second glass stands ready. Full hands give back: her glass stands on the bar beside the
// other, both kept for the two orders, and she says so. No glass is lost: with a hand free
// she then fetches one glass, and the other waits for the second order.
TEST_F(KeshAtStationsTest, AGlassGivenBackAtTheBarStandsOnItForItsOrder) {
  LoadStrings();
  auto bar = MakeStation("Juice1");
  bar->AddItemsToParent();
  bar->AddBarRequest();
  bar->AddBarRequest();
  bar->StartProduction();
  ASSERT_TRUE(TickUntil([&] { return bar->HasItemReady(); }, bar.get()));
  const std::shared_ptr<TRequestItem> hers = bar->TakeItem();
  kesh_->PutInHand(TKeshHands::kFirst, hers);
  kesh_->PutInHand(TKeshHands::kSecond, Towel(TRequestItem::kFrameFresh));
  bar->StartProduction();
  ASSERT_TRUE(TickUntil([&] { return bar->HasItemReady(); }, bar.get()));
  ASSERT_EQ(bar->GetItems().size(), 1u);

  const size_t saidBefore = Game().Model().GetFloatingTexts().size();
  kesh_->ArriveStation(bar.get());
  EXPECT_NE(SaidSince(saidBefore).find("Glass put back"), std::string::npos) << SaidSince(saidBefore);
  EXPECT_FALSE(kesh_->GetHands().HoldsKind(kItemJuice));
  EXPECT_TRUE(kesh_->GetHands().HoldsKind(kItemTowel));
  ASSERT_EQ(bar->GetItems().size(), 2u) << "the glass she gave back was lost";
  EXPECT_EQ(bar->GetAvailableItems(), 2);
  EXPECT_EQ(bar->GetReservedBarItems(), 2) << "each glass is kept for an order";
  EXPECT_EQ(hers->GetParent(), bar.get());
  for (const auto& glass : bar->GetItems()) {
    EXPECT_TRUE(glass->IsVisible());
    ASSERT_NE(glass->GetGlow(), nullptr);
    EXPECT_TRUE(glass->GetGlow()->IsVisible()) << "a glass kept for an order glows";
  }
  EXPECT_NE(bar->GetItems()[0]->GetPosition().x, bar->GetItems()[1]->GetPosition().x)
      << "the two glasses stand side by side, not one on the other";
  EXPECT_TRUE(Game().Model().GetRequestItems().end() !=
              std::find(Game().Model().GetRequestItems().begin(), Game().Model().GetRequestItems().end(), hers))
      << "the glass given back takes clicks again";

  // A hand free: the next visit takes one glass, the other stays for the second order.
  kesh_->ArriveStation(bar.get());
  EXPECT_EQ(kesh_->GetHands().CountKind(kItemJuice), 1);
  EXPECT_EQ(bar->GetItems().size(), 1u);
  EXPECT_TRUE(bar->HasItemReady());
}

// A station kind is added by its row of the kinds table: for every row, a station of that
// kind is one she takes tasks to, and at it she comes away with the item it gives (a bar
// once a customer has asked for one, a counter once it has made one).
TEST_F(KeshAtStationsTest, AtAStationOfEveryKindInTheTableSheTakesItsItem) {
  std::string machines = "Machines = {";
  for (const TStationKindInfo& info : AllStationKinds()) {
    machines += std::string(" Walk") + info.name + "1 = { sAssetPath = 'st/water1', nID = " +
                std::to_string(info.firstNumber) + ", nNumberUnit = " + (info.makesItems ? "0" : "2") +
                ", nTimeAction = 1 },";
    // The item's art, under its path without the ".xml".
    const std::string art = ItemKindInfo(info.item)->art;
    AddArt(art.substr(0, art.size() - 4), 3, 12, 16);
  }
  Data(machines + " }");

  for (const TStationKindInfo& info : AllStationKinds()) {
    SCOPED_TRACE(info.name);
    kesh_->ResetTasks();
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    auto station = MakeStation((std::string("Walk") + info.name + "1").c_str());
    ASSERT_EQ(station->GetStationKind(), info.kind);
    EXPECT_EQ(station->GetKind(), info.objectTag);
    kesh_->AddTask(station.get());
    EXPECT_EQ(kesh_->GetTaskCount(), 1) << "a station of this kind is a task of hers";
    kesh_->ResetTasks();

    if (info.style == TStationStyle::kBar) {
      station->AddBarRequest();
      station->StartProduction();
    }
    if (info.style == TStationStyle::kCounter) station->StartRunning();
    ASSERT_TRUE(TickUntil([&] { return station->HasItemReady(); }, station.get()));
    kesh_->ArriveStation(station.get());
    ASSERT_NE(kesh_->GetHands().First(), nullptr);
    EXPECT_EQ(kesh_->GetHands().First()->GetItemKind(), info.item);
  }
}

}  // namespace
}  // namespace gym_object_test
