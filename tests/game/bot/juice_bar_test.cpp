// The juice bar on the day it opens (day 1.5), clicked as a player clicks it: a customer asks
// for juice, the bar is clicked and starts a glass, the bar is clicked again at some moment of
// the pour, then the customer. Whenever the second click comes, Kesh takes the glass once it
// is poured and brings it to the customer: her list is never dropped for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/effects/special_effect.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/bot/bot_bench.h"
#include "tests/game/bot/level_bot.h"

namespace game_bot {
namespace {

class JuiceBarTest : public BotBench {
 protected:
  // The words are the player's own, not their labels.
  JuiceBarTest() { EXPECT_TRUE(TPlatform::GetInstance()->GetStringTable()->Load("assets/strings.xml")); }

  void Click(const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
  }
  static TGamePoint Middle(const TRect& r) { return TGamePoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  // Day 1.5 in play, its first customer on a treadmill asking for juice, and the bar empty
  // (its first glass went to an earlier customer).
  bool StartWithJuiceAskedFor() {
    bar_.reset();
    kesh_.reset();
    customer_.reset();
    TGame* game = Load(5);
    if (!game) return false;
    SendButton("lets_workout");
    Step();
    TLevelModel& model = game->Model();
    for (const auto& station : model.GetStations())
      if (station->IsVisible() && station->IsBar()) bar_ = station;
    kesh_ = model.GetKesh();
    if (!bar_ || !kesh_ || !bar_->TakeItem()) return false;
    const auto arrived = [&] {
      for (const auto& customer : model.GetCustomers())
        if (customer->IsVisible() && !customer->IsGone()) customer_ = customer;
      return customer_ != nullptr;
    };
    std::shared_ptr<TMachines> treadmill;
    for (const auto& machine : model.GetMachines())
      if (machine->IsVisible() && machine->GetWorkOutType() == kGoalCardio && !treadmill) treadmill = machine;
    if (!StepUntil(arrived) || !treadmill) return false;
    StepFor(3000);  // into the line
    const TGamePoint from = Middle(customer_->GetHitRect());
    const TGamePoint to{treadmill->GetPosition().x + 60, treadmill->GetPosition().y + 65};
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    for (int i = 1; i <= 6; ++i)
      Send(kEventMouseMove, from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
    Send(kEventLeftUp, to.x, to.y);
    return StepUntil([&] { return customer_->GetRequest() == kItemJuice; }, 60000);
  }

  // Steps until `done`, noting every word said meanwhile.
  template <class Done>
  bool StepNoting(Done done, int maxMs = 20000) {
    for (int ms = 0; ms < maxMs && !done(); ms += TGame::kUpdatePeriodMs) {
      Step();
      for (const auto& text : Game()->Model().GetFloatingTexts())
        if (text->GetText()) said_.push_back(text->GetText()->GetString().c_str());
    }
    return done();
  }
  bool Said(const char* label) const {
    const std::string words = TPlatform::GetInstance()->GetStringTable()->GetString(label).c_str();
    for (const std::string& text : said_)
      if (text.find(words) != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<TStations> bar_;
  std::shared_ptr<TBrellumKesh> kesh_;
  std::shared_ptr<TBrellumCustomer> customer_;
  std::vector<std::string> said_;
};

TEST_F(JuiceBarTest, ASecondClickAtAnyMomentOfThePourTakesTheGlassOncePouredAndKeepsHerList) {
  // When the bar is clicked the second time: with the first (both before she reaches it), or
  // with so much of the pour left; a negative time is that long after the glass is ready.
  constexpr int kWithTheFirstClick = 1 << 30;
  const int step = TGame::kUpdatePeriodMs;
  struct Case {
    const char* what;
    int pourLeftMs;
  } const cases[] = {
      {"before the pour starts", kWithTheFirstClick},
      {"as the pour starts", 5000 - step},
      {"half-way through", 2500},
      {"a moment before it is ready", 2 * step},
      // She reaches the bar in the next update, the one in which the glass is ready.
      {"exactly as it is ready", step},
      {"as it is ready", 0},
      {"a second after it is ready", -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    said_.clear();
    ASSERT_TRUE(StartWithJuiceAskedFor());
    ASSERT_EQ(bar_->GetAvailableItems(), 0);
    ASSERT_FLOAT_EQ(bar_->GetActionTime(), 5.0f) << "the cases' times follow the bar's five-second pour";
    TBrellumCustomer& customer = *customer_;
    const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                          bar_->GetPosition().y + 95));
    ASSERT_TRUE(bar_->IsOnStation(onBar));

    Click(onBar);
    if (c.pourLeftMs == kWithTheFirstClick) {
      Click(onBar);
    } else {
      ASSERT_TRUE(StepNoting([&] { return bar_->IsProducing(); })) << "the first click starts a glass";
      if (c.pourLeftMs > 0) {
        ASSERT_TRUE(StepNoting([&] { return bar_->GetProductionCountdown() <= c.pourLeftMs; }));
        ASSERT_TRUE(bar_->IsProducing());
      } else {
        ASSERT_TRUE(StepNoting([&] { return !bar_->IsProducing(); }));
        StepFor(-c.pourLeftMs);
      }
      Click(onBar);
    }
    Click(Middle(customer.GetHitRect()));
    EXPECT_EQ(kesh_->GetTaskCount(), c.pourLeftMs == kWithTheFirstClick ? 3 : 2);

    EXPECT_TRUE(StepNoting([&] { return customer.GetRequest() != kItemJuice; }))
        << "the glass never reached the customer";
    EXPECT_EQ(kesh_->GetHands().CountKind(kItemJuice), 0) << "the glass was handed over";
    EXPECT_FALSE(Said("nothingToDo"));
    EXPECT_FALSE(Said("wantsJuice")) << "she came to the customer without the glass";
    EXPECT_EQ(bar_->GetAvailableItems(), 0) << "the glass poured stays on the bar";
    Close();
  }
}

// The bar with no glass ready: the click sets it pouring, and Kesh leaves without a glass.
// She says so at the bar, and what to do next: click the bar again (with both hands full,
// once a hand is free). Said at the visit that starts the pour, not at a visit to a glass
// already pouring.
TEST_F(JuiceBarTest, ThePourSheStartsIsSaidWithWhatToDoNext) {
  struct Case {
    const char* what;
    std::vector<int> held;
    const char* words;
  } const cases[] = {
      {"a hand free", {kItemTowel}, "Pouring: click the bar again"},
      {"both hands full", {kItemTowel, kItemWater}, "Pouring: free a hand,<br>click the bar again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    said_.clear();
    ASSERT_TRUE(StartWithJuiceAskedFor());
    TKeshHands::Hand hand = TKeshHands::kFirst;
    for (const int kind : c.held) {
      auto item = TRequestItem::Create(ItemKindInfo(kind)->art, kind, TGame::kObjectLayer);
      item->SetGame(&Game()->Model());
      kesh_->PutInHand(hand, item);
      hand = TKeshHands::kSecond;
    }
    const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                          bar_->GetPosition().y + 95));
    Click(onBar);
    ASSERT_TRUE(StepNoting([&] { return bar_->IsProducing(); })) << "the click starts a glass";
    StepNoting([&] { return kesh_->GetTaskCount() == 0; });
    EXPECT_EQ(kesh_->GetHands().CountKind(kItemJuice), 0);
    const auto count = [&](const std::string& words) {
      return std::count_if(said_.begin(), said_.end(),
                           [&](const std::string& text) { return text.find(words) != std::string::npos; });
    };
    EXPECT_GT(count(c.words), 0) << "nothing said of the pour";

    // Sent again while it pours, with a hand free she waits for it; nothing more is said of
    // starting one.
    StepFor(TLevelModel::kLongestFloatingTextMs + 500);  // the words said so far have gone
    said_.clear();
    if (kesh_->GetHands().IsFull()) kesh_->EmptyHand(TKeshHands::kSecond);
    Click(onBar);
    ASSERT_TRUE(StepNoting([&] { return kesh_->GetHands().HoldsKind(kItemJuice); }));
    EXPECT_EQ(count("Pouring"), 0);
    Close();
  }
}

// The pour she starts is said by the bar, where the next click goes: the word starts over
// Kesh as she stands at the bar (at her head, or where the stations stacked above leave no room
// there, lower over her and the bar), and its whole rise keeps off the towel rack and the water
// station above the bar, where it read as said of them. With a hand free and with both hands
// full (the longer word).
TEST_F(JuiceBarTest, ThePourIsSaidByTheBar) {
  for (const bool handsFull : {false, true}) {
    SCOPED_TRACE(handsFull ? "both hands full" : "a hand free");
    ASSERT_TRUE(StartWithJuiceAskedFor());
    if (handsFull)
      for (const TKeshHands::Hand hand : {TKeshHands::kFirst, TKeshHands::kSecond}) {
        auto item = TRequestItem::Create(ItemKindInfo(kItemTowel)->art, kItemTowel, TGame::kObjectLayer);
        item->SetGame(&Game()->Model());
        kesh_->PutInHand(hand, item);
      }
    const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                          bar_->GetPosition().y + 95));
    Click(onBar);
    std::shared_ptr<TMovingParticle> word;
    ASSERT_TRUE(StepNoting([&] {
      for (const auto& text : Game()->Model().GetFloatingTexts())
        if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find("Pouring") != std::string::npos)
          word = text;
      return word != nullptr;
    })) << "nothing said of the pour";
    Step();  // a word just said may settle in its first updates
    Step();
    const TRect bar = bar_->GetBounds(-1);
    const TRect kesh = kesh_->GetBounds(0);
    const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
    const TRect lines = word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay));
    TRect rise = lines;
    rise.top -= TLevelModel::kKeshWordRise;
    std::ostringstream where;
    where << "the word at (" << lines.left << "," << lines.top << ")-(" << lines.right << "," << lines.bottom
          << "), the bar at (" << bar.left << "," << bar.top << ")-(" << bar.right << "," << bar.bottom
          << "), Kesh at (" << kesh.left << "," << kesh.top << ")-(" << kesh.right << "," << kesh.bottom << ")";
    EXPECT_TRUE(lines.left < kesh.right && kesh.left < lines.right) << "not beside her: " << where.str();
    EXPECT_TRUE(kesh.top - 30 <= lines.top && lines.top < kesh.bottom) << "not over her: " << where.str();
    for (const auto& station : Game()->Model().GetStations()) {
      if (station == bar_ || !station->IsVisible()) continue;
      EXPECT_FALSE(rise.Overlaps(station->GetBounds(-1)))
          << "rises over " << station->GetName().c_str() << ": " << where.str();
    }
    Close();
  }
}

// The bar with no glass ready, clicked and then the customer who asked, as a player clicks:
// the pour is for the job after it, so she waits at the bar for the glass and brings it; that
// visit is no mistake, and the job queued after it stands. She came away empty-handed, the
// customer's visit handed nothing and dropped her list.
TEST_F(JuiceBarTest, TheBarThenTheCustomerWhoAskedWaitsForTheGlassAndBringsIt) {
  ASSERT_TRUE(StartWithJuiceAskedFor());
  said_.clear();
  const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                        bar_->GetPosition().y + 95));
  std::shared_ptr<TStations> towels;
  for (const auto& station : Game()->Model().GetStations())
    if (station->IsVisible() && station->GetItemRequestType() == kItemTowel) towels = station;
  ASSERT_NE(towels, nullptr);
  Click(onBar);
  Click(Middle(customer_->GetHitRect()));
  Click(Middle(towels->GetBounds(-1)));
  ASSERT_EQ(kesh_->GetTaskCount(), 3);
  ASSERT_TRUE(StepNoting([&] { return bar_->IsProducing(); })) << "the click starts a glass";
  EXPECT_TRUE(StepNoting([&] { return customer_->GetRequest() != kItemJuice; })) << "the glass never came";
  EXPECT_TRUE(StepNoting([&] { return kesh_->GetHands().HoldsKind(kItemTowel); })) << "the towel job was dropped";
  EXPECT_FALSE(Said("jobsDropped"));
  EXPECT_FALSE(Said("barPouring")) << "told to click the bar again, though she waits";
  EXPECT_TRUE(Said("barPouringWait"));
  Close();
}

// While Kesh waits at the bar for the glass: a pause stands the pour and her wait still, and
// play goes on from there; a customer who gives up his request meanwhile lets her go on with
// her list rather than wait for a glass nobody wants.
TEST_F(JuiceBarTest, WhatComesWhileSheWaitsForTheGlass) {
  for (const bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "a pause in the pour" : "the customer gives up");
    said_.clear();
    ASSERT_TRUE(StartWithJuiceAskedFor());
    const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                          bar_->GetPosition().y + 95));
    Click(onBar);
    ASSERT_TRUE(StepNoting([&] { return bar_->IsProducing(); }));
    Click(onBar);
    Click(Middle(customer_->GetHitRect()));
    // She stands at the bar, waiting, with the glass half poured.
    ASSERT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 2 && bar_->GetProductionCountdown() < 3000; }));
    ASSERT_TRUE(bar_->IsProducing());
    if (pause) {
      const int left = bar_->GetProductionCountdown();
      TGame* game = Game();
      game->Pause();
      StepFor(8000);
      EXPECT_EQ(bar_->GetProductionCountdown(), left);
      EXPECT_EQ(kesh_->GetTaskCount(), 2);
      // As the pause screen's own button leaves it.
      manager_->PopModalsTo(str("pause"));
      game->Unpause();
      EXPECT_TRUE(StepNoting([&] { return customer_->GetRequest() != kItemJuice; })) << "the glass never came";
      EXPECT_FALSE(Said("nothingToDo"));
    } else {
      customer_->SetEnergy(0);
      EXPECT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 0; }, 10000)) << "she waits on";
      EXPECT_FALSE(bar_->HasItemReady());
    }
    Close();
  }
}

// Two orders for juice and one glass poured, on the bar or already in Kesh's hand; the jogger
// who asked first walks out (out of hearts). As he turns to go his order ends: a glass on the
// bar glows on for the other order, he asks for nothing on his way out (so a glass brought to
// him there is not his), and with her list holding the bar and then him she ends with the glass
// in her hand for the other order, which the bar still counts.
TEST_F(JuiceBarTest, AGlassForACustomerWhoWalksOutStaysForTheOtherOrder) {
  for (const bool inHand : {false, true}) {
    SCOPED_TRACE(inHand ? "the glass in her hand" : "the glass on the bar");
    said_.clear();
    ASSERT_TRUE(StartWithJuiceAskedFor());
    bar_->AddBarRequest();  // a second customer asks for juice too
    const std::shared_ptr<TMachines> treadmill = customer_->GetMachine();
    ASSERT_TRUE(treadmill);
    const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                          bar_->GetPosition().y + 95));
    Click(onBar);
    ASSERT_TRUE(StepNoting([&] { return bar_->GetAvailableItems() == 1 && kesh_->GetTaskCount() == 0; }));
    if (inHand) {
      Click(onBar);
      ASSERT_TRUE(StepNoting([&] { return kesh_->GetHands().HoldsKind(kItemJuice) && kesh_->GetTaskCount() == 0; }));
    }
    customer_->SetEnergy(0);
    ASSERT_TRUE(StepNoting([&] { return customer_->IsLeaving(); }));
    ASSERT_EQ(treadmill->GetCustomer(), customer_) << "he still stands on the treadmill as he turns to go";
    if (!inHand) {
      ASSERT_EQ(bar_->GetItems().size(), 1u);
      ASSERT_TRUE(bar_->GetItems()[0]->GetGlow());
      EXPECT_TRUE(bar_->GetItems()[0]->GetGlow()->IsVisible()) << "the glass kept for the other order stopped glowing";
    }
    // Walking out, he asks for nothing any more: reached on his way out, he takes no glass.
    EXPECT_EQ(customer_->GetRequest(), TBrellumCustomer::kRequestNone);
    if (!inHand) kesh_->AddTask(bar_.get());
    kesh_->AddTask(treadmill.get());
    said_.clear();
    ASSERT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 0; }));

    EXPECT_EQ(kesh_->GetHands().CountKind(kItemJuice), 1) << "the glass was lost";
    EXPECT_EQ(bar_->GetPendingBarRequests(), 1) << "the other order was forgotten";
    EXPECT_FALSE(Said("wantsJuice")) << "the customer walking out is no order any more";
    Close();
  }
}

// With every order gone and no glass anywhere, a click on the empty bar pours nothing: she
// says no order stands (not that nobody asked: the one who did has walked out).
TEST_F(JuiceBarTest, AnEmptyBarNobodyAskedAtPoursNothing) {
  ASSERT_TRUE(StartWithJuiceAskedFor());
  customer_->SetEnergy(0);
  ASSERT_TRUE(StepNoting([&] { return customer_->IsLeaving(); }));
  ASSERT_EQ(bar_->GetPendingBarRequests(), 0);
  said_.clear();
  Click(Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                     bar_->GetPosition().y + 95)));
  ASSERT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 0; }));
  EXPECT_TRUE(Said("noRequestYet"));
  EXPECT_FALSE(Said("barPouring"));
  EXPECT_FALSE(bar_->IsProducing());
  EXPECT_EQ(bar_->GetAvailableItems(), 0);
  Close();
}

// The bot, as a player who reads "Hands full!": asked for juice while both of Kesh's hands
// hold towels, it has her put them back before it sends her for the glass, instead of sending
// her to the bar again and again, where she could take nothing.
TEST_F(JuiceBarTest, TheBotFreesAHandBeforeFetchingAGlass) {
  ASSERT_TRUE(StartWithJuiceAskedFor());
  std::shared_ptr<TStations> towels;
  for (const auto& station : Game()->Model().GetStations())
    if (station->IsVisible() && station->GetStationKind() == StationKindOfItem(kItemTowel)->kind) towels = station;
  ASSERT_TRUE(towels);
  const TGamePoint onTowels{towels->GetPosition().x + 50, towels->GetPosition().y + 50};
  ASSERT_TRUE(towels->IsOnStation(onTowels));
  Click(onTowels);
  Click(onTowels);
  ASSERT_TRUE(StepNoting([&] { return kesh_->GetHands().CountKind(kItemTowel) == 2 && kesh_->GetTaskCount() == 0; }));

  LevelBot bot(*Game(), [this](int type, int x, int y) { Send(type, x, y); });
  TBrellumCustomer& customer = *customer_;
  EXPECT_TRUE(StepNoting(
      [&] {
        bot.Tick();
        return customer.GetRequest() != kItemJuice;
      },
      30000))
      << "the glass never reached the customer";
  EXPECT_FALSE(Said("handsFull")) << "sent for the glass with both hands full";
}


// Every glass the bar pours is somewhere the player sees it: on the bar, shown, or in Kesh's
// hands. The one order of day 1.5 ends as its jogger, out of hearts, walks out; her order goes
// at each moment of the glass's way to her: while it pours, while it stands ready, while Kesh
// walks to the bar for it, while she waits there for it, while she carries it to her (a hand
// free, or both full). Kesh's jobs are given in the jogger's last moments out of hearts, as a
// player's clicks before them: a glass that reaches her then is hers, and saves her. Once play
// has settled, the glass stands on the bar, shown, for the next order, and what became of it
// was shown on screen: a glass that leaves Kesh's hand is said over her, and comes onto the
// bar with the bar's puff of light, as a poured one does.
TEST_F(JuiceBarTest, AGlassWhoseOrderGoesStaysOnTheBarAndIsSaid) {
  enum class Moment { kPouring, kReady, kWalkingToBar, kWaitingAtBar, kCarrying, kCarryingHandsFull };
  struct Case {
    const char* what;
    Moment moment;
    const char* said;  // the word that tells where the glass went, or what she found at the bar
  } const cases[] = {
      {"while it pours", Moment::kPouring, nullptr},
      {"while it stands ready", Moment::kReady, nullptr},
      {"while she walks to the bar for it", Moment::kWalkingToBar, "noRequestYet"},
      {"while she waits at the bar for it", Moment::kWaitingAtBar, "noRequestYet"},
      {"while she carries it to her", Moment::kCarrying, "orderGoneBackToBar"},
      {"while she carries it and a towel to her", Moment::kCarryingHandsFull, "orderGoneBackToBar"},
  };
  // How long before the jogger walks out Kesh is given her jobs: less than her walk from the
  // bar to the treadmill, or from the treadmill to the bar.
  constexpr int kLeadMs = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    said_.clear();
    ASSERT_TRUE(StartWithJuiceAskedFor());
    TBrellumCustomer& customer = *customer_;
    const std::shared_ptr<TMachines> treadmill = customer.GetMachine();
    ASSERT_TRUE(treadmill);
    const TGamePoint onBar = Middle(TRect(bar_->GetPosition().x, bar_->GetPosition().y + 30, bar_->GetPosition().x + 80,
                                          bar_->GetPosition().y + 95));
    if (c.moment == Moment::kCarryingHandsFull) {
      auto towel = TRequestItem::Create(ItemKindInfo(kItemTowel)->art, kItemTowel, TGame::kObjectLayer);
      towel->SetGame(&Game()->Model());
      kesh_->PutInHand(TKeshHands::kFirst, towel);
    }
    Click(onBar);
    if (c.moment == Moment::kPouring || c.moment == Moment::kWaitingAtBar) {
      ASSERT_TRUE(StepNoting([&] { return bar_->IsProducing() && kesh_->GetTaskCount() == 0; }));
    } else {
      ASSERT_TRUE(StepNoting([&] { return bar_->GetAvailableItems() == 1 && kesh_->GetTaskCount() == 0; }));
    }
    if (c.moment == Moment::kCarrying || c.moment == Moment::kCarryingHandsFull) {
      Click(onBar);
      ASSERT_TRUE(StepNoting([&] { return kesh_->GetHands().HoldsKind(kItemJuice) && kesh_->GetTaskCount() == 0; }));
    }
    if (c.moment == Moment::kWalkingToBar) {
      // She comes to the bar from the jogger.
      kesh_->AddTask(treadmill.get());
      ASSERT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 0; }));
    }

    customer.SetEnergy(0);
    ASSERT_TRUE(StepNoting([&] { return customer.IsPanicking(); }));
    StepFor(static_cast<int>(Game()->Model().GetTuning().fleeInPanicTimerDelay) - kLeadMs);
    ASSERT_TRUE(customer.IsPanicking()) << "she walked out before Kesh was sent";
    ASSERT_EQ(customer.GetRequest(), kItemJuice);
    switch (c.moment) {
      case Moment::kWalkingToBar:
      case Moment::kWaitingAtBar:
        kesh_->AddTask(bar_.get());
        kesh_->AddTask(treadmill.get());
        break;
      case Moment::kCarrying:
      case Moment::kCarryingHandsFull:
        kesh_->AddTask(treadmill.get());
        break;
      default:
        break;
    }
    said_.clear();
    // The bar's puff of light where a glass comes onto it, once it does.
    const auto puffsOnBar = [&] {
      const TRect bar = bar_->GetBounds(-1);
      int puffs = 0;
      for (const auto& [id, effect] : Game()->Model().GetSpecialEffects().GetEffects()) {
        const TVec2 at = effect->DrawPoint(nullptr);
        if (bar.left <= at.x && at.x < bar.right && bar.top <= at.y && at.y < bar.bottom) ++puffs;
      }
      return puffs;
    };
    const bool carrying = c.moment == Moment::kCarrying || c.moment == Moment::kCarryingHandsFull;
    if (carrying) ASSERT_TRUE(kesh_->GetHands().HoldsKind(kItemJuice));
    ASSERT_EQ(puffsOnBar(), 0);
    ASSERT_TRUE(StepNoting([&] { return customer.IsLeaving(); }));
    if (carrying) EXPECT_GT(puffsOnBar(), 0) << "nothing on the bar shows the glass come back";
    ASSERT_EQ(bar_->GetPendingBarRequests(), 0);
    if (c.moment == Moment::kWaitingAtBar) ASSERT_TRUE(bar_->IsProducing()) << "the glass was poured already";
    ASSERT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 0 && !bar_->IsProducing(); }));
    StepNoting([] { return false; }, 1000);

    int shown = kesh_->GetHands().CountKind(kItemJuice);
    for (const auto& item : bar_->GetItems())
      if (item->IsVisible() && item->GetParent() == bar_.get()) ++shown;
    EXPECT_EQ(shown, 1) << "the glass poured is not to be seen";
    EXPECT_EQ(kesh_->GetHands().CountKind(kItemJuice), 0) << "she keeps a glass nobody asked for";
    EXPECT_EQ(bar_->GetAvailableItems(), 1);
    if (c.said) EXPECT_TRUE(Said(c.said)) << "nothing said of " << c.said;

    // The next order is served from it: it glows again, and a click on the bar takes it
    // without pouring another.
    bar_->AddBarRequest();
    ASSERT_EQ(bar_->GetItems().size(), 1u);
    ASSERT_TRUE(bar_->GetItems()[0]->GetGlow());
    EXPECT_TRUE(bar_->GetItems()[0]->GetGlow()->IsVisible()) << "the glass on the bar does not show it is ready";
    Click(onBar);
    ASSERT_TRUE(StepNoting([&] { return kesh_->GetTaskCount() == 0; }));
    EXPECT_EQ(kesh_->GetHands().CountKind(kItemJuice), 1) << "the glass on the bar was not taken";
    EXPECT_FALSE(bar_->IsProducing());
    Close();
  }
}

}  // namespace
}  // namespace game_bot
