#include "game/gym/model/object_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/gym/model/object_tags.h"
#include "game/gym/model/score_types.h"
#include "game/gym/tutorial/tutorial_script.h"

namespace {

// Every definition number belongs to at most one machine or station kind: a number claimed
// twice would make one kind's objects behave as the other's.
TEST(ObjectKindsTest, DefinitionNumbersBelongToOneKindAtMost) {
  for (int number = -1; number <= 60; ++number) {
    const bool machine = MachineKindOfNumber(number) != nullptr;
    const bool station = StationKindOfNumber(number) != nullptr;
    EXPECT_FALSE(machine && station) << number;
  }
}

// A station hands out an item that has art to show, and each station kind is listed once,
// under the number range it answers for.
TEST(ObjectKindsTest, EveryStationGivesAnItemWithArt) {
  std::set<int> tags;
  for (const TStationKindInfo& row : AllStationKinds()) {
    const StationKind kind = row.kind;
    const TStationKindInfo* station = StationKindInfo(kind);
    ASSERT_NE(station, nullptr) << kind;
    EXPECT_EQ(StationKindOfNumber(station->firstNumber), station) << kind;
    EXPECT_EQ(StationKindOfNumber(station->lastNumber), station) << kind;
    const TItemKindInfo* item = ItemKindInfo(station->item);
    ASSERT_NE(item, nullptr) << kind;
    EXPECT_NE(item->art, nullptr) << kind;
    EXPECT_TRUE(tags.insert(station->objectTag).second) << "tag shared by station kind " << kind;
    // Recycling needs all three of its values, or none.
    EXPECT_EQ(station->recyclePoints != nullptr, station->recycleLabel != nullptr) << kind;
  }
  EXPECT_EQ(StationKindInfo(kStationNone), nullptr);
}

// The tags the first station kinds carry are fixed (tags follow the order of StationKind):
// a kind is appended, never inserted before these.
TEST(ObjectKindsTest, TheFirstStationKindsKeepTheirTags) {
  struct Case {
    StationKind kind;
    int tag;
  } const cases[] = {{kStationWater, 1303}, {kStationTowel, 1304}, {kStationJuice, 1305}, {kStationSnack, 1306}};
  for (const Case& c : cases) {
    ASSERT_NE(StationKindInfo(c.kind), nullptr) << c.kind;
    EXPECT_EQ(StationKindInfo(c.kind)->objectTag, c.tag) << StationKindInfo(c.kind)->name;
  }
}

// A kind of item is added by its row (and its station's) alone: every reader of the table
// must find in the row what it needs. This walks every row through those readers, so a
// half-filled row fails here rather than in play.
TEST(ObjectKindsTest, EveryItemRowHasWhatItsReadersNeed) {
  std::set<std::string> words;
  int row = 0;
  for (const TItemKindInfo& item : AllItemKinds()) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(ItemKindInfo(item.kind), &item) << "one row per kind";
    // A customer keeps its request thresholds in an array indexed by kind.
    EXPECT_GT(item.kind, kItemNone);
    EXPECT_LT(item.kind, kItemKindLimit);
    // The tutorial names it (as an item and as a request) and knows it by its kind.
    ASSERT_NE(item.word, nullptr);
    EXPECT_TRUE(words.insert(item.word).second) << "word shared: " << item.word;
    EXPECT_EQ(tutorial_names::ItemBit(str(item.word)), row);
    EXPECT_LT(row, 32) << "the tutorial keeps item names in 32-bit sets";
    EXPECT_EQ(tutorial_names::RequestKind(str(item.word)), item.kind);
    EXPECT_EQ(tutorial_names::ItemKindBit(item.kind), row);
    ASSERT_NE(item.art, nullptr);
    // Handing it over scores by its row: a use that scores needs its value, type and caption.
    if (item.use != TItemUse::kNone) {
      EXPECT_NE(item.points, nullptr);
      EXPECT_NE(item.scoreLabel, nullptr);
    }
    // Whoever takes it is counted as given: the scoreboard tells the item by its score
    // type, so a type of its own must be no other row's nor another scorer's; a shared
    // (unchained) type leaves the count to the customer.
    EXPECT_NE(item.givenStatistic, nullptr);
    if (item.scoreType != kScoreUnchained) {
      EXPECT_EQ(ItemKindOfScoreType(item.scoreType), &item) << "score type shared: " << item.scoreType;
      for (int other : {kScorePayment, kScoreColourMatch, kScoreSeating, kScoreTowelRecycling, kScoreBottleRecycling,
                        kScoreTv, kScoreRelationship, kScoreCleaning, kScoreShower})
        EXPECT_NE(item.scoreType, other) << "another scorer's type";
    } else {
      EXPECT_EQ(item.chainStatistic, nullptr) << "an unchained type never chains";
    }
    // A request chain is of requests.
    if (item.requestChainStatistic) EXPECT_NE(item.requestEvent, nullptr);
    // Statistics count up by one.
    for (const char* statistic :
         {item.givenStatistic, item.chainStatistic, item.requestChainStatistic, item.unaskedStatistic,
          item.requestStatistic})
      if (statistic) EXPECT_EQ(std::string(statistic).rfind("++", 0), 0u) << statistic;
    if (item.requestEvent) {
      // A request is the item's kind, so it must not be the shower's or the television's
      // request, and the bubble shows it at the row's place.
      EXPECT_NE(item.kind, tutorial_names::RequestKind(str("Shower")));
      EXPECT_NE(item.kind, tutorial_names::RequestKind(str("TV")));
      EXPECT_NE(item.requestStatistic, nullptr);
      // She says what the customer wants when she comes without it.
      EXPECT_NE(item.wantedLabel, nullptr);
      // What a customer asks for, the heroine can bring: a station gives it, or (the
      // toolbox) it lies in the level to mend the machine the request broke.
      const TStationKindInfo* station = StationKindOfItem(item.kind);
      EXPECT_TRUE(station != nullptr || item.requestBreaksMachine);
      // Only the level's own mender lies about with no station to give it.
      if (!station) EXPECT_TRUE(item.mendsMachines);
      // And a customer can take it, unless it mends the machine instead.
      EXPECT_TRUE(item.use != TItemUse::kNone || item.requestBreaksMachine);
    }
    // A machine the request breaks must be mendable by some row.
    if (item.requestBreaksMachine) {
      bool mender = false;
      for (const TItemKindInfo& other : AllItemKinds()) mender = mender || other.mendsMachines;
      EXPECT_TRUE(mender);
    }
    // A mender is the heroine's tool, never handed to a customer.
    if (item.mendsMachines) EXPECT_EQ(item.use, TItemUse::kNone);
    EXPECT_EQ(ItemMendsMachines(item.kind), item.mendsMachines);
    // The customer counts an item nobody asked for only as a drying one (sweat).
    if (item.unaskedStatistic) EXPECT_EQ(item.use, TItemUse::kDry);
    ++row;
  }
  EXPECT_FALSE(ItemMendsMachines(kItemKindLimit));
}

TEST(ObjectKindsTest, EveryStationRowHasWhatItsReadersNeed) {
  // Tags of objects that are not stations.
  std::set<int> tags = {kTagNone, kTagMachine,
                        kTagCustomer, kTagShower};
  int row = 0;
  for (const TStationKindInfo& station : AllStationKinds()) {
    SCOPED_TRACE(station.name);
    // The heroine tells a station by its tag.
    EXPECT_TRUE(tags.insert(station.objectTag).second) << "tag shared: " << station.objectTag;
    EXPECT_EQ(StationKindOfTag(station.objectTag), &station);
    // The tutorial names it by its word and by its objects' name.
    EXPECT_EQ(tutorial_names::StationWordBit(str(station.word)), row);
    EXPECT_EQ(tutorial_names::StationObjectBit(str(station.name)), row);
    EXPECT_LT(row, 32) << "the tutorial keeps station names in 32-bit sets";
    // It gives one kind of item, which a customer can take, and only it gives that kind.
    const TItemKindInfo* item = ItemKindInfo(station.item);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->use, TItemUse::kNone);
    EXPECT_EQ(StationKindOfItem(station.item), &station);
    // A station that makes its items is no shelf, and a shelf takes its items back.
    EXPECT_EQ(station.makesItems, station.style != TStationStyle::kShelf);
    // A shelf refills only from used items handed back: one of an item the customer keeps
    // would run out for good.
    if (station.style == TStationStyle::kShelf)
      EXPECT_TRUE(LeavesUsedItem(item->use))
          << "a shelf's item must be one the customer leaves behind (a drink or a drying item); "
             "give an item she keeps a bar or a counter (game/gym/README.md, \"Which station for which item\")";
    // A bar keeps what it makes for the customers who asked for it.
    if (station.style == TStationStyle::kBar)
      EXPECT_NE(item->requestEvent, nullptr) << "a bar hands out only an item customers ask for";
    // A bar shows the item in the making on its counter.
    if (station.style == TStationStyle::kBar) {
      EXPECT_NE(station.barMakingArt, nullptr);
      EXPECT_NE(station.barCounterArt, nullptr);
    }
    // A shelf shows its stock in places, the top upgrade's layout as many as the others';
    // the pop-ups of taking and handing back are a shelf's.
    if (station.style == TStationStyle::kShelf) {
      EXPECT_FALSE(station.itemPlaces.empty());
    } else {
      EXPECT_TRUE(station.itemPlaces.empty());
      EXPECT_FALSE(station.popupAfterTake || station.popupAfterEveryReturn);
    }
    EXPECT_TRUE(station.topItemPlaces.empty() || station.topItemPlaces.size() == station.itemPlaces.size());
    // The tutorial has a line for her holding its item.
    EXPECT_GT(station.tutorialHoldingLine, 0);
    ++row;
  }
}

TEST(ObjectKindsTest, EveryMachineRowHasWhatItsReadersNeed) {
  std::set<std::string> words, names;
  int row = 0;
  for (const TMachineKindInfo& machine : AllMachineKinds()) {
    SCOPED_TRACE(machine.name);
    // The tutorial names it by its word and finds its objects by their name.
    ASSERT_NE(machine.word, nullptr);
    ASSERT_NE(machine.name, nullptr);
    EXPECT_TRUE(words.insert(machine.word).second) << "word shared: " << machine.word;
    EXPECT_TRUE(names.insert(machine.name).second) << "name shared: " << machine.name;
    EXPECT_EQ(tutorial_names::MachineWordBit(str(machine.word)), row);
    EXPECT_EQ(tutorial_names::MachineObjectBit(str(machine.name)), row);
    EXPECT_LT(row, 32) << "the tutorial keeps machine names in 32-bit sets";
    // Its numbers, if it has any, are its own.
    for (int number = machine.firstNumber; number <= machine.lastNumber; ++number)
      EXPECT_EQ(MachineKindOfNumber(number), &machine) << number;
    ++row;
  }
}

// Where a station's items stand: by index in its places, its top upgrade's own layout, the
// nearest place for an index past them, and one spot for a station without places.
TEST(ObjectKindsTest, StationItemPlacesFollowTheRowAndTheUpgrade) {
  const TStationKindInfo& water = *StationKindInfo(kStationWater);
  const TStationKindInfo& towel = *StationKindInfo(kStationTowel);
  const TStationKindInfo& juice = *StationKindInfo(kStationJuice);
  struct Case {
    const TStationKindInfo* station;
    int number, index;
    TItemPlace place;
  } const cases[] = {
      {&water, water.firstNumber, 0, {2, 45}},  {&water, water.lastNumber, 0, {8, 37}},
      {&water, water.lastNumber, 1, {68, 15}},  {&water, water.firstNumber, 99, {90, 25}},
      {&water, water.firstNumber, -1, {2, 45}}, {&towel, towel.lastNumber, 7, {60, 28}},
      {&juice, juice.firstNumber, 3, {juice.itemX, juice.itemY}},
  };
  for (const Case& c : cases) {
    const TItemPlace place = StationItemPlace(*c.station, c.number, c.index);
    EXPECT_EQ(place.x, c.place.x) << c.station->name << " " << c.number << "/" << c.index;
    EXPECT_EQ(place.y, c.place.y) << c.station->name << " " << c.number << "/" << c.index;
  }
}

TEST(ObjectKindsTest, UnknownKindsHaveNoEntry) {
  const int unknown[] = {kItemNone, 5, kItemKindLimit, -1};
  for (int kind : unknown) EXPECT_EQ(ItemKindInfo(kind), nullptr) << kind;
  EXPECT_EQ(MachineKindOfNumber(40), nullptr);  // a shower
  // The number past every station's range: the next kind's to take.
  int pastStations = 0;
  for (const TStationKindInfo& station : AllStationKinds()) pastStations = std::max(pastStations, station.lastNumber + 1);
  EXPECT_EQ(StationKindOfNumber(pastStations), nullptr);
  // Scores no item owns, and the shared unchained type, find no item row.
  for (int type : {kScoreUnchained, kScoreTv, kScoreSeating, 0}) EXPECT_EQ(ItemKindOfScoreType(type), nullptr) << type;
}

}  // namespace
