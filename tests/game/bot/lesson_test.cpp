// The lessons of the first days on the real data, as a newcomer meets them: a drop the lesson
// does not allow says why over where it landed (and the word goes in its time), a click it
// refuses says why, what a step asks is served from its first moment, a word stays up its
// whole time and rises clear of the hint box, and the bubble and the button that moves a hint on hide nothing of the gym.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <regex>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/io/string_table.h"
#include "core/render/texture.h"
#include "game/app/game_level_hooks.h"
#include "game/app/game_loop.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/model/item_kind.h"
#include "game/gym/tutorial/tutorial_steps.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class LessonTest : public BotBench {
 protected:
  // The words are the player's own, not their labels.
  LessonTest() { EXPECT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml")); }

  // Presses on the customer, moves the pointer in steps and lets go over (toX, toY).
  void Drag(TBrellumCustomer& customer, int toX, int toY) {
    const TRect hit = customer.GetHitRect();
    const int x = (hit.left + hit.right) / 2, y = (hit.top + hit.bottom) / 2;
    const TRect window = Game()->GetScreenRect();
    Send(kEventMouseMove, window.left + x, window.top + y);
    Send(kEventLeftDown, window.left + x, window.top + y);
    constexpr int kMoves = 6;
    for (int i = 1; i <= kMoves; ++i)
      Send(kEventMouseMove, window.left + x + (toX - x) * i / kMoves, window.top + y + (toY - y) * i / kMoves);
    Send(kEventLeftUp, window.left + toX, window.top + toY);
    Step();
  }

  // Clicks the middle of `bounds`, a place in the gym.
  void ClickMiddleOf(TGame& game, const TRect& bounds) {
    const TRect window = game.GetScreenRect();
    const int x = window.left + (bounds.left + bounds.right) / 2, y = window.top + (bounds.top + bounds.bottom) / 2;
    Send(kEventMouseMove, x, y);
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
  }

  // How many floating words reading `word` show and are not fading out.
  static int ShownNotFading(TGame& game, const std::string& word) {
    int count = 0;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text->IsVisible() && text->GetText() && !text->IsFading() && text->GetSpec().alpha > 0 &&
          std::string(text->GetText()->GetString().c_str()).find(word) != std::string::npos)
        ++count;
    return count;
  }

  // Plays day 1.2 with the bot following its lesson until `moment` comes: the lesson then, or
  // null, the failure said, when it never comes.
  FTutorialManager* PlayDayTwoUntil(const std::function<bool(const FTutorialManager&)>& moment) {
    watch_ = [&](TGame& game) {
      auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
      return !(tutorial && moment(*tutorial));
    };
    Play(2, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    auto* tutorial = Game() ? dynamic_cast<FTutorialManager*>(Game()->GetTutorialManager()) : nullptr;
    if (!tutorial || !moment(*tutorial)) {
      ADD_FAILURE() << "day 1.2's lesson never came to the moment";
      return nullptr;
    }
    return tutorial;
  }

  // The bench of the first day while it is dirty, else nothing.
  static std::shared_ptr<TMachines> DirtyBench(TGame& game) {
    for (const auto& m : game.Model().GetMachines())
      if (m->IsVisible() && m->IsDirty() && m->GetName().Find("bench") == 0) return m;
    return nullptr;
  }

  // Expects that `place` covers no machine, station, shower, customer, item on the floor or
  // Kesh of the gym; `what` tells which it is in a failure.
  static void ExpectHidesNothing(TGame& game, const TRect& place, const std::string& what) {
    const auto hidden = [&](TBrellumStateAnim* object, const char* kind) {
      if (!object || !object->IsVisible()) return;
      const TRect r = object->GetBounds(0);
      EXPECT_FALSE(r.left < place.right && place.left < r.right && r.top < place.bottom && place.top < r.bottom)
          << what << " at (" << place.left << "," << place.top << ")-(" << place.right << "," << place.bottom
          << ") hides " << kind << " at (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    };
    for (const auto& object : game.Model().GetMachines()) hidden(object.get(), "a machine");
    for (const auto& object : game.Model().GetStations()) hidden(object.get(), "a station");
    for (const auto& object : game.Model().GetShowers()) hidden(object.get(), "a shower");
    for (const auto& object : game.Model().GetCustomers()) hidden(object.get(), "a customer");
    for (const auto& object : game.Model().GetFloorItems()) hidden(object.get(), "an item on the floor");
    hidden(game.Model().GetKesh().get(), "Kesh");
  }

  // Day 1.2 as a player comes to its lesson's first drag (the jogger onto the treadmill the
  // arrow shows): the lesson, or null, the failure said, when the day does not come so far.
  FTutorialManager* StartDayTwosDrag() {
    TGame* game = Load(2);
    if (!game) {
      ADD_FAILURE() << "day 1.2 did not load";
      return nullptr;
    }
    SendButton("lets_workout");
    Step();
    auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
    if (!tutorial) {
      ADD_FAILURE() << "day 1.2 has no lesson";
      return nullptr;
    }
    if (!StepUntil([&] { return tutorial->IsShowing() && tutorial->GetAsk().kind == TTutorialAsk::kDrag; })) {
      ADD_FAILURE() << "day 1.2's lesson never asks for the drag";
      return nullptr;
    }
    return tutorial;
  }

  // Day 1.1 as a player comes to its lesson's first drag (Hank onto the bench the arrow
  // shows), past the opening hints' "Got it!": the lesson, or null, the failure said.
  FTutorialManager* StartDayOnesDrag() {
    TGame* game = Load(1);
    if (!game) {
      ADD_FAILURE() << "day 1.1 did not load";
      return nullptr;
    }
    SendButton("lets_workout");
    Step();
    auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
    if (!tutorial) {
      ADD_FAILURE() << "day 1.1 has no lesson";
      return nullptr;
    }
    if (!StepUntil([&] {
          if (game->IsButtonShown("ContinueTutorial")) PressGotIt();
          return tutorial->IsShowing() && tutorial->GetAsk().kind == TTutorialAsk::kDrag;
        })) {
      ADD_FAILURE() << "day 1.1's lesson never asks for the drag";
      return nullptr;
    }
    return tutorial;
  }

  // Day 1.1 played by the bot up to the lesson's drag of `which` customer: Hank, his strength
  // done, from the bench to the treadmill, or, his goals done, to the shower. The lesson, or
  // null.
  enum class DayOnesLaterDrag { kToTheTreadmill, kToTheShower };
  FTutorialManager* StartDayOnes(DayOnesLaterDrag which) {
    watch_ = [which](TGame& game) {
      auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
      if (!tutorial || !tutorial->IsShowing() || tutorial->GetAsk().kind != TTutorialAsk::kDrag) return true;
      const TTutorialAsk ask = tutorial->GetAsk();
      const bool toShower = TShower::Cast(ask.target) != nullptr;
      const bool fromMachine = ask.customer && ask.customer->GetMachine();
      return !(fromMachine && toShower == (which == DayOnesLaterDrag::kToTheShower));
    };
    Play(1, false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    return Game() ? dynamic_cast<FTutorialManager*>(Game()->GetTutorialManager()) : nullptr;
  }

  // The lessons' drags of the first days, each reached as a player comes to it: day 1.1's
  // Hank from the rope, from the bench, (with `toShower`) to the shower, and day 1.2's jogger.
  struct DragMoment {
    const char* what;
    std::function<FTutorialManager*()> reach;
  };
  std::vector<DragMoment> LessonDrags(bool toShower) {
    std::vector<DragMoment> moments{
        {"day 1.1: Hank from the rope", [this] { return StartDayOnesDrag(); }},
        {"day 1.1: Hank from the bench", [this] { return StartDayOnes(DayOnesLaterDrag::kToTheTreadmill); }}};
    if (toShower)
      moments.push_back({"day 1.1: Hank to the shower", [this] { return StartDayOnes(DayOnesLaterDrag::kToTheShower); }});
    moments.push_back({"day 1.2: the jogger", [this] { return StartDayTwosDrag(); }});
    return moments;
  }

  // Presses the hint's "Got it!" button as the player does.
  void PressGotIt() {
    TWindow* button = manager_->GetTopModal()->FindChild(str("ContinueTutorial"), -1);
    ASSERT_NE(button, nullptr);
    const TRect place = button->GetScreenRect();
    const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    Send(kEventMouseMove, x, y);
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
  }

  // The word a machine shows over itself, without its markup; empty when it shows none.
  static std::string WordOver(const TMachines& machine) {
    const TMovingParticle* message = machine.GetMessageText();
    if (!message || !message->IsVisible() || !message->GetText()) return "";
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(std::string(message->GetText()->GetString().c_str()), tag, "");
  }
};

// Day 1.2's lesson asks for the jogger on one of its two treadmills, the one its arrow shows.
// Let go over the other treadmill, or over the bench, she goes back and the place says why:
// the treadmill that the lesson keeps for later, the bench that it works no cardio. Over the
// arrow's treadmill she is seated.
TEST_F(LessonTest, ADropTheLessonRefusesSaysWhyOverWhereItLanded) {
  FTutorialManager* tutorial = StartDayTwosDrag();
  ASSERT_NE(tutorial, nullptr);
  TGame* game = Game();
  const TTutorialAsk ask = tutorial->GetAsk();
  const std::shared_ptr<TMachines> shown = TMachines::Cast(ask.target);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(ask.customer, nullptr);
  std::shared_ptr<TMachines> otherTreadmill, bench;
  for (const auto& machine : game->Model().GetMachines()) {
    if (!machine->IsVisible() || machine == shown) continue;
    if (machine->GetName() == shown->GetName()) otherTreadmill = machine;
    if (machine->GetName().Find("bench") == 0) bench = machine;
  }
  ASSERT_NE(otherTreadmill, nullptr) << "day 1.2 has two treadmills";
  ASSERT_NE(bench, nullptr);

  struct Case {
    const char* where;
    std::shared_ptr<TMachines> machine;
    std::string word;
  } const cases[] = {
      {"the other treadmill", otherTreadmill,
       platform_->GetStringTable()->GetString(str(FTutorialManager::kDropElsewhereLabel)).c_str()},
      {"the bench", bench, platform_->GetStringTable()->GetString(str("dropNeedsCardio")).c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const TGamePoint at = c.machine->GetPosition();
    Drag(*ask.customer, at.x + 60, at.y + 65);
    EXPECT_EQ(ask.customer->GetMachine(), nullptr) << "she goes back";
    EXPECT_EQ(tutorial->GetAsk().kind, TTutorialAsk::kDrag) << "the lesson still asks for the drag";
    EXPECT_EQ(WordOver(*c.machine), c.word);
    StepFor(TMachines::kMessageTimeMs + 100);
  }
  const TGamePoint at = shown->GetPosition();
  Drag(*ask.customer, at.x + 60, at.y + 65);
  EXPECT_EQ(ask.customer->GetMachine(), shown);
  EXPECT_EQ(WordOver(*shown), "");
}

// The customer a lesson asks to drag, let go on the bare floor (no machine, shower or station
// under her), goes back, and a word at the drop says where to take her, as a drop there says
// in play: onto a machine, or into the shower.
TEST_F(LessonTest, ADragLetGoOnTheBareFloorSaysWhereToTakeHer) {
  const auto dayOnesShowerDrag = [this]() -> FTutorialManager* {
    watch_ = [](TGame& game) {
      auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
      return !(tutorial && tutorial->IsShowing() && tutorial->GetCurrentCommand() == kCmdGoShower &&
               tutorial->GetAsk().kind == TTutorialAsk::kDrag && tutorial->GetAsk().customer);
    };
    Play(1, false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    return Game() ? dynamic_cast<FTutorialManager*>(Game()->GetTutorialManager()) : nullptr;
  };
  const std::string toMachine =
      platform_->GetStringTable()->GetString(str(FTutorialManager::kDragToMachineLabel)).c_str();
  const std::string toShower =
      platform_->GetStringTable()->GetString(str(FTutorialManager::kDragToShowerLabel)).c_str();
  struct Case {
    const char* what;
    std::function<FTutorialManager*()> reach;
    const std::string& word;
  } const cases[] = {
      {"day 1.1: Hank from the rope", [this] { return StartDayOnesDrag(); }, toMachine},
      {"day 1.1: Hank into the shower", dayOnesShowerDrag, toShower},
      {"day 1.2: the jogger", [this] { return StartDayTwosDrag(); }, toMachine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FTutorialManager* tutorial = c.reach();
    ASSERT_NE(tutorial, nullptr);
    TGame* game = Game();
    ASSERT_NE(game, nullptr);
    const TTutorialAsk ask = tutorial->GetAsk();
    ASSERT_EQ(ask.kind, TTutorialAsk::kDrag);
    ASSERT_NE(ask.customer, nullptr);
    const auto onSomething = [&](const TGamePoint& p) {
      for (const auto& m : game->Model().GetMachines())
        if (m->IsVisible() && m->IsOnMachine(p)) return true;
      for (const auto& s : game->Model().GetShowers())
        if (s->IsVisible() && s->IsOnShower(p)) return true;
      for (const auto& s : game->Model().GetStations())
        if (s->IsVisible() && s->IsOnStation(p)) return true;
      for (const auto& other : game->Model().GetCustomers())
        if (other->IsVisible() && other->IsUnderPointer(p)) return true;
      return game->FloorItemAt(p) != nullptr;
    };
    std::optional<TGamePoint> floor;
    for (const TGamePoint p : {TGamePoint{400, 280}, TGamePoint{480, 260}, TGamePoint{300, 260}, TGamePoint{400, 450}})
      if (!onSomething(p)) {
        floor = p;
        break;
      }
    ASSERT_TRUE(floor.has_value()) << "no bare floor";
    const TGamePoint home = ask.customer->GetPosition();
    const std::shared_ptr<TMachines> machineBefore = ask.customer->GetMachine();
    const std::vector<std::shared_ptr<TMovingParticle>> before(game->Model().GetFloatingTexts().begin(),
                                                               game->Model().GetFloatingTexts().end());
    Drag(*ask.customer, floor->x, floor->y);
    EXPECT_EQ(ask.customer->GetPosition(), home) << "she goes back";
    EXPECT_EQ(ask.customer->GetMachine(), machineBefore);
    EXPECT_EQ(tutorial->GetAsk().kind, TTutorialAsk::kDrag) << "the lesson still asks for the drag";
    std::vector<std::string> words;
    for (const auto& text : game->Model().GetFloatingTexts())
      if (text && text->GetText() && std::find(before.begin(), before.end(), text) == before.end())
        words.push_back(text->GetText()->GetString().c_str());
    ASSERT_EQ(words.size(), 1u) << "the drop on the floor said nothing";
    EXPECT_NE(words.front().find(c.word), std::string::npos) << words.front();
    Close();
  }
}

// While a lesson asks for a customer on the machine its arrow shows, a drop on another
// machine is refused ("Not this one"): dragged over that machine, the customer is not shown
// seated on it but hangs under the pointer, faint, as over a machine that would refuse her in
// play, and not as over the bare floor. Her own machine refuses nothing (let go there, she
// goes back to it). Over the arrow's machine she is shown seated.
TEST_F(LessonTest, TheCustomerLooksSeatedOnlyWhereTheLessonTakesTheDrop) {
  for (const DragMoment& c : LessonDrags(/*toShower=*/false)) {
    SCOPED_TRACE(c.what);
    FTutorialManager* tutorial = c.reach();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->IsShowing() && tutorial->GetAsk().kind == TTutorialAsk::kDrag);
    TGame* game = Game();
    const TTutorialAsk ask = tutorial->GetAsk();
    const std::shared_ptr<TMachines> shown = TMachines::Cast(ask.target);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(ask.customer, nullptr);
    TBrellumCustomer& customer = *ask.customer;
    std::vector<std::shared_ptr<TMachines>> others;
    for (const auto& machine : game->Model().GetMachines())
      if (machine->IsVisible() && !machine->IsPlaceholder() && machine != shown) others.push_back(machine);
    ASSERT_FALSE(others.empty());

    const TRect window = game->GetScreenRect();
    const TRect hit = customer.GetHitRect();
    const int x = window.left + (hit.left + hit.right) / 2, y = window.top + (hit.top + hit.bottom) / 2;
    Send(kEventMouseMove, x, y);
    Send(kEventLeftDown, x, y);
    for (const auto& machine : others) {
      const TGamePoint at = machine->GetPosition();
      Send(kEventMouseMove, window.left + at.x + 60, window.top + at.y + 65);
      Send(kEventMouseMove, window.left + at.x + 62, window.top + at.y + 66);
      Step();
      ASSERT_TRUE(customer.IsCarried());
      EXPECT_FALSE(customer.IsWorkingOut()) << "shown seated on " << machine->GetName().c_str();
      const bool own = machine == customer.GetMachine();
      EXPECT_EQ(customer.HasRefusedLook(), !own) << "over " << machine->GetName().c_str();
    }
    const TGamePoint at = shown->GetPosition();
    Send(kEventMouseMove, window.left + at.x + 60, window.top + at.y + 65);
    Send(kEventMouseMove, window.left + at.x + 62, window.top + at.y + 66);
    Step();
    EXPECT_TRUE(customer.IsWorkingOut()) << "shown seated where the arrow points";
    EXPECT_FALSE(customer.HasRefusedLook());
    Send(kEventLeftUp, window.left + at.x + 62, window.top + at.y + 66);
    Step();
    EXPECT_EQ(customer.GetMachine(), shown);
    Close();
  }
}

// The arrow at the customer a lesson asks to drag points at where she stood: once she is in
// the hand it points at an empty spot, the other arrow at where she goes, and the player reads
// two places to take her. It hides while she is carried and shows again when a refused drop
// sends her back.
TEST_F(LessonTest, TheArrowAtTheCustomerToDragHidesWhileSheIsCarried) {
  for (const DragMoment& c : LessonDrags(/*toShower=*/true)) {
    SCOPED_TRACE(c.what);
    FTutorialManager* tutorial = c.reach();
    ASSERT_NE(tutorial, nullptr);
    const TTutorialAsk ask = tutorial->GetAsk();
    ASSERT_EQ(ask.kind, TTutorialAsk::kDrag);
    ASSERT_NE(ask.customer, nullptr);
    // Which arrow shows her, which where she goes.
    const auto arrowAt = [&](const std::shared_ptr<TBrellumStateAnim>& target) -> TBrellumStateAnim* {
      if (tutorial->GetLeftArrowTarget() == target) return tutorial->GetLeftArrow();
      if (tutorial->GetDownArrowTarget() == target) return tutorial->GetDownArrow();
      return nullptr;
    };
    TBrellumStateAnim* atHer = arrowAt(ask.customer);
    TBrellumStateAnim* atPlace = arrowAt(ask.target);
    ASSERT_NE(atHer, nullptr);
    ASSERT_NE(atPlace, nullptr);
    ASSERT_TRUE(atHer->IsVisible());
    ASSERT_TRUE(atPlace->IsVisible());

    TGame* game = Game();
    const TRect window = game->GetScreenRect();
    const TRect hit = ask.customer->GetHitRect();
    const int x = window.left + (hit.left + hit.right) / 2, y = window.top + (hit.top + hit.bottom) / 2;
    // Carried over the bare floor right of the middle, below the machines.
    const int floorX = window.left + 560, floorY = window.top + 450;
    Send(kEventMouseMove, x, y);
    Send(kEventLeftDown, x, y);
    Send(kEventMouseMove, (x + floorX) / 2, (y + floorY) / 2);
    Send(kEventMouseMove, floorX, floorY);
    Step();
    ASSERT_TRUE(ask.customer->IsCarried());
    EXPECT_FALSE(atHer->IsVisible()) << "an arrow still points where she stood";
    EXPECT_TRUE(atPlace->IsVisible()) << "where she goes is still shown";
    Send(kEventLeftUp, floorX, floorY);
    Step();
    ASSERT_FALSE(ask.customer->IsCarried());
    EXPECT_TRUE(atHer->IsVisible()) << "back in her place, she is shown again";
    EXPECT_TRUE(atPlace->IsVisible());
    Close();
  }
}

// Taken into the shower, the customer is out of the player's hand: a lesson's arrow at her
// later (one pointing at those ready to pay) is not hidden as if she were still carried.
TEST_F(LessonTest, ACustomerTakenIntoTheShowerIsNoLongerCarried) {
  FTutorialManager* tutorial = StartDayOnes(DayOnesLaterDrag::kToTheShower);
  ASSERT_NE(tutorial, nullptr);
  const TTutorialAsk ask = tutorial->GetAsk();
  ASSERT_EQ(ask.kind, TTutorialAsk::kDrag);
  const std::shared_ptr<TShower> shower = TShower::Cast(ask.target);
  ASSERT_NE(shower, nullptr);
  const std::shared_ptr<TBrellumCustomer> hank = ask.customer;
  ASSERT_NE(hank, nullptr);
  const TRect stall = shower->GetPressArea();
  Drag(*hank, (stall.left + stall.right) / 2, (stall.top + stall.bottom) / 2);
  Step();
  ASSERT_EQ(shower->GetCustomer(), hank) << "the stall took him";
  EXPECT_FALSE(hank->IsCarried());
  tutorial->SetArrowsEnabled(true);
  tutorial->PlaceArrows(hank, nullptr);
  tutorial->HideArrowsAtCarried();
  EXPECT_TRUE(tutorial->GetLeftArrow()->IsVisible() || tutorial->GetDownArrow()->IsVisible())
      << "the arrow at him hides as if he were in the hand";
  Close();
}

// Play stops in the middle of a drag in a lesson (day 1.2: the jogger carried over the
// treadmill the arrow shows): by Escape, by the window losing the focus, by its close
// button's question. The release, let go over the screen that came, is that screen's; the
// jogger goes back to her place at once, rather than hang over the treadmill, shown on it
// but not working out, until a later click seats her. Once play goes on, the lesson still
// asks for the drag, and the drag seats her. Every event takes the game's own way in: its
// main loop, then the windows.
TEST_F(LessonTest, PlayStoppedMidDragPutsTheCarriedCustomerBack) {
  SetLevelHooks(&GameLevelHooks());  // as the game's start-up installs them
  struct Uninstall {
    ~Uninstall() { SetLevelHooks(nullptr); }
  } uninstall;
  TGameLoop loop(manager_.get(), GetGameProfile());
  const auto turn = [&](int type, int x = 0, int y = 0, int data = 0) {
    TEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.data = data;
    loop.Turn(event);
  };
  // A key press comes as the key and then its character.
  const auto escape = [&] {
    turn(kEventKeyDown, 0, 0, 27);
    turn(kEventChar, 0, 0, 27);
  };
  struct Case {
    const char* what;
    std::function<void()> stop;  // play stops: a screen comes over the level
    std::function<void()> goOn;  // the screen is answered: play goes on
  } const cases[] = {
      {"Escape", escape, escape},
      {"the window losing the focus", [&] { turn(kEventActivation, 0, 0, 0); }, escape},
      {"the close button's question", [&] { turn(kEventCloseRequest); }, escape},
  };

  FTutorialManager* tutorial = StartDayTwosDrag();
  ASSERT_NE(tutorial, nullptr);
  TGame* game = Game();
  const TTutorialAsk ask = tutorial->GetAsk();
  const std::shared_ptr<TMachines> shown = TMachines::Cast(ask.target);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(ask.customer, nullptr);
  TBrellumCustomer& jogger = *ask.customer;
  const TRect window = game->GetScreenRect();
  const TGamePoint seat = shown->GetPosition();
  const int toX = window.left + seat.x + 60, toY = window.top + seat.y + 65;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TGamePoint home = jogger.GetPosition();
    const TRect hit = jogger.GetHitRect();
    const int x = window.left + (hit.left + hit.right) / 2, y = window.top + (hit.top + hit.bottom) / 2;
    turn(kEventMouseMove, x, y);
    turn(kEventLeftDown, x, y);
    constexpr int kMoves = 6;
    for (int i = 1; i <= kMoves; ++i) turn(kEventMouseMove, x + (toX - x) * i / kMoves, y + (toY - y) * i / kMoves);
    ASSERT_TRUE(jogger.IsCarried());
    const size_t depth = manager_->ModalDepth();

    c.stop();
    Step();
    ASSERT_EQ(manager_->ModalDepth(), depth + 1) << "a screen came over the level";
    turn(kEventLeftUp, toX, toY);
    Step();
    EXPECT_FALSE(jogger.IsCarried());
    EXPECT_FALSE(tutorial->GetHeldCustomer()) << "the lesson's hand is empty";
    EXPECT_FALSE(jogger.GetMachine());
    EXPECT_FALSE(shown->GetCustomer());
    EXPECT_EQ(jogger.GetPosition().x, home.x);
    EXPECT_EQ(jogger.GetPosition().y, home.y);

    c.goOn();
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_EQ(manager_->ModalDepth(), depth) << "play goes on";
    EXPECT_FALSE(jogger.IsCarried());
    EXPECT_FALSE(jogger.GetMachine());
    EXPECT_EQ(tutorial->GetAsk().kind, TTutorialAsk::kDrag) << "the lesson still asks for the drag";
  }
  Drag(jogger, seat.x + 60, seat.y + 65);
  EXPECT_EQ(jogger.GetMachine(), shown);
}

// In a lesson as in play, the release that ends a drag comes back to the gym over whatever
// window lies under it: the jogger dragged onto the skip button goes back to her place, and
// the button, never pressed, asks nothing.
TEST_F(LessonTest, AReleaseOverTheSkipButtonStillEndsTheLessonsDrag) {
  FTutorialManager* tutorial = StartDayTwosDrag();
  ASSERT_NE(tutorial, nullptr);
  TGame* game = Game();
  ASSERT_TRUE(game->IsButtonShown("skiptutorial"));
  TBrellumCustomer& jogger = *tutorial->GetAsk().customer;
  const TRect skip = game->GetButtonBounds("skiptutorial");
  const TRect window = game->GetScreenRect();
  const size_t depth = manager_->ModalDepth();
  Drag(jogger, (skip.left + skip.right) / 2 - window.left, (skip.top + skip.bottom) / 2 - window.top);
  EXPECT_FALSE(jogger.IsCarried());
  EXPECT_FALSE(tutorial->GetHeldCustomer()) << "the lesson's hand is empty";
  EXPECT_FALSE(jogger.GetMachine());
  Step();
  EXPECT_EQ(manager_->ModalDepth(), depth) << "no question asked";
  EXPECT_TRUE(tutorial->IsShowing());
}

// Day 1.1: Hank let go over the machine the arrow does not show says why there, and once he
// is seated where the arrow shows, the lesson holds the gym still for its next hints. The
// word goes in its time as it does in play, not at the end of the lesson.
TEST_F(LessonTest, ARefusedDropsWordGoesWhileTheLessonHoldsTheGym) {
  TGame* game = Load(1);
  ASSERT_NE(game, nullptr);
  SendButton("lets_workout");
  Step();
  auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
  ASSERT_NE(tutorial, nullptr);
  // The opening hints wait for "Got it!".
  ASSERT_TRUE(StepUntil([&] {
    if (game->IsButtonShown("ContinueTutorial")) PressGotIt();
    return tutorial->IsShowing() && tutorial->GetAsk().kind == TTutorialAsk::kDrag;
  }));
  const TTutorialAsk ask = tutorial->GetAsk();
  const std::shared_ptr<TMachines> shown = TMachines::Cast(ask.target);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(ask.customer, nullptr);
  std::shared_ptr<TMachines> other;
  for (const auto& machine : game->Model().GetMachines())
    if (machine->IsVisible() && !machine->IsPlaceholder() && machine != shown) other = machine;
  ASSERT_NE(other, nullptr) << "day 1.1 has a second machine";

  const TGamePoint wrong = other->GetPosition();
  Drag(*ask.customer, wrong.x + 60, wrong.y + 65);
  const std::string word = WordOver(*other);
  ASSERT_FALSE(word.empty()) << "the refused drop says why";
  const TGamePoint right = shown->GetPosition();
  Drag(*ask.customer, right.x + 60, right.y + 65);
  ASSERT_EQ(ask.customer->GetMachine(), shown);
  ASSERT_TRUE(StepUntil([&] { return game->Model().GetState() == kLevelTutorialPlay; }, 1000))
      << "the lesson holds the gym for its next hint";
  const int otherState = other->GetState();

  int heldMs = 0;
  while (heldMs <= TMachines::kMessageTimeMs + 100 && game->Model().GetState() == kLevelTutorialPlay) {
    Step();
    heldMs += TGame::kUpdatePeriodMs;
  }
  ASSERT_GT(heldMs, TMachines::kMessageTimeMs) << "the lesson let play run too soon to tell";
  EXPECT_EQ(WordOver(*other), "") << "\"" << word << "\" stays over the machine";
  EXPECT_EQ(other->GetState(), otherState);
}

// A click in a lesson on anything but what the lesson asks for is not lost without a word:
// the thing clicked says why nothing happens, over itself. While an arrow shows what to
// click it is the arrow's word; while the hint waits for "Got it!" it is that button's; while
// the lesson waits for the gym (the jogger's towel bubble not yet up) it is to wait; the
// customer the lesson wants dragged, only clicked, says where to drag her, from the queue or
// from a machine. The refused click changes nothing: the lesson, followed as a player does,
// runs to its end.
TEST_F(LessonTest, AClickTheLessonRefusesSaysWhyOverWhatWasClicked) {
  using Find = std::function<std::shared_ptr<TBrellumStateAnim>(TGame&)>;
  const auto station = [](const char* name) -> Find {
    return [name](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
      for (const auto& s : game.Model().GetStations())
        if (s->IsVisible() && s->GetName().Find(name) == 0) return s;
      return nullptr;
    };
  };
  const Find hank = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
    for (const auto& c : game.Model().GetCustomers())
      if (c->IsVisible() && c->GetTypeName() == "HungryManC") return c;
    return nullptr;
  };
  const Find dirtyBench = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> { return DirtyBench(game); };
  const Find floorBottle = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
    for (const auto& item : game.Model().GetFloorItems())
      if (item->IsVisible() && item->GetParent() && item->GetItemKind() == kItemWater) return item;
    return nullptr;
  };
  // The customer the lesson asks the player to drag.
  const Find toDrag = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
    auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
    return tutorial ? tutorial->GetAsk().customer : nullptr;
  };
  const auto label = [&](const char* name) {
    return std::string(platform_->GetStringTable()->GetString(str(name)).c_str());
  };
  const std::string followArrow = label(FTutorialManager::kDropElsewhereLabel);
  struct Case {
    const char* what;
    int level;
    int textNumber;  // the step's hint
    int command;     // the instruction under way
    bool showing;    // its hint is up
    Find clicked;
    std::string word;
  } const cases[] = {
      {"Hank, asked onto the bench, clicked in the queue", 1, 2, kCmdGoMachine, true, toDrag,
       label(FTutorialManager::kDragToMachineLabel)},
      {"Hank, asked onto the treadmill, clicked at the bench", 1, 5, kCmdGoMachine, true, toDrag,
       label(FTutorialManager::kDragToMachineLabel)},
      {"Hank, asked into the shower, clicked at the treadmill", 1, 6, kCmdGoShower, true, toDrag,
       label(FTutorialManager::kDragToShowerLabel)},
      {"the jogger, asked onto the treadmill, clicked in the queue", 2, 10, kCmdGoMachine, true, toDrag,
       label(FTutorialManager::kDragToMachineLabel)},
      {"the water station while Hank's hint waits for \"Got it!\"", 1, 1, kCmdOverview, true,
       station("waterstation"), label(FTutorialManager::kPressContinueLabel)},
      {"Hank before fetching his water", 1, 3, kCmdClickStation, true, hank, followArrow},
      {"the dirty bench while Hank is asked into the shower", 1, 6, kCmdGoShower, true, dirtyBench, followArrow},
      {"the dirty bench before its step", 1, 7, kCmdClickMachine, true, dirtyBench, followArrow},
      {"a bottle on the floor before its step", 1, 7, kCmdClickMachine, true, floorBottle, followArrow},
      {"the water station during the towel step", 2, 11, kCmdClickStation, true, station("waterstation"),
       followArrow},
      {"the towel rack before the jogger's bubble", 2, 11, kCmdRequestStop, false, station("towelstation"),
       label(FTutorialManager::kWaitForHintLabel)},
  };
  // A click the lesson keeps for an instruction about to start is answered as that
  // instruction starts: the words are looked for over a few ticks.
  constexpr int kLookTicks = 5;
  struct Looking {
    const Case* c = nullptr;
    TRect bounds;
    std::vector<std::shared_ptr<TMovingParticle>> before;
    std::vector<std::shared_ptr<TMovingParticle>> said;
    int ticksLeft = 0;
  };
  for (int level : {1, 2}) {
    std::vector<const Case*> met;
    Looking looking;
    const auto look = [&](TGame& game) {
      if (!looking.c) return;
      for (const auto& text : game.Model().GetFloatingTexts()) {
        if (std::find(looking.before.begin(), looking.before.end(), text) != looking.before.end() ||
            std::find(looking.said.begin(), looking.said.end(), text) != looking.said.end() || !text->GetText())
          continue;
        if (std::string(text->GetText()->GetString().c_str()).find(looking.c->word) != std::string::npos)
          looking.said.push_back(text);
      }
      if (--looking.ticksLeft > 0) return;
      SCOPED_TRACE(std::string("day 1.") + std::to_string(level) + ": a click on " + looking.c->what);
      EXPECT_EQ(looking.said.size(), 1u) << "\"" << looking.c->word << "\" over it";
      // Over it: its lines across it, starting on it or above it (a word rises, and one above
      // its hearts still reads as its own), or below it where nothing nearer is clear, but no
      // farther than its rise, so that it rises over it; never farther below, where it reads as
      // said of what is there.
      const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
      for (const auto& text : looking.said) {
        const TRect lines = text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay));
        const TRect& it = looking.bounds;
        const std::string where = "said at (" + std::to_string(lines.left) + "," + std::to_string(lines.top) + ")-(" +
                                  std::to_string(lines.right) + "," + std::to_string(lines.bottom) + "), it at (" +
                                  std::to_string(it.left) + "," + std::to_string(it.top) + ")-(" +
                                  std::to_string(it.right) + "," + std::to_string(it.bottom) + ")";
        EXPECT_TRUE(lines.left < it.right && it.left < lines.right) << where << ": not over it";
        EXPECT_LE(lines.top - it.bottom, TLevelModel::kFloatingTextRise) << where << ": far below it";
        EXPECT_LE(it.top - lines.bottom, 100) << where << ": far above it";
      }
      looking = Looking();
    };
    watch_ = [&](TGame& game) {
      look(game);
      auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
      if (looking.c || !tutorial || tutorial->GetSteps().empty()) return true;
      for (const Case& c : cases) {
        if (c.level != level || std::find(met.begin(), met.end(), &c) != met.end()) continue;
        if (tutorial->GetSteps().front().textNumber != c.textNumber || tutorial->GetCurrentCommand() != c.command ||
            tutorial->IsShowing() != c.showing)
          continue;
        // Not while the lesson runs on to its next instruction: the press it asks for is done.
        const int asked = c.command == kCmdGoMachine || c.command == kCmdGoShower ? TTutorialAsk::kDrag
                                                                                  : TTutorialAsk::kPress;
        if (c.showing && c.command != kCmdOverview && tutorial->GetAsk().kind != asked) continue;
        const std::shared_ptr<TBrellumStateAnim> object = c.clicked(game);
        if (!object) continue;
        met.push_back(&c);
        const TRect bounds = object->GetBounds(-1);
        const TGamePoint at = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        const auto& shown = game.Model().GetFloatingTexts();
        looking = Looking{&c, bounds, {shown.begin(), shown.end()}, {}, kLookTicks};
        const int tasks = game.Model().GetKesh()->GetTaskCount();
        const TRect window = game.GetScreenRect();
        Send(kEventMouseMove, window.left + at.x, window.top + at.y);
        Send(kEventLeftDown, window.left + at.x, window.top + at.y);
        Send(kEventLeftUp, window.left + at.x, window.top + at.y);
        EXPECT_EQ(game.Model().GetKesh()->GetTaskCount(), tasks) << c.what << ": the refused click gives Kesh no job";
        look(game);
        break;
      }
      return true;
    };
    const LevelResult result = Play(level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps) << "day 1." << level;
    for (const Case& c : cases)
      if (c.level == level)
        EXPECT_NE(std::find(met.begin(), met.end(), &c), met.end()) << "day 1." << level << " never met " << c.what;
    Close();
  }
}

// Each step of the first two days' lessons that asks for a click takes that click from its
// very first moment: as it starts, before its hint has come up (the player who read the hint
// before, "the bottle, then the station", clicks on), and as its hint and arrow appear. The
// click is served, the step's work done, and no word of the lesson's refuses it. Clicked again
// while Kesh goes about it, what the step asked for says she is on her way, not "Not this one"
// once the next step has come.
TEST_F(LessonTest, WhatAStepAsksIsServedFromItsFirstMoment) {
  using Find = std::function<std::shared_ptr<TBrellumStateAnim>(TGame&)>;
  const auto station = [](const char* name) -> Find {
    return [name](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
      for (const auto& s : game.Model().GetStations())
        if (s->IsVisible() && s->GetName().Find(name) == 0) return s;
      return nullptr;
    };
  };
  const auto customer = [](const char* type) -> Find {
    return [type](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
      for (const auto& c : game.Model().GetCustomers())
        if (c->IsVisible() && c->GetTypeName() == type && c->GetMachine()) return c;
      return nullptr;
    };
  };
  const auto machine = [](const char* name) -> Find {
    return [name](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
      for (const auto& m : game.Model().GetMachines())
        if (m->IsVisible() && m->IsDirty() && m->GetName().Find(name) == 0) return m;
      return nullptr;
    };
  };
  const Find floorBottle = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
    for (const auto& item : game.Model().GetFloorItems())
      if (item->IsVisible() && item->GetParent() && item->GetItemKind() == kItemWater) return item;
    return nullptr;
  };
  enum class Moment { kStarting, kArrowShown, kClickedAgain };
  struct Case {
    const char* what;
    int level;
    int textNumber;
    int command;
    Find target;
  } const cases[] = {
      {"the water station for Hank", 1, 3, kCmdClickStation, station("waterstation")},
      {"Hank, for his water", 1, 4, kCmdClickCustomer, customer("HungryManC")},
      {"the dirty treadmill", 1, 7, kCmdClickMachine, machine("trendmill")},
      {"the dirty bench", 1, 12, kCmdClickMachine, machine("bench")},
      {"the bottle on the floor", 1, 8, kCmdPickFloorItem, floorBottle},
      {"the water station, to put the bottle back", 1, 8, kCmdClickStation, station("waterstation")},
      {"the towel station", 2, 11, kCmdClickStation, station("towelstation")},
      {"the jogger, for her towel", 2, 11, kCmdClickCustomer, customer("Jogger")},
  };
  const std::string lessonWords[] = {
      platform_->GetStringTable()->GetString(str(FTutorialManager::kDropElsewhereLabel)).c_str(),
      platform_->GetStringTable()->GetString(str(FTutorialManager::kPressContinueLabel)).c_str(),
      platform_->GetStringTable()->GetString(str(FTutorialManager::kWaitForHintLabel)).c_str(),
  };
  const std::string underWay =
      platform_->GetStringTable()->GetString(str(FTutorialManager::kWorkUnderWayLabel)).c_str();
  const auto momentName = [](Moment m) {
    return m == Moment::kStarting ? "as it starts" : m == Moment::kArrowShown ? "as its arrow shows" : "again";
  };
  constexpr int kLookTicks = 5;
  for (const std::vector<Moment>& run : {std::vector<Moment>{Moment::kStarting},
                                         std::vector<Moment>{Moment::kArrowShown, Moment::kClickedAgain}})
    for (int level : {1, 2}) {
      struct Clicked {
        const Case* c;
        Moment moment;
        size_t steps, instructions;  // where the lesson stood
        int ticksLeft;
        bool served = false;
        bool answered = false;
      };
      std::vector<std::pair<const Case*, Moment>> met;
      std::vector<Clicked> looking;
      std::vector<std::shared_ptr<TMovingParticle>> seen;
      const auto metAlready = [&](const Case* c, Moment m) {
        return std::find(met.begin(), met.end(), std::make_pair(c, m)) != met.end();
      };
      const auto describe = [&](const Clicked& clicked) {
        return std::string("day 1.") + std::to_string(level) + ": " + clicked.c->what + ", clicked " +
               momentName(clicked.moment);
      };
      watch_ = [&](TGame& game) {
        auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
        // No click of this test is one the lesson refuses.
        for (const auto& text : game.Model().GetFloatingTexts()) {
          if (!text->GetText() || std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
          seen.push_back(text);
          const std::string said = text->GetText()->GetString().c_str();
          for (const std::string& refusal : lessonWords)
            EXPECT_EQ(said.find(refusal), std::string::npos)
                << "refused: " << said << (looking.empty() ? "" : ", after " + describe(looking.back()));
          if (said.find(underWay) != std::string::npos)
            for (Clicked& clicked : looking) clicked.answered = true;
        }
        for (auto it = looking.begin(); it != looking.end();) {
          const bool moved = !tutorial || tutorial->GetSteps().size() != it->steps || tutorial->GetSteps().empty() ||
                             tutorial->GetSteps().front().instructions.size() != it->instructions;
          it->served = it->served || moved || tutorial->IsActionDone();
          // Clicked again, the click is kept until the next instruction starts: looked at
          // until then.
          if ((it->moment == Moment::kClickedAgain && !moved) || --it->ticksLeft > 0) {
            ++it;
            continue;
          }
          if (it->moment != Moment::kClickedAgain)
            EXPECT_TRUE(it->served) << describe(*it) << ": the click was not served";
          else
            EXPECT_TRUE(it->answered) << describe(*it) << ": no \"" << underWay << "\"";
          it = looking.erase(it);
        }
        if (!tutorial || tutorial->GetSteps().empty()) return true;
        for (const Case& c : cases) {
          if (c.level != level || tutorial->GetSteps().front().textNumber != c.textNumber ||
              tutorial->GetCurrentCommand() != c.command)
            continue;
          std::optional<Moment> now;
          for (Moment m : run) {
            if (metAlready(&c, m)) continue;
            const bool arrow = tutorial->IsShowing() && !tutorial->IsActionDone() &&
                               tutorial->GetAsk().kind == TTutorialAsk::kPress;
            if ((m == Moment::kStarting && !tutorial->IsShowing()) || (m == Moment::kArrowShown && arrow) ||
                (m == Moment::kClickedAgain && metAlready(&c, Moment::kArrowShown) && tutorial->IsActionDone()))
              now = m;
            break;
          }
          if (!now) continue;
          const std::shared_ptr<TBrellumStateAnim> object = c.target(game);
          if (!object) continue;
          met.emplace_back(&c, *now);
          const TRect bounds = object->GetBounds(-1);
          const TGamePoint at = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
          looking.push_back(Clicked{&c, *now, tutorial->GetSteps().size(),
                                    tutorial->GetSteps().front().instructions.size(), kLookTicks});
          const TRect window = game.GetScreenRect();
          Send(kEventMouseMove, window.left + at.x, window.top + at.y);
          Send(kEventLeftDown, window.left + at.x, window.top + at.y);
          Send(kEventLeftUp, window.left + at.x, window.top + at.y);
          break;
        }
        return true;
      };
      const LevelResult result = Play(level, /*idle=*/false, LevelBot::Tutorial::kFollow);
      watch_ = nullptr;
      EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps) << "day 1." << level;
      for (const Case& c : cases)
        for (Moment m : run)
          if (c.level == level)
            EXPECT_TRUE(metAlready(&c, m)) << "day 1." << level << " never met " << c.what << " " << momentName(m);
      Close();
    }
}

// A dirty machine the lesson sent Kesh to, clicked again once she has begun cleaning it, says
// what it says in play ("Being cleaned: a moment"): neither that she is on her way (she is
// there) nor, the lesson having moved on to its next step, "Not this one: follow the arrow!".
TEST_F(LessonTest, AMachineClickedAgainWhileKeshCleansItSaysItIsBeingCleaned) {
  const auto label = [&](const char* name) {
    return std::string(platform_->GetStringTable()->GetString(str(name)).c_str());
  };
  const std::string beingCleaned = label("beingCleaned");
  const std::string lessonWords[] = {label(FTutorialManager::kWorkUnderWayLabel),
                                     label(FTutorialManager::kDropElsewhereLabel),
                                     label(FTutorialManager::kWaitForHintLabel)};
  std::vector<std::shared_ptr<TMachines>> clicked;
  std::shared_ptr<TMachines> looking;
  int lookTicks = 0;
  bool saidCleaned = false;
  std::vector<std::shared_ptr<TMovingParticle>> seen;
  watch_ = [&](TGame& game) {
    for (const auto& text : game.Model().GetFloatingTexts()) {
      if (!text->GetText() || std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
      seen.push_back(text);
      if (looking)
        for (const std::string& word : lessonWords)
          EXPECT_EQ(std::string(text->GetText()->GetString().c_str()).find(word), std::string::npos)
              << looking->GetName().c_str() << ": " << text->GetText()->GetString().c_str();
    }
    if (looking) {
      const TMovingParticle* message = looking->GetMessageText();
      if (message && message->IsVisible() && message->GetText() &&
          std::string(message->GetText()->GetString().c_str()).find(beingCleaned) != std::string::npos)
        saidCleaned = true;
      if (--lookTicks > 0) return true;
      EXPECT_TRUE(saidCleaned) << looking->GetName().c_str() << " said nothing of its cleaning";
      looking.reset();
    }
    for (const auto& machine : game.Model().GetMachines()) {
      if (!machine->IsVisible() || !machine->IsBeingCleaned() || !machine->IsDirty() ||
          std::find(clicked.begin(), clicked.end(), machine) != clicked.end())
        continue;
      clicked.push_back(machine);
      looking = machine;
      lookTicks = 5;
      saidCleaned = false;
      ClickMiddleOf(game, machine->GetBounds(-1));
      break;
    }
    return true;
  };
  const LevelResult result = Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps);
  EXPECT_EQ(clicked.size(), 2u) << "the lesson's treadmill and bench, each clicked while Kesh cleans it";
  Close();
}

// A word said while a lesson runs (the lesson's own "Not this one: follow the arrow!" as much
// as a score) stays up its whole time to be read, as one said in play does: with a hint
// holding the gym still, and with the gym running between hints.
TEST_F(LessonTest, AWordStaysUpItsWholeTimeWhileALessonRuns) {
  struct Said {
    std::shared_ptr<TMovingParticle> word;
    int upMs = 0;  // while the word is up
    bool gone = false;
  };
  struct Moment {
    const char* what;
    int state;
    bool lesson;
    Said said;
  } moments[] = {
      {"a hint holds the gym", kLevelTutorialPlay, true, {}},
      {"the gym runs between hints", kLevelPlay, true, {}},
      {"the lesson is over", kLevelPlay, false, {}},
  };
  const str word = str("<outline color=\"000000\" size=\"2\">") +
                   platform_->GetStringTable()->GetString(str(FTutorialManager::kDropElsewhereLabel)) + "</outline>";
  watch_ = [&](TGame& game) {
    const auto& shown = game.Model().GetFloatingTexts();
    bool allGone = true;
    for (Moment& m : moments) {
      Said& said = m.said;
      if (said.word && !said.gone) {
        said.gone = std::find(shown.begin(), shown.end(), said.word) == shown.end();
        if (!said.gone) said.upMs += TGame::kUpdatePeriodMs;
      }
      if (!said.word && game.Model().GetState() == m.state && game.Model().IsTutorialRunning() == m.lesson) {
        game.Model().ShowFloatingText(word, 400, 300);
        said.word = shown.back();
      }
      allGone = allGone && said.gone;
    }
    return !allGone;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    ASSERT_TRUE(m.said.gone) << "never met, or the word never went";
    EXPECT_GE(m.said.upMs, TLevelModel::FloatingTextMs(word)) << "time enough to read it";
  }
}

// Played through as a player follows it, the lesson never has a word standing on its hint
// box, nor on the thing its arrow points at (a bottle to pick up, a station): a word said a moment before the next hint shows
// (a customer's amount as the drop that ends a step seats her) makes way for the box, so that
// the hint's text reads and what it asks to click shows.
TEST_F(LessonTest, NoWordStandsOnTheHintBoxOrWhatItsArrowPointsAt) {
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  int looked = 0;
  std::vector<std::string> met, seen;
  watch_ = [&](TGame& game) {
    if (game.Model().GetTutorialOutcome() != -1) return false;
    KRTutorialManager* tutorial = game.GetTutorialManager();
    if (!tutorial || !game.Model().IsTutorialRunning()) return true;
    std::vector<std::pair<std::string, TRect>> places;
    if (tutorial->IsVisible() && tutorial->GetTexture()) {
      const TVec2 at = tutorial->GetHintPosition();
      const int halfWidth = static_cast<int>(tutorial->GetTexture()->GetWidth()) / 2;
      const int halfHeight = static_cast<int>(tutorial->GetTexture()->GetHeight()) / 2;
      places.emplace_back("the hint box", TRect(static_cast<int>(at.x) - halfWidth, static_cast<int>(at.y) - halfHeight,
                                                static_cast<int>(at.x) + halfWidth, static_cast<int>(at.y) + halfHeight));
    }
    for (const auto& [arrow, target] : {std::make_pair(tutorial->GetLeftArrow(), tutorial->GetLeftArrowTarget()),
                                        std::make_pair(tutorial->GetDownArrow(), tutorial->GetDownArrowTarget())})
      // A customer it points at says his own words over his head.
      if (arrow && arrow->IsVisible() && target && target->IsVisible() && !dynamic_cast<TBrellumCustomer*>(target.get()))
        places.emplace_back("what the arrow points at", target->GetBounds(0));
    for (const auto& text : game.Model().GetFloatingTexts()) {
      if (!text->IsVisible() || !text->GetText()) continue;
      const TRect lines = text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay));
      for (const auto& [what, place] : places) {
        ++looked;
        if (!lines.Overlaps(place)) continue;
        // Each word on each place told once, where it was first met there.
        const std::string key = std::string(text->GetText()->GetString().c_str()) + " on " + what;
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        std::ostringstream said;
        said << "\"" << text->GetText()->GetString().c_str() << "\" at (" << lines.left << "," << lines.top << ")-("
             << lines.right << "," << lines.bottom << ") stands on " << what << " at (" << place.left << ","
             << place.top << ")-(" << place.right << "," << place.bottom << ")";
        met.push_back(said.str());
      }
    }
    return true;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  EXPECT_GT(looked, 0) << "no word met with the lesson";
  for (const std::string& m : met) ADD_FAILURE() << m;
}

// Played through as a player follows it, the amounts said as Hank is seated ("+10 Workout!",
// "+15 Colour match!"), often under the hint box that comes up next, stand by Hank: just above
// or below the box near him, not beside the box over another machine, where they read as that
// one's. Wherever the word is placed (as said, and again as the box shows), it is off the box
// and within a short step of Hank.
TEST_F(LessonTest, HanksAmountsStandByHimClearOfTheHintBox) {
  constexpr int kNear = 80;
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const std::string amounts[] = {
      platform_->GetStringTable()->GetString(str("workout")).c_str(),
      platform_->GetStringTable()->GetString(str("color.matching")).c_str(),
  };
  std::map<const TMovingParticle*, TGamePoint> placed;
  int looked = 0;
  std::vector<std::string> met;
  watch_ = [&](TGame& game) {
    if (!game.Model().IsTutorialRunning()) return game.Model().GetTutorialOutcome() == -1;
    std::shared_ptr<TBrellumCustomer> hank;
    for (const auto& c : game.Model().GetCustomers())
      if (c->IsVisible() && c->GetTypeName() == "HungryManC" && c->GetMachine()) hank = c;
    if (!hank) return true;
    const TRect him = hank->GetBounds(0);
    const std::optional<TRect> hint = game.LessonHintArea();
    for (const auto& text : game.Model().GetFloatingTexts()) {
      if (!text->IsVisible() || !text->GetText()) continue;
      const std::string said = text->GetText()->GetString().c_str();
      if (std::none_of(std::begin(amounts), std::end(amounts),
                       [&](const std::string& a) { return said.find(a) != std::string::npos; }))
        continue;
      // Looked at where it starts: as said, and wherever it is placed again.
      const auto seen = placed.find(text.get());
      if (seen != placed.end() && seen->second == text->GetTarget()) continue;
      placed[text.get()] = text->GetTarget();
      ++looked;
      const TRect lines = text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay));
      const int apartX = std::max({him.left - lines.right, lines.left - him.right, 0});
      const int apartY = std::max({him.top - lines.bottom, lines.top - him.bottom, 0});
      std::ostringstream where;
      where << "\"" << said << "\" at (" << lines.left << "," << lines.top << ")-(" << lines.right << ","
            << lines.bottom << "), Hank at (" << him.left << "," << him.top << ")-(" << him.right << "," << him.bottom
            << ")";
      if (hint)
        where << ", the hint box at (" << hint->left << "," << hint->top << ")-(" << hint->right << ","
              << hint->bottom << ")";
      if (std::max(apartX, apartY) > kNear) met.push_back(where.str() + ": far from Hank");
      if (hint && lines.Overlaps(*hint)) met.push_back(where.str() + ": on the hint box");
    }
    return true;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  EXPECT_GT(looked, 0) << "no amount said as Hank was seated";
  for (const std::string& m : met) ADD_FAILURE() << m;
}

// A word said a moment before the next hint shows where it rises (the amount of the drop that
// ends a step, and the step's next hint) makes way for the box as it shows: the hint's text is
// not read through the word.
TEST_F(LessonTest, AWordMakesWayForAHintBoxShownOverIt) {
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  int phase = 0, looked = 0;
  bool underBox = false;
  TRect box;
  std::shared_ptr<TMovingParticle> word;
  std::string met;
  watch_ = [&](TGame& game) {
    KRTutorialManager* tutorial = game.GetTutorialManager();
    if (!tutorial || !game.Model().IsTutorialRunning()) return phase == 0;
    const auto lines = [&] { return word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay)); };
    // The box as drawn now, centred on its place.
    const auto shownBox = [&]() -> std::optional<TRect> {
      if (!tutorial->IsVisible() || !tutorial->GetTexture()) return std::nullopt;
      const TVec2 at = tutorial->GetHintPosition();
      const int halfWidth = static_cast<int>(tutorial->GetTexture()->GetWidth()) / 2;
      const int halfHeight = static_cast<int>(tutorial->GetTexture()->GetHeight()) / 2;
      return TRect(static_cast<int>(at.x) - halfWidth, static_cast<int>(at.y) - halfHeight,
                   static_cast<int>(at.x) + halfWidth, static_cast<int>(at.y) + halfHeight);
    };
    if (phase == 0) {
      if (game.Model().GetState() != kLevelTutorialPlay || !shownBox()) return true;
      box = *shownBox();
      // Said while no box shows, low in where it is about to.
      tutorial->SetVisible(false);
      game.Model().ShowFloatingText("<outline color=\"000000\" size=\"2\">+10<br>Workout!", (box.left + box.right) / 2,
                                    box.bottom - 10);
      word = game.Model().GetFloatingTexts().back();
      underBox = lines().Overlaps(box);
      phase = 1;
      return true;
    }
    if (phase == 1) {
      tutorial->SetVisible(true);
      phase = 2;
      return true;
    }
    const auto& shown = game.Model().GetFloatingTexts();
    if (std::find(shown.begin(), shown.end(), word) == shown.end()) return false;
    if (!shownBox()) return true;
    box = *shownBox();
    ++looked;
    if (met.empty() && lines().Overlaps(box)) {
      std::ostringstream said;
      said << "the word at (" << lines().left << "," << lines().top << ")-(" << lines().right << "," << lines().bottom
           << ") stands on the hint box at (" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom
           << ")";
      met = said.str();
    }
    return true;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  ASSERT_EQ(phase, 2) << "the lesson never showed a hint box";
  EXPECT_TRUE(underBox) << "said where the box was about to show";
  EXPECT_GT(looked, 0);
  EXPECT_TRUE(met.empty()) << met;
}

// The lesson's hint box stands over the gym while the player reads it: a word said under it
// (an amount as a customer sits, "Kesh is on her way!" over what was clicked) rises clear of
// it, while the hint holds the gym as while the gym runs under it.
TEST_F(LessonTest, AWordSaidUnderTheHintBoxRisesClearOfIt) {
  struct Moment {
    const char* what;
    int state;
    TLevelModel::TWordPlace place;
    std::shared_ptr<TMovingParticle> word{};
    TRect box{};
    int looked = 0;
  } moments[] = {
      {"a hint holds the gym, a word near its point", kLevelTutorialPlay, TLevelModel::TWordPlace::kNearItsPoint},
      {"a hint holds the gym, a word over its point", kLevelTutorialPlay, TLevelModel::TWordPlace::kOverItsPoint},
      {"the gym runs under a hint, a word near its point", kLevelPlay, TLevelModel::TWordPlace::kNearItsPoint},
      {"the gym runs under a hint, a word over its point", kLevelPlay, TLevelModel::TWordPlace::kOverItsPoint},
  };
  const str word = str("<outline color=\"000000\" size=\"2\">") +
                   platform_->GetStringTable()->GetString(str(FTutorialManager::kDropElsewhereLabel)) + "</outline>";
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  watch_ = [&](TGame& game) {
    if (game.Model().GetTutorialOutcome() != -1) return false;
    // The box, as drawn, centred on its place.
    KRTutorialManager* tutorial = game.GetTutorialManager();
    std::optional<TRect> hint;
    if (tutorial && game.Model().IsTutorialRunning() && tutorial->IsVisible() && tutorial->GetTexture()) {
      const TVec2 at = tutorial->GetHintPosition();
      const int halfWidth = static_cast<int>(tutorial->GetTexture()->GetWidth()) / 2;
      const int halfHeight = static_cast<int>(tutorial->GetTexture()->GetHeight()) / 2;
      hint = TRect(static_cast<int>(at.x) - halfWidth, static_cast<int>(at.y) - halfHeight,
                   static_cast<int>(at.x) + halfWidth, static_cast<int>(at.y) + halfHeight);
    }
    const auto& shown = game.Model().GetFloatingTexts();
    bool done = true;
    for (Moment& m : moments) {
      const bool up = m.word && std::find(shown.begin(), shown.end(), m.word) != shown.end();
      if (up && hint && *hint == m.box && m.word->IsVisible() && m.word->GetText()) {
        const TRect lines = m.word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(m.word->GetSpec(), overlay));
        ++m.looked;
        if (lines.Overlaps(*hint) && m.looked < 1000) {
          ADD_FAILURE() << m.what << ": the word at (" << lines.left << "," << lines.top << ")-(" << lines.right
                        << "," << lines.bottom << ") lies on the hint box at (" << hint->left << "," << hint->top
                        << ")-(" << hint->right << "," << hint->bottom << ")";
          m.looked = 1000;  // told once
        }
      }
      if (!m.word && hint && game.Model().GetState() == m.state) {
        game.Model().ShowFloatingText(word, (hint->left + hint->right) / 2, (hint->top + hint->bottom) / 2, m.place);
        m.word = shown.back();
        m.box = *hint;
      }
      done = done && m.word && !up;
    }
    return !done;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  for (const Moment& m : moments) {
    EXPECT_NE(m.word, nullptr) << m.what << ": never met";
    EXPECT_GT(m.looked, 0) << m.what << ": the word was never seen with its box";
  }
}

// Each hint that waits for "Got it!" leaves in sight what the day's gym holds: the button
// covers no machine, station, shower, customer, item on the floor or Kesh.
TEST_F(LessonTest, TheContinueButtonHidesNothingOfTheGym) {
  for (int level : {1, 2}) {
    int looked = 0;
    watch_ = [&](TGame& game) {
      TWindow* button = manager_->GetTopModal()->FindChild(str("ContinueTutorial"), -1);
      if (!button || !game.IsButtonShown("ContinueTutorial")) return true;
      const KRTutorialManager* tutorial = game.GetTutorialManager();
      ExpectHidesNothing(game, button->GetScreenRect(),
                         "day 1." + std::to_string(level) + ", hint " +
                             std::to_string(tutorial ? tutorial->GetCurrentStepIndex() : 0) + ": the button");
      ++looked;
      return true;
    };
    const LevelResult result = Play(level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps) << "day 1." << level;
    if (level == 1) EXPECT_GT(looked, 0) << "the opening lesson's hints wait for the button";
    Close();
  }
}

// Each hint's bubble, as it comes, leaves in sight what the day's gym holds, so that the
// shower, machine or customer a hint speaks of is not under it (day 1.1's last hint stood over
// the shower): it covers no machine, station, shower, customer, item on the floor or Kesh.
TEST_F(LessonTest, TheHintBubbleHidesNothingOfTheGym) {
  for (int level : {1, 2}) {
    int lastLooked = 0, looked = 0;
    watch_ = [&](TGame& game) {
      KRTutorialManager* tutorial = game.GetTutorialManager();
      if (!tutorial || !tutorial->IsShowing() || tutorial->GetCurrentStepIndex() == lastLooked) return true;
      lastLooked = tutorial->GetCurrentStepIndex();
      const std::shared_ptr<TTexture> bubble = tutorial->GetTexture();
      if (!bubble) return true;
      const TVec2 at = tutorial->GetHintPosition();
      const int halfWidth = static_cast<int>(bubble->GetWidth()) / 2, halfHeight = static_cast<int>(bubble->GetHeight()) / 2;
      ExpectHidesNothing(game,
                         TRect(static_cast<int>(at.x) - halfWidth, static_cast<int>(at.y) - halfHeight,
                               static_cast<int>(at.x) + halfWidth, static_cast<int>(at.y) + halfHeight),
                         "day 1." + std::to_string(level) + ", hint " + std::to_string(lastLooked) + ": the bubble");
      ++looked;
      return true;
    };
    const LevelResult result = Play(level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    EXPECT_EQ(result.tutorialStepsDone, result.tutorialSteps) << "day 1." << level;
    EXPECT_GT(looked, 0) << "day 1." << level;
    Close();
  }
}


}  // namespace
}  // namespace game_bot

namespace game_bot {
namespace {

// "Skip lesson" stays up through the lessons of the first two days: once shown it is shown
// on every frame until it goes for good, whatever step or hint comes, up to the lesson's last
// step where the gym is the player's again. The lesson is followed as a player does.
TEST_F(LessonTest, TheSkipButtonStaysUpSteadilyThroughTheFirstDaysLessons) {
  for (int day : {1, 2}) {
    SCOPED_TRACE("day 1." + std::to_string(day));
    std::vector<bool> shown;  // on each frame of the day
    std::vector<int> steps;   // the lesson's step on each frame
    bool lessonSeen = false;
    bool turned = false;
    watch_ = [&](TGame& game) {
      // Each call reads what the turn before it left, drawn; the first comes before any turn,
      // with the level screen's buttons as made, before its load hides them.
      if (!std::exchange(turned, true)) return true;
      shown.push_back(game.IsButtonShown("skiptutorial"));
      const KRTutorialManager* tutorial = game.GetTutorialManager();
      steps.push_back(tutorial && game.Model().IsTutorialRunning() ? tutorial->GetCurrentStepIndex() : 0);
      lessonSeen = lessonSeen || steps.back() > 0;
      return !(lessonSeen && !shown.back() && steps.back() == 0);
    };
    const LevelResult result = Play(day, false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    EXPECT_GT(result.tutorialSteps, 0);
    const auto first = std::find(shown.begin(), shown.end(), true);
    ASSERT_NE(first, shown.end()) << "never shown";
    const size_t from = static_cast<size_t>(first - shown.begin());
    const size_t to = static_cast<size_t>(shown.rend() - std::find(shown.rbegin(), shown.rend(), true));
    const auto hidden = std::find(shown.begin() + static_cast<std::ptrdiff_t>(from),
                                  shown.begin() + static_cast<std::ptrdiff_t>(to), false);
    if (hidden != shown.begin() + static_cast<std::ptrdiff_t>(to)) {
      const size_t frame = static_cast<size_t>(hidden - shown.begin());
      ADD_FAILURE() << "hidden from frame " << frame << " at step " << steps[frame] << " for "
                    << std::count(hidden, shown.begin() + static_cast<std::ptrdiff_t>(to), false)
                    << " frames, then shown again";
    }
    if (to < steps.size()) EXPECT_EQ(steps[to], 0) << "it goes while the lesson runs";
    Close();
  }
}

}  // namespace
}  // namespace game_bot

namespace game_bot {
namespace {

// A word a refused click says over what was clicked (a used bottle on the floor beside the
// customer on the bench) rises over that thing, not across the face or the hearts of a customer
// beside it, where it would read as hers and hide who she is: through its whole rise, while
// nothing moves under it, no line of it lies on a customer's head (the top third of her
// picture) or on what she shows over it.
TEST_F(LessonTest, AWordOverAClickedThingKeepsOffCustomersFacesAndHearts) {
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  struct Case {
    const char* what;
    int textNumber;  // the step's hint
    int asked;       // what it asks for
  } const cases[] = {
      {"a bottle on the floor while Hank is asked onto the treadmill", 5, TTutorialAsk::kDrag},
      {"a bottle on the floor while the dirty treadmill is asked for", 7, TTutorialAsk::kPress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::shared_ptr<TMovingParticle>> before;
    bool clicked = false;
    watch_ = [&](TGame& game) {
      auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
      if (!tutorial || tutorial->GetSteps().empty() || tutorial->GetSteps().front().textNumber != c.textNumber ||
          !tutorial->IsShowing() || tutorial->GetAsk().kind != c.asked)
        return true;
      std::shared_ptr<TRequestItem> bottle;
      for (const auto& item : game.Model().GetFloorItems())
        if (item->IsVisible() && item->GetParent() && item->GetItemKind() == kItemWater) bottle = item;
      if (!bottle) return true;
      const auto& shown = game.Model().GetFloatingTexts();
      before.assign(shown.begin(), shown.end());
      const TRect b = bottle->GetBounds(-1);
      const TRect window = game.GetScreenRect();
      const int x = window.left + (b.left + b.right) / 2, y = window.top + (b.top + b.bottom) / 2;
      Send(kEventMouseMove, x, y);
      Send(kEventLeftDown, x, y);
      Send(kEventLeftUp, x, y);
      clicked = true;
      return false;  // the bot leaves the gym as it stands while the word rises
    };
    Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    ASSERT_TRUE(clicked) << "never met";
    TGame* game = Game();
    ASSERT_NE(game, nullptr);
    std::shared_ptr<TMovingParticle> word;
    int looked = 0;
    std::string met;
    for (int ms = 0; ms < TLevelModel::kLongestFloatingTextMs + 1000; ms += TGame::kUpdatePeriodMs) {
      Step();
      const auto& shown = game->Model().GetFloatingTexts();
      if (!word)
        for (const auto& text : shown)
          if (std::find(before.begin(), before.end(), text) == before.end() && text->GetText()) word = text;
      if (!word) continue;
      if (std::find(shown.begin(), shown.end(), word) == shown.end()) break;
      if (!word->IsVisible()) continue;
      ++looked;
      const TRect lines = word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay));
      for (const TLevelObjects::TCustomerShown& customer : game->CustomersShown()) {
        std::vector<std::pair<const char*, TRect>> hers;
        const TRect& body = customer.body;
        if (body.right > body.left)
          hers.emplace_back("face", TRect(body.left, body.top, body.right, body.top + body.Height() / 3));
        for (const TRect& mark : customer.marks) hers.emplace_back("hearts", mark);
        for (const auto& [part, area] : hers) {
          if (!met.empty() || !lines.Overlaps(area)) continue;
          std::ostringstream said;
          said << "\"" << word->GetText()->GetString().c_str() << "\" at (" << lines.left << "," << lines.top << ")-("
               << lines.right << "," << lines.bottom << ") lies on a customer's " << part << " at (" << area.left
               << "," << area.top << ")-(" << area.right << "," << area.bottom << ")";
          met = said.str();
        }
      }
    }
    EXPECT_GT(looked, 0) << "no word said";
    EXPECT_TRUE(met.empty()) << met;
    Close();
  }
}

// The first hint speaks of Hank's hearts as he waits at the rope: a click on him then says
// "Read the hint, then press Got it!" over him, but not over his hearts and bars, which the
// hint asks the player to look at. Through its whole rise no line of it lies on them.
TEST_F(LessonTest, ARefusalOverTheCustomerClickedKeepsOffHisHearts) {
  TGame* game = Load(1);
  ASSERT_NE(game, nullptr);
  SendButton("lets_workout");
  Step();
  auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(StepUntil([&] { return tutorial->IsShowing() && game->IsButtonShown("ContinueTutorial"); }))
      << "the first hint never showed";
  std::shared_ptr<TBrellumCustomer> hank;
  for (const auto& c : game->Model().GetCustomers())
    if (c->IsVisible()) hank = c;
  ASSERT_NE(hank, nullptr);
  const auto before = game->Model().GetFloatingTexts();
  ClickMiddleOf(*game, hank->GetHitRect());
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  std::shared_ptr<TMovingParticle> word;
  int looked = 0;
  for (int ms = 0; ms < TLevelModel::kLongestFloatingTextMs + 1000; ms += TGame::kUpdatePeriodMs) {
    Step();
    const auto& shown = game->Model().GetFloatingTexts();
    if (!word)
      for (const auto& text : shown)
        if (std::find(before.begin(), before.end(), text) == before.end() && text->GetText()) word = text;
    if (!word) continue;
    if (std::find(shown.begin(), shown.end(), word) == shown.end()) break;
    if (!word->IsVisible()) continue;
    ++looked;
    const TRect lines = word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay));
    for (const TLevelObjects::TCustomerShown& shownCustomer : game->CustomersShown())
      if (shownCustomer.who == hank.get())
        for (const TRect& mark : shownCustomer.marks)
          ASSERT_FALSE(lines.Overlaps(mark)) << "\"" << word->GetText()->GetString().c_str() << "\" at "
                                             << Describe(lines) << " lies on his hearts or bars at " << Describe(mark)
                                             << " after " << ms << " ms";
  }
  EXPECT_GT(looked, 0) << "no word said";
  Close();
}

// Day 1.2 as a player met it: the jogger dragged off her treadmill onto the other one as the
// lesson moves on to her towel. The lesson lets nobody be moved then, and she stays; the drag
// is not lost without a word: she says why she stays, as in play (still working out, or her
// towel asked for). Met as she sits (the next step not started yet), while the lesson waits for
// her bubble, pressed then and let go once the towel hint is up, with that hint up, with the
// hint asking for a click on her, and once clicked, while Kesh brings the towel.
TEST_F(LessonTest, TheJoggerDraggedOffHerTreadmillAsTheTowelStepComesSaysWhySheStays) {
  const auto label = [&](const char* name) {
    return std::string(platform_->GetStringTable()->GetString(str(name)).c_str());
  };
  const auto towelStep = [](const FTutorialManager& tutorial, int command) {
    return !tutorial.GetSteps().empty() && tutorial.GetSteps().front().textNumber == 11 &&
           tutorial.GetCurrentCommand() == command;
  };
  const auto hintAsks = [&](const FTutorialManager& tutorial, int command) {
    return towelStep(tutorial, command) && tutorial.IsShowing() && !tutorial.IsActionDone() &&
           tutorial.GetAsk().kind == TTutorialAsk::kPress;
  };
  using Moment = std::function<bool(const FTutorialManager&)>;
  const Moment seatedJustNow = [&](const FTutorialManager& t) { return towelStep(t, kCmdRequestStop); };
  const Moment stationAsked = [&](const FTutorialManager& t) { return hintAsks(t, kCmdClickStation); };
  const Moment herClickAsked = [&](const FTutorialManager& t) { return hintAsks(t, kCmdClickCustomer); };
  const Moment towelUnderWay = [&](const FTutorialManager& t) {
    return towelStep(t, kCmdClickCustomer) && t.IsActionDone();
  };
  struct Case {
    const char* what;
    Moment stop;       // the bot following the lesson stops here
    int ticksAfter;    // and this many ticks pass
    Moment letGoOnce;  // the drag is let go once this comes (none: at once)
    std::string word;
  } const cases[] = {
      {"as she sits", seatedJustNow, 0, nullptr, label("dragWorkingOut")},
      {"while the lesson waits for her bubble", seatedJustNow, 5, nullptr, label("dragWorkingOut")},
      {"pressed before the towel hint, let go after it", seatedJustNow, 5, stationAsked, label("wantsTowel")},
      {"with the towel hint up", stationAsked, 0, nullptr, label("wantsTowel")},
      {"with the hint asking for a click on her", herClickAsked, 0, nullptr, label("wantsTowel")},
      {"clicked, while Kesh brings the towel", towelUnderWay, 0, nullptr, label("wantsTowel")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FTutorialManager* tutorial = PlayDayTwoUntil(c.stop);
    ASSERT_NE(tutorial, nullptr);
    TGame* game = Game();
    for (int i = 0; i < c.ticksAfter; ++i) Step();
    ASSERT_TRUE(c.stop(*tutorial)) << "gone too soon";
    std::shared_ptr<TBrellumCustomer> jogger;
    for (const auto& customer : game->Model().GetCustomers())
      if (customer->GetTypeName() == "Jogger" && customer->GetMachine()) jogger = customer;
    ASSERT_NE(jogger, nullptr);
    const std::shared_ptr<TMachines> seat = jogger->GetMachine();
    std::shared_ptr<TMachines> other;
    for (const auto& machine : game->Model().GetMachines())
      if (machine->IsVisible() && machine != seat && machine->GetName() == seat->GetName()) other = machine;
    ASSERT_NE(other, nullptr) << "day 1.2 has two treadmills";
    const auto& shown = game->Model().GetFloatingTexts();
    const std::vector<std::shared_ptr<TMovingParticle>> before(shown.begin(), shown.end());

    const TRect window = game->GetScreenRect();
    const TRect hit = jogger->GetHitRect();
    const int x = (hit.left + hit.right) / 2, y = (hit.top + hit.bottom) / 2;
    const TGamePoint to = other->GetPosition();
    const int toX = to.x + 60, toY = to.y + 65;
    Send(kEventMouseMove, window.left + x, window.top + y);
    Send(kEventLeftDown, window.left + x, window.top + y);
    Send(kEventMouseMove, window.left + (x + toX) / 2, window.top + (y + toY) / 2);
    if (c.letGoOnce) ASSERT_TRUE(StepUntil([&] { return c.letGoOnce(*tutorial); }));
    Send(kEventMouseMove, window.left + toX, window.top + toY);
    Send(kEventLeftUp, window.left + toX, window.top + toY);
    // A drag the lesson keeps for its next instruction is answered as that one starts.
    std::vector<std::string> said;
    for (int tick = 0; tick < 5 && said.empty(); ++tick) {
      Step();
      for (const auto& text : game->Model().GetFloatingTexts())
        if (text->GetText() && std::find(before.begin(), before.end(), text) == before.end())
          said.push_back(text->GetText()->GetString().c_str());
    }
    EXPECT_EQ(jogger->GetMachine(), seat) << "she stays on her treadmill";
    EXPECT_EQ(said.size(), 1u) << "one word answers the drag";
    if (!said.empty()) EXPECT_NE(said.front().find(c.word), std::string::npos) << said.front();
    Close();
  }
}

// "Not yet: wait for the next hint!" answers a click while the lesson waits for the gym with no
// hint up. Said a moment before the next hint shows, it would stand beside that hint and deny
// it: it fades out as the hint shows. Met as a player met it: the dirty bench clicked as Hank's
// goals fill on the treadmill (day 1.1), and the towel station clicked before the jogger's
// bubble (day 1.2), each half a second before the hint.
TEST_F(LessonTest, AWordToWaitForTheNextHintGoesAsTheHintShows) {
  using Find = std::function<std::shared_ptr<TBrellumStateAnim>(TGame&)>;
  const Find dirtyBench = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> { return DirtyBench(game); };
  const Find towelStation = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
    for (const auto& s : game.Model().GetStations())
      if (s->IsVisible() && s->GetName().Find("towelstation") == 0) return s;
    return nullptr;
  };
  struct Case {
    const char* what;
    int level;
    int textNumber;  // the step that waits for the gym
    int command;
    Find clicked;
  } const cases[] = {
      {"the dirty bench as Hank's goals fill", 1, 6, kCmdGoShower, dirtyBench},
      {"the towel station before the jogger's bubble", 2, 11, kCmdRequestStop, towelStation},
  };
  const std::string wait =
      platform_->GetStringTable()->GetString(str(FTutorialManager::kWaitForHintLabel)).c_str();
  const auto waitWords = [&](TGame& game) {
    int count = 0;
    for (const auto& text : game.Model().GetFloatingTexts())
      if (text->IsVisible() && text->GetText() && text->GetSpec().alpha > 0 &&
          std::string(text->GetText()->GetString().c_str()).find(wait) != std::string::npos)
        ++count;
    return count;
  };
  constexpr int kLeadTicks = 500 / TGame::kUpdatePeriodMs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto waiting = [&](TGame& game) {
      auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
      return tutorial && !tutorial->GetSteps().empty() && tutorial->GetSteps().front().textNumber == c.textNumber &&
             tutorial->GetCurrentCommand() == c.command && !tutorial->IsShowing();
    };
    // How long the lesson waits for the gym there, followed as a player does.
    int waitTicks = 0;
    watch_ = [&](TGame& game) {
      if (waiting(game)) ++waitTicks;
      return waitTicks == 0 || waiting(game);
    };
    Play(c.level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    Close();
    ASSERT_GT(waitTicks, kLeadTicks) << "the lesson waits too little to click";
    // Again, clicked a moment before the hint.
    int ticks = 0;
    bool clicked = false;
    watch_ = [&](TGame& game) {
      if (!waiting(game) || ++ticks < waitTicks - kLeadTicks) return true;
      const std::shared_ptr<TBrellumStateAnim> object = c.clicked(game);
      if (!object) return true;
      ClickMiddleOf(game, object->GetBounds(-1));
      clicked = true;
      return false;
    };
    Play(c.level, /*idle=*/false, LevelBot::Tutorial::kFollow);
    watch_ = nullptr;
    ASSERT_TRUE(clicked) << "never met";
    TGame* game = Game();
    ASSERT_NE(game, nullptr);
    auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
    ASSERT_NE(tutorial, nullptr);
    Step();
    EXPECT_EQ(waitWords(*game), 1) << "no hint up: \"" << wait << "\"";
    ASSERT_TRUE(StepUntil([&] { return tutorial->IsShowing(); }, 2000));
    StepFor(FTutorialManager::kWaitWordFadeMs + 2 * TGame::kUpdatePeriodMs);
    EXPECT_EQ(waitWords(*game), 0) << "it stands beside the hint";
    Close();
  }
}

// "Not this one: follow the arrow!" speaks of the arrow up as it is said: the dirty bench
// clicked while the arrow shows the treadmill, the next hint then points at that bench, and the
// word stood over it, contradicting the new arrow. It goes once the next hint has taken the
// place of the one it spoke of (here sooner: the bot clicks the treadmill at once, and a refusal
// goes with what it refused; see the test below).
TEST_F(LessonTest, ARefusalGoesAsTheNextHintTakesThePlaceOfTheOneItSpokeOf) {
  const std::string notThis =
      platform_->GetStringTable()->GetString(str(FTutorialManager::kDropElsewhereLabel)).c_str();
  const auto refusals = [&](TGame& game) { return ShownNotFading(game, notThis); };
  constexpr int kFadeTicks = FTutorialManager::kWaitWordFadeMs / TGame::kUpdatePeriodMs + 2;
  int clickedHint = -1, ticksSinceClick = 0, ticksOfNextHint = 0;
  int saidOverTheBench = -1, onceTheNextShows = -1;
  watch_ = [&](TGame& game) {
    auto* tutorial = dynamic_cast<FTutorialManager*>(game.GetTutorialManager());
    if (!tutorial || tutorial->GetSteps().empty()) return true;
    const int hint = tutorial->GetSteps().front().textNumber;
    if (clickedHint < 0) {
      const TTutorialAsk ask = tutorial->GetAsk();
      const std::shared_ptr<TMachines> bench = DirtyBench(game);
      if (!tutorial->IsShowing() || ask.kind != TTutorialAsk::kPress || !bench || ask.target == bench ||
          !std::dynamic_pointer_cast<TMachines>(ask.target))
        return true;
      ClickMiddleOf(game, bench->GetBounds(-1));
      clickedHint = hint;
      return true;
    }
    if (hint == clickedHint) {
      // The bot then clicks what the arrow asks: the refusal goes with what it refused.
      if (++ticksSinceClick == 1) saidOverTheBench = refusals(game);
      return true;
    }
    if (!tutorial->IsShowing() || ++ticksOfNextHint < kFadeTicks) return true;
    onceTheNextShows = refusals(game);
    return false;
  };
  Play(1, /*idle=*/false, LevelBot::Tutorial::kFollow);
  watch_ = nullptr;
  ASSERT_GE(clickedHint, 0) << "no hint with an arrow on a machine while the bench was dirty";
  EXPECT_EQ(saidOverTheBench, 1) << "the click on the bench is refused";
  EXPECT_EQ(onceTheNextShows, 0) << "\"" << notThis << "\" outlives the hint it spoke of";
  Close();
}

// Day 1.2's towel hint asks for two clicks in one sentence: "Click the towel station, then
// click the jogger." A player who clicks the jogger first hears "Not this one: follow the
// arrow!" over her. Once the station is clicked, the lesson asks for her next: the refusal,
// still rising over her, then denied the very click the hint asked for. It goes as the lesson
// moves on from what it refused, and stays while the lesson still asks the same.
TEST_F(LessonTest, ARefusalGoesOnceThePlayerDoesWhatTheArrowAsked) {
  const std::string notThis =
      platform_->GetStringTable()->GetString(str(FTutorialManager::kDropElsewhereLabel)).c_str();
  const auto stationAsked = [](const FTutorialManager& tutorial) {
    return !tutorial.GetSteps().empty() && tutorial.GetSteps().front().textNumber == 11 && tutorial.IsShowing() &&
           tutorial.GetCurrentCommand() == kCmdClickStation && !tutorial.IsActionDone() &&
           tutorial.GetAsk().kind == TTutorialAsk::kPress;
  };
  FTutorialManager* tutorial = PlayDayTwoUntil(stationAsked);
  ASSERT_NE(tutorial, nullptr) << "day 1.2's towel hint never came";
  TGame* game = Game();
  const auto station = std::dynamic_pointer_cast<TStations>(tutorial->GetAsk().target);
  ASSERT_NE(station, nullptr);
  std::shared_ptr<TBrellumCustomer> jogger;
  for (const auto& customer : game->Model().GetCustomers())
    if (customer->GetTypeName() == "Jogger" && customer->GetMachine()) jogger = customer;
  ASSERT_NE(jogger, nullptr);

  ClickMiddleOf(*game, jogger->GetBounds(0));
  constexpr int kFadeTicks = FTutorialManager::kWaitWordFadeMs / TGame::kUpdatePeriodMs + 2;
  for (int i = 0; i < kFadeTicks; ++i) Step();
  EXPECT_EQ(ShownNotFading(*game, notThis), 1) << "said over her, and up while the station is still asked for";

  ClickMiddleOf(*game, station->GetBounds(0));
  Step();
  EXPECT_TRUE(tutorial->IsActionDone()) << "the station's click is the one asked for";
  for (int i = 0; i < kFadeTicks; ++i) Step();
  EXPECT_EQ(ShownNotFading(*game, notThis), 0) << "\"" << notThis << "\" outlives what it refused";
  Close();
}

}  // namespace
}  // namespace game_bot
