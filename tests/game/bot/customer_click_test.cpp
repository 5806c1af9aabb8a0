// A click on a customer, on the game's own days and art: every click is either served (a job
// for Kesh, with its tick on the customer's machine) or answered with a word over the
// customer, whatever the customer is doing, whatever she holds and however tired he is; and
// a job she is sent on is served by the rules of what a customer takes. A click is a press and
// a release without a drag: on the head of a customer at a machine, beside the machine's own
// area, as on his body; in the moment he finishes a goal as at any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/io/string_table.h"
#include "core/ui/text_block.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

// What a customer is doing when the player clicks him.
enum class Doing {
  kInQueue,
  kAngryInQueue,
  kOutOfHeartsInQueue,
  kWorkingOut,
  kOneGoalDoneMoreElsewhere,  // done with this machine, another kind of workout left
  kWaitingForShower,
  kAskingForTowel,
  kAskingForJuice,
  kOnMat,
  kPanickingOnMachine,
  kWalkingOut,  // showered, on his way out
  kInShower,
};

struct DoingCase {
  Doing doing;
  const char* what;
  // The word the click shows over him; none: the click sends Kesh to his place.
  const char* word;
  // His energy is set by what he is doing (no hearts left, or a few), not by the case.
  bool ownEnergy;
};

const DoingCase kDoings[] = {
    {Doing::kInQueue, "waiting in the queue", "Drag onto a machine!", false},
    {Doing::kAngryInQueue, "angry in the queue", "Drag onto a machine!", true},
    {Doing::kOutOfHeartsInQueue, "out of hearts in the queue", "Out of hearts!", true},
    {Doing::kWorkingOut, "working out", nullptr, false},
    {Doing::kOneGoalDoneMoreElsewhere, "done with the bench, cardio left", nullptr, false},
    {Doing::kWaitingForShower, "done, waiting for a shower", nullptr, false},
    {Doing::kAskingForTowel, "asking for a towel", nullptr, false},
    {Doing::kAskingForJuice, "asking for juice", nullptr, false},
    {Doing::kOnMat, "stretching on the mat", nullptr, false},
    {Doing::kPanickingOnMachine, "out of hearts on a machine", nullptr, true},
    {Doing::kWalkingOut, "walking out after the shower", "Done for today!", false},
    {Doing::kInShower, "in the shower", "Someone's in it!", true},
};

// What Kesh holds when the player clicks.
struct Holding {
  const char* what;
  std::vector<int> items;
};

const Holding kHoldings[] = {
    {"nothing", {}},
    {"a bottle", {kItemWater}},
    {"a towel", {kItemTowel}},
    {"a juice", {kItemJuice}},
    {"a power bar", {kItemPowerUp}},
    {"a bottle and a towel", {kItemWater, kItemTowel}},
};

constexpr int kLowEnergy = 3;
constexpr int kFullEnergy = 10;

class CustomerClickTest : public BotBench {
 protected:
  // The day in play with nobody of its own in the gym: the customers come from the test. A
  // customer who never shows keeps the day from ending while the gym is empty between cases.
  TGame& OpenDay(int level) {
    EXPECT_TRUE(platform_->GetStringTable()->Load("assets/strings.xml"));
    game_ = Load(level);
    EXPECT_NE(game_, nullptr);
    SendButton("lets_workout");
    Step();
    TWaitingLine& line = *game_->Model().GetWaitingLine();
    for (const auto& customer : TGame::CustomerList(game_->Model().GetCustomers())) {
      line.RemoveFromSchedule(customer);
      line.RemoveFromQueue(customer);
      game_->Model().RemoveCustomer(customer);
    }
    NewCustomer("Jogger");  // never shown: the one who keeps the day open
    kesh_ = game_->Model().GetKesh();
    return *game_;
  }

  std::shared_ptr<TBrellumCustomer> NewCustomer(const char* type, const TCustomerEntry& events = {}) {
    TCustomerEntry entry = events;
    entry.typeName = type;
    auto customer = TBrellumCustomer::CreateFromEntry(entry);
    customer->SetGame(&game_->Model());
    game_->Model().AddCustomer(customer);
    return customer;
  }

  std::shared_ptr<TMachines> MachineAt(int column, int row) const {
    for (const auto& machine : game_->Model().GetMachines())
      if (machine->IsVisible() && machine->GetGridPosition() == TGamePoint{column, row}) return machine;
    ADD_FAILURE() << "no machine at column " << column << " row " << row;
    return nullptr;
  }

  void Seat(const std::shared_ptr<TBrellumCustomer>& customer, TMachines& machine) {
    customer->SetVisible(true);
    const TGamePoint at = machine.GetPosition();
    ASSERT_TRUE(machine.OnMouseUpCarrying(TGamePoint{at.x + 40, at.y + 60}, customer));
    ASSERT_EQ(machine.GetCustomer(), customer);
    Step();
  }

  // Fills his goals on his machine until `done` holds.
  static void FillUntil(TBrellumCustomer& customer, const std::function<bool()>& done) {
    for (int tick = 0; tick < 100 && !done(); ++tick) customer.FillGoals();
    ASSERT_TRUE(done());
  }

  // A customer doing `doing` on day 1.10's floor, his energy `energy` unless what he does sets
  // it. Answers him and, for one in the shower, the shower.
  std::shared_ptr<TBrellumCustomer> Customer(Doing doing, int energy, std::shared_ptr<TShower>* shower) {
    const auto request = [](int item) {
      TCustomerEntry entry;
      entry.requestAt[static_cast<size_t>(item)] = {1, kNoThreshold, kNoThreshold};
      return entry;
    };
    std::shared_ptr<TBrellumCustomer> customer;
    TWaitingLine& line = *game_->Model().GetWaitingLine();
    switch (doing) {
      case Doing::kInQueue:
      case Doing::kAngryInQueue:
      case Doing::kOutOfHeartsInQueue:
        customer = NewCustomer("Jogger");
        EXPECT_TRUE(line.EnterQueue(customer));
        line.LayoutQueue();
        customer->SetEnergy(doing == Doing::kInQueue ? energy : doing == Doing::kAngryInQueue ? 2 : 0);
        EXPECT_TRUE(StepUntil([&] {
          return doing == Doing::kInQueue ? customer->GetState() == TBrellumCustomer::kStateWaiting
                 : doing == Doing::kAngryInQueue ? customer->GetState() == TBrellumCustomer::kStateAngry
                                                 : customer->IsPanicking();
        }, 2000));
        break;
      case Doing::kWorkingOut:
        customer = NewCustomer("Jogger");
        Seat(customer, *MachineAt(1, 2));
        break;
      case Doing::kOneGoalDoneMoreElsewhere:
        customer = NewCustomer("HungryManC");
        Seat(customer, *MachineAt(1, 1));
        FillUntil(*customer, [&] { return !customer->IsWorkingOut(); });
        EXPECT_EQ(customer->GetRequest(), TBrellumCustomer::kRequestNone);
        break;
      case Doing::kWaitingForShower:
      case Doing::kWalkingOut:
      case Doing::kInShower:
        customer = NewCustomer("Jogger");
        Seat(customer, *MachineAt(1, 2));
        FillUntil(*customer, [&] { return customer->GetRequest() == TBrellumCustomer::kRequestShower; });
        break;
      case Doing::kAskingForTowel:
      case Doing::kAskingForJuice:
        customer = NewCustomer("Jogger", request(doing == Doing::kAskingForTowel ? kItemTowel : kItemJuice));
        Seat(customer, *MachineAt(1, 2));
        EXPECT_TRUE(StepUntil([&] { return customer->GetRequest() > 0; }, 3000));
        break;
      case Doing::kOnMat:
        customer = NewCustomer("Jogger");
        Seat(customer, *MachineAt(0, 1));
        EXPECT_TRUE(customer->IsStretching());
        break;
      case Doing::kPanickingOnMachine:
        customer = NewCustomer("Jogger");
        Seat(customer, *MachineAt(1, 2));
        customer->SetEnergy(0);
        EXPECT_TRUE(StepUntil([&] { return customer->IsPanicking(); }, 1000));
        break;
    }
    if (doing == Doing::kWalkingOut || doing == Doing::kInShower) {
      const std::shared_ptr<TShower> free = FreeShower();
      EXPECT_NE(free, nullptr);
      if (!free) return customer;
      EXPECT_TRUE(free->OnMouseUpCarrying(InStall(*free), customer));
      EXPECT_EQ(free->GetCustomer(), customer);
      if (shower && doing == Doing::kInShower) *shower = free;
      if (doing == Doing::kWalkingOut)
        EXPECT_TRUE(StepUntil([&] { return customer->HasShowered() && customer->IsVisible(); }, 20000));
    }
    if (!DoingCaseOf(doing).ownEnergy) customer->SetEnergy(energy);
    return customer;
  }

  static const DoingCase& DoingCaseOf(Doing doing) {
    for (const DoingCase& c : kDoings)
      if (c.doing == doing) return c;
    return kDoings[0];
  }

  // Fresh items of the kinds in her hands: a drink or a towel worth two hearts, a power bar
  // that finishes every goal.
  std::vector<std::shared_ptr<TRequestItem>> Hold(const std::vector<int>& kinds) {
    std::vector<std::shared_ptr<TRequestItem>> held;
    for (size_t i = 0; i < kinds.size(); ++i) {
      const int kind = kinds[i];
      auto item = TRequestItem::Create(ItemKindInfo(kind)->art, kind, 503);
      item->SetGame(&game_->Model());
      item->SetFrame(kind == kItemPowerUp ? TRequestItem::kFrameWaiting : TRequestItem::kFrameFresh);
      item->SetEnergyValue(kind == kItemPowerUp ? TBrellumCustomer::kEnergyFinishGoals : 2);
      item->SetVisible(true);
      kesh_->PutInHand(i == 0 ? TKeshHands::kFirst : TKeshHands::kSecond, item);
      held.push_back(item);
    }
    return held;
  }

  // Back to an empty gym: no job, empty hands, Kesh at home, the customer gone and his
  // machine clean.
  void Clear(const std::shared_ptr<TBrellumCustomer>& customer) {
    kesh_->ResetTasks();
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    for (const auto& machine : game_->Model().GetMachines())
      if (machine->GetCustomer() == customer) machine->ReleaseCustomer();
    for (const auto& shower : game_->Model().GetShowers())
      if (shower->GetCustomer() == customer) shower->ReleaseCustomer();
    TWaitingLine& line = *game_->Model().GetWaitingLine();
    line.RemoveFromQueue(customer);
    line.RemoveFromSecondLine(customer);
    game_->Model().RemoveCustomer(customer);
    for (const auto& machine : game_->Model().GetMachines())
      if (machine->IsDirty()) machine->SetDirty(false);
    Step();
    kesh_->Place(600, 300);
  }

  std::shared_ptr<TStations> StationOf(StationKind kind) const {
    for (const auto& station : game_->Model().GetStations())
      if (station->IsVisible() && station->GetStationKind() == kind) return station;
    ADD_FAILURE() << "no station of kind " << kind;
    return nullptr;
  }

  // A full gym: a jogger or a Hank, in turn, on every free machine shown.
  std::vector<std::shared_ptr<TBrellumCustomer>> SeatEveryMachine() {
    std::vector<std::shared_ptr<TBrellumCustomer>> seated;
    for (const auto& machine : game_->Model().GetMachines()) {
      if (!machine->IsVisible() || machine->GetCustomer()) continue;
      const auto customer = NewCustomer(seated.size() % 2 ? "HungryManC" : "Jogger");
      Seat(customer, *machine);
      seated.push_back(customer);
    }
    return seated;
  }

  // The last shower shown that is free and in order; null when there is none.
  std::shared_ptr<TShower> FreeShower() const {
    std::shared_ptr<TShower> free;
    for (const auto& s : game_->Model().GetShowers())
      if (s->IsVisible() && !s->GetCustomer() && !s->IsInDisaster()) free = s;
    return free;
  }

  static TGamePoint InStall(const TShower& shower) {
    const TGamePoint at = shower.GetPosition();
    return {at.x + 40, at.y + 70};
  }

  // Kesh stands where she serves the customer on the machine: the job's visit follows the
  // click at once, before he moves on.
  void StandBeside(TMachines& machine) {
    const TRect seat = machine.GetBounds(-1);
    kesh_->Place(seat.left + machine.GetWidth(), seat.bottom);
  }

  // A press and a release at the point, as the player's click.
  void ClickAt(const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
  }

  // The floating texts now shown, kept so that a text that goes is not mistaken for a new one.
  using TShownTexts = std::vector<std::shared_ptr<TMovingParticle>>;
  TShownTexts Shown() const {
    const auto& texts = game_->Model().GetFloatingTexts();
    return {texts.begin(), texts.end()};
  }
  // Steps until `done`, for at most `ms`, noting each word as it shows: a short one is gone
  // before a long wait ends. Answers whether `done` came.
  bool StepUntilNotingWords(const std::function<bool()>& done, int ms, std::vector<std::string>& said) {
    TShownTexts seen = Shown();
    return StepUntil([&] {
      for (const auto& text : game_->Model().GetFloatingTexts())
        if (text && text->GetText() && std::find(seen.begin(), seen.end(), text) == seen.end()) {
          seen.push_back(text);
          said.push_back(text->GetText()->GetString().c_str());
        }
      return done();
    }, ms);
  }
  // The words shown since `before`.
  std::vector<std::string> WordsSince(const TShownTexts& before) const {
    std::vector<std::string> words;
    for (const auto& text : game_->Model().GetFloatingTexts())
      if (text && text->GetText() && std::find(before.begin(), before.end(), text) == before.end())
        words.push_back(text->GetText()->GetString().c_str());
    return words;
  }
  // The words `speaker` has said since `before`, each with where its lines stand now.
  struct TSaidBy {
    std::string text;
    TRect lines;
    bool wholeInItsBox = true;  // lines past the bottom of a text's box are not drawn
    int lineCount = 1;
  };
  std::vector<TSaidBy> WordsSaidBySince(const TBrellumCustomer& speaker, const TShownTexts& before) const {
    const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
    std::vector<TSaidBy> said;
    for (const auto& text : game_->Model().GetFloatingTexts()) {
      if (!text || !text->GetText() || std::find(before.begin(), before.end(), text) != before.end()) continue;
      const auto places = game_->Model().PlacesOfWord(*text);
      if (!places || places->speaker != &speaker) continue;
      const TTextBlock* block = text->GetText()->GetBlock();
      said.push_back({text->GetText()->GetString().c_str(),
                      text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay)),
                      block && block->GetTotalHeight() <= text->GetText()->GetTextRect().Height(),
                      block ? block->GetLineCount() : 1});
    }
    return said;
  }
  static int Count(const std::vector<std::string>& words, const std::string& word) {
    int count = 0;
    for (const std::string& text : words)
      if (text.find(word) != std::string::npos) ++count;
    return count;
  }
  static std::string Joined(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& word : words) all += "[" + word + "]";
    return all;
  }

  // The points of a click on him: his body, and his head, which stands above the machine's
  // own area. A station or a shower he walks past takes the click on the part of him before it.
  std::vector<TGamePoint> PointsOn(TBrellumCustomer& customer) const {
    const TRect hit = customer.GetHitRect();
    const TLevelModel& model = game_->Model();
    std::vector<TGamePoint> points;
    for (const TGamePoint& at : {TGamePoint{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2},
                                 TGamePoint{(hit.left + hit.right) / 2, hit.top + 4}}) {
      const auto before = [&](const auto& list, auto on) { return std::any_of(list.begin(), list.end(), on); };
      if (!before(model.GetShowers(), [&](const auto& shower) { return shower->IsOnShower(at); }) &&
          !before(model.GetStations(), [&](const auto& station) { return station->IsOnStation(at); }))
        points.push_back(at);
    }
    EXPECT_FALSE(points.empty()) << "all of him stands before a station or a shower";
    return points;
  }

  TGame* game_ = nullptr;
  std::shared_ptr<TBrellumKesh> kesh_;
};

// Every click on a customer, whatever he does, whatever Kesh holds, tired or fresh: a job
// with its tick on his machine, or a word over him, never neither. The job, once she gets
// there, hands something over, trains him, or says why not: never nothing either.
TEST_F(CustomerClickTest, EveryClickQueuesAJobOrSaysWhyAndEveryJobEndsInSomething) {
  OpenDay(10);
  for (const DoingCase& doing : kDoings)
    for (const Holding& holding : kHoldings)
      for (const int energy : {kLowEnergy, kFullEnergy}) {
        if (doing.ownEnergy && energy != kLowEnergy) continue;
        SCOPED_TRACE(std::string(doing.what) + ", she holds " + holding.what + ", energy " + std::to_string(energy));
        std::shared_ptr<TShower> shower;
        const auto customer = Customer(doing.doing, energy, &shower);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<TGamePoint> points = shower ? std::vector<TGamePoint>{InStall(*shower)} : PointsOn(*customer);
        if (const auto machine = customer->GetMachine()) StandBeside(*machine);
        const auto held = Hold(holding.items);
        for (const TGamePoint& at : points) {
          SCOPED_TRACE("click at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
          kesh_->ResetTasks();
          const TShownTexts before = Shown();
          ClickAt(at);
          const std::shared_ptr<TMachines> machine = customer->GetMachine();
          if (doing.word) {
            EXPECT_EQ(Count(WordsSince(before), doing.word), 1) << Joined(WordsSince(before));
            EXPECT_EQ(kesh_->GetTaskCount(), 0);
            continue;
          }
          ASSERT_NE(machine, nullptr);
          EXPECT_EQ(kesh_->GetTaskCount(), 1) << "a job for Kesh";
          EXPECT_TRUE(machine->GetTaskBadge()->IsVisible()) << "its tick on his machine";
          EXPECT_FALSE(customer->IsCarried());
        }
        if (!doing.word) {
          // She goes; what she finds there comes to something the player sees.
          const int holdingBefore = kesh_->GetHands().Count();
          std::vector<std::string> said;
          ASSERT_TRUE(StepUntilNotingWords([&] { return kesh_->GetTaskCount() == 0; }, 10000, said));
          const bool handed = kesh_->GetHands().Count() < holdingBefore;
          const bool training = kesh_->GetState() == TBrellumKesh::kTraining;
          EXPECT_TRUE(handed || training || !said.empty()) << Joined(said);
          // Whatever she does there (cleaning what he left, training him) ends before the gym
          // is cleared for the next case.
          ASSERT_TRUE(StepUntil([&] { return !kesh_->IsBusy(); }, 10000));
        }
        Clear(customer);
      }
}

// A customer out of hearts on her treadmill keeps it until she has walked off it: first she
// panics there (still served: a towel for the sweat), then she runs off. Another customer
// carried over the treadmill meanwhile is not shown on it, its ring stays plain, and let go
// there she goes back while the treadmill says it is free in a moment, not that someone works
// out on it. Once she runs off, the towel she asked for can no longer be brought: her bubble
// goes, a click on her says why nothing is done (no job), and so does a click on the
// treadmill. Once she has gone (and it is cleaned) the treadmill takes the next customer.
TEST_F(CustomerClickTest, ACustomerRunningOffKeepsHerMachineUntilSheHasLeftAndEveryAnswerSaysSo) {
  OpenDay(10);
  const auto word = [&](const char* label) {
    return std::string(platform_->GetStringTable()->GetString(str(label)).c_str());
  };
  const std::shared_ptr<TMachines> treadmill = MachineAt(1, 2);
  ASSERT_NE(treadmill, nullptr);
  const TGamePoint onTreadmill{treadmill->GetPosition().x + 100, treadmill->GetPosition().y + 95};
  ASSERT_TRUE(treadmill->IsOnMachine(onTreadmill));

  const auto machineSays = [&] {
    const TMovingParticle* message = treadmill->GetMessageText();
    return message && message->IsVisible() && message->GetText() ? std::string(message->GetText()->GetString().c_str())
                                                                : std::string();
  };
  // A jogger from the line carried over the treadmill and let go there: answers whether she
  // looked seated there, and checks that the drop left her in the line with the word said.
  const auto dropAnother = [&](const std::string& what, bool seats) {
    SCOPED_TRACE(what);
    if (TMovingParticle* message = treadmill->GetMessageText()) message->SetVisible(false);
    const auto other = NewCustomer("Jogger");
    TWaitingLine& line = *game_->Model().GetWaitingLine();
    EXPECT_TRUE(line.EnterQueue(other));
    line.LayoutQueue();
    const TRect hit = other->GetHitRect();
    const TGamePoint from{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    EXPECT_TRUE(other->IsCarried());
    for (int i = 1; i <= 6; ++i)
      Send(kEventMouseMove, from.x + (onTreadmill.x - from.x) * i / 6, from.y + (onTreadmill.y - from.y) * i / 6);
    const bool looksSeated = other->IsWorkingOut();
    const TUnderlayerAnimSprite* ring = treadmill->GetLocator();
    const bool ringLit = ring && ring->GetState() == 0 && ring->GetFrame() == 0;
    Send(kEventLeftUp, onTreadmill.x, onTreadmill.y);
    EXPECT_EQ(looksSeated, seats) << "dragged there";
    EXPECT_EQ(ringLit, seats) << "the ring";
    EXPECT_EQ(treadmill->GetCustomer() == other, seats) << "let go there";
    if (!seats) EXPECT_EQ(Count({machineSays()}, word("machineLeaving")), 1) << machineSays();
    line.RemoveFromQueue(other);
    if (!seats) game_->Model().RemoveCustomer(other);
    return other;
  };

  TCustomerEntry towel;
  towel.requestAt[static_cast<size_t>(kItemTowel)] = {1, kNoThreshold, kNoThreshold};
  const auto customer = NewCustomer("Jogger", towel);
  Seat(customer, *treadmill);
  ASSERT_TRUE(StepUntil([&] { return customer->GetRequest() == kItemTowel; }, 3000));
  ASSERT_TRUE(customer->GetBubble()->IsVisible());
  customer->SetEnergy(0);
  ASSERT_TRUE(StepUntil([&] { return customer->IsPanicking(); }, 1000));
  EXPECT_TRUE(customer->GetBubble()->IsVisible()) << "panicking, she still wants her towel";
  dropAnother("over the treadmill while she panics", false);

  ASSERT_TRUE(StepUntil([&] { return customer->IsLeaving(); }, 5000));
  ASSERT_EQ(treadmill->GetCustomer(), customer) << "she has not left it yet";
  EXPECT_FALSE(customer->GetBubble()->IsVisible()) << "running off, she still asks for a towel";
  dropAnother("over the treadmill while she runs off", false);
  struct Click {
    const char* what;
    TGamePoint at;
    std::function<std::vector<std::string>(const TShownTexts&)> said;
    std::string word;
  } const clicks[] = {
      {"a click on her", PointsOn(*customer).front(), [&](const TShownTexts& before) { return WordsSince(before); },
       word("clickOutOfHearts")},
      {"a click on the treadmill beside her", onTreadmill,
       [&](const TShownTexts&) { return std::vector<std::string>{machineSays()}; }, word("machineLeaving")},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.what);
    ASSERT_FALSE(customer->IsInHitRect(onTreadmill));
    if (TMovingParticle* message = treadmill->GetMessageText()) message->SetVisible(false);
    const TShownTexts before = Shown();
    ClickAt(click.at);
    EXPECT_EQ(Count(click.said(before), click.word), 1) << Joined(click.said(before));
    EXPECT_EQ(kesh_->GetTaskCount(), 0) << "a job for one who runs off";
  }

  ASSERT_TRUE(StepUntil([&] { return treadmill->GetCustomer() == nullptr; }, 3000));
  treadmill->SetDirty(false);  // as she left it, Kesh has cleaned it
  const auto next = dropAnother("over the treadmill she has left", true);
  Clear(next);
}

// A click the rules allow is served: water for a customer below full energy wherever he
// works out or waits on his machine, what he asked for, a power bar for one who asks for
// nothing; training for one who works out; else she says why (one done with his machine, a
// workout of another kind left, needs that machine; one out of hearts takes nothing).
TEST_F(CustomerClickTest, TheJobServesWhatTheCustomerTakes) {
  struct Case {
    Doing doing;
    int energy;
    std::vector<int> held;
    int handed;           // the item kind he takes; 0: none
    const char* outcome;  // the word she says, "training", or nullptr when he takes an item
  } const cases[] = {
      {Doing::kWaitingForShower, kLowEnergy, {kItemWater}, kItemWater, nullptr},
      {Doing::kWaitingForShower, kFullEnergy, {kItemWater}, 0, "Wants a shower!"},
      {Doing::kWaitingForShower, kLowEnergy, {}, 0, "Wants a shower!"},
      {Doing::kWaitingForShower, kLowEnergy, {kItemPowerUp}, 0, "Wants a shower!"},
      {Doing::kWorkingOut, kLowEnergy, {}, 0, "training"},
      {Doing::kWorkingOut, kFullEnergy, {kItemWater}, 0, "training"},
      {Doing::kWorkingOut, kLowEnergy, {kItemTowel, kItemPowerUp}, kItemPowerUp, nullptr},
      {Doing::kOneGoalDoneMoreElsewhere, kLowEnergy, {kItemWater}, kItemWater, nullptr},
      {Doing::kOneGoalDoneMoreElsewhere, kLowEnergy, {kItemPowerUp}, kItemPowerUp, nullptr},
      // What he needs is another machine, as his bubble shows: she says which kind.
      {Doing::kOneGoalDoneMoreElsewhere, kLowEnergy, {}, 0, "Needs cardio"},
      {Doing::kOneGoalDoneMoreElsewhere, kLowEnergy, {kItemTowel}, 0, "Needs cardio"},
      {Doing::kAskingForTowel, kFullEnergy, {kItemWater, kItemTowel}, kItemTowel, nullptr},
      {Doing::kAskingForTowel, kLowEnergy, {kItemWater}, kItemWater, nullptr},
      {Doing::kAskingForJuice, kFullEnergy, {kItemPowerUp}, 0, "Wants juice!"},
      {Doing::kAskingForJuice, kFullEnergy, {kItemTowel, kItemJuice}, kItemJuice, nullptr},
      {Doing::kOnMat, kLowEnergy, {kItemWater}, kItemWater, nullptr},
      {Doing::kOnMat, kFullEnergy, {kItemWater}, 0, "Full of energy!"},
      {Doing::kOnMat, kLowEnergy, {kItemPowerUp}, 0, "Nothing to do here"},
      // Out of hearts he takes no water: she says so.
      {Doing::kPanickingOnMachine, 0, {kItemWater}, 0, "Out of hearts!"},
  };
  OpenDay(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(DoingCaseOf(c.doing).what) + ", energy " + std::to_string(c.energy) + ", " +
                 std::to_string(c.held.size()) + " item(s)");
    const auto customer = Customer(c.doing, c.energy, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    StandBeside(*customer->GetMachine());
    const auto held = Hold(c.held);
    std::vector<std::string> said;
    ClickAt(PointsOn(*customer).front());
    ASSERT_EQ(kesh_->GetTaskCount(), 1);
    ASSERT_TRUE(StepUntilNotingWords([&] { return kesh_->GetTaskCount() == 0; }, 10000, said));
    for (const auto& item : held) {
      const bool gone = !kesh_->GetHands().HandOf(item.get());
      EXPECT_EQ(gone, item->GetItemKind() == c.handed) << "item of kind " << item->GetItemKind();
    }
    if (c.outcome && std::string(c.outcome) == "training")
      EXPECT_EQ(kesh_->GetState(), TBrellumKesh::kTraining);
    else if (c.outcome)
      EXPECT_EQ(Count(said, c.outcome), 1) << Joined(said);
    Clear(customer);
  }
}

// The moment a customer finishes his goal: the press while he still works out, the release
// once he is done (or both on the very tick), on his body or on his head. Every such click
// sends Kesh to him.
TEST_F(CustomerClickTest, AClickInTheMomentAGoalFinishesSendsKeshAllTheSame) {
  OpenDay(10);
  for (const bool releaseAfter : {true, false})
    for (const bool onHead : {false, true}) {
      SCOPED_TRACE(std::string(releaseAfter ? "pressed working out, released done" : "clicked on the finishing tick") +
                   (onHead ? ", on his head" : ", on his body"));
      const auto customer = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
      ASSERT_FALSE(HasFatalFailure());
      // One fill short of done.
      for (int tick = 0; tick < 100; ++tick) {
        float left = 0;
        for (int goal = 0; goal < kGoalSlots; ++goal)
          if (customer->GetGoal(goal) > 0) left += TBrellumCustomer::kGoalComplete - customer->GetProgress(goal);
        if (left <= 2.0f) break;
        customer->FillGoals();
      }
      ASSERT_TRUE(customer->IsWorkingOut());
      const auto done = [&] { return customer->GetRequest() == TBrellumCustomer::kRequestShower; };
      const TGamePoint at = PointsOn(*customer)[onHead ? 1 : 0];
      Send(kEventMouseMove, at.x, at.y);
      if (releaseAfter) {
        Send(kEventLeftDown, at.x, at.y);
        ASSERT_TRUE(StepUntil(done, 2000));
        Send(kEventLeftUp, at.x, at.y);
      } else {
        for (int ms = 0; ms < 2000 && !done(); ms += TGame::kUpdatePeriodMs) Step();
        ASSERT_TRUE(done());
        ASSERT_FALSE(customer->IsWorkingOut());
        Send(kEventLeftDown, at.x, at.y);
        Send(kEventLeftUp, at.x, at.y);
      }
      EXPECT_EQ(kesh_->GetTaskCount(), 1);
      ASSERT_EQ(customer->GetMachine(), MachineAt(1, 2)) << "he stays on his machine";
      EXPECT_TRUE(customer->GetMachine()->GetTaskBadge()->IsVisible());
      EXPECT_FALSE(customer->IsCarried());
      Clear(customer);
    }
}

// Out of hearts, a customer can be served only with an item she asked for on her machine,
// which Kesh still brings her. Waiting for the shower she can no longer be picked up, so her
// bubble goes the moment she turns to go, on her machine or wherever the player's hand let go
// of her as her hearts ran out (where it hung beside a neighbour and read as his).
TEST_F(CustomerClickTest, AnOutOfHeartsCustomerShowsABubbleOnlyForWhatCanStillReachHer) {
  OpenDay(10);
  struct Case {
    const char* what;
    bool asksForTowel;
    bool carried;
    bool bubbleStays;
  };
  const Case cases[] = {
      {"waiting for the shower on her machine", false, false, false},
      {"waiting for the shower, in the player's hand", false, true, false},
      {"asking for a towel on her machine", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCustomerEntry towel;
    if (c.asksForTowel) towel.requestAt[static_cast<size_t>(kItemTowel)] = {1, kNoThreshold, kNoThreshold};
    const auto customer = NewCustomer("Jogger", towel);
    Seat(customer, *MachineAt(1, 2));
    if (c.asksForTowel)
      ASSERT_TRUE(StepUntil([&] { return customer->GetRequest() == kItemTowel; }, 3000));
    else
      FillUntil(*customer, [&] { return customer->GetRequest() == TBrellumCustomer::kRequestShower; });
    StepFor(500);
    ASSERT_TRUE(customer->GetBubble()->IsVisible());
    if (c.carried) {
      const TGamePoint at = PointsOn(*customer).front();
      Send(kEventMouseMove, at.x, at.y);
      Send(kEventLeftDown, at.x, at.y);
      Send(kEventMouseMove, at.x + 60, at.y - 60);
      ASSERT_TRUE(customer->IsCarried());
    }
    customer->SetEnergy(0);
    ASSERT_TRUE(StepUntil([&] { return customer->IsPanicking(); }, 1000));
    EXPECT_EQ(customer->GetBubble()->IsVisible(), c.bubbleStays) << "as she turns to go";
    ASSERT_TRUE(StepUntil([&] { return customer->IsLeaving(); }, 5000));
    EXPECT_FALSE(customer->GetBubble()->IsVisible()) << "running off";
    if (c.carried) Send(kEventLeftUp, 400, 300);
    Clear(customer);
  }
}

// Day 1.5 as a player met it: a customer done on the rowing machine, one heart left, waits for
// the shower someone else is in; Kesh stands beside him with a bottle. Two clicks on him: the
// first sends her and she gives him the bottle, the second sends her again and she says what
// he wants now.
TEST_F(CustomerClickTest, ADoneCustomerWaitingForTheBusyShowerGetsTheWaterHeIsClickedFor) {
  OpenDay(5);
  const auto showering = NewCustomer("Jogger");
  Seat(showering, *MachineAt(1, 2));
  FillUntil(*showering, [&] { return showering->GetRequest() == TBrellumCustomer::kRequestShower; });
  ASSERT_EQ(game_->Model().GetShowers().size(), 1u);
  const auto shower = game_->Model().GetShowers().front();
  ASSERT_TRUE(shower->OnMouseUpCarrying(InStall(*shower), showering));
  ASSERT_EQ(shower->GetCustomer(), showering);

  const auto rower = MachineAt(2, 1);
  ASSERT_EQ(rower->GetKindNumber(), 15);
  const auto waiting = NewCustomer("HungryManC");
  Seat(waiting, *rower);
  FillUntil(*waiting, [&] { return waiting->GetRequest() == TBrellumCustomer::kRequestShower; });
  StepFor(2000);
  waiting->SetEnergy(1);
  StandBeside(*rower);
  const auto bottle = Hold({kItemWater});

  ClickAt(PointsOn(*waiting).front());
  EXPECT_EQ(kesh_->GetTaskCount(), 1);
  EXPECT_TRUE(rower->GetTaskBadge()->IsVisible());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }, 3000));
  EXPECT_EQ(kesh_->GetHands().Count(), 0) << "the bottle went to him";
  EXPECT_GT(waiting->GetEnergy(), 1);

  const TShownTexts before = Shown();
  ClickAt(PointsOn(*waiting).back());
  EXPECT_EQ(kesh_->GetTaskCount(), 1);
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }, 3000));
  EXPECT_EQ(Count(WordsSince(before), "Wants a shower!"), 1) << Joined(WordsSince(before));
  Close();
}

// A drag is no click: a customer taken off his machine and put back where he was sends Kesh
// nowhere, as a drop on any machine does.
TEST_F(CustomerClickTest, ACustomerDraggedAwayAndBackIsNoClick) {
  OpenDay(10);
  const auto customer = Customer(Doing::kWaitingForShower, kLowEnergy, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const TGamePoint home = customer->GetPosition();
  const TGamePoint at = PointsOn(*customer).front();
  Send(kEventMouseMove, at.x, at.y);
  Send(kEventLeftDown, at.x, at.y);
  ASSERT_TRUE(customer->IsCarried());
  Send(kEventMouseMove, at.x, at.y + 80);
  Send(kEventMouseMove, at.x, at.y);
  Send(kEventLeftUp, at.x, at.y);
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(customer->GetPosition(), home);
  Close();
}

// A drag that starts on a customer who stays on her machine (out of hearts, or waiting there
// for the towel she asked for) and ends over a free shower moves nobody: it says why over her,
// sends Kesh nowhere, and leaves her on her machine.
TEST_F(CustomerClickTest, ADragFromACustomerWhoCannotBeMovedSaysWhyOverHer) {
  OpenDay(10);
  std::shared_ptr<TShower> shower;
  for (const auto& s : game_->Model().GetShowers())
    if (s->IsVisible() && !s->IsPlaceholder()) shower = s;
  ASSERT_NE(shower, nullptr);
  const struct {
    Doing doing;
    const char* why;
  } kCases[] = {
      {Doing::kPanickingOnMachine, "Out of hearts!"},
      {Doing::kAskingForTowel, "Wants a towel!"},
      {Doing::kOutOfHeartsInQueue, "Out of hearts!"},
      {Doing::kWorkingOut, "Still working out!"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(DoingCaseOf(c.doing).what);
    StepFor(TMachines::kMessageTimeMs + 100);  // the words of the case before have gone
    const auto customer = Customer(c.doing, kLowEnergy, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    const auto seat = customer->GetMachine();
    const TGamePoint from = PointsOn(*customer).front(), to = InStall(*shower);
    const TShownTexts before = Shown();
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    EXPECT_FALSE(customer->IsCarried());
    for (int i = 1; i <= 6; ++i) Send(kEventMouseMove, from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
    Send(kEventLeftUp, to.x, to.y);
    EXPECT_EQ(Count(WordsSince(before), c.why), 1) << Joined(WordsSince(before));
    EXPECT_EQ(Count(WordsSince(before), "Nothing to do"), 0) << Joined(WordsSince(before));
    EXPECT_EQ(kesh_->GetTaskCount(), 0);
    EXPECT_EQ(shower->GetCustomer(), nullptr);
    EXPECT_EQ(customer->GetMachine(), seat);
    Clear(customer);
  }
  Close();
}

// A release is a click on a machine only where the press began on it: a press on the bare
// floor (meant for a customer the line had just moved on) let go over a seated customer's
// machine, or a dirty one, gives Kesh no job and shows no word.
TEST_F(CustomerClickTest, APressOnNothingReleasedOverAMachineIsNoClick) {
  OpenDay(10);
  const auto worker = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const auto busy = worker->GetMachine();
  ASSERT_NE(busy, nullptr);
  const auto dirty = MachineAt(0, 2);
  ASSERT_NE(dirty, nullptr);
  ASSERT_EQ(dirty->GetCustomer(), nullptr);
  dirty->SetDirty(true);
  for (const auto& machine : {busy, dirty}) {
    SCOPED_TRACE(machine == busy ? "released over a customer working out" : "released over a dirty machine");
    const TGamePoint to{machine->GetPosition().x + 60, machine->GetPosition().y + 65};
    ASSERT_TRUE(machine->IsOnMachine(to));
    // Bare floor above the machine, clear of every press area.
    const TGamePoint from{to.x, to.y - 150};
    ASSERT_FALSE(busy->IsOnMachine(from) || dirty->IsOnMachine(from));
    const TShownTexts before = Shown();
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    for (int i = 1; i <= 6; ++i) Send(kEventMouseMove, from.x, from.y + (to.y - from.y) * i / 6);
    Send(kEventLeftUp, to.x, to.y);
    EXPECT_EQ(kesh_->GetTaskCount(), 0) << Joined(WordsSince(before));
    EXPECT_TRUE(WordsSince(before).empty()) << Joined(WordsSince(before));
    // The same machine clicked where it stands still serves.
    ClickAt(to);
    EXPECT_EQ(kesh_->GetTaskCount(), 1) << Joined(WordsSince(before));
    kesh_->ResetTasks();
  }
  Close();
}

// A dirty machine clicked again while Kesh cleans it gives her no second job: that visit found
// it clean, said "Nothing to do here" and dropped the jobs after it. The machine says instead
// that it is being cleaned; once clean, a click on it answers as on any free clean machine.
TEST_F(CustomerClickTest, AMachineClickedWhileSheCleansItGivesNoSecondJob) {
  OpenDay(10);
  const auto dirty = MachineAt(0, 2);
  ASSERT_NE(dirty, nullptr);
  ASSERT_EQ(dirty->GetCustomer(), nullptr);
  dirty->SetDirty(true);
  const TGamePoint on{dirty->GetPosition().x + 60, dirty->GetPosition().y + 65};
  ASSERT_TRUE(dirty->IsOnMachine(on));
  ClickAt(on);
  ASSERT_EQ(kesh_->GetTaskCount(), 1);
  ASSERT_TRUE(StepUntil([&] { return dirty->IsBeingCleaned(); }, 20000)) << "she never cleaned it";
  ClickAt(on);
  EXPECT_EQ(kesh_->GetTaskCount(), 0) << "a second visit to a machine she is cleaning";
  ASSERT_NE(dirty->GetMessageText(), nullptr);
  EXPECT_TRUE(dirty->GetMessageText()->IsVisible()) << "the click is not answered";
  ASSERT_TRUE(dirty->GetMessageText()->GetText());
  EXPECT_NE(std::string(dirty->GetMessageText()->GetText()->GetString().c_str()).find(
                TPlatform::GetInstance()->GetStringTable()->GetString("beingCleaned").c_str()),
            std::string::npos)
      << dirty->GetMessageText()->GetText()->GetString().c_str();
  Close();
}

// Dragged into a stall, a customer is out of the player's hand: once showered, on his way
// out, the words of the gym keep off his picture as off anyone's (in the hand he has none to
// keep off), and a click on him is answered ("Done for today!") as on anyone leaving.
TEST_F(CustomerClickTest, ACustomerDraggedIntoTheShowerIsOutOfTheHandOnHisWayOut) {
  OpenDay(10);
  const auto customer = Customer(Doing::kWaitingForShower, kFullEnergy, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const std::shared_ptr<TShower> free = FreeShower();
  ASSERT_NE(free, nullptr);
  const TGamePoint from = PointsOn(*customer).front();
  const TGamePoint to = InStall(*free);
  Send(kEventMouseMove, from.x, from.y);
  Send(kEventLeftDown, from.x, from.y);
  constexpr int kMoves = 6;
  for (int i = 1; i <= kMoves; ++i)
    Send(kEventMouseMove, from.x + (to.x - from.x) * i / kMoves, from.y + (to.y - from.y) * i / kMoves);
  Send(kEventLeftUp, to.x, to.y);
  Step();
  ASSERT_EQ(free->GetCustomer(), customer) << "the stall took him";
  EXPECT_FALSE(customer->IsCarried()) << "in the stall";
  ASSERT_TRUE(StepUntil([&] { return customer->HasShowered() && customer->IsVisible(); }, 20000));
  EXPECT_FALSE(customer->IsCarried()) << "on his way out";
  int pictures = 0;
  for (const TLevelObjects::TCustomerShown& shown : game_->CustomersShown())
    if (shown.who == customer.get() && shown.body.right > shown.body.left) ++pictures;
  EXPECT_EQ(pictures, 1) << "the words do not see him";
  const TShownTexts before = Shown();
  ClickAt(PointsOn(*customer).front());
  EXPECT_EQ(Count(WordsSince(before), DoingCaseOf(Doing::kWalkingOut).word), 1) << Joined(WordsSince(before));
  Close();
}

// Taken off the machine she waits at, a customer in the hand still loses hearts as she waits;
// out of them, she runs off and leaves the hand. She is no longer carried: the words of the
// gym keep off her picture as she goes, and the release, when it comes, finds nobody in hand.
TEST_F(CustomerClickTest, ACustomerOutOfHeartsInTheHandLeavesIt) {
  OpenDay(10);
  const auto customer = Customer(Doing::kOneGoalDoneMoreElsewhere, 1, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(customer->IsPanicking());
  const TGamePoint from = PointsOn(*customer).front();
  const TGamePoint to{from.x + 80, from.y + 120};
  Send(kEventMouseMove, from.x, from.y);
  Send(kEventLeftDown, from.x, from.y);
  Send(kEventMouseMove, (from.x + to.x) / 2, (from.y + to.y) / 2);
  Send(kEventMouseMove, to.x, to.y);
  ASSERT_TRUE(customer->IsCarried());
  ASSERT_TRUE(StepUntil([&] { return customer->IsPanicking(); }, 30000)) << "her hearts never ran out";
  Step();
  EXPECT_FALSE(customer->IsCarried()) << "running off";
  int pictures = 0;
  for (const TLevelObjects::TCustomerShown& shown : game_->CustomersShown())
    if (shown.who == customer.get() && shown.body.right > shown.body.left) ++pictures;
  EXPECT_EQ(pictures, 1) << "the words do not see her";
  Send(kEventLeftUp, to.x, to.y);
  Step();
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(game_->Model().GetSelectedCustomer(), nullptr);
  Close();
}

// A customer only passing over a machine (on his way out, or running off out of hearts) is not
// what a click on that machine means when the machine has a job for Kesh: the click cleans
// the dirty machine under him, as it does with nobody passing. One that does nothing for the
// machine (clean and free) leaves the click to him, and he says why.
TEST_F(CustomerClickTest, ACustomerPassingOverAMachineLeavesItsJobToTheClick) {
  OpenDay(10);
  for (const Doing doing : {Doing::kWalkingOut, Doing::kOutOfHeartsInQueue})
    for (const bool dirty : {true, false}) {
      SCOPED_TRACE(std::string(DoingCaseOf(doing).what) + (dirty ? ", the machine dirty" : ", the machine clean"));
      const auto customer = Customer(doing, kLowEnergy, nullptr);
      ASSERT_FALSE(HasFatalFailure());
      const auto machine = MachineAt(1, 2);
      ASSERT_NE(machine, nullptr);
      ASSERT_EQ(machine->GetCustomer(), nullptr);
      machine->SetDirty(dirty);
      ASSERT_EQ(machine->IsDirty(), dirty);
      // His middle over the middle of the machine's own area.
      const TGamePoint at{machine->GetPosition().x + 60, machine->GetPosition().y + 65};
      ASSERT_TRUE(machine->IsOnMachine(at));
      const TGamePoint middle = customer->GetMiddle();
      const TGamePoint from = customer->GetPosition();
      customer->SetPosition(static_cast<float>(at.x - (middle.x - from.x)), static_cast<float>(at.y - (middle.y - from.y)),
                            0);
      ASSERT_TRUE(customer->IsUnderPointer(at));
      const TShownTexts before = Shown();
      ClickAt(at);
      if (dirty) {
        EXPECT_EQ(kesh_->GetTaskCount(), 1) << "the dirty machine's job: " << Joined(WordsSince(before));
        EXPECT_TRUE(machine->GetTaskBadge()->IsVisible());
      } else {
        EXPECT_EQ(kesh_->GetTaskCount(), 0);
        EXPECT_EQ(Count(WordsSince(before), DoingCaseOf(doing).word), 1) << Joined(WordsSince(before));
      }
      Clear(customer);
    }
}

// Every click or drop gets an answer: one the rules refuse says why where it was made, one
// they allow is served. A second click on what Kesh walks to already (a customer, a dirty
// machine, a broken shower, a bottle on the floor) says she is on her way, unless she holds a
// second thing the customer takes: a visit hands over one thing, so that click is a second
// visit. A click on a free, clean machine says what it is for; a customer with goals left let
// go over a free shower goes back and the shower says what he still needs.
TEST_F(CustomerClickTest, AClickOrDropNothingServesSaysWhyAndOneTheRulesAllowIsServed) {
  OpenDay(10);
  const auto word = [&](const char* label) {
    return std::string(platform_->GetStringTable()->GetString(str(label)).c_str());
  };
  const auto machine = MachineAt(1, 2);
  ASSERT_NE(machine, nullptr);
  std::shared_ptr<TShower> shower;
  for (const auto& s : game_->Model().GetShowers())
    if (s->IsVisible() && !s->IsPlaceholder()) shower = s;
  ASSERT_NE(shower, nullptr);
  const TGamePoint onMachine{machine->GetPosition().x + 60, machine->GetPosition().y + 65};
  std::shared_ptr<TBrellumCustomer> customer;
  std::shared_ptr<TRequestItem> bottle;

  struct Case {
    const char* what;
    std::function<TGamePoint()> setUp;  // answers where the clicks go (or the drop ends)
    int clicks;                         // 0: the customer is dragged there instead
    std::string word;                   // what is said there; empty: nothing
    int tasks;                          // her jobs then
    int handsAfterJobs;                 // what she still holds once her jobs are done; -1: not looked at
  } const cases[] = {
      {"a click on a free, clean machine", [&] { return onMachine; }, 1, word("clickFreeMachine"), 0, -1},
      {"a second click on a dirty machine she walks to",
       [&] {
         machine->SetDirty(true);
         return onMachine;
       },
       2, word("onHerWay"), 1, -1},
      {"a second click on a customer she walks to with one thing for him",
       [&] {
         customer = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
         Hold({kItemWater});
         return PointsOn(*customer).front();
       },
       2, word("onHerWay"), 1, 0},
      {"a second click on a customer she walks to with two things he takes",
       [&] {
         TCustomerEntry towel;
         towel.requestAt[static_cast<size_t>(kItemTowel)] = {1, kNoThreshold, kNoThreshold};
         customer = NewCustomer("Jogger", towel);
         Seat(customer, *machine);
         EXPECT_TRUE(StepUntil([&] { return customer->GetRequest() == kItemTowel; }, 3000));
         customer->SetEnergy(kLowEnergy);
         Hold({kItemWater, kItemTowel});
         return PointsOn(*customer).front();
       },
       2, "", 2, 0},
      {"a second click on a customer she goes to once she has fetched a bottle",
       [&] {
         customer = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
         kesh_->AddTask(StationOf(kStationWater).get());
         return PointsOn(*customer).front();
       },
       2, word("onHerWay"), 2, 0},
      {"a second click on a customer she goes to once she has fetched two things he takes",
       [&] {
         TCustomerEntry towel;
         towel.requestAt[static_cast<size_t>(kItemTowel)] = {1, kNoThreshold, kNoThreshold};
         customer = NewCustomer("Jogger", towel);
         Seat(customer, *machine);
         EXPECT_TRUE(StepUntil([&] { return customer->GetRequest() == kItemTowel; }, 3000));
         customer->SetEnergy(kLowEnergy);
         kesh_->AddTask(StationOf(kStationWater).get());
         kesh_->AddTask(StationOf(kStationTowel).get());
         return PointsOn(*customer).front();
       },
       2, "", 4, 0},
      {"a click on a customer she goes to with one thing, then on the towels, then on him again",
       [&] {
         TCustomerEntry towel;
         towel.requestAt[static_cast<size_t>(kItemTowel)] = {1, kNoThreshold, kNoThreshold};
         customer = NewCustomer("Jogger", towel);
         Seat(customer, *machine);
         EXPECT_TRUE(StepUntil([&] { return customer->GetRequest() == kItemTowel; }, 3000));
         customer->SetEnergy(kLowEnergy);
         Hold({kItemWater});
         kesh_->AddTask(machine.get());
         kesh_->AddTask(StationOf(kStationTowel).get());
         return PointsOn(*customer).front();
       },
       1, "", 3, 0},
      {"a click on a customer she goes to with a bottle, then on the towels for someone else, then on him again",
       [&] {
         customer = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
         Hold({kItemWater});
         kesh_->AddTask(machine.get());
         kesh_->AddTask(StationOf(kStationTowel).get());
         return PointsOn(*customer).front();
       },
       1, word("onHerWay"), 2, 1},
      {"a second click on a bottle on the floor she walks to",
       [&] {
         bottle = TRequestItem::Create(ItemKindInfo(kItemWater)->art, kItemWater, TGame::kObjectLayer);
         bottle->SetGame(&game_->Model());
         bottle->SetFrame(TRequestItem::kFrameWaiting);
         bottle->SetVisible(true);
         game_->Model().AddRequestItem(bottle);
         // Where a customer leaves one: clear of the machines it would lie under.
         bottle->PutDownOnFloor({300, 400});
         const TRect at = bottle->GetGameBounds();
         return TGamePoint{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
       },
       2, word("onHerWay"), 1, 1},
      {"a customer with his cardio left let go over a free shower",
       [&] {
         customer = Customer(Doing::kInQueue, kLowEnergy, nullptr);
         return InStall(*shower);
       },
       0, word("dropNeedsCardio"), 0, -1},
      {"a customer done with the bench, his cardio left, let go over a free shower",
       [&] {
         customer = Customer(Doing::kOneGoalDoneMoreElsewhere, kLowEnergy, nullptr);
         return InStall(*shower);
       },
       0, word("dropNeedsCardio"), 0, -1},
      {"a second click on a broken shower she walks to",
       [&] {
         for (int tries = 0; tries < 200 && !shower->IsInDisaster(); ++tries) {
           shower->TDisaster::Update(std::max(shower->GetTriggerTime(), 1));
           shower->DisasterUpdate(0);
         }
         EXPECT_TRUE(shower->IsInDisaster());
         return InStall(*shower);
       },
       2, word("onHerWay"), 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepFor(TMachines::kMessageTimeMs + 100);  // the words of the case before have gone
    kesh_->Place(700, 200);
    const TGamePoint at = c.setUp();
    ASSERT_FALSE(HasFatalFailure());
    const TShownTexts before = Shown();
    if (c.clicks == 0) {
      const TGamePoint from = PointsOn(*customer).front();
      Send(kEventMouseMove, from.x, from.y);
      Send(kEventLeftDown, from.x, from.y);
      ASSERT_TRUE(customer->IsCarried());
      for (int i = 1; i <= 6; ++i)
        Send(kEventMouseMove, from.x + (at.x - from.x) * i / 6, from.y + (at.y - from.y) * i / 6);
      Send(kEventLeftUp, at.x, at.y);
      EXPECT_EQ(shower->GetCustomer(), nullptr) << "he goes back";
      EXPECT_FALSE(customer->IsCarried());
    }
    for (int click = 0; click < c.clicks; ++click) ClickAt(at);
    std::vector<std::string> said = WordsSince(before);
    if (const TMovingParticle* message = machine->GetMessageText(); message && message->IsVisible() && message->GetText())
      said.push_back(message->GetText()->GetString().c_str());
    if (c.word.empty())
      EXPECT_TRUE(said.empty()) << Joined(said);
    else
      EXPECT_EQ(Count(said, c.word), 1) << Joined(said);
    EXPECT_EQ(kesh_->GetTaskCount(), c.tasks);
    if (c.handsAfterJobs >= 0) {
      EXPECT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }, 20000));
      EXPECT_EQ(kesh_->GetHands().Count(), c.handsAfterJobs);
    }
    // Back to an empty, clean gym.
    kesh_->ResetTasks();
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    if (customer) Clear(customer);
    customer.reset();
    if (machine->IsDirty()) machine->SetDirty(false);
  }
  Close();
}

// A word said of what was clicked starts at it: "Kesh is on her way!" on a second click on a
// customer she walks to rises from him, not from somewhere else in the gym; and not over his
// hearts and bars, which the player watches: where there is room, it starts above them.
TEST_F(CustomerClickTest, TheOnHerWayWordStartsAtTheCustomerClicked) {
  OpenDay(10);
  const std::string onHerWay = platform_->GetStringTable()->GetString(str("onHerWay")).c_str();
  const auto customer = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  // What he said as he sat down has risen and gone.
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);
  kesh_->Place(700, 200);
  Hold({kItemWater});
  const TGamePoint at = PointsOn(*customer).front();
  ClickAt(at);
  ASSERT_EQ(kesh_->GetTaskCount(), 1);
  const TShownTexts before = Shown();
  ClickAt(at);
  std::shared_ptr<TMovingParticle> said;
  for (const auto& text : game_->Model().GetFloatingTexts())
    if (text && text->GetText() && std::find(before.begin(), before.end(), text) == before.end() &&
        std::string(text->GetText()->GetString().c_str()).find(onHerWay) != std::string::npos)
      said = text;
  ASSERT_NE(said, nullptr) << Joined(WordsSince(before));
  // Where it starts: its lines stand over him, their middle within his width, and no farther
  // above his head or below his feet than a word may be moved off its point.
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const TRect lines = said->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(said->GetSpec(), overlay));
  const TRect body = customer->GetHitRect();
  const int middle = (lines.left + lines.right) / 2;
  EXPECT_GE(middle, body.left) << "lines " << lines.left << ".." << lines.right << ", him " << body.left << ".."
                               << body.right;
  EXPECT_LE(middle, body.right) << "lines " << lines.left << ".." << lines.right << ", him " << body.left << ".."
                                << body.right;
  EXPECT_GE(lines.bottom, body.top - TLevelModel::kFloatingTextRise) << lines.top << ".." << lines.bottom << ", him "
                                                                     << body.top << ".." << body.bottom;
  EXPECT_LE(lines.top, body.bottom) << lines.top << ".." << lines.bottom << ", him " << body.top << ".." << body.bottom;
  TRect rise = lines;
  rise.top -= TLevelModel::kFloatingTextRise;
  int marks = 0;
  for (const TLevelObjects::TCustomerShown& shown : game_->CustomersShown())
    if (shown.who == customer.get())
      for (const TRect& mark : shown.marks) {
        ++marks;
        EXPECT_FALSE(rise.Overlaps(mark)) << "rise " << Describe(rise) << " over his hearts or bars at " << Describe(mark);
      }
  EXPECT_GT(marks, 0);
  Close();
}

// What a customer says as she sits down (her seat's points, a colour match) rises over her own
// head, from just above her hearts and bars, and no higher than her row: said beside her, it
// stood over Kesh at her side or rose over the customer on the machine behind her, and read as
// theirs.
TEST_F(CustomerClickTest, ACustomersWordsRiseOverHerOwnHead) {
  OpenDay(10);
  const auto behind = NewCustomer("HungryManC");
  Seat(behind, *MachineAt(1, 1));
  ASSERT_FALSE(HasFatalFailure());
  const auto lower = MachineAt(1, 2);
  const TRect seatArea = lower->GetBounds(0);
  kesh_->Place(seatArea.right + 10, seatArea.top + 40);
  Step();
  // Carried from the line as a player carries her, and let go over the machine.
  const auto customer = NewCustomer("Jogger");
  TWaitingLine& line = *game_->Model().GetWaitingLine();
  ASSERT_TRUE(line.EnterQueue(customer));
  line.LayoutQueue();
  ASSERT_TRUE(StepUntil([&] { return customer->GetState() == TBrellumCustomer::kStateWaiting; }, 2000));
  const TShownTexts before = Shown();
  const TRect hit = customer->GetHitRect();
  const TGamePoint from{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
  const TGamePoint onMachine{lower->GetPosition().x + 40, lower->GetPosition().y + 60};
  Send(kEventMouseMove, from.x, from.y);
  Send(kEventLeftDown, from.x, from.y);
  ASSERT_TRUE(customer->IsCarried());
  for (int i = 1; i <= 6; ++i)
    Send(kEventMouseMove, from.x + (onMachine.x - from.x) * i / 6, from.y + (onMachine.y - from.y) * i / 6);
  Send(kEventLeftUp, onMachine.x, onMachine.y);
  ASSERT_EQ(lower->GetCustomer(), customer);
  Step();
  // Her figure with her hearts and bars, and what is not hers: Kesh, and the face and marks of
  // the one behind her.
  TRect her = customer->GetBounds(0);
  std::vector<std::pair<std::string, TRect>> others{{"Kesh", kesh_->GetBounds(0)}};
  for (const TLevelObjects::TCustomerShown& shown : game_->CustomersShown()) {
    if (shown.who == customer.get())
      for (const TRect& mark : shown.marks) her.SetUnion(her, mark);
    if (shown.who != behind.get()) continue;
    others.emplace_back("the face of the one behind",
                        TRect(shown.body.left, shown.body.top, shown.body.right, shown.body.top + shown.body.Height() / 3));
    for (const TRect& mark : shown.marks) others.emplace_back("the marks of the one behind", mark);
  }
  const std::vector<TSaidBy> hers = WordsSaidBySince(*customer, before);
  for (const auto& [text, lines, wholeInItsBox, lineCount] : hers) {
    const std::string what = text + " at " + Describe(lines);
    EXPECT_LE(lineCount, TLevelModel::kMostNarrowedLines) << what;
    const int apart = std::max({her.left - lines.right, lines.left - her.right, her.top - lines.bottom,
                                lines.top - her.bottom, 0});
    EXPECT_LE(apart, 40) << what << " starts off her at " << Describe(her);
    EXPECT_TRUE(wholeInItsBox) << what << " cut off at the bottom of its box";
    TRect rise = lines;
    rise.top -= TLevelModel::kCustomerWordRise;
    for (const auto& [who, area] : others)
      EXPECT_FALSE(rise.Overlaps(area)) << what << " rises over " << who << " at " << Describe(area);
  }
  EXPECT_FALSE(hers.empty());
  Close();
}

// In a full gym, where the rows stand closer than a customer is tall and the row behind leaves
// no room over her head, whatever she says still reads as hers: it starts by her, over neither
// her own figure (it would hide who says it) nor, on its rise, the face, figure or hearts of
// anyone else. A long word ("Sweaty neighbour!") is wider than the gap beside her head; it
// stood over her chest, or over the one behind her.
TEST_F(CustomerClickTest, EveryWordOfACustomerInAFullGymReadsAsHers) {
  const str outline = TBrellumCustomer::kTextOutline;
  struct Word {
    const char* text;  // nothing: what she says as her hearts run out and she turns to go
    bool overHerMiddle;  // said over the middle of her picture, not beside her seat
  };
  const Word words[] = {{"Sweaty neighbour!", true},
                        {"+20<br>Cheered on by<br>the jogger beside him!", false},
                        {"+15<br>Colour match! x2", false},
                        {"+10<br>Workout!", false},
                        {nullptr, true}};
  for (const int day : {6, 10}) {
    OpenDay(day);
    const std::vector<std::shared_ptr<TBrellumCustomer>> seated = SeatEveryMachine();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(seated.size(), 6u) << "two full rows of machines";
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the seats' own words are gone
    for (const Word& word : words)
      for (const auto& speaker : seated) {
        const TShownTexts before = Shown();
        const TRect seatedAt = speaker->GetBounds(0);
        const TGamePoint at = speaker->GetPosition();
        const TGamePoint said = word.overHerMiddle
                                    ? TGamePoint{(seatedAt.left + seatedAt.right) / 2, (seatedAt.top + seatedAt.bottom) / 2}
                                    : TGamePoint{at.x + 65, at.y};
        if (word.text) {
          game_->Model().ShowFloatingText(outline + word.text, said.x, said.y, TLevelModel::TWordPlace::kNearItsPoint,
                                          {}, speaker.get());
          Step();
        } else {
          speaker->SetEnergy(0);
          ASSERT_TRUE(StepUntil([&] { return !WordsSaidBySince(*speaker, before).empty(); }, 10000));
        }
        const TRect body = speaker->GetBounds(0);
        TRect her = body;
        std::vector<std::pair<std::string, TRect>> others;
        for (const TLevelObjects::TCustomerShown& shown : game_->CustomersShown()) {
          if (shown.who == speaker.get()) {
            for (const TRect& mark : shown.marks) her.SetUnion(her, mark);
            continue;
          }
          const TRect& b = shown.body;
          others.emplace_back("the face of another", TRect(b.left, b.top, b.right, b.top + b.Height() / 3));
          others.emplace_back("the figure of another", b);
          for (const TRect& mark : shown.marks) others.emplace_back("the hearts of another", mark);
        }
        const std::vector<TSaidBy> hers = WordsSaidBySince(*speaker, before);
        ASSERT_EQ(hers.size(), 1u) << hers.front().text;
        const TRect& lines = hers.front().lines;
        const std::string what = "day " + std::to_string(day) + ": " + hers.front().text + " said by the one at " +
                                 Describe(body) + " starts at " + Describe(lines);
        const int apart = std::max({her.left - lines.right, lines.left - her.right, her.top - lines.bottom,
                                    lines.top - her.bottom, 0});
        EXPECT_LE(apart, 40) << what << ", off her";
        EXPECT_TRUE(hers.front().wholeInItsBox) << what << ", cut off at the bottom of its box";
        // Wrapped narrower beside her head, it keeps to three lines: past that it breaks into
        // scraps ("Cheered on / by / the jogger / beside him!") no one reads at a glance.
        EXPECT_LE(hers.front().lineCount, TLevelModel::kMostNarrowedLines) << what;
        EXPECT_FALSE(lines.Overlaps(TRect(body.left, body.top, body.right, body.top + body.Height() / 3)))
            << what << ", over her own face";
        // Beside her head it reads as said by the nearest face: hers, not the feet of the one
        // in the row behind.
        const auto apartFrom = [&](const TRect& r) {
          return std::max({r.left - lines.right, lines.left - r.right, r.top - lines.bottom, lines.top - r.bottom, 0});
        };
        const int fromHerFace = apartFrom(TRect(body.left, body.top, body.right, body.top + body.Height() / 3));
        for (const auto& [whose, area] : others)
          if (whose == "the face of another")
            EXPECT_LE(fromHerFace, apartFrom(area)) << what << ", nearer the face at " << Describe(area);
        TRect rise = lines;
        rise.top -= TLevelModel::kCustomerWordRise;
        for (const auto& [whose, area] : others)
          EXPECT_FALSE(rise.Overlaps(area)) << what << ", rising over " << whose << " at " << Describe(area);
        // Gone at once, so that the next word is placed in the same gym with nothing else said.
        const auto& texts = game_->Model().GetFloatingTexts();
        TShownTexts said_;
        for (const auto& text : texts)
          if (std::find(before.begin(), before.end(), text) == before.end()) said_.push_back(text);
        for (const auto& text : said_) text->FadeOut(1);
        ASSERT_TRUE(StepUntil([&] {
          return std::none_of(said_.begin(), said_.end(), [&](const auto& text) {
            return std::find(texts.begin(), texts.end(), text) != texts.end();
          });
        }, 1000));
      }
    Close();
  }
}

// What she scores as she steps into a shower (the shower, a colour match) rises over the middle
// of its stall, where she is hidden from then on: said beside where she stepped in, it reached
// over the next stall.
TEST_F(CustomerClickTest, TheWordsOfHerShowerRiseOverItsStall) {
  OpenDay(10);
  const auto customer = Customer(Doing::kWaitingForShower, kFullEnergy, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const std::shared_ptr<TShower> shower = FreeShower();
  ASSERT_NE(shower, nullptr);
  const TShownTexts before = Shown();
  ASSERT_TRUE(shower->OnMouseUpCarrying(InStall(*shower), customer));
  ASSERT_EQ(shower->GetCustomer(), customer);
  const TRect stall = shower->GetPressArea();
  const std::vector<TSaidBy> hers = WordsSaidBySince(*customer, before);
  for (const auto& [text, lines, wholeInItsBox, lineCount] : hers) {
    EXPECT_LE(lineCount, TLevelModel::kMostNarrowedLines) << text;
    const int middle = (lines.left + lines.right) / 2;
    // Over the middle of it: by its edge, it reached over the next stall and read as that one's.
    EXPECT_LE(std::abs(middle - (stall.left + stall.right) / 2), stall.Width() / 4)
        << text << " at " << Describe(lines) << ", the stall at " << Describe(stall);
    EXPECT_TRUE(lines.top < stall.bottom + TLevelModel::kReachDown && lines.bottom > stall.top - TLevelModel::kReachUp)
        << text << " at " << Describe(lines) << ", the stall at " << Describe(stall);
    EXPECT_TRUE(wholeInItsBox) << text << " cut off at the bottom of its box";
  }
  EXPECT_FALSE(hers.empty()) << "she scores as she steps in";
  Close();
}

// In a full gym where every customer shows what she asks for, whatever one says keeps off the
// others' request bubbles: over one it hides that request and reads as that customer's.
TEST_F(CustomerClickTest, AWordInAFullGymKeepsOffTheOthersRequests) {
  const str outline = TBrellumCustomer::kTextOutline;
  const char* const words[] = {"+15<br>Colour match! x2", "+10<br>Workout!", "+90<br>Workout! x6"};
  OpenDay(10);
  const std::vector<std::shared_ptr<TBrellumCustomer>> seated = SeatEveryMachine();
  ASSERT_FALSE(HasFatalFailure());
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the seats' own words are gone
  for (const auto& customer : seated) customer->GetBubble()->ShowRequest(kItemWater);
  Step();
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  for (const char* word : words)
    for (const auto& speaker : seated) {
      const TShownTexts before = Shown();
      const TGamePoint at = speaker->GetPosition();
      game_->Model().ShowFloatingText(outline + word, at.x + 65, at.y, TLevelModel::TWordPlace::kNearItsPoint, {},
                                      speaker.get());
      Step();
      const std::vector<TSaidBy> hers = WordsSaidBySince(*speaker, before);
      ASSERT_EQ(hers.size(), 1u);
      TRect rise = hers.front().lines;
      rise.top -= TLevelModel::kCustomerWordRise;
      for (const auto& other : seated) {
        if (other == speaker || !other->GetBubble()->IsVisible()) continue;
        const TReqBubble& bubble = *other->GetBubble();
        TRect shown = const_cast<TReqBubble&>(bubble).GetBounds(0);
        for (const TSprite* up = bubble.GetParent(); up && up->GetParent(); up = up->GetParent()) {
          const int dx = static_cast<int>(up->GetSpec().transform.At(2, 0));
          const int dy = static_cast<int>(up->GetSpec().transform.At(2, 1));
          shown = TRect(shown.left + dx, shown.top + dy, shown.right + dx, shown.bottom + dy);
        }
        EXPECT_FALSE(rise.Overlaps(shown)) << hers.front().text << " said by the one at "
                                           << Describe(speaker->GetBounds(0)) << " rises from "
                                           << Describe(hers.front().lines) << " over the request at " << Describe(shown);
      }
      for (const auto& text : game_->Model().GetFloatingTexts())
        if (std::find(before.begin(), before.end(), text) == before.end()) text->FadeOut(1);
      StepFor(100);
    }
  Close();
}

// A click on a free shower that works sends Kesh, as every click on a shower does, and she
// says there, in sight, that there is nothing to mend: the click is answered, not lost.
TEST_F(CustomerClickTest, AClickOnAWorkingShowerIsAnsweredWhereSheGoes) {
  OpenDay(10);
  const std::shared_ptr<TShower> shower = FreeShower();
  ASSERT_NE(shower, nullptr);
  const TShownTexts before = Shown();
  ClickAt(InStall(*shower));
  EXPECT_EQ(kesh_->GetTaskCount(), 1) << "the click sent her";
  const std::string nothing =
      TPlatform::GetInstance()->GetStringTable()->GetString("nothingToDo").c_str();
  std::shared_ptr<TMovingParticle> word;
  ASSERT_TRUE(StepUntil([&] {
    for (const auto& text : game_->Model().GetFloatingTexts())
      if (text->IsVisible() && text->GetText() && std::find(before.begin(), before.end(), text) == before.end() &&
          std::string(text->GetText()->GetString().c_str()).find(nothing) != std::string::npos)
        word = text;
    return word != nullptr;
  }, 20000)) << "nothing said of the click";
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const TRect lines = word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay));
  const TRect her = kesh_->GetBounds(0);
  EXPECT_TRUE(lines.left < her.right && her.left < lines.right && lines.top < her.bottom && lines.bottom > her.top - 40)
      << "said at " << Describe(lines) << ", Kesh at " << Describe(her);
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  Close();
}

// What a shower says as Kesh mends it rises over its own stall: said by the stall's left edge,
// "+50 Shower mended" of the right shower stood over the one beside it and read as that one's.
TEST_F(CustomerClickTest, AShowersOwnWordsRiseOverItsOwnStall) {
  OpenDay(10);
  std::vector<std::shared_ptr<TShower>> showers;
  for (const auto& s : game_->Model().GetShowers())
    if (s->IsVisible()) showers.push_back(s);
  ASSERT_GE(showers.size(), 2u) << "day 1.10 has its showers side by side";
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  for (const auto& shower : showers) {
    const TShownTexts before = Shown();
    shower->PlayState(TShower::kStateDisaster);
    shower->AvertDisaster();
    Step();
    const TRect stall = shower->GetPressArea();
    int said = 0;
    for (const auto& text : game_->Model().GetFloatingTexts()) {
      if (!text->GetText() || std::find(before.begin(), before.end(), text) != before.end()) continue;
      ++said;
      const TRect lines = text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay));
      const std::string what = std::string(text->GetText()->GetString().c_str()) + " at " + Describe(lines) +
                               ", the stall at " + Describe(stall);
      // Wider than a stall, it reaches as far over each neighbour: over which it reads as its
      // middle tells.
      EXPECT_LE(std::abs((lines.left + lines.right) / 2 - (stall.left + stall.right) / 2), stall.Width() / 4) << what;
      EXPECT_TRUE(lines.top < stall.bottom && lines.bottom > stall.top) << what << ", not over the stall";
    }
    EXPECT_EQ(said, 1) << "the mend is scored over its stall";
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);
  }
  Close();
}

// A word kept off its point (an earlier word standing there) does not land on a customer
// it was not said over, where it reads as that one's, when a clear place near it is left, nor
// on the earlier word; a word said over a customer stays over him.
TEST_F(CustomerClickTest, AWordMovedOffItsPointKeepsOffOtherCustomers) {
  OpenDay(10);
  const auto customer = Customer(Doing::kWorkingOut, kLowEnergy, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const TRect body = customer->GetBounds(0);
  ASSERT_GT(body.Height(), 40);
  const int x = (body.left + body.right) / 2;
  const auto lines = [](const std::shared_ptr<TMovingParticle>& text) {
    const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
    return text->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(text->GetSpec(), overlay));
  };
  const auto rise = [&](const std::shared_ptr<TMovingParticle>& text) {
    TRect r = lines(text);
    r.top -= TLevelModel::kFloatingTextRise;
    return r;
  };
  TLevelModel& model = game_->Model();

  // Said just over his head under an earlier word there: the nearest place below that one is
  // on his head. His hearts and bars are hidden, so that only his body is in the way.
  if (TEnergyBar* bar = customer->GetEnergyBar()) bar->SetVisible(false);
  for (int goal = 0; goal < kGoalSlots; ++goal)
    if (TNeedsBar* bar = customer->GetNeedsBar(goal)) bar->SetVisible(false);
  model.ShowFloatingText("-60 Bye!", x, body.top - 30);
  const auto first = model.GetFloatingTexts().back();
  ASSERT_FALSE(rise(first).Overlaps(body)) << "said over his head, not over him";
  model.ShowFloatingText("Strength done!", x, body.top - 30);
  const auto second = model.GetFloatingTexts().back();
  // It may wait there, hidden, for the earlier word to rise off its spot: looked at as it shows.
  ASSERT_TRUE(StepUntil([&] { return second->IsVisible(); }, TLevelModel::kLongestWaitMs + 100));
  const TRect moved = rise(second);
  EXPECT_FALSE(moved.Overlaps(body)) << "rise " << moved.left << "," << moved.top << ".." << moved.right << ","
                                     << moved.bottom << " over him at " << body.left << "," << body.top << ".."
                                     << body.right << "," << body.bottom;
  EXPECT_FALSE(lines(second).Overlaps(lines(first))) << "nor over the earlier word";

  // Said over his middle, nothing but his own marks in the way: it is not sent to a side of him.
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);
  model.ShowFloatingText("Needs cardio", x, (body.top + body.bottom) / 2);
  const TRect own = lines(model.GetFloatingTexts().back());
  const int middle = (own.left + own.right) / 2;
  EXPECT_TRUE(middle >= body.left && middle <= body.right) << own.left << "," << own.top << ".." << own.right << "," << own.bottom << " him "
                                  << body.left << "," << body.top << ".." << body.right << "," << body.bottom;
  Close();
}

// A word a customer says over her head that waits a moment for its place (an earlier word still
// rising there) shows over her head wherever she is by then: the player may have carried her
// off meanwhile (parked on the mat), and a word shown at her old place read
// as said by nobody there.
TEST_F(CustomerClickTest, AWaitingWordFollowsItsSpeakerCarriedOff) {
  OpenDay(10);
  // Done with the bench, her cardio left: the player may pick her up.
  const auto jogger = NewCustomer("HungryManC");
  Seat(jogger, *MachineAt(1, 1));
  ASSERT_FALSE(HasFatalFailure());
  FillUntil(*jogger, [&] { return !jogger->IsWorkingOut(); });
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the seat's own words are gone
  TLevelModel& model = game_->Model();
  const str outline = TBrellumCustomer::kTextOutline;
  const TRect seated = jogger->GetBounds(0);
  const TGamePoint said{(seated.left + seated.right) / 2, seated.top + 20};
  model.ShowFloatingText(outline + "+30<br>Strength done!</outline>", said.x, said.y,
                         TLevelModel::TWordPlace::kNearItsPoint, {}, jogger.get());
  model.ShowFloatingText(outline + "+30<br>Cardio done!</outline>", said.x, said.y,
                         TLevelModel::TWordPlace::kNearItsPoint, {}, jogger.get());
  const auto word = model.GetFloatingTexts().back();
  ASSERT_FALSE(word->IsVisible()) << "the case wants the second word waiting for the first to rise off";

  const std::shared_ptr<TMachines> mat = MachineAt(0, 1);
  ASSERT_NE(mat, nullptr);
  const TRect hit = jogger->GetHitRect();
  const TGamePoint from{(hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2};
  const TRect press = mat->GetPressArea();
  const TGamePoint to{(press.left + press.right) / 2, (press.top + press.bottom) / 2};
  Send(kEventMouseMove, from.x, from.y);
  Send(kEventLeftDown, from.x, from.y);
  ASSERT_EQ(model.GetSelectedCustomer(), jogger) << "the case wants her picked up";
  for (int i = 1; i <= 4; ++i) {
    Send(kEventMouseMove, from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
    Step();
  }
  Send(kEventLeftUp, to.x, to.y);
  Step();
  ASSERT_EQ(mat->GetCustomer(), jogger) << "the case wants her parked on the mat";

  ASSERT_TRUE(StepUntil([&] { return word->IsVisible(); }, TLevelModel::kLongestWaitMs + 100));
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const TRect lines = word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay));
  const TRect her = jogger->GetBounds(0);
  // Over her head or beside it, as a word of hers anywhere.
  constexpr int kNear = 30;
  EXPECT_TRUE(lines.left < her.right + kNear && her.left - kNear < lines.right && lines.bottom <= her.top + 20 &&
              lines.top >= her.top - 100)
      << "the word at " << lines.left << "," << lines.top << ".." << lines.right << "," << lines.bottom
      << ", she now at " << her.left << "," << her.top << ".." << her.right << "," << her.bottom;
  Close();
}

// A machine's own word (a refused drop's "Needs cardio" over the bench) stands a moment where
// it was said; a word said meanwhile below it (over the customer on the machine below, or over
// a place) keeps its whole rise clear of it: over each other the two read as one garbled line
// ("N+10s cardio / Workout!").
TEST_F(CustomerClickTest, AWordSaidUnderAMachinesWordRisesClearOfIt) {
  OpenDay(10);
  const auto below = NewCustomer("HungryManC");
  Seat(below, *MachineAt(1, 2));
  ASSERT_FALSE(HasFatalFailure());
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the seat's own words are gone
  TLevelModel& model = game_->Model();
  const str outline = TBrellumCustomer::kTextOutline;
  const std::shared_ptr<TMachines> bench = MachineAt(1, 1);
  ASSERT_NE(bench, nullptr);
  const TRect benchAt = bench->GetBounds(0);
  const TGamePoint dropped{(benchAt.left + benchAt.right) / 2, (benchAt.top + benchAt.bottom) / 2};
  struct Case {
    const char* what;
    const TSprite* speaker;
    const char* word;
  } const cases[] = {
      {"the customer below, over his head", below.get(), "+10<br>Workout!"},
      {"a place's word just under the machine's", nullptr, "+15<br>Colour match!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench->RefuseDrop(NewCustomer("Jogger"), "dropTaken", dropped);  // she needs cardio: "Needs cardio"
    const std::optional<TRect> message = bench->ShownMessageArea();
    ASSERT_TRUE(message) << "the case wants the bench saying why";
    const TRect body = below->GetBounds(0);
    const TGamePoint said = c.speaker ? TGamePoint{(body.left + body.right) / 2, body.top + 20}
                                      : TGamePoint{(message->left + message->right) / 2, message->bottom + 16};
    model.ShowFloatingText(outline + c.word + "</outline>", said.x, said.y, TLevelModel::TWordPlace::kNearItsPoint, {},
                           c.speaker);
    const auto word = model.GetFloatingTexts().back();
    ASSERT_TRUE(StepUntil([&] { return word->IsVisible(); }, TLevelModel::kLongestWaitMs + 100));
    const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
    TRect rise = word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word->GetSpec(), overlay));
    rise.top -= c.speaker ? TLevelModel::kCustomerWordRise : TLevelModel::kFloatingTextRise;
    EXPECT_FALSE(rise.Overlaps(*message)) << "its rise " << Describe(rise) << " over the bench's word at "
                                          << Describe(*message);
    for (const auto& text : model.GetFloatingTexts()) text->FadeOut(1);
    StepFor(TMachines::kMessageTimeMs + 100);  // the bench's word is gone too
  }
  Close();
}

// Words said at two customers stacked one row above the other, three at each within a moment
// (a seat's amount, a colour match, a bottle), as a busy gym says them: each reads as its
// owner's. It starts within a short step of him and his marks, never over his face nor over
// the other customer's hearts and bars; one whose spot a word still rising takes waits there a
// moment instead of being sent far off. Each shows whole, for its whole time.
TEST_F(CustomerClickTest, WordsSaidAtOnceAtStackedCustomersStartByTheirOwner) {
  constexpr int kNear = 30;
  OpenDay(10);
  const auto upper = NewCustomer("HungryManC");
  Seat(upper, *MachineAt(1, 1));
  const auto lower = NewCustomer("Jogger");
  Seat(lower, *MachineAt(1, 2));
  ASSERT_FALSE(HasFatalFailure());
  StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // the seats' own words are gone
  TLevelModel& model = game_->Model();
  const str outline = TBrellumCustomer::kTextOutline;
  struct Said {
    const TBrellumCustomer* owner;
    std::shared_ptr<TMovingParticle> word;
    std::optional<TRect> start;
    int shownMs = 0;
  };
  std::vector<Said> said;
  // Each says his words at his head, a little right of it, or over it.
  const auto say = [&](const std::shared_ptr<TBrellumCustomer>& who, const char* text, int right) {
    const TRect body = who->GetBounds(0);
    model.ShowFloatingText(outline + text, (body.left + body.right) / 2 + right, body.top + body.Height() / 6);
    said.push_back({who.get(), model.GetFloatingTexts().back(), std::nullopt, 0});
  };
  for (const auto& who : {lower, upper}) {
    say(who, "+10<br>Workout!", 0);
    say(who, "+15<br>Colour match! x2", 10);
  }

  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const auto apart = [](const TRect& a, const TRect& b) {
    return std::max({b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom, 0});
  };
  const auto text = [](const Said& s) { return std::string(s.word->GetText()->GetString().c_str()); };
  for (int elapsed = 0; elapsed < 2 * TLevelModel::kLongestFloatingTextMs; elapsed += TGame::kUpdatePeriodMs) {
    if (elapsed == 200)
      for (const auto& who : {lower, upper}) say(who, "+15<br>Water", 0);
    const std::vector<TLevelObjects::TCustomerShown> shown = game_->CustomersShown();
    std::vector<const TBrellumCustomer*> whose;  // the customer each of `shown` is
    for (const auto& customer : model.GetCustomers())
      if (customer->IsVisible()) whose.push_back(customer.get());
    ASSERT_EQ(whose.size(), shown.size());
    for (Said& s : said) {
      const auto& texts = model.GetFloatingTexts();
      if (s.start && std::find(texts.begin(), texts.end(), s.word) == texts.end()) continue;
      if (!s.word->IsVisible()) {
        EXPECT_FALSE(s.start) << text(s) << " hidden after it showed";
        continue;
      }
      const TRect lines = s.word->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(s.word->GetSpec(), overlay));
      EXPECT_TRUE(lines.left >= 0 && lines.top >= 0 && lines.right <= 800 && lines.bottom <= 600) << text(s);
      s.shownMs += TGame::kUpdatePeriodMs;
      if (s.start) continue;
      s.start = lines;
      const std::string where = text(s) + " starts at (" + std::to_string(lines.left) + "," +
                                std::to_string(lines.top) + ")-(" + std::to_string(lines.right) + "," +
                                std::to_string(lines.bottom) + ") after " + std::to_string(elapsed) + " ms";
      for (size_t i = 0; i < shown.size(); ++i) {
        const bool own = whose[i] == s.owner;
        const TRect& body = shown[i].body;
        if (own) {
          TRect all = body;
          for (const TRect& mark : shown[i].marks) all.SetUnion(all, mark);
          EXPECT_LE(apart(lines, all), kNear) << where << ": far from its owner at (" << all.left << "," << all.top
                                              << ")-(" << all.right << "," << all.bottom << ")";
          const TRect face(body.left, body.top, body.right, body.top + body.Height() / 3);
          EXPECT_FALSE(lines.Overlaps(face)) << where << ": over its owner's face";
        } else {
          for (const TRect& mark : shown[i].marks)
            EXPECT_FALSE(lines.Overlaps(mark)) << where << ": over another customer's hearts or bars";
        }
      }
    }
    Step();
  }
  for (const Said& s : said) {
    EXPECT_TRUE(s.start) << text(s) << " never showed";
    EXPECT_GE(s.shownMs, TLevelModel::FloatingTextMs(s.word->GetText()->GetString())) << text(s) << " cut short";
  }
  Close();
}

// A press on a customer who can no longer be seated (out of hearts, or on his way out after
// the shower) is answered at once, over him, and picks nothing up; the release that follows,
// wherever the player lets go (over a free machine, a free shower, the floor, or on him),
// says nothing more: no word there reads as if the press had gone unnoticed.
TEST_F(CustomerClickTest, APressOnACustomerWhoCannotBeSeatedAnswersAtOnceAndTheReleaseAddsNothing) {
  OpenDay(10);
  const auto machine = MachineAt(1, 2);
  ASSERT_NE(machine, nullptr);
  std::shared_ptr<TShower> shower;
  for (const auto& s : game_->Model().GetShowers())
    if (s->IsVisible() && !s->IsPlaceholder() && !s->GetCustomer()) shower = s;
  ASSERT_NE(shower, nullptr);
  struct LetGo {
    const char* where;
    std::function<TGamePoint(const TGamePoint& press)> at;
  } const letGos[] = {
      {"over a free machine", [&](const TGamePoint&) {
         return TGamePoint{machine->GetPosition().x + 60, machine->GetPosition().y + 65};
       }},
      {"over a free shower", [&](const TGamePoint&) { return InStall(*shower); }},
      {"on the floor", [&](const TGamePoint&) { return TGamePoint{400, 560}; }},
      {"where pressed", [&](const TGamePoint& press) { return press; }},
  };
  for (const Doing doing : {Doing::kOutOfHeartsInQueue, Doing::kWalkingOut})
    for (const LetGo& letGo : letGos) {
      SCOPED_TRACE(std::string(DoingCaseOf(doing).what) + ", let go " + letGo.where);
      const auto customer = Customer(doing, kLowEnergy, nullptr);
      ASSERT_FALSE(HasFatalFailure());
      if (TMovingParticle* message = machine->GetMessageText()) message->SetVisible(false);
      const TGamePoint press = PointsOn(*customer).front();
      const TShownTexts before = Shown();
      Send(kEventMouseMove, press.x, press.y);
      Send(kEventLeftDown, press.x, press.y);
      EXPECT_EQ(Count(WordsSince(before), DoingCaseOf(doing).word), 1)
          << "no answer at the press: " << Joined(WordsSince(before));
      EXPECT_EQ(game_->Model().GetSelectedCustomer(), nullptr) << "picked up";
      EXPECT_FALSE(customer->IsCarried());
      const TGamePoint at = letGo.at(press);
      for (int i = 1; i <= 6; ++i)
        Send(kEventMouseMove, press.x + (at.x - press.x) * i / 6, press.y + (at.y - press.y) * i / 6);
      Send(kEventLeftUp, at.x, at.y);
      std::vector<std::string> said = WordsSince(before);
      if (const TMovingParticle* message = machine->GetMessageText(); message && message->IsVisible() && message->GetText())
        said.push_back(message->GetText()->GetString().c_str());
      EXPECT_EQ(said.size(), 1u) << "the release said more: " << Joined(said);
      EXPECT_EQ(kesh_->GetTaskCount(), 0);
      EXPECT_EQ(shower->GetCustomer(), nullptr);
      EXPECT_EQ(machine->GetCustomer(), nullptr);
      Clear(customer);
    }
  Close();
}

// Day 1.6 as a player met it: Kesh sent with a towel to Hank sweating on the rowing machine, who
// finishes his workout before she gets there. His sweat ends with the workout, so the towel is
// not for him any more: she keeps it (for whoever asks next) and says why, that his workout is
// done and he wants the shower, which his bubble shows.
TEST_F(CustomerClickTest, ATowelBroughtToASweatyCustomerWhoFinishesOnTheWayStaysWithKesh) {
  // A used towel (picked up from the floor) was never for him: she says only what he wants.
  const struct Case {
    const char* what;
    bool used;
    const char* label;
  } cases[] = {{"a clean towel", false, "doneWantsShower"}, {"a used towel", true, "wantsShower"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDay(6);
    TCustomerEntry sweaty;
    sweaty.sweatAt = {1, kNoThreshold, kNoThreshold};
    const auto hank = NewCustomer("HungryManC", sweaty);
    const std::shared_ptr<TMachines> rower = MachineAt(2, 1);
    ASSERT_NE(rower, nullptr);
    Seat(hank, *rower);
    ASSERT_TRUE(StepUntil([&] { return hank->IsSweating(); }, 5000));
    const auto towel = Hold({kItemTowel}).front();
    if (c.used) towel->SetFrame(TRequestItem::kFrameUsed);
    const TShownTexts before = Shown();
    ClickAt(PointsOn(*hank).front());
    ASSERT_EQ(kesh_->GetTaskCount(), 1);
    FillUntil(*hank, [&] { return hank->GetRequest() == TBrellumCustomer::kRequestShower; });
    EXPECT_FALSE(hank->IsSweating()) << "his sweat ends with his workout";
    ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }, 10000));
    EXPECT_TRUE(kesh_->GetHands().HandOf(towel.get())) << "the towel is lost";
    EXPECT_FALSE(hank->IsSweating());
    EXPECT_TRUE(hank->GetBubble()->IsVisible()) << "his bubble shows the shower";
    const std::string word = platform_->GetStringTable()->GetString(str(c.label)).c_str();
    EXPECT_EQ(Count(WordsSince(before), word), 1) << Joined(WordsSince(before));
    Close();
  }
}

// The words a drop brings are said where the customer was let go ("+20 Fresh!" and a colour
// match at the stall she went into), just where the player's pointer still stands: each starts
// clear of the pointer's hand, which would hide its amount as it shows.
TEST_F(CustomerClickTest, TheWordsOfADropStartClearOfThePointersHand) {
  OpenDay(10);
  TLevelModel& model = game_->Model();
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  const auto linesOf = [&](const TMovingParticle& word) {
    return word.GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word.GetSpec(), overlay));
  };
  struct Case {
    const char* where;
    int down;  // from the stall's middle
  } const cases[] = {{"the stall's middle", 0}, {"high in the stall", -30}, {"low in the stall", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const auto customer = Customer(Doing::kWaitingForShower, kFullEnergy, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    const std::shared_ptr<TShower> shower = FreeShower();
    ASSERT_NE(shower, nullptr);
    const TRect stall = shower->GetPressArea();
    const TGamePoint drop{(stall.left + stall.right) / 2, (stall.top + stall.bottom) / 2 + c.down};
    const TGamePoint from = PointsOn(*customer).front();
    const size_t before = model.GetFloatingTexts().size();
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    for (int i = 1; i <= 6; ++i)
      Send(kEventMouseMove, from.x + (drop.x - from.x) * i / 6, from.y + (drop.y - from.y) * i / 6);
    Send(kEventLeftUp, drop.x, drop.y);
    ASSERT_EQ(shower->GetCustomer(), customer) << "she went into the stall";
    std::vector<std::shared_ptr<TMovingParticle>> said(model.GetFloatingTexts().begin() + static_cast<long>(before),
                                                       model.GetFloatingTexts().end());
    ASSERT_FALSE(said.empty()) << "the shower's amount is said";
    const TRect hand = TLevelModel::PointerHandAt(drop);
    std::vector<bool> seen(said.size(), false);
    for (int elapsed = 0; elapsed <= TLevelModel::kLongestWaitMs + 200; elapsed += TGame::kUpdatePeriodMs) {
      Step();
      for (size_t i = 0; i < said.size(); ++i) {
        if (seen[i] || !said[i]->IsVisible() || !said[i]->GetText()) continue;
        seen[i] = true;
        const TRect lines = linesOf(*said[i]);
        EXPECT_FALSE(lines.Overlaps(hand)) << said[i]->GetText()->GetString().c_str() << " starts at " << Describe(lines)
                                           << " under the hand at " << Describe(hand);
      }
    }
    for (size_t i = 0; i < said.size(); ++i) EXPECT_TRUE(seen[i]) << "word " << i << " showed";
    for (const auto& text : model.GetFloatingTexts()) text->FadeOut(1);
    Clear(customer);
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);
  }
  Close();
}

// The player clicks a customer out of hearts on his treadmill: as Kesh comes he runs off it and
// takes nothing she holds. She says why, waits for him to be off it and cleans what he left
// dirty, as she would had he gone before she came: the treadmill wants no second click. The
// mat is left clean: there she says why and goes on at once.
TEST_F(CustomerClickTest, AMachineWhoseCustomerRunsOffAsKeshComesIsCleanedOnceFree) {
  OpenDay(10);
  struct Case {
    const char* what;
    Doing doing;
    std::vector<int> items;
    bool waits;
  } const cases[] = {{"on the treadmill, she holds nothing", Doing::kPanickingOnMachine, {}, true},
                     {"on the treadmill, she holds a bottle he no longer takes", Doing::kPanickingOnMachine,
                      {kItemWater}, true},
                     {"on the mat, she holds nothing", Doing::kOnMat, {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto customer = Customer(c.doing, 0, nullptr);
    ASSERT_FALSE(HasFatalFailure());
    const std::shared_ptr<TMachines> treadmill = customer->GetMachine();
    ASSERT_NE(treadmill, nullptr);
    customer->SetEnergy(0);
    ASSERT_TRUE(StepUntil([&] { return customer->IsPanicking(); }, 1000));
    StandBeside(*treadmill);
    const auto held = Hold(c.items);
    ClickAt(PointsOn(*customer).front());
    ASSERT_EQ(kesh_->GetTaskCount(), 1) << "a job for Kesh";
    bool leftDirty = false;
    std::vector<std::string> said;
    ASSERT_TRUE(StepUntilNotingWords([&] {
      leftDirty = leftDirty || treadmill->IsDirty();
      return kesh_->GetTaskCount() == 0 && !kesh_->IsBusy();
    }, 20000, said));
    EXPECT_EQ(Count(said, "Out of hearts!"), 1) << Joined(said);
    EXPECT_EQ(treadmill->GetPendingTasks(), 0);
    if (!c.waits) {
      EXPECT_EQ(treadmill->GetCustomer().get(), customer.get()) << "she went on while he was still there";
      Clear(customer);
      continue;
    }
    EXPECT_TRUE(leftDirty) << "he left it dirty";
    EXPECT_NE(treadmill->GetCustomer().get(), customer.get()) << "he ran off";
    EXPECT_FALSE(treadmill->IsDirty()) << "the treadmill he left was cleaned";
    for (const auto& item : held) EXPECT_TRUE(kesh_->GetHands().Holds(item.get())) << "what she held stays with her";
    Clear(customer);
  }
  Close();
}

}  // namespace

}  // namespace game_bot
