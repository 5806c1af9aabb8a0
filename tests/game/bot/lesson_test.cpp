// The lessons of the first days on the real data, as a newcomer meets them: a drop the lesson
// does not allow says why over where it landed (and the word goes in its time), and the button that moves a hint on hides
// nothing of the gym.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/io/string_table.h"
#include "core/render/texture.h"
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
  TGame* game = Load(2);
  ASSERT_NE(game, nullptr);
  SendButton("lets_workout");
  Step();
  auto* tutorial = dynamic_cast<FTutorialManager*>(game->GetTutorialManager());
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(StepUntil([&] { return tutorial->IsShowing() && tutorial->GetAsk().kind == TTutorialAsk::kDrag; }));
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
// customer the lesson wants dragged, only clicked, says so as outside a lesson. The refused
// click changes nothing: the lesson, followed as a player does, runs to its end.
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
  const Find dirtyBench = [](TGame& game) -> std::shared_ptr<TBrellumStateAnim> {
    for (const auto& m : game.Model().GetMachines())
      if (m->IsVisible() && m->IsDirty() && m->GetName().Find("bench") == 0) return m;
    return nullptr;
  };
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
      {"the customer the lesson asks to drag, clicked in place", 1, 2, kCmdGoMachine, true, toDrag,
       label("clickNeedsSeat")},
      {"the water station while Hank's hint waits for \"Got it!\"", 1, 1, kCmdOverview, true,
       station("waterstation"), label(FTutorialManager::kPressContinueLabel)},
      {"Hank before fetching his water", 1, 3, kCmdClickStation, true, hank, followArrow},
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
      for (const auto& text : looking.said) {
        const TGamePoint over = text->GetTarget();
        EXPECT_TRUE(looking.bounds.left <= over.x && over.x < looking.bounds.right)
            << "said at x " << over.x << ", not over it";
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
        if (c.showing && c.command != kCmdOverview && c.command != kCmdGoMachine &&
            tutorial->GetAsk().kind != TTutorialAsk::kPress)
          continue;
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
