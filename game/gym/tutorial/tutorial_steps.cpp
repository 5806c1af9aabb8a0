#include "game/gym/tutorial/tutorial_steps.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <list>
#include <vector>

#include "core/base/log.h"
#include "core/sprite/text_sprite.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machine_under_pointer.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/showers/disaster_object.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"

namespace {

using namespace tutorial_names;

bool InSet(uint32_t set, int bit) { return bit >= 0 && (set >> bit & 1u) != 0; }
// Objects are named after their kind plus an upgrade digit.
str WithoutDigit(const str& name) { return name.length() == 0 ? name : name.Substr(0, name.length() - 1); }

bool MachineMatches(const TMachines& m, uint32_t set) { return InSet(set, MachineObjectBit(WithoutDigit(m.GetName()))); }
bool StationMatches(const TStations& s, uint32_t set) { return InSet(set, StationObjectBit(WithoutDigit(s.GetName()))); }
bool CustomerMatches(const TBrellumCustomer& c, uint32_t set) { return InSet(set, CustomerTypeBit(c.GetTypeName())); }
// An item is known by its kind, whatever art it shares with another kind.
bool ItemMatches(const TRequestItem& i, uint32_t set) { return InSet(set, ItemKindBit(i.GetItemKind())); }

template <class List>
bool Contains(const List& list, const typename List::value_type& x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}

// The linked objects still in play, for a walk that a handler may disturb.
template <class T>
std::vector<std::shared_ptr<T>> InPlay(const std::vector<TObjectLink<T>>& links) {
  std::vector<std::shared_ptr<T>> objects;
  for (const auto& link : links)
    if (auto object = link.lock()) objects.push_back(std::move(object));
  return objects;
}
template <class T>
std::vector<std::shared_ptr<T>> InPlay(const std::list<TObjectLink<T>>& links) {
  return InPlay(std::vector<TObjectLink<T>>(links.begin(), links.end()));
}

TGamePoint ToGame(const TWindowPoint& p) { return TGamePoint{p.x, p.y}; }

template <class T>
bool IsAllowed(const std::vector<TObjectLink<T>>& allowed, const std::shared_ptr<T>& object) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const TObjectLink<T>& link) { return link.lock() == object; });
}

constexpr const char* kWordOutline = "<outline color=\"000000\" size=\"2\">";

}  // namespace

bool FTutorialManager::Load(int venue, int level) {
  TTutorialScript script;
  if (!ReadTutorialScript(level_support::ScriptState(), venue, level, &script)) {
    DebugLog("Level %d.%d: no tutorial", venue, level);
    return false;
  }
  LoadScript(std::move(script));
  return !steps_.empty();
}

void FTutorialManager::LoadScript(TTutorialScript script) {
  skipLevelLimit_ = script.skipLevelLimit;
  upgradeSteps_ = script.upgradeSteps;
  userRestriction_ = script.userRestriction;
  unrestrictedCount_ = script.unrestrictedCount;
  steps_ = std::move(script.steps);
  // Without a step to run, a filter would hold every click of the level.
  SetFilter(userRestriction_ && !steps_.empty());
  newStep_ = true;
}

void FTutorialManager::ClearSteps() {
  pendingClicks_.clear();
  if (!steps_.empty())
    for (const auto& child : std::vector<std::shared_ptr<TSprite>>(GetChildren()))
      if (child != text_) RemoveChild(child);
  steps_.clear();
  lastHintNumber_ = -1;
  refusalsSaid_.clear();
  ClearAllowed();
  HideArrows();
}

int FTutorialManager::CurrentCommand() const {
  return steps_.empty() || steps_.front().instructions.empty() ? kCmdNone : Instruction().command;
}

void FTutorialManager::ClearAllowed() {
  allowedCustomers_.clear();
  allowedMachines_.clear();
  allowedStations_.clear();
  allowedItems_.clear();
  allowedShowers_.clear();
  allowedDisasters_.clear();
}

void FTutorialManager::Update(int32_t elapsedMs) {
  const bool play = observedState_ == kLevelPlay && upgradeSteps_ < currentStep_;
  const bool upgrade = observedState_ == kLevelUpgradeScreen && upgradeSteps_ >= currentStep_;
  if (!play && !upgrade && observedState_ != 19) {
    if (observedState_ == kLevelUpgradeScreen && currentStep_ > upgradeSteps_ && !upgradeTimerSent_) {
      upgradeTimerSent_ = true;
      level_support::SetStateInt("UpgradeScreenTime", 1);
    }
    return;
  }
  if (steps_.empty()) {
    if (game_) {
      game_->SkipTutorial();
      game_->SetTutorialOutcome(0);
    }
    return;
  }
  if (Step().instructions.empty()) {
    // Only a script read past its checks could get here; never stall on it.
    Advance();
    return;
  }
  // Once every customer has left, an instruction about customers can never be met: passed
  // over, it lets the tutorial end, and with it the level.
  if (!showing_ && game_ && game_->GetCustomers().empty() && WaitsForCustomers(Instruction().command)) {
    SkipInstruction("waits for a customer, and none is left");
    return;
  }
  const size_t stepsBefore = steps_.size();
  const size_t instructionsBefore = Step().instructions.size();
  const bool starting = !showing_;
  RunInstruction(Instruction());
  const bool moved = steps_.size() != stepsBefore || (!steps_.empty() && Step().instructions.size() != instructionsBefore);
  if (starting && !moved) OfferPendingClicks();
  FadeRefusalWords(TRefusalsCheck::kAskMoved);
  WatchForStall(elapsedMs, stepsBefore, instructionsBefore);
}

bool FTutorialManager::IsCatchingUp() const {
  // A timed pause is done by the clock, not by a click: nothing runs ahead of it.
  return awaitingStart_ || (actionDone_ && CurrentCommand() != kCmdPauseShowing);
}

void FTutorialManager::OfferPendingClicks() {
  awaitingStart_ = false;
  const std::vector<TPendingClick> clicks = std::move(pendingClicks_);
  pendingClicks_.clear();
  // Without a hint the instruction waits for the gym and points at nothing to click: each
  // click kept for it is refused now, with a word, unless it was answered when it was made
  // (on the work under way then).
  if (!showing_ || actionDone_) {
    for (const TPendingClick& click : clicks)
      if (click.released && !click.onWorkUnderWay)
        SayWhyClickRefused(ToGame(click.press), ToGame(click.release));
    return;
  }
  for (const TPendingClick& click : clicks) {
    // A click that does what this instruction asks makes the rest wait for the next one.
    OnMouseDown(click.press);
    if (click.onWorkUnderWay && !pressTaken_) continue;  // not for this one; answered already
    if (click.released) OnMouseUp(click.release);
  }
}

void FTutorialManager::WatchForStall(int32_t elapsedMs, size_t stepsBefore, size_t instructionsBefore) {
  const bool moved = steps_.size() != stepsBefore || (!steps_.empty() && Step().instructions.size() != instructionsBefore);
  // Waiting with a hint up is the player's turn; a timed pause waits on purpose.
  if (moved || showing_ || actionDone_ || !game_ || !game_->IsTutorialFilterOn()) {
    waitingMs_ = 0;
    return;
  }
  const int32_t before = waitingMs_;
  waitingMs_ += std::max<int32_t>(elapsedMs, 0);
  if (before < kOfferSkipAfterMs && waitingMs_ >= kOfferSkipAfterMs) {
    DebugLog("Tutorial step %d: '%s' found nothing to point at for %d s; the skip button is offered", currentStep_,
             tutorial_names::CommandName(CurrentCommand()), kOfferSkipAfterMs / 1000);
    game_->ShowButton(str("skiptutorial"), 685, 550);
  }
  if (waitingMs_ >= kLiftFilterAfterMs) {
    DebugLog("Tutorial step %d: still nothing to point at; the player's clicks go to the gym again", currentStep_);
    SetFilter(false);
    game_->SetTutorialFilter(false);
    waitingMs_ = 0;
  }
}

bool FTutorialManager::HeroineIdle() const {
  std::shared_ptr<TBrellumKesh> kesh = game_ ? game_->GetKesh() : nullptr;
  return !kesh || kesh->GetTaskCount() == 0;
}

void FTutorialManager::ResumeRule() {
  if (!game_) return;
  if (game_->GetState() != kLevelPlay) {
    SetTimer(game_->GetPlayTime(), 500);
    game_->SetState(kLevelPlay);
  }
  if (IsTimerDone(game_->GetPlayTime()) && HeroineIdle()) Advance();
}

void FTutorialManager::RunInstruction(const TTutorialInstruction& in) {
  if (!game_) return;
  TLevelModel& game = *game_;
  const auto& customers = game.GetCustomers();
  const auto& machines = game.GetMachines();
  const auto& stations = game.GetStations();
  const int command = in.command;

  if (!showing_) {
    switch (command) {
      case kCmdOverview:
        if (auto line = game.GetWaitingLine())
          for (const auto& c : InPlay(line->GetQueue()))
            if (CustomerMatches(*c, in.customers)) {
              ShowStepHint(true);
              PlaceArrows(c, nullptr);
            }
        break;
      case kCmdGoMachine: {
        CustomerPtr chosen;
        for (int i = static_cast<int>(customers.size()) - 1; i >= 0 && !chosen; --i) {
          const int at = Step().occurrence == 1 ? i : i - 1;
          if (at < 0) continue;  // no customer before the first
          const CustomerPtr& c = customers[static_cast<size_t>(at)];
          const auto line = game.GetWaitingLine();
          const bool entered = c->IsInLine() || (line && Contains(line->GetQueue(), c));
          if (entered && CustomerMatches(*c, in.customers)) chosen = c;
        }
        if (!chosen) break;
        // Allowed once: a tick that finds no machine yet comes back on the next.
        if (!Contains(allowedCustomers_, chosen)) allowedCustomers_.push_back(chosen);
        for (const auto& m : machines)
          if (m->IsVisible() && MachineMatches(*m, in.machines)) {
            allowedMachines_.push_back(m);
            ShowStepHint(false);
            PlaceArrows(m, chosen);
            break;
          }
        break;
      }
      case kCmdShowMachine:
        for (const auto& m : machines)
          if (MachineMatches(*m, in.machines)) {
            if (m->GetCustomer()) {
              ShowStepHint(true);
              PlaceArrows(nullptr, m);
            }
            break;
          }
        break;
      case kCmdCardioPause:
        for (auto it = customers.rbegin(); it != customers.rend(); ++it)
          if (CustomerMatches(**it, in.customers)) {
            if ((*it)->GetGoalProgressSum() >= in.value) {
              ShowStepHint(false);
              if (Step().instructions.size() == 1) {
                ShowContinueButton();
                PlaceArrows((*it)->GetMachine(), nullptr);
              } else {
                Advance();
              }
            }
            break;
          }
        break;
      case kCmdClickStation:
        for (const auto& s : stations)
          if (StationMatches(*s, in.stations)) {
            allowedStations_.push_back(s);
            ShowStepHint(false);
            PlaceArrows(nullptr, s);
            break;
          }
        break;
      case kCmdClickCustomer:
        for (auto it = customers.rbegin(); it != customers.rend(); ++it)
          if (CustomerMatches(**it, in.customers)) {
            allowedCustomers_.push_back(*it);
            if (auto m = (*it)->GetMachine()) allowedMachines_.push_back(m);
            ShowStepHint(false);
            PlaceArrows(*it, nullptr);
            break;
          }
        break;
      case kCmdClickMachine:
        for (auto it = machines.rbegin(); it != machines.rend(); ++it)
          if ((*it)->IsVisible() && MachineMatches(**it, in.machines)) {
            allowedMachines_.push_back(*it);
            ShowStepHint(false);
            PlaceArrows(nullptr, *it);
            break;
          }
        break;
      case kCmdPauseShowing:
        if (!actionDone_) {
          SetTimer(game.GetPlayTime(), in.value);
          actionDone_ = true;
        } else if (IsTimerDone(game.GetPlayTime())) {
          if (in.withContinue)
            ShowStepHint(true);
          else
            Advance();
        }
        break;
      case kCmdClickObject: {
        const auto items = InPlay(game.GetRequestItems());
        for (auto it = items.rbegin(); it != items.rend(); ++it)
          if (ItemMatches(**it, in.items)) {
            allowedItems_.push_back(*it);
            ShowStepHint(false);
            PlaceArrows(nullptr, *it);
            break;
          }
        break;
      }
      case kCmdPickFloorItem: {
        std::shared_ptr<TBrellumKesh> kesh = game.GetKesh();
        for (auto it = game.GetFloorItems().rbegin(); it != game.GetFloorItems().rend(); ++it) {
          const bool held = kesh && kesh->GetHands().Holds(it->get());
          if (!held && ItemMatches(**it, in.items)) {
            allowedItems_.push_back(*it);
            ShowStepHint(false);
            PlaceArrows(*it, nullptr);
            break;
          }
        }
        break;
      }
      case kCmdGoShower:
        for (auto it = machines.rbegin(); it != machines.rend(); ++it)
          if (MachineMatches(**it, in.machines)) {
            CustomerPtr c = (*it)->GetCustomer();
            if (c && c->AreAllGoalsDone()) {
              allowedMachines_.push_back(*it);
              allowedCustomers_.push_back(c);
              for (const auto& s : game.GetShowers()) allowedShowers_.push_back(s);
              ShowStepHint(false);
              PlaceArrows(c, allowedShowers_.empty() ? nullptr : allowedShowers_.front().lock());
            }
            break;
          }
        break;
      case kCmdReadyToPay:
        if (auto line = game.GetWaitingLine())
          for (const auto& c : InPlay(line->GetSecondLine()))
            if (CustomerMatches(*c, in.customers)) {
              ShowStepHint(true);
              PlaceArrows(c, nullptr);
            }
        break;
      case kCmdIsLevelDirty: {
        if (!customers.empty()) break;
        for (const auto& item : game.GetFloorItems()) allowedItems_.push_back(item);
        for (const auto& m : machines)
          if (m->GetState() == 4) {
            allowedMachines_.push_back(m);
            levelDirty_ = true;
          }
        ShowStepHint(false);
        break;
      }
      case kCmdRequestStop:
        for (auto it = customers.rbegin(); it != customers.rend(); ++it)
          if (CustomerMatches(**it, in.customers)) {
            if ((*it)->GetRequest() == in.value) {
              ShowStepHint(false);
              Advance();
            }
            break;
          }
        break;
      case kCmdIsSweat:
        for (auto it = customers.rbegin(); it != customers.rend(); ++it)
          if (CustomerMatches(**it, in.customers)) {
            if ((*it)->IsSweating()) {
              ShowStepHint(in.withContinue);
              if (in.withContinue)
                PlaceArrows(*it, nullptr);
              else
                Advance();
            }
            break;
          }
        break;
      case kCmdIsDisaster: {
        bool found = false;
        if (in.value == 4) {
          for (const auto& s : game.GetShowers())
            if (s->IsActive()) {
              found = true;
              ShowStepHint(in.withContinue);
              if (in.withContinue) PlaceArrows(nullptr, s);
              break;
            }
        } else if (!HasDisasterObject(in.value)) {
          SkipInstruction("has no such object in this level to wait for");
          break;
        } else {
          for (const auto& object : game.GetDisasterObjects())
            if (object->IsVisible() && object->GetDisasterKind() == in.value) {
              found = true;
              ShowStepHint(in.withContinue);
              break;
            }
        }
        if (found && !in.withContinue) Advance();
        break;
      }
      case kCmdClickShower: {
        const auto& showers = game.GetShowers();
        if (in.value < 0 || in.value >= static_cast<int>(showers.size())) {
          SkipInstruction("names no shower of this level");
          break;
        }
        const auto& shower = showers[static_cast<size_t>(in.value)];
        allowedShowers_.push_back(shower);
        ShowStepHint(in.withContinue);
        if (in.withContinue) PlaceArrows(shower, nullptr);
        break;
      }
      case kCmdShowStation: case kCmdOverviewMachine: {
        bool found = false;
        auto show = [&](const std::shared_ptr<TBrellumStateAnim>& target) {
          found = true;
          ShowStepHint(in.withContinue);
          if (in.withContinue) PlaceArrows(nullptr, target);
        };
        if (command == kCmdShowStation) {
          for (const auto& s : stations)
            if (s->IsVisible() && StationMatches(*s, in.stations)) show(s);
        } else {
          for (const auto& m : machines)
            if (m->IsVisible() && MachineMatches(*m, in.machines)) show(m);
        }
        if (found && !in.withContinue) Advance();
        break;
      }
      case kCmdClickDisaster: case kCmdClickTV: {
        // The TV is the disaster object of kind "TV"; a level without one cannot ask for a click on it.
        const int kind = command == kCmdClickTV ? TDisasterObject::kKindTv : in.value;
        if (!HasDisasterObject(kind)) {
          SkipInstruction("has no such object in this level to click");
          break;
        }
        for (const auto& object : game.GetDisasterObjects())
          if (object->IsVisible() && object->GetDisasterKind() == kind) {
            allowedDisasters_.push_back(object);
            ShowStepHint(false);
          }
        break;
      }
      case kCmdPickInStation:
        PickInStation(in);
        break;
      case kCmdRepairShower:
        for (const auto& s : game.GetShowers())
          if (s->IsActive()) {
            allowedShowers_.push_back(s);
            ShowStepHint(false);
            PlaceArrows(s, nullptr);
            break;
          }
        break;
      case kCmdShinyToolBox:
        if (auto toolbox = game.GetToolbox())
          if (toolbox->GetGlow()) toolbox->GetGlow()->SetVisible(true);
        ShowStepHint(in.withContinue);
        if (!in.withContinue) Advance();
        break;
      case kCmdUnShinyToolBox:
        if (auto toolbox = game.GetToolbox())
          if (toolbox->GetGlow()) toolbox->GetGlow()->SetVisible(false);
        ShowStepHint(false);
        Advance();
        break;
      default:
        break;
    }
    const bool waitsInTutorialPlay = command == kCmdGoMachine || command == kCmdClickStation ||
                                     command == kCmdClickCustomer || command == kCmdClickMachine ||
                                     command == kCmdClickObject || command == kCmdPickFloorItem ||
                                     command == kCmdGoShower;
    if (waitsInTutorialPlay && showing_) game.SetState(kLevelTutorialPlay);
    return;
  }

  // A hint shows: wait for what the instruction asks.
  switch (command) {
    case kCmdGoMachine:
      if (!allowedMachines_.empty() && !allowedCustomers_.empty() && allowedCustomers_.front() &&
          allowedMachines_.front() && allowedMachines_.front()->GetCustomer() == allowedCustomers_.front()) {
        actionDone_ = true;
        Advance();
        game.SetState(kLevelPlay);
      }
      break;
    case kCmdClickStation: case kCmdClickCustomer: case kCmdClickMachine: case kCmdClickObject:
    case kCmdPickFloorItem:
      if (actionDone_) ResumeRule();
      break;
    case kCmdGoShower:
      if (!allowedCustomers_.empty() && allowedCustomers_.front())
        for (const auto& s : InPlay(allowedShowers_))
          if (s->GetCustomer() == allowedCustomers_.front()) {
            actionDone_ = true;
            Advance();
            game.SetState(kLevelPlay);
            break;
          }
      break;
    case kCmdIsLevelDirty:
      if (game.GetCleanupCount() == 0) Advance();
      break;
    case kCmdClickShower:
      if (actionDone_ && !in.withContinue) Advance();
      break;
    case kCmdClickDisaster: case kCmdClickTV: case kCmdRepairShower:
      if (actionDone_) Advance();
      break;
    default:
      break;  // the continue button finishes the rest
  }
}

FTutorialManager::THandsSummary FTutorialManager::GetHandsSummary() const {
  THandsSummary hands;
  std::shared_ptr<TBrellumKesh> kesh = game_ ? game_->GetKesh() : nullptr;
  if (!kesh) return hands;
  const std::array<std::shared_ptr<TRequestItem>, 2>& held = kesh->GetHands().Items();
  hands.mask = (held[0] ? 2 : 0) | (held[1] ? 1 : 0);
  for (int i = 0; i < 2; ++i) {
    if (!held[i]) continue;
    const int kind = held[i]->GetItemKind();
    // Only items that stations give count.
    hands.kind[i] = StationKindOfItem(kind) ? kind : -1;
    // Fresh or used is the item's frame (its state stays 0).
    const int frame = held[i]->GetFrame();
    hands.state[i] = frame == 0 || frame == 1 ? frame : 0;
  }
  return hands;
}

bool FTutorialManager::Holds(const THandsSummary& hands, int kind, int state) const {
  for (int i = 0; i < 2; ++i)
    if (hands.kind[i] == kind && hands.state[i] == state) return true;
  return false;
}

void FTutorialManager::InsertClickStation(uint32_t stations) {
  TTutorialInstruction click;
  click.command = kCmdClickStation;
  click.stations = stations;
  auto& list = Step().instructions;
  list.insert(list.begin() + 1, click);
}

void FTutorialManager::PickInStation(const TTutorialInstruction& in) {
  if (!game_ || showing_) return;
  if (auto kesh = game_->GetKesh()) kesh->ResetTasks();
  // A station's bit is its row of the kinds table. The item wanted is the first named
  // station's that she can be asked to fetch (a counter's item waits there; not that),
  // else the first station's.
  int wanted = AllStationKinds().begin()->item;
  int row = 0;
  for (const TStationKindInfo& station : AllStationKinds()) {
    if (station.style != TStationStyle::kCounter && InSet(in.stations, row)) {
      wanted = station.item;
      break;
    }
    ++row;
  }
  const THandsSummary hands = GetHandsSummary();
  const int base = Step().textNumber * 10000;
  int& text = Step().textNumber;
  const uint32_t stations = in.stations;
  if (hands.mask == 3) {
    if (Holds(hands, wanted, 0)) {
      text = base + 5551;
    } else if (Holds(hands, wanted, 1)) {
      InsertClickStation(stations);
      InsertClickStation(stations);
      text = base + 5552;
    } else {
      // The first station (in table order) whose item she holds, fresh or (but for a
      // counter's) used.
      int stationBit = 0;
      for (const TStationKindInfo& station : AllStationKinds()) {
        const bool usedToo = station.style != TStationStyle::kCounter;
        if (Holds(hands, station.item, 0) || (usedToo && Holds(hands, station.item, 1))) {
          // Inserted second, the held item's station runs first.
          InsertClickStation(stations);
          InsertClickStation(1u << stationBit);
          text = base + station.tutorialHoldingLine;
          break;
        }
        ++stationBit;
      }
    }
  } else if (hands.mask != 0) {
    if (Holds(hands, wanted, 0)) {
      text = base + 5551;
    } else if (Holds(hands, wanted, 1)) {
      InsertClickStation(stations);
      InsertClickStation(stations);
      text = base + 5552;
    } else {
      InsertClickStation(stations);
    }
  } else {
    InsertClickStation(stations);
  }
  ShowStepHint(false);
  Advance();
}

void FTutorialManager::ShowStepHint(bool withContinue) {
  TTutorialStep& step = Step();
  FadeRefusalWords(step.textNumber != lastHintNumber_ ? TRefusalsCheck::kNewHint : TRefusalsCheck::kHintShows);
  lastHintNumber_ = step.textNumber;
  if (game_ && observedState_ == kLevelPlay && !levelDirty_) game_->SetState(kLevelTutorialPlay);
  arrowsEnabled_ = step.arrowsEnabled;
  if (step.position == "Right") SetHintPosition(kRightX, kRightY);
  else if (step.position == "Left") SetHintPosition(kLeftX, kLeftY);
  else if (step.position == "BottomRight") SetHintPosition(kBottomRightX, kBottomRightY);
  else if (step.position == "BottomLeft") SetHintPosition(kBottomLeftX, kBottomLeftY);
  // The named place is where the bubble goes unless it would hide the very thing a hint is
  // about (a shower, a machine, a customer): then as near as it hides nothing.
  MoveBubbleClear();
  ShowHint(step.textNumber);
  if (newStep_) {
    newStep_ = false;
    for (const TTutorialPicture& picture : step.pictures) {
      std::shared_ptr<TSprite> sprite = TSprite::Create(0, GetGameTexture(picture.image));
      sprite->SetVisible(true);
      sprite->GetSpec().transform.Set(2, 0, static_cast<float>(picture.x));
      sprite->GetSpec().transform.Set(2, 1, static_cast<float>(picture.y));
      AddChild(sprite);
    }
  }
  if (game_) level_support::SetStateInt("TutorialTime", 1);
  if (withContinue) ShowContinueButton();
  keepBubble_ = step.keepBubble;
}

TTutorialAsk FTutorialManager::GetAsk() const {
  TTutorialAsk ask;
  // Before its hint an instruction allows nothing; once done it waits for the gym.
  if (!showing_ || actionDone_) return ask;
  auto press = [&ask](std::shared_ptr<TBrellumStateAnim> target) {
    if (!target) return;
    ask.kind = TTutorialAsk::kPress;
    ask.target = std::move(target);
  };
  switch (CurrentCommand()) {
    case kCmdGoMachine:
      if (!allowedCustomers_.empty() && !allowedMachines_.empty()) {
        ask.kind = TTutorialAsk::kDrag;
        ask.customer = allowedCustomers_.front();
        ask.target = allowedMachines_.front().lock();
      }
      break;
    case kCmdGoShower:
      if (!allowedCustomers_.empty())
        for (const auto& shower : InPlay(allowedShowers_))
          if (!shower->GetCustomer() && !shower->IsInDisaster()) {
            ask.kind = TTutorialAsk::kDrag;
            ask.customer = allowedCustomers_.front();
            ask.target = shower;
            break;
          }
      break;
    case kCmdClickStation:
      if (!allowedStations_.empty()) press(allowedStations_.front().lock());
      break;
    case kCmdClickCustomer:
      if (!allowedCustomers_.empty()) press(allowedCustomers_.front().lock());
      break;
    case kCmdClickMachine:
      if (!allowedMachines_.empty()) press(allowedMachines_.front().lock());
      break;
    case kCmdClickObject: case kCmdPickFloorItem:
      if (!allowedItems_.empty()) press(allowedItems_.front().lock());
      break;
    case kCmdClickShower: case kCmdRepairShower:
      if (!allowedShowers_.empty()) press(allowedShowers_.front().lock());
      break;
    case kCmdClickDisaster: case kCmdClickTV:
      if (!allowedDisasters_.empty()) press(allowedDisasters_.front().lock());
      break;
    case kCmdIsLevelDirty:
      ask.kind = TTutorialAsk::kTidy;
      break;
    default:
      break;
  }
  return ask;
}

bool FTutorialManager::WaitsForCustomers(int command) {
  switch (command) {
    case kCmdOverview: case kCmdGoMachine: case kCmdShowMachine: case kCmdCardioPause: case kCmdClickCustomer:
    case kCmdGoShower: case kCmdReadyToPay: case kCmdRequestStop: case kCmdIsSweat:
      return true;
    default:
      return false;
  }
}

bool FTutorialManager::HasDisasterObject(int disasterKind) const {
  if (!game_) return false;
  for (const auto& object : game_->GetDisasterObjects())
    if (object->GetDisasterKind() == disasterKind) return true;
  return false;
}

void FTutorialManager::SkipInstruction(const char* why) {
  DebugLog("Tutorial step %d: '%s' %s; the instruction is skipped", currentStep_,
           tutorial_names::CommandName(CurrentCommand()), why);
  Advance();
}

void FTutorialManager::Advance() {
  if (steps_.empty()) return;
  TTutorialStep& step = Step();
  if (step.instructions.size() > 1) {
    step.instructions.erase(step.instructions.begin());
    HideArrows();
    showing_ = false;
  } else {
    for (const auto& child : std::vector<std::shared_ptr<TSprite>>(GetChildren()))
      if (child != text_) RemoveChild(child);
    ++currentStep_;
    HideHint();
    level_support::SetStateInt("TutorialTime", 0);
    steps_.erase(steps_.begin());
    newStep_ = true;
  }
  ClearAllowed();
  clickedTarget_ = TClickedTarget();
  heldCustomer_.reset();
  actionDone_ = false;
  awaitingStart_ = true;
}

bool FTutorialManager::OnMouseDown(const TWindowPoint& point) {
  const TGamePoint p = ToGame(point);
  if (IsCatchingUp()) {
    // What the instruction just done asked for, clicked again while Kesh does that work, is
    // answered as the click ends; it is still kept, for a next instruction that asks for it.
    const bool again = !awaitingStart_ && IsOnClickedTarget(p);
    pendingClicks_.push_back(TPendingClick{point, point, false, again});
    return true;
  }
  pressPoint_ = p;
  pressTaken_ = false;
  // A timed pause, done by the clock: its release answers the click.
  if (actionDone_) return true;
  const int command = CurrentCommand();
  for (const auto& m : InPlay(allowedMachines_))
    if (m->OnMouseDownCarrying(p, nullptr)) {
      pressTaken_ = true;
      break;
    }
  for (const auto& s : InPlay(allowedStations_))
    if (s->OnMouseDown(p)) {
      pressTaken_ = true;
      if (command == kCmdClickStation) {
        actionDone_ = true;
        clickedTarget_.station = s;
        allowedStations_.clear();
      }
      break;
    }
  for (const auto& s : InPlay(allowedShowers_))
    if (s->OnMouseDownCarrying(p, heldCustomer_)) {
      pressTaken_ = true;
      if (command == kCmdClickShower || command == kCmdRepairShower) {
        actionDone_ = true;
        clickedTarget_.shower = s;
      }
      break;
    }
  // Of the items on the floor, only the one drawn on top under the press takes it.
  const std::shared_ptr<TRequestItem> floorItem = game_ ? game_->GetFloorItemAt(p) : nullptr;
  for (const auto& item : InPlay(allowedItems_))
    if ((!item->LiesOnFloor() || item == floorItem) && item->OnMouseDown(p)) {
      pressTaken_ = true;
      if (command == kCmdClickObject || command == kCmdPickFloorItem) {
        actionDone_ = true;
        clickedTarget_.item = item;
      }
    }
  for (const auto& object : InPlay(allowedDisasters_))
    if (object->OnMouseDown(p)) {
      pressTaken_ = true;
      if (command == kCmdClickDisaster || command == kCmdClickTV) actionDone_ = true;
    }
  for (const auto& c : InPlay(allowedCustomers_))
    if (c->OnMouseDown(p)) {
      pressTaken_ = true;
      heldCustomer_ = c;
      break;
    }
  return true;
}

void FTutorialManager::LetGoOfPress() {
  // A press kept for later whose release went to the screen that came over the level.
  if (!pendingClicks_.empty() && !pendingClicks_.back().released) pendingClicks_.pop_back();
  pressTaken_ = false;
  const CustomerPtr customer = std::move(heldCustomer_);
  heldCustomer_.reset();
  if (!customer) return;
  // The machine showing her on it lets go first, or she would stay drawn there.
  if (game_)
    for (const auto& machine : game_->GetMachines())
      if (machine) machine->LetGoOfPointer(customer);
  // A release far from every object: she goes back to her place.
  customer->OnMouseUp(TGamePoint{0, 0});
}

bool FTutorialManager::OnMouseMove(const TWindowPoint& point) {
  if (actionDone_) return true;
  const TGamePoint p = ToGame(point);
  for (const auto& c : InPlay(allowedCustomers_))
    if (c->OnMouseMove(p)) break;
  MovePointerOverMachines(InPlay(allowedMachines_), p, heldCustomer_);
  bool overAllowedShower = false;
  for (const auto& s : InPlay(allowedShowers_))
    if (s->OnMouseMoveCarrying(p, heldCustomer_)) {
      overAllowedShower = true;
      break;
    }
  for (const auto& s : InPlay(allowedStations_))
    if (s->OnMouseMove(p)) break;
  if (heldCustomer_ && !overAllowedShower && IsOverPlaceTheLessonRefuses(p)) heldCustomer_->SetRefusedLook(true);
  return true;
}

bool FTutorialManager::IsOverPlaceTheLessonRefuses(const TGamePoint& point) const {
  if (!game_) return false;
  // Where an allowed machine shares the pointer with another, the allowed one takes the drop.
  if (MachineUnderPointer(InPlay(allowedMachines_), point, heldCustomer_)) return false;
  // Her own machine is no refusal: let go there, she goes back to it as from anywhere.
  for (const auto& m : game_->GetMachines())
    if (m && m->IsOnMachine(point) && m->GetCustomer() != heldCustomer_) return true;
  for (const auto& s : game_->GetShowers())
    if (s && s->IsOnShower(point) && !IsAllowed(allowedShowers_, s)) return true;
  return false;
}

bool FTutorialManager::OnMouseUp(const TWindowPoint& point) {
  // The release of a kept press is kept with it; the release of the press that did the
  // instruction's work has nothing left to do.
  if (!pendingClicks_.empty() && !pendingClicks_.back().released) {
    TPendingClick& click = pendingClicks_.back();
    click.release = point;
    click.released = true;
    if (click.onWorkUnderWay) SayWorkUnderWay(ToGame(click.press), ToGame(click.release));
    return false;
  }
  const TGamePoint p = ToGame(point);
  if (actionDone_) {
    if (!pressTaken_) SayWhyClickRefused(pressPoint_, p);
    return false;
  }
  const int command = CurrentCommand();
  // A press that picked up nobody and ends far from where it began is a drag from something
  // the lesson did not let go: the customer there says why she stays, whatever took the press
  // (her machine does, under her).
  const bool draggedFromPlace = !heldCustomer_ && IsDrag(pressPoint_, p);
  bool answered = false;  // an allowed place took the release (and said why if it refused)
  if (const auto m = MachineUnderPointer(InPlay(allowedMachines_), p, heldCustomer_);
      m && m->OnMouseUpCarrying(p, heldCustomer_)) {
    answered = true;
    if (command == kCmdClickCustomer || command == kCmdClickMachine) {
      actionDone_ = true;
      clickedTarget_.machine = m;
    }
  }
  for (const auto& s : InPlay(allowedStations_))
    if (s->OnMouseUp(p)) {
      answered = true;
      break;
    }
  for (const auto& s : InPlay(allowedShowers_))
    if (s->OnMouseUpCarrying(p, heldCustomer_)) {
      answered = true;
      break;
    }
  // Read while the carry still holds: a press and release on the held customer is a click on
  // her, no drop.
  const bool clickOnHeld = heldCustomer_ && heldCustomer_->EndsClick(pressPoint_, p);
  if (heldCustomer_ && !answered && !clickOnHeld) SayWhyDropRefused(p);
  for (const auto& c : InPlay(allowedCustomers_)) {
    const bool click = c == heldCustomer_ && clickOnHeld;
    if (c->OnMouseUp(p)) {
      answered = true;
      heldCustomer_.reset();
      if (command == kCmdClickCustomer) {
        actionDone_ = true;
        clickedTarget_.machine = c->GetMachine();
      }
      // The customer the lesson wants dragged, only clicked, says where to drag her, wherever
      // she stands: the click is not lost without a word.
      if (command != kCmdClickCustomer && click) SayWhereToDrag(*c);
      break;
    }
  }
  if (!answered && (!pressTaken_ || draggedFromPlace)) SayWhyClickRefused(pressPoint_, p);
  pressTaken_ = false;
  return false;
}

bool FTutorialManager::IsOnClickedTarget(const TGamePoint& point) const {
  const TClickedTarget& t = clickedTarget_;
  if (const auto station = t.station.lock(); station && station->IsOnStation(point)) return true;
  if (const auto item = t.item.lock(); item && item->IsOnItem(point)) return true;
  if (const auto shower = t.shower.lock(); shower && shower->IsOnShower(point)) return true;
  if (const auto machine = t.machine.lock()) {
    const auto customer = machine->GetCustomer();
    return machine->IsOnMachine(point) || (customer && customer->IsUnderPointer(point));
  }
  return false;
}

void FTutorialManager::SayWorkUnderWay(const TGamePoint& press, const TGamePoint& release) const {
  if (!game_) return;
  // A press let go far from where it was made is no click: a drag from the customer served.
  if (IsDrag(press, release)) {
    SayWhyDragRefused(press);
    return;
  }
  // Once she is at it, a machine she was sent to clean says so, as in play.
  if (MachineSaysItIsBeingCleaned(press)) return;
  const TClickedTarget& t = clickedTarget_;
  std::optional<TRect> over;
  if (const auto station = t.station.lock()) over = station->GetBounds(-1);
  else if (const auto item = t.item.lock()) over = item->GetGameBounds();
  else if (const auto shower = t.shower.lock()) over = shower->GetBounds(-1);
  else if (const auto machine = t.machine.lock()) over = machine->GetBounds(-1);
  if (over) SayOver(*over, kWorkUnderWayLabel);
}

void FTutorialManager::SayWhyDropRefused(const TGamePoint& point) const {
  if (!game_) return;
  // The customer goes back either way; the place under the drop says why it did not take
  // them: its own reason, or that the lesson wants them where the arrow points.
  if (const auto machine = MachineUnderPointer(game_->GetMachines(), point, heldCustomer_)) {
    machine->RefuseDrop(heldCustomer_, kDropElsewhereLabel, point);
    return;
  }
  for (const auto& shower : game_->GetShowers())
    if (shower && shower->IsOnShower(point)) {
      shower->RefuseDrop(heldCustomer_, kDropElsewhereLabel);
      return;
    }
  // Let go where no place is (the floor, a station), at the drop, where to take her: the
  // lesson's words while it asks for the drag, else hers, as in play.
  const TGamePoint at = game_->WithinView(point);
  const int command = CurrentCommand();
  if (command == kCmdGoMachine || command == kCmdGoShower)
    SayOver(TRect(at.x, at.y, at.x, at.y), command == kCmdGoShower ? kDragToShowerLabel : kDragToMachineLabel);
  else if (heldCustomer_)
    heldCustomer_->SayWhyNotDropped(at);
}

void FTutorialManager::SayWhereToDrag(TBrellumCustomer& customer) const {
  const char* label = CurrentCommand() == kCmdGoShower ? kDragToShowerLabel : kDragToMachineLabel;
  SayOver(customer.GetBounds(0), label);
}

void FTutorialManager::FadeRefusalWords(TRefusalsCheck check) {
  // Waiting for the next hint is over once any hint shows; what a hint's arrow asked (and its
  // "Got it!") only once the lesson asks something else or another hint takes its place:
  // "Not this one" might then stand over the very thing the new arrow points at.
  if (refusalsSaid_.empty()) return;
  const TTutorialAsk ask = GetAsk();
  std::erase_if(refusalsSaid_, [&](const TRefusalSaid& said) {
    const std::shared_ptr<TMovingParticle> word = said.word.lock();
    if (!word || word->IsFading()) return true;
    const bool askedStill = said.askKind == ask.kind && said.askTarget == ask.target.get() &&
                            said.askCustomer == ask.customer.get();
    const bool stays = said.label == kWaitForHintLabel ? check == TRefusalsCheck::kAskMoved
                                                       : check != TRefusalsCheck::kNewHint && askedStill;
    if (stays) return false;
    word->FadeOut(kWaitWordFadeMs);
    return true;
  });
}

void FTutorialManager::SayOver(const TRect& object, const char* label) const {
  if (!game_) return;
  game_->ShowFloatingText(str(kWordOutline) + level_support::Text(label) + "</outline>",
                          (object.left + object.right) / 2, (object.top + object.bottom) / 2,
                          TLevelModel::TWordPlace::kOverItsPoint);
  const auto& said = game_->GetFloatingTexts();
  if (!said.empty() && (label == kDropElsewhereLabel || label == kPressContinueLabel || label == kWaitForHintLabel)) {
    const TTutorialAsk ask = GetAsk();
    refusalsSaid_.push_back({said.back(), label, ask.kind, ask.target.get(), ask.customer.get()});
  }
}

const char* FTutorialManager::WhyClickRefused() const {
  if (showing_ && GetAsk().kind != TTutorialAsk::kNothing) return kDropElsewhereLabel;
  if (showing_ && game_ && game_->IsButtonShown(str(kContinueButton))) return kPressContinueLabel;
  return kWaitForHintLabel;
}

std::optional<TRect> FTutorialManager::RefusedObjectAt(const TGamePoint& point) const {
  // In the order they stand over each other: items on the floor over the customers, the
  // customers over the machines they use.
  if (const std::shared_ptr<TRequestItem> item = game_->GetFloorItemAt(point))
    return IsAllowed(allowedItems_, item) ? std::nullopt : std::optional<TRect>(item->GetGameBounds());
  for (const auto& c : game_->GetCustomers())
    if (c && c->IsUnderPointer(point))
      return IsAllowed(allowedCustomers_, c) ? std::nullopt : std::optional<TRect>(c->GetBounds(0));
  for (const auto& s : game_->GetStations())
    if (s && s->IsOnStation(point))
      return IsAllowed(allowedStations_, s) ? std::nullopt : std::optional<TRect>(s->GetBounds(-1));
  for (const auto& s : game_->GetShowers())
    if (s && s->IsOnShower(point))
      return IsAllowed(allowedShowers_, s) ? std::nullopt : std::optional<TRect>(s->GetBounds(-1));
  for (const auto& m : game_->GetMachines())
    if (m && m->IsOnMachine(point))
      return IsAllowed(allowedMachines_, m) ? std::nullopt : std::optional<TRect>(m->GetBounds(-1));
  return std::nullopt;
}

bool FTutorialManager::IsDrag(const TGamePoint& press, const TGamePoint& release) {
  return std::abs(release.x - press.x) >= TBrellumCustomer::kDragThreshold ||
         std::abs(release.y - press.y) >= TBrellumCustomer::kDragThreshold;
}

void FTutorialManager::SayWhyClickRefused(const TGamePoint& press, const TGamePoint& release) const {
  if (!game_) return;
  if (IsDrag(press, release)) {
    SayWhyDragRefused(press);
    return;
  }
  if (MachineSaysItIsBeingCleaned(press)) return;
  if (const std::optional<TRect> clicked = RefusedObjectAt(press)) SayOver(*clicked, WhyClickRefused());
}

bool FTutorialManager::MachineSaysItIsBeingCleaned(const TGamePoint& point) const {
  // Only a machine with nothing standing over it at the point (see RefusedObjectAt).
  if (game_->GetFloorItemAt(point)) return false;
  for (const auto& c : game_->GetCustomers())
    if (c && c->IsUnderPointer(point)) return false;
  for (const auto& s : game_->GetStations())
    if (s && s->IsOnStation(point)) return false;
  for (const auto& s : game_->GetShowers())
    if (s && s->IsOnShower(point)) return false;
  for (const auto& m : game_->GetMachines())
    if (m && m->IsOnMachine(point)) return m->SayIfBeingCleaned();
  return false;
}

void FTutorialManager::SayWhyDragRefused(const TGamePoint& press) const {
  // An item lying over her takes the press; nothing else is carried.
  if (game_->GetFloorItemAt(press)) return;
  for (const auto& c : game_->GetCustomers())
    if (c && c->IsUnderPointer(press)) {
      // Her own reason first, as in play (still working out, waiting for what she asked
      // for); else the lesson's, unless it lets her be moved.
      if (!c->SayWhyNotCarried() && !IsAllowed(allowedCustomers_, c)) SayOver(c->GetBounds(0), WhyClickRefused());
      return;
    }
}
