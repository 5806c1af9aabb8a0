// Stations clicked as a player clicks them on a real day: Kesh carries two things; a click on
// a station takes another of its items while a hand is free, and with both hands full gives
// back the station's items she holds. Each step says on screen what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class StationClicksTest : public BotBench {
 protected:
  // The words are the player's own, not their labels.
  StationClicksTest() { EXPECT_TRUE(TPlatform::GetInstance()->GetStringTable()->Load("assets/strings.xml")); }

  void Click(const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
  }

  // The day in play, its stations found.
  TLevelModel* StartDay(int level) {
    TGame* game = Load(level);
    if (!game) return nullptr;
    SendButton("lets_workout");
    Step();
    TLevelModel& model = game->Model();
    for (const auto& station : model.GetStations())
      if (station->IsVisible()) stations_[station->GetStationKind()] = station;
    kesh_ = model.GetKesh();
    return kesh_ ? &model : nullptr;
  }
  TStations& Station(StationKind kind) { return *stations_[kind]; }
  // A point inside the station's hit rectangle.
  TGamePoint On(StationKind kind) {
    const TStations& station = Station(kind);
    const TRect hit = StationKindInfo(kind)->hitArea;
    const TGamePoint at{station.GetPosition().x + (hit.left + hit.right) / 2,
                        station.GetPosition().y + (hit.top + hit.bottom) / 2};
    EXPECT_TRUE(station.IsOnStation(at));
    return at;
  }

  // An item of the station's, used by a customer who left it on the floor by (x, y).
  std::shared_ptr<TRequestItem> LeaveOnFloor(TLevelModel& model, StationKind from, int x, int y) {
    auto item = Station(from).TakeItem();
    if (!item) return nullptr;
    item->SetFrame(TRequestItem::kFrameWaiting);
    item->SetVisible(true);
    // Put down as a customer leaves one: near (x, y), clear of the machines and of what lies there.
    item->PutDownOnFloor({x, y});
    model.AddCleanupCount(1);
    return item;
  }
  static TGamePoint On(TRequestItem& item) {
    const TRect bounds = item.GetGameBounds();
    const TGamePoint at{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    EXPECT_TRUE(item.IsOnItem(at));
    return at;
  }

  // Clicks, checks that the click gave her one job more, and lets her do her list; answers
  // the words said over the gym meanwhile, joined by "|".
  std::string ClickAndWait(const TGamePoint& at) {
    const int jobs = kesh_->GetTaskCount();
    Click(at);
    EXPECT_EQ(kesh_->GetTaskCount(), jobs + 1) << "the click gave her no job";
    std::string said;
    // Known by the texts themselves, held so that none is taken for another: a word said as
    // an earlier one goes leaves their count as it was.
    std::vector<std::shared_ptr<TMovingParticle>> seen = Game()->Model().GetFloatingTexts();
    for (int ms = 0; ms < 20000; ms += TGame::kUpdatePeriodMs) {
      Step();
      for (const auto& text : Game()->Model().GetFloatingTexts()) {
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
        seen.push_back(text);
        if (text->GetText()) said += std::string(text->GetText()->GetString().c_str()) + "|";
      }
      if (kesh_->GetTaskCount() == 0 && !kesh_->IsBusy()) break;
    }
    EXPECT_EQ(kesh_->GetTaskCount(), 0) << "she never finished her list";
    return said;
  }
  static std::string Words(const char* label) {
    return TPlatform::GetInstance()->GetStringTable()->GetString(label).c_str();
  }
  int Holds(int kind) const { return kesh_->GetHands().CountKind(kind); }
  // Fresh items of the kinds in her hands, the first kind in the first hand.
  void Hold(TLevelModel& model, const std::vector<int>& kinds) {
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    TKeshHands::Hand hand = TKeshHands::kFirst;
    for (const int kind : kinds) {
      auto item = TRequestItem::Create(ItemKindInfo(kind)->art, kind, TGame::kObjectLayer);
      item->SetGame(&model);
      item->SetFrame(ItemKindInfo(kind)->keepsWaitingLook ? TRequestItem::kFrameWaiting : TRequestItem::kFrameFresh);
      item->SetVisible(true);
      kesh_->PutInHand(hand, item);
      hand = TKeshHands::kSecond;
    }
  }
  // The words shown now that read `words`, with where each is drawn.
  std::vector<TRect> Shown(TLevelModel& model, const std::string& words) const {
    std::vector<TRect> at;
    const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
    for (const auto& text : model.GetFloatingTexts())
      if (text->IsVisible() && text->GetText() &&
          std::string(text->GetText()->GetString().c_str()).find(words) != std::string::npos)
        at.push_back(text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay)));
    return at;
  }
  static bool Overlap(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }
  // A word about the snack cart stands over the cart, not over the juice bar it stands by.
  void ExpectOverTheCart(const TRect& word) {
    const TRect cart = Station(kStationSnack).GetBounds(-1);
    const TStations& bar = Station(kStationJuice);
    const TRect barArea = StationKindInfo(kStationJuice)->hitArea;
    const TRect onBar(bar.GetPosition().x + barArea.left, bar.GetPosition().y + barArea.top,
                      bar.GetPosition().x + barArea.right, bar.GetPosition().y + barArea.bottom);
    EXPECT_TRUE(Overlap(word, cart)) << "the word at " << Describe(word) << ", the cart at " << Describe(cart);
    EXPECT_FALSE(Overlap(word, onBar)) << "the word at " << Describe(word) << ", the bar at " << Describe(onBar);
  }

  std::shared_ptr<TBrellumKesh> kesh_;
  std::shared_ptr<TStations> stations_[kStationSnack + 1];
};

// Day 1.6, as a player met it: holding a bottle, the water station (meant as a give-back),
// a used towel on the floor, another, the towel station. The rule stands (a free hand takes
// another bottle; full hands take no towel), and every step says what it did; then the water
// station again gives both bottles back, and the towels go back to their station.
TEST_F(StationClicksTest, EveryStepOfAMisreadGiveBackSaysWhatItDid) {
  TLevelModel* model = StartDay(6);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(stations_[kStationWater] && stations_[kStationTowel]);
  const auto first = LeaveOnFloor(*model, kStationTowel, 300, 400);
  const auto second = LeaveOnFloor(*model, kStationTowel, 360, 400);
  ASSERT_TRUE(first && second);

  // She fetches the bottle she holds when the player starts.
  ClickAndWait(On(kStationWater));
  ASSERT_EQ(Holds(kItemWater), 1);

  // "Take it back to its station": a hand is free, so she takes a second, and says so.
  std::string said = ClickAndWait(On(kStationWater));
  EXPECT_EQ(Holds(kItemWater), 2);
  EXPECT_NE(said.find(Words("secondBottle")), std::string::npos) << said;

  // Her hands are full: neither towel can be picked up, and each visit says so.
  for (const auto& towel : {first, second}) {
    said = ClickAndWait(On(*towel));
    EXPECT_NE(said.find(Words("handsFull")), std::string::npos) << said;
    EXPECT_EQ(towel->GetParent(), model->GetRootSprite()) << "the towel lies where it was";
    EXPECT_EQ(Holds(kItemWater), 2);
  }

  // Nothing of the towel station's to give back, and no hand free: she says so.
  said = ClickAndWait(On(kStationTowel));
  EXPECT_NE(said.find(Words("handsFull")), std::string::npos) << said;
  EXPECT_EQ(Holds(kItemWater), 2);

  // Full hands give back: both bottles go back to the water station, which says so.
  const int bottles = Station(kStationWater).GetAvailableItems();
  said = ClickAndWait(On(kStationWater));
  EXPECT_EQ(kesh_->GetHands().Count(), 0);
  EXPECT_EQ(Station(kStationWater).GetAvailableItems(), bottles + 2);
  EXPECT_NE(said.find(Words("bottlesPutBack")), std::string::npos) << said;

  // Now the towels: each is picked up, and both go back at one visit to their station.
  for (const auto& towel : {first, second}) ClickAndWait(On(*towel));
  EXPECT_EQ(Holds(kItemTowel), 2);
  const int towels = Station(kStationTowel).GetAvailableItems();
  said = ClickAndWait(On(kStationTowel));
  EXPECT_EQ(kesh_->GetHands().Count(), 0);
  EXPECT_EQ(Station(kStationTowel).GetAvailableItems(), towels + 2);
  EXPECT_NE(said.find(Words("scoreRecyTowel")), std::string::npos) << said;
  EXPECT_EQ(model->GetCleanupCount(), 0);
  Close();
}


// The snack cart (day 1.8) is clicked as a player clicks any station: anywhere on its picture.
// With a power bar on it the click sends Kesh for the bar; while it makes the next one it says
// so; and with both hands full a visit gives her power bars back, named as everywhere else.
TEST_F(StationClicksTest, EveryClickOnTheSnackCartIsServedOrAnswered) {
  TLevelModel* model = StartDay(8);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(stations_[kStationSnack]);
  TStations& cart = Station(kStationSnack);
  const TRect picture = cart.GetBounds(-1);
  ASSERT_EQ(cart.GetItems().size(), 1u);
  const TRect bar = cart.GetItems().front()->GetGameBounds();
  // On the cart's basket, beside the bar: above it, and below it.
  const TGamePoint besideTheBar[] = {{(bar.left + bar.right) / 2, picture.top + 4},
                                     {(bar.left + bar.right) / 2, picture.bottom - 4}};
  for (const TGamePoint& at : besideTheBar) ASSERT_FALSE(cart.GetItems().front()->IsOnItem(at));
  // Said by anyone since the last look, joined by "|".
  size_t seen = model->GetFloatingTexts().size();
  const auto saidSince = [&] {
    std::string said;
    const auto& texts = model->GetFloatingTexts();
    for (size_t i = std::min(seen, texts.size()); i < texts.size(); ++i)
      if (texts[i]->GetText()) said += std::string(texts[i]->GetText()->GetString().c_str()) + "|";
    seen = texts.size();
    return said;
  };

  // A bar on the cart: a click beside it is a click on the cart, and she fetches the bar.
  ClickAndWait(besideTheBar[0]);
  EXPECT_EQ(Holds(kItemPowerUp), 1);

  // The cart makes the next one: a click on it says so, and gives her no job.
  ASSERT_EQ(cart.GetAvailableItems(), 0);
  saidSince();
  Click(besideTheBar[1]);
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  EXPECT_NE(saidSince().find(Words("snackCartMaking")), std::string::npos);

  // Both hands full, one a power bar: a visit to the cart gives the bar back, and says so.
  while (cart.GetAvailableItems() == 0 || !cart.GetItems().front()->IsVisible()) Step();
  const auto towel = LeaveOnFloor(*model, kStationTowel, 300, 400);
  ASSERT_TRUE(towel);
  ClickAndWait(On(*towel));
  ASSERT_TRUE(kesh_->GetHands().IsFull());
  const std::string said = ClickAndWait(besideTheBar[0]);
  EXPECT_EQ(Holds(kItemPowerUp), 0);
  EXPECT_EQ(Holds(kItemTowel), 1);
  EXPECT_NE(said.find(Words("powerBarPutBack")), std::string::npos) << said;
  Close();
}

// The cart makes its next power bar. A click on it with both hands full of power bars (or of
// a power bar and something else) sends Kesh to give them back there, as with a bar on it;
// full hands of other things have nothing to give back there: the cart says it is making one,
// and she gets no job.
TEST_F(StationClicksTest, WhileTheCartMakesABarFullHandsOfPowerBarsGoBackThere) {
  TLevelModel* model = StartDay(8);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(stations_[kStationSnack] && stations_[kStationJuice]);
  TStations& cart = Station(kStationSnack);
  const TRect picture = cart.GetBounds(-1);
  const TGamePoint onCart{(picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2};
  struct Case {
    const char* what;
    std::vector<int> held;
    int jobs;           // her jobs after the click
    const char* label;  // what is said: at her visit, or by the cart
    int heldAfter;
  } const cases[] = {
      {"two power bars", {kItemPowerUp, kItemPowerUp}, 1, "powerBarsPutBack", 0},
      {"a bottle and a power bar", {kItemWater, kItemPowerUp}, 1, "powerBarPutBack", 1},
      {"a bottle and a towel", {kItemWater, kItemTowel}, 0, "snackCartMaking", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->ResetTasks();
    kesh_->Place(600, 300);
    // Its bar taken, the cart makes the next.
    if (cart.GetAvailableItems() > 0) {
      ASSERT_NE(cart.TakeItem(), nullptr);
      cart.StartRunning();
    }
    ASSERT_TRUE(cart.IsProducing());
    Hold(*model, c.held);
    const std::vector<std::shared_ptr<TMovingParticle>> before(model->GetFloatingTexts().begin(),
                                                                model->GetFloatingTexts().end());
    std::string said;
    const auto noteNewWords = [&] {
      for (const auto& text : model->GetFloatingTexts())
        if (text->GetText() && std::find(before.begin(), before.end(), text) == before.end())
          said += std::string(text->GetText()->GetString().c_str()) + "|";
    };
    Click(onCart);
    EXPECT_EQ(kesh_->GetTaskCount(), c.jobs);
    for (int ms = 0; ms < 20000 && kesh_->GetTaskCount() > 0; ms += TGame::kUpdatePeriodMs) Step();
    noteNewWords();
    EXPECT_NE(said.find(Words(c.label)), std::string::npos) << said;
    EXPECT_EQ(kesh_->GetHands().Count(), c.heldAfter);
    EXPECT_EQ(Holds(kItemPowerUp), 0) << "a power bar stayed in her hand";
    if (c.jobs == 0)
      for (const TRect& word : Shown(*model, Words(c.label))) ExpectOverTheCart(word);
  }
  Close();
}

// Three quick clicks on the snack cart with a bar on it: one job, and each click after the
// first says she is on her way, over the cart, as a second click on anything else does.
TEST_F(StationClicksTest, QuickClicksOnTheCartGiveOneJobAndEachAnotherSaysSoOverTheCart) {
  TLevelModel* model = StartDay(8);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(stations_[kStationSnack] && stations_[kStationJuice]);
  TStations& cart = Station(kStationSnack);
  ASSERT_EQ(cart.GetItems().size(), 1u);
  const TRect picture = cart.GetBounds(-1);
  const TRect bar = cart.GetItems().front()->GetGameBounds();
  for (const TGamePoint at : {TGamePoint{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2},
                              TGamePoint{(bar.left + bar.right) / 2, picture.bottom - 4}}) {
    SCOPED_TRACE(at.y == picture.bottom - 4 ? "on the cart beside its bar" : "on its bar");
    kesh_->ResetTasks();
    kesh_->Place(300, 300);
    StepFor(3000);  // the words of the case before have gone
    for (int click = 0; click < 3; ++click) Click(at);
    EXPECT_EQ(kesh_->GetTaskCount(), 1);
    // The first answer shows at once; the second, said at the same spot, may wait a moment
    // there for the first to rise off it. Each starts over the cart.
    std::vector<TRect> words = Shown(*model, Words("onHerWay"));
    ASSERT_EQ(words.size(), 1u);
    ExpectOverTheCart(words.front());
    for (int ms = 0; ms < 1000 && words.size() < 2; ms += TGame::kUpdatePeriodMs) {
      Step();
      words = Shown(*model, Words("onHerWay"));
    }
    ASSERT_EQ(words.size(), 2u);
    ExpectOverTheCart(words.back());
  }
  Close();
}

}  // namespace
}  // namespace game_bot

namespace game_bot {
namespace {

// What Kesh says at a station is read after she has walked there: each word stays drawn, whole
// and opaque, a second after she says it (and a second after "Other jobs dropped" joins her
// word as its second line). Day 1.5, as it opens: nobody has asked for juice yet.
TEST_F(StationClicksTest, WhatKeshSaysAtAStationStaysUpASecondToBeRead) {
  struct Case {
    const char* what;
    std::vector<int> holds;          // what her hands hold when the clicks come
    std::vector<StationKind> clicks;  // clicked in turn, at once
    std::string words;               // the word, as it reads once all of it is said
  };
  const std::string noRequest = Words("noRequestYet"), handsFull = Words("handsFull");
  const Case cases[] = {
      {"the bar, nobody asking", {}, {kStationJuice}, noRequest},
      {"the water with both hands full", {kItemTowel, kItemTowel}, {kStationWater}, handsFull},
      {"the water with both hands full, then the towels", {kItemTowel, kItemTowel}, {kStationWater, kStationTowel},
       handsFull + "<br>" + Words("jobsDropped")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLevelModel* model = StartDay(5);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(stations_[kStationJuice], nullptr) << "day 1.5 has its juice bar";
    Hold(*model, c.holds);
    for (const StationKind kind : c.clicks) Click(On(kind));
    const auto find = [&]() -> std::shared_ptr<TMovingParticle> {
      for (const auto& text : model->GetFloatingTexts())
        if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find(c.words) != std::string::npos)
          return text;
      return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return find() != nullptr; }, 20000)) << "\"" << c.words << "\" never said";
    const std::weak_ptr<TMovingParticle> said = find();
    for (int ms = 0; ms < 1000; ms += TGame::kUpdatePeriodMs) Step();
    const std::shared_ptr<TMovingParticle> word = said.lock();
    const auto& shown = model->GetFloatingTexts();
    if (word && std::find(shown.begin(), shown.end(), word) != shown.end()) {
      EXPECT_TRUE(word->IsVisible());
      EXPECT_EQ(word->GetSpec().alpha, 1.0f);
      EXPECT_NE(std::string(word->GetText()->GetString().c_str()).find(c.words), std::string::npos);
    } else {
      ADD_FAILURE() << "\"" << c.words << "\" gone within a second";
    }
    Close();
  }
}

// What Kesh says at a station reads as said there: it starts over her as she stands at it, and
// its whole rise keeps off the other stations stacked above and below, where it read as said of
// them ("A second towel" rising over the water station). At each station of day 1.8, with one
// of its items in hand, two, and both hands full of another kind; at an emptied shelf, at the
// bar with no order, and at a shelf whose items do not show, where she finds nothing to do.
TEST_F(StationClicksTest, WhatKeshSaysAtAStationRisesClearOfTheOthers) {
  enum class Shelf { kAsItIs, kEmptied, kItemsHidden };
  struct Case {
    const char* what;
    StationKind at;
    std::vector<int> holds;
    const char* label;
    Shelf shelf = Shelf::kAsItIs;
  };
  const Case cases[] = {
      {"a second bottle", kStationWater, {kItemWater}, "secondBottle"},
      {"a second towel", kStationTowel, {kItemTowel}, "secondTowel"},
      {"a second power bar", kStationSnack, {kItemPowerUp}, "secondPowerUp"},
      {"both towels back", kStationTowel, {kItemTowel, kItemTowel}, "towelsPutBack"},
      {"both glasses back", kStationJuice, {kItemJuice, kItemJuice}, "glassesPutBack"},
      {"both power bars back", kStationSnack, {kItemPowerUp, kItemPowerUp}, "powerBarsPutBack"},
      {"hands full at the towels", kStationTowel, {kItemWater, kItemWater}, "handsFull"},
      {"hands full at the water", kStationWater, {kItemTowel, kItemTowel}, "handsFull"},
      {"hands full at the cart", kStationSnack, {kItemTowel, kItemTowel}, "handsFull"},
      {"no towel left", kStationTowel, {}, "noTowel", Shelf::kEmptied},
      {"no order at the bar", kStationJuice, {}, "noRequestYet"},
      {"a glass in hand and no order", kStationJuice, {kItemJuice}, "holdsOneAlready"},
      {"nothing to take from the towels", kStationTowel, {}, "nothingToDo", Shelf::kItemsHidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLevelModel* model = StartDay(8);
    ASSERT_NE(model, nullptr);
    for (const StationKind kind : {kStationWater, kStationTowel, kStationJuice, kStationSnack})
      ASSERT_NE(stations_[kind], nullptr) << "day 1.8 has every station";
    Hold(*model, c.holds);
    if (c.shelf == Shelf::kEmptied)
      while (Station(c.at).TakeItem()) {
      }
    // Counted on the shelf but none of them in sight: she takes nothing and finds nothing to do.
    if (c.shelf == Shelf::kItemsHidden)
      for (const auto& item : Station(c.at).GetItems()) item->SetVisible(false);
    const std::string words = Words(c.label);
    if (c.at == kStationSnack) {
      // On the cart's basket, beside the power bar on it.
      TStations& cart = Station(kStationSnack);
      ASSERT_FALSE(cart.GetItems().empty());
      const TRect bar = cart.GetItems().front()->GetGameBounds();
      Click({(bar.left + bar.right) / 2, cart.GetBounds(-1).top + 4});
    } else {
      Click(On(c.at));
    }
    ASSERT_TRUE(StepUntil([&] { return !Shown(*model, words).empty(); }, 20000)) << "\"" << words << "\" never said";
    Step();  // a word just said may settle in its first updates
    Step();
    const TRect word = Shown(*model, words).front();
    const TRect her = kesh_->GetBounds(0);
    TRect rise = word;
    rise.top -= TLevelModel::kKeshWordRise;
    const std::string where = "the word at " + Describe(word) + ", Kesh at " + Describe(her);
    EXPECT_TRUE(word.left < her.right && her.left < word.right) << "not beside her: " << where;
    EXPECT_TRUE(her.top - 30 <= word.top && word.top < her.bottom) << "not over her: " << where;
    for (const auto& station : model->GetStations()) {
      if (station == stations_[c.at] || !station->IsVisible()) continue;
      EXPECT_FALSE(Overlap(rise, station->GetBounds(-1)))
          << "rises over " << station->GetName().c_str() << " at " << Describe(station->GetBounds(-1)) << ": " << where;
    }
    Close();
  }
}

// A used bottle or towel brought back scores at its station ("+5 Towel back") while Kesh stands
// there: the word keeps off her face, where it hid her and read as said by her; and its rise
// keeps off the showers along the wall above the stations, where it read as a shower's.
TEST_F(StationClicksTest, AThingBroughtBackIsScoredClearOfKeshsFaceAndTheShowers) {
  for (const int day : {8, 10})
    for (const auto& [kind, item, label] : {std::tuple{kStationWater, kItemWater, "scoreRecyBottle"},
                                            std::tuple{kStationTowel, kItemTowel, "scoreRecyTowel"}}) {
      SCOPED_TRACE(std::string(label) + " on day 1." + std::to_string(day));
      TLevelModel* model = StartDay(day);
      ASSERT_NE(model, nullptr);
      // Room on the station for it: one of its own went out earlier.
      ASSERT_NE(Station(kind).TakeItem(), nullptr);
      Hold(*model, {item});
      kesh_->GetHands().First()->SetFrame(TRequestItem::kFrameUsed);
      model->AddCleanupCount(1);
      const std::string words = Words(label);
      Click(On(kind));
      ASSERT_TRUE(StepUntil([&] { return !Shown(*model, words).empty(); }, 20000)) << "\"" << words << "\" never said";
      Step();  // a word just said may settle in its first updates
      Step();
      const TRect word = Shown(*model, words).front();
      const TRect her = kesh_->GetBounds(0);
      const TRect face(her.left, her.top, her.right, her.top + her.Height() / 3);
      EXPECT_FALSE(Overlap(word, face)) << "the word at " << Describe(word) << " over Kesh's face at " << Describe(face);
      // Where it will have risen to: the rest of its rise from where it stands now.
      TRect rise = word;
      rise.top -= TLevelModel::kFloatingTextRise;
      for (const auto& shower : model->GetShowers())
        if (shower->IsVisible() && !shower->IsPlaceholder())
          EXPECT_FALSE(Overlap(rise, shower->GetBounds(-1)))
              << "the word rising over " << Describe(rise) << " reaches the shower at " << Describe(shower->GetBounds(-1));
      Close();
    }
}

}  // namespace
}  // namespace game_bot
