// What the heroine does on reaching the target of her current task, and the timed actions
// (cleaning, repairing, personal training) that follow some arrivals.

#include <algorithm>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/script/game_state.h"
#include "core/sound/sound.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/score_types.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/brellum_sprite.h"

namespace {

constexpr const char* kTextPrefix = "<outline color=\"000000\" size=\"2\">";
constexpr int kTextOffsetX = 7;
constexpr int kTextOffsetY = -80;
// Personal training scores without chaining.
constexpr int kScoreTraining = kScoreUnchained;
// Machine and customer states her actions look at.
constexpr int kMachineRunning = 2;
constexpr int kCustomerFirstTrainable = 9;
constexpr int kFullEnergy = 10;
// Said over her when both hands are full and a visit can take nothing more.
constexpr const char* kHandsFullLabel = "handsFull";
// Said over her when she comes to a customer who wants a shower, not an item; with a towel,
// that his workout is done: a sweat ends with it, and the towel is not for him any more.
constexpr const char* kWantsShowerLabel = "wantsShower";
constexpr const char* kDoneWantsShowerLabel = "doneWantsShower";
// Said over her when the only towel she brings a customer who asks for one is a used one from
// the floor, which goes back to its station: "Wants a towel!" read as if she held no towel.
constexpr const char* kUsedTowelLabel = "usedTowel";
// Said over her when the water she brings finds a customer already full of energy.
constexpr const char* kFullOfEnergyLabel = "fullOfEnergy";
// Said over her when a towel nobody asked for goes to a sweating customer.
constexpr const char* kTowelForSweatLabel = "towelForSweat";
// Said over her at a customer running off out of hearts: she takes nothing any more.
constexpr const char* kRunningOffLabel = "clickOutOfHearts";
// Said over her when a visit finds nothing to do and nothing more telling can be said.
constexpr const char* kNothingToDoLabel = "nothingToDo";
// Said over her at a customer whose machine is done with her while a workout of another kind
// is left: she needs to be taken to a machine for it.
constexpr const char* kNeedsCardioLabel = "dropNeedsCardio";
constexpr const char* kNeedsStrengthLabel = "dropNeedsStrength";
// Said over her at a bar with no order standing: nobody has asked, or all who asked have gone.
constexpr const char* kNoRequestYetLabel = "noRequestYet";
// Said over her at a bar whose item she may not take: she holds one for every request.
constexpr const char* kHoldsOneLabel = "holdsOneAlready";
// Said over her as she sets a bar pouring: a second click takes the glass once it is poured;
// with both hands full, once a hand is free.
constexpr const char* kPouringLabel = "barPouring";
constexpr const char* kPouringHandsFullLabel = "barPouringHandsFull";
// Said as she starts a glass for the customer she is sent to next: she waits for it.
constexpr const char* kPouringWaitLabel = "barPouringWait";
// Said over her at the snack cart while it makes the next one.
constexpr const char* kCounterMakingLabel = "snackCartMaking";
// Said under her other word when a visit lets go of jobs that were still queued.
constexpr const char* kJobsDroppedLabel = "jobsDropped";
// The ticks of the tasks a fruitless visit lets go fade out over this time.
constexpr int kDroppedTickFadeMs = 900;
// The "jobs dropped" line stands this far under the point her other words are centred on:
// clear of a two-line word there, so the two read one under the other.
constexpr int kJobsDroppedBelow = 2 * (TLevelModel::kFloatingTextSize + 5);

int KindOf(const std::shared_ptr<TRequestItem>& item) { return item ? item->GetItemKind() : 0; }
// What a customer does with the item; kNone for no item.
TItemUse UseOf(const std::shared_ptr<TRequestItem>& item) {
  const TItemKindInfo* info = item ? ItemKindInfo(item->GetItemKind()) : nullptr;
  return info ? info->use : TItemUse::kNone;
}
int FrameOf(const std::shared_ptr<TRequestItem>& item) { return item ? item->GetFrame() : -1; }
// An item may be handed over unless it is a used one.
bool Usable(const std::shared_ptr<TRequestItem>& item) {
  return item && item->GetFrame() != TRequestItem::kFrameUsed;
}

// Whether the customer on a machine takes a fresh item of the kind at a visit: one of the ways
// ServeCustomer hands things over.
bool CustomerTakesKind(TBrellumCustomer& customer, int kind) {
  const TItemKindInfo* info = ItemKindInfo(kind);
  if (!info || info->use == TItemUse::kNone || customer.IsLeaving()) return false;
  const int request = customer.GetRequest();
  if (kind == request) return true;
  switch (info->use) {
    case TItemUse::kDry:
      return customer.IsSweating() && customer.IsWorkingOut();
    case TItemUse::kPowerUp:
      return !customer.IsStretching() && request == TBrellumCustomer::kRequestNone;
    case TItemUse::kDrink:
      return customer.GetEnergy() != kFullEnergy && !customer.IsPanicking() && !customer.HasHadEnoughWater();
    default:
      return false;
  }
}

bool CustomerTakes(TBrellumCustomer& customer, const std::shared_ptr<TRequestItem>& item) {
  return Usable(item) && CustomerTakesKind(customer, KindOf(item));
}

template <class T>
std::shared_ptr<T> SharedOf(T* object) {
  return std::static_pointer_cast<T>(object->shared_from_this());
}

str StringTableText(const char* label) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : str(label);
}

}  // namespace

// ---- Shared steps -------------------------------------------------------------------------

void TBrellumKesh::PlayActionSound(int which) {
  if (which >= 0 && which < 4 && sounds_[which]) sounds_[which]->Play(false);
}

int TBrellumKesh::AddScore(float tuningValue, int type, str& chainText) {
  const int points = static_cast<int>(tuningValue);
  TScoreEvents* board = LevelOf(*this) ? LevelOf(*this)->GetScoreEvents() : nullptr;
  return board ? board->AddScore(points, type, chainText) : points;
}

void TBrellumKesh::ShowScoreText(int points, bool showPoints, const char* label, const str& chainText) {
  str text = kTextPrefix;
  if (showPoints) text += str::Format("+%d<br>", points);
  text += StringTableText(label);
  if (chainText.length() > 0) text += chainText;
  const TGamePoint at = GetPosition();
  if (LevelOf(*this))
    LevelOf(*this)->ShowFloatingText(text, at.x + kTextOffsetX, at.y + kTextOffsetY,
                                     TLevelModel::TWordPlace::kNearItsPoint, {}, this);
}

void TBrellumKesh::ShowLabelText(const char* label, std::vector<TRect> alsoClearOf) {
  saidWhy_ = true;
  const TGamePoint at = GetPosition();
  if (TLevelModel* level = LevelOf(*this)) {
    level->ShowFloatingText(str(kTextPrefix) + StringTableText(label), at.x + kTextOffsetX, at.y + kTextOffsetY,
                            TLevelModel::TWordPlace::kNearItsPoint, std::move(alsoClearOf), this);
    lastWord_ = level->GetFloatingTexts().back();
  }
}

void TBrellumKesh::SayOverTarget(TBrellumStateAnim& target, const char* label) {
  // An item a station holds (a power bar on the snack cart) is placed on the station: its
  // word goes over the station, not where the item would stand on the gym's own origin.
  // A machine's own picture or, with a customer on it, the customer's: a click on him is
  // answered over him. What hangs from a machine (its message, its task tick) reaches far
  // past it and would move the word off it.
  auto* item = dynamic_cast<TRequestItem*>(&target);
  auto* machine = dynamic_cast<TMachines*>(&target);
  const TCustomerPtr customer = machine ? machine->GetCustomer() : nullptr;
  const TRect bounds = item       ? item->GetGameBounds()
                       : customer ? customer->GetBounds(0)
                       : machine  ? machine->GetBounds(0)
                                  : NeutralBounds(target, -1);
  if (LevelOf(*this))
    LevelOf(*this)->ShowFloatingText(str(kTextPrefix) + StringTableText(label), (bounds.left + bounds.right) / 2,
                                     (bounds.top + bounds.bottom) / 2, TLevelModel::TWordPlace::kOverItsPoint);
}

void TBrellumKesh::SayAtStation(TStations& station, const char* label) {
  TLevelModel* level = LevelOf(*this);
  std::vector<TRect> others;
  if (level)
    for (const auto& other : level->GetStations())
      if (other.get() != &station && other->IsVisible()) others.push_back(other->GetBounds(-1));
  ShowLabelText(label, std::move(others));
}

void TBrellumKesh::HandOverToCustomer(TKeshHands::Hand hand, TBrellumCustomer& customer) {
  const std::shared_ptr<TRequestItem> item = hands_[hand];
  // One who has turned to go takes nothing: the item stays in Kesh's hand.
  if (!item || !customer.TakesItems()) return;
  // Out of her hand before the customer takes it: a bar told that the order is met counts
  // the glasses she still holds, and this one is not among them.
  EmptyHand(hand);
  customer.GiveItem(item, item->GetItemKind());
}

void TBrellumKesh::ReturnToStation(TStations* station, TKeshHands::Hand hand) {
  const std::shared_ptr<TRequestItem> item = hands_[hand];
  RemoveChild(item);
  station->ReturnItem(item);
  EmptyHand(hand);
}

void TBrellumKesh::EndTraining() {
  if (servicedMachine_) {
    if (TCustomerPtr customer = servicedMachine_->GetCustomer()) customer->NormalAnimation();
  }
  servicedMachine_.reset();
  SetHandItemsVisible(true);
  busy_ = false;
  SetState(kStand, 1);
}

// ---- Arrivals -----------------------------------------------------------------------------

void TBrellumKesh::ArriveItem(TRequestItem* item) {
  if (!item) return;
  if (hands_.IsFull()) {
    item->SetPendingTasks(item->GetPendingTasks() - 1);
    // The snack cart is never a job of its own (a click on it goes to its power-up): reaching
    // for that with both hands full is her visit to the cart, where she gives back the
    // power-ups she holds. Else power-ups fetched for customers who then left would fill her
    // hands for good, and the day's tidy-up could never pick anything up again.
    if (auto* station = dynamic_cast<TStations*>(item->GetParent())) {
      const TStationKindInfo* info = StationKindOfTag(station->GetKind());
      if (info && info->style == TStationStyle::kCounter) {
        ServeCounter(station, *info);
        return;
      }
    }
    ShowLabelText(kHandsFullLabel);
    return;
  }
  const std::shared_ptr<TRequestItem> shared = SharedOf(item);
  // A power-up waiting on its station leaves the station's list as she takes it.
  const TStationKindInfo* from = nullptr;
  TStations* fromStation = dynamic_cast<TStations*>(item->GetParent());
  if (TStations* station = fromStation) {
    station->TakeItem(*item);
    // A counter (the snack station) is never a job of its own: this pick-up is her only
    // visit to it. As when she finds it empty, she sets it making the next item.
    from = StationKindOfTag(station->GetKind());
    if (from && from->style == TStationStyle::kCounter && station->GetAvailableItems() <= 0) station->StartRunning();
  }
  if (from) SayIfSecond(*fromStation, *from);
  // The toolbox is the level's, not a station's: the level marks it taken.
  const bool mender = item->MendsMachines();
  if (mender) PlayActionSound(0);
  TakeIntoFreeHand(shared);
  if (mender) {
    item->SetFrame(TRequestItem::kFrameFresh);
    if (LevelOf(*this)) LevelOf(*this)->SetToolboxTaken(true);
  }
}

bool TBrellumKesh::ServeCustomer(TMachines& machine, TBrellumCustomer& customer) {
  // One running off has given up (the day has counted her lost): whatever she was sent with
  // stays in her hands.
  if (customer.IsLeaving()) return false;
  const std::shared_ptr<TRequestItem>& first = hands_.First();
  const std::shared_ptr<TRequestItem>& second = hands_.Second();
  const int request = customer.GetRequest();
  // `first` and `second` are her hands themselves: every path below hands over one item at
  // most and answers at once, before it would read a hand that has changed.
  const auto handOver = [&](const std::shared_ptr<TRequestItem>& item) {
    if (const std::optional<TKeshHands::Hand> hand = hands_.HandOf(item.get())) HandOverToCustomer(*hand, customer);
  };

  // What the customer asked for (unless it is not for customers: the toolbox). A used one (a
  // towel picked up from the floor) is for its station: one in the other hand goes instead.
  for (const std::shared_ptr<TRequestItem>* hand : {&first, &second})
    if (*hand && KindOf(*hand) == request && Usable(*hand) && UseOf(*hand) != TItemUse::kNone) {
      handOver(*hand);
      return true;
    }

  // A towel for a sweating customer who works out.
  if (KindOf(first) != request && KindOf(second) != request && customer.IsSweating() && customer.IsWorkingOut()) {
    // Whatever else she brought this customer, the towel goes first: say so, or the player
    // who sent her with something else sees the wrong thing handed over.
    for (const std::shared_ptr<TRequestItem>* hand : {&first, &second})
      if (UseOf(*hand) == TItemUse::kDry && Usable(*hand)) {
        handOver(*hand);
        ShowLabelText(kTowelForSweatLabel);
        return true;
      }
  }

  // A power-up for a customer on a machine who asks for nothing.
  const std::shared_ptr<TRequestItem>& powerUp = UseOf(first) == TItemUse::kPowerUp ? first : second;
  if (UseOf(powerUp) == TItemUse::kPowerUp && Usable(powerUp) && !customer.IsStretching() &&
      request == TBrellumCustomer::kRequestNone) {
    handOver(powerUp);
    return true;
  }

  // Water, unless the customer is full of energy, panicking or has had enough.
  const std::shared_ptr<TRequestItem>& water = UseOf(first) == TItemUse::kDrink ? first : second;
  if (UseOf(water) == TItemUse::kDrink) {
    if (Usable(water) && customer.GetEnergy() != kFullEnergy && !customer.IsPanicking() &&
        !customer.HasHadEnoughWater()) {
      handOver(water);
      return true;
    }
    if (customer.HasHadEnoughWater()) {
      machine.ShowFullOfWater();
      saidWhy_ = true;
    }
  }
  return false;
}

int TBrellumKesh::ItemsTakenBy(TBrellumCustomer& customer) const {
  return (CustomerTakes(customer, hands_.First()) ? 1 : 0) + (CustomerTakes(customer, hands_.Second()) ? 1 : 0);
}

int TBrellumKesh::FetchesTakenBy(TBrellumCustomer& customer) const {
  const auto fetchesFor = [&](const TKeshTask& task) {
    const std::shared_ptr<TStations> station = task.Live<TStations>();
    const TStationKindInfo* info = station ? StationKindOfTag(station->GetKind()) : nullptr;
    return info && CustomerTakesKind(customer, info->item);
  };
  int fetches = current_ && fetchesFor(*current_) ? 1 : 0;
  for (const TKeshTask& queued : queue_)
    if (fetchesFor(queued)) ++fetches;
  return fetches;
}

const char* TBrellumKesh::WhyNothingAtMachine(const TMachines& machine, const TBrellumCustomer* customer) const {
  const TItemKindInfo* toolbox = ItemKindInfo(kItemToolbox);
  if (!customer) return machine.IsBroken() && toolbox && toolbox->wantedLabel ? toolbox->wantedLabel : kNothingToDoLabel;
  if (customer->IsLeaving()) return kRunningOffLabel;
  const int request = customer->GetRequest();
  // A clean towel she brought was for his sweat, which ended with his workout; a used one was
  // never for him.
  const auto cleanTowel = [](const std::shared_ptr<TRequestItem>& item) {
    return UseOf(item) == TItemUse::kDry && Usable(item);
  };
  if (request == TBrellumCustomer::kRequestShower)
    return cleanTowel(hands_.First()) || cleanTowel(hands_.Second()) ? kDoneWantsShowerLabel : kWantsShowerLabel;
  if (const TItemKindInfo* wanted = request > 0 ? ItemKindInfo(request) : nullptr; wanted && wanted->wantedLabel) {
    // A good one would have been handed over: one of that kind in her hands is a used one.
    const auto used = [&](const std::shared_ptr<TRequestItem>& item) { return KindOf(item) == request && !Usable(item); };
    if (wanted->use == TItemUse::kDry && (used(hands_.First()) || used(hands_.Second()))) return kUsedTowelLabel;
    return wanted->wantedLabel;
  }
  // Out of hearts, he will run off unless what he asked for comes: with no request left, the
  // workout he would need next is no use to him.
  if (customer->IsPanicking()) return kRunningOffLabel;
  const std::shared_ptr<TRequestItem>& water = UseOf(hands_.First()) == TItemUse::kDrink ? hands_.First() : hands_.Second();
  if (UseOf(water) == TItemUse::kDrink && Usable(water) && customer->GetEnergy() == kFullEnergy) return kFullOfEnergyLabel;
  // Her machine is done with her: what she needs is another machine, which her bubble shows.
  if (customer->GetNextWorkout() == kGoalCardio) return kNeedsCardioLabel;
  if (customer->GetNextWorkout() == kGoalStrength) return kNeedsStrengthLabel;
  return kNothingToDoLabel;
}

void TBrellumKesh::DropQueueVisibly() {
  // The ticks of the dropped tasks as they look now: each that the drop hides fades out
  // where it stood, so that the player sees the list go rather than finding it gone.
  std::vector<TBadgeLook> shown;
  const TSprite* scene = LevelOf(*this) ? LevelOf(*this)->GetRootSprite() : nullptr;
  const auto keep = [&shown, scene](TBrellumStateAnim* badge) {
    if (!badge || !badge->IsVisible()) return;
    for (const TBadgeLook& look : shown)
      if (look.badge.get() == badge) return;
    shown.push_back(LookOfBadge(*badge, scene));
  };
  // Only jobs still to be done count as dropped; one whose target has gone was no job left.
  const bool dropsJobs =
      std::any_of(queue_.begin(), queue_.end(), [this](const TKeshTask& task) { return !IsStale(task); });
  for (const TKeshTask& task : queue_) {
    if (const auto machine = task.Live<TMachines>()) keep(machine->GetTaskBadge());
    if (const auto shower = task.Live<TShower>()) keep(shower->GetTaskBadge());
    if (const auto item = task.Live<TRequestItem>()) keep(item->GetTaskBadge());
    if (const auto station = task.Live<TStations>()) {
      keep(station->GetTaskBadge(0));
      keep(station->GetTaskBadge(1));
    }
  }
  ClearQueue();
  if (!LevelOf(*this)) return;
  // Whatever the visit said, the player also learns that the rest of the list is gone.
  // Said with her word of this visit, it is that word's second line, so that the two read
  // together wherever the word has to stand.
  if (const auto word = lastWord_.lock();
      dropsJobs && !(word && LevelOf(*this)->AddLineToFloatingText(word, StringTableText(kJobsDroppedLabel)))) {
    const TGamePoint at = GetPosition();
    LevelOf(*this)->ShowFloatingText(str(kTextPrefix) + StringTableText(kJobsDroppedLabel), at.x + kTextOffsetX,
                                     at.y + kTextOffsetY + kJobsDroppedBelow, TLevelModel::TWordPlace::kNearItsPoint,
                                     {}, this);
  }
  for (const TBadgeLook& look : shown)
    if (!look.badge->IsVisible()) LevelOf(*this)->AddFadingBadge(look.badge, FadingBadge(look, kDroppedTickFadeMs));
}

void TBrellumKesh::ArriveMachine(TMachines* machine, bool sentToGone, bool saidWhyAlready) {
  if (!machine) return;
  saidWhy_ = saidWhyAlready;
  const TCustomerPtr customer = machine->GetCustomer();
  const bool mender = hands_.HoldsMender();
  bool handed = false;
  if (customer) {
    handed = ServeCustomer(*machine, *customer);
    customer->SetPendingTasks(customer->GetPendingTasks() - 1);
  }
  machine->SetPendingTasks(machine->GetPendingTasks() - 1);

  str chain;
  bool worked = handed;
  bool trained = false;
  if (machine->GetState() == TMachines::kStateDirty && !customer && !handed) {
    SetHandItemsVisible(false);
    servicedMachine_ = SharedOf(machine);
    machine->StartCleaning();
    busy_ = true;
    SetState(kCleaning);
    PlayActionSound(2);
    const int points = AddScore(LevelOf(*this) ? LevelOf(*this)->GetTuning().scoringCleanMachine : 0, kScoreCleaning, chain);
    ShowScoreText(points, true, "scoreCleaning", chain);
    worked = true;
  } else if (machine->GetState() == TMachines::kStateBroken && mender && !handed) {
    SetHandItemsVisible(false);
    servicedMachine_ = SharedOf(machine);
    SetState(kRepairing);
    repairMs_ = kActionMs;
    busy_ = true;
    PlayActionSound(3);
    const int points = AddScore(LevelOf(*this) ? LevelOf(*this)->GetTuning().scoringRepairMachine : 0, kScoreRepair, chain);
    ShowScoreText(points, true, "scoreFixing", chain);
    worked = true;
  } else if (!handed && customer && customer->GetState() >= kCustomerFirstTrainable && !busy_) {
    trained = true;
    servicedMachine_ = SharedOf(machine);
    customer->FastAnimation();
    busy_ = true;
    SetHandItemsVisible(false);
    SetState(kTraining);
    PlayActionSound(1);
    if (TGameState* state = TGameState::GetGameState()) state->SetState("++PersonnalTraining", "1");
    const int points = AddScore(LevelOf(*this) ? LevelOf(*this)->GetTuning().scoringPersonalTraining : 0, kScoreTraining, chain);
    ShowScoreText(points, false, "scorePersonalTraining", chain);
  }
  // Cleaning and repairing keep what she was asked to do next; training, like a visit that
  // achieved nothing, lets the rest of her list go. A visit that achieved nothing says why,
  // over her, unless a word of its own said it already (the customer had enough water).
  if (worked) return;
  if (!trained && !saidWhy_) ShowLabelText(WhyNothingAtMachine(*machine, customer.get()));
  // The one she was sent to went before she came: that was no mistake of the player's, and
  // the jobs the player gave after it are still wanted.
  if (sentToGone && !trained) return;
  DropQueueVisibly();
}

void TBrellumKesh::ArriveShower(TShower* shower) {
  if (!shower) return;
  if (shower->IsInDisaster()) {
    SetHandItemsVisible(false);
    repairMs_ = kActionMs;
    busy_ = true;
    SetState(kRepairing);
  } else {
    // A working shower was clicked (or mended before she came): she says there is nothing to
    // mend, and goes on with her list.
    ShowLabelText(kNothingToDoLabel);
  }
  shower->SetPendingTasks(shower->GetPendingTasks() - 1);
  shower->AvertDisaster();
}

bool TBrellumKesh::ArriveStation(TStations* station) {
  if (!station) return true;
  saidWhy_ = false;
  TStationVisitEnd end = TStationVisitEnd::kNothing;
  if (const TStationKindInfo* info = StationKindOfTag(station->GetKind())) {
    switch (info->style) {
      case TStationStyle::kShelf: end = ServeShelf(station, *info); break;
      case TStationStyle::kBar: end = ServeBar(station, *info); break;
      case TStationStyle::kCounter: end = ServeCounter(station, *info); break;
    }
  }
  // Waiting, she has done nothing yet: her tick stays on the station and her list stays.
  if (end == TStationVisitEnd::kWaiting) return false;
  station->SetPendingTasks(station->GetPendingTasks() - 1);
  if (end == TStationVisitEnd::kDone) return true;
  if (!saidWhy_) SayAtStation(*station, kNothingToDoLabel);
  DropQueueVisibly();
  return true;
}

bool TBrellumKesh::TakeFromStation(TStations* station, const TStationKindInfo& info) {
  // An item is only taken into a free hand, so none is taken and then held by nobody.
  if (!station->HasItemReady() || hands_.IsFull()) return false;
  const std::shared_ptr<TRequestItem> item = station->TakeItem();
  if (!item) return false;
  SayIfSecond(*station, info);
  TakeIntoFreeHand(item);
  return true;
}

void TBrellumKesh::SayIfSecond(TStations& station, const TStationKindInfo& info) {
  // A click on a station with one of its items in hand takes another while a hand is free:
  // said, for the player who meant the click to give that one back.
  if (hands_.CountKind(info.item) == 1 && info.secondLabel) SayAtStation(station, info.secondLabel);
}

void TBrellumKesh::SayPutBack(TStations& station, const TStationKindInfo& info, int unused) {
  // A used item given back scores at its station with a word of its own; an unused one is
  // said here, over her.
  const char* label = unused > 1 ? info.putBackBothLabel : unused == 1 ? info.putBackLabel : nullptr;
  if (label) SayAtStation(station, label);
}

TBrellumKesh::TStationVisitEnd TBrellumKesh::ServeShelf(TStations* station, const TStationKindInfo& info) {
  const int kind = info.item;
  bool done = false;
  // Read at each step: an item returned by an earlier step refills the station.
  const auto empty = [station] { return station->GetAvailableItems() <= 0; };
  const auto holds = [kind](const std::shared_ptr<TRequestItem>& item) { return KindOf(item) == kind; };
  const auto usedOfKind = [kind](const std::shared_ptr<TRequestItem>& item) {
    return KindOf(item) == kind && FrameOf(item) == TRequestItem::kFrameUsed;
  };
  // Whether the item in `hand` goes back, the other hand holding `other`.
  const auto goesBack = [&](const std::shared_ptr<TRequestItem>& hand, const std::shared_ptr<TRequestItem>& other) {
    const int frame = FrameOf(hand);
    if (frame == TRequestItem::kFrameUsed) return true;
    if (frame != TRequestItem::kFrameFresh) return false;
    if (info.freshBackWhenEmpty && empty()) return true;
    return other && !usedOfKind(other);
  };

  const std::shared_ptr<TRequestItem>& first = hands_.First();
  const std::shared_ptr<TRequestItem>& second = hands_.Second();
  int unusedBack = 0;
  const auto giveBack = [&](TKeshHands::Hand hand) {
    if (FrameOf(hands_[hand]) == TRequestItem::kFrameFresh) ++unusedBack;
    ReturnToStation(station, hand);
    done = true;
  };
  if (holds(first) && holds(second) && FrameOf(first) == TRequestItem::kFrameFresh &&
      FrameOf(second) == TRequestItem::kFrameFresh) {
    giveBack(TKeshHands::kFirst);
    giveBack(TKeshHands::kSecond);
  }
  if (holds(first) && goesBack(first, second)) giveBack(TKeshHands::kFirst);
  if (holds(second) && goesBack(second, first)) giveBack(TKeshHands::kSecond);
  if (holds(first) && FrameOf(first) == TRequestItem::kFrameFresh && empty() && !done) giveBack(TKeshHands::kFirst);
  SayPutBack(*station, info, unusedBack);
  if (station->GetAvailableItems() > 0) {
    // Nothing given back and a hand free: the items handed back that the shelf still puts
    // away are hers in a moment.
    if (!done && !hands_.IsFull() && station->HasItemComing()) return TStationVisitEnd::kWaiting;
    if (!done) done = TakeFromStation(station, info);
    if (!done && hands_.IsFull()) SayAtStation(*station, kHandsFullLabel);
  } else if (info.emptyLabel) {
    SayAtStation(*station, info.emptyLabel);
  }
  return done ? TStationVisitEnd::kDone : TStationVisitEnd::kNothing;
}

TBrellumKesh::TStationVisitEnd TBrellumKesh::ServeBar(TStations* station, const TStationKindInfo& info) {
  const bool available = station->GetAvailableItems() > 0;
  if (hands_.IsFull()) {
    if (available) {
      // What she gives back stands on the bar again, kept for its order: none is lost.
      int gaveBack = 0;
      for (const TKeshHands::Hand hand : {TKeshHands::kFirst, TKeshHands::kSecond}) {
        if (KindOf(hands_[hand]) != info.item) continue;
        ReturnToStation(station, hand);
        ++gaveBack;
      }
      if (gaveBack > 0)
        SayPutBack(*station, info, gaveBack);
      else
        SayAtStation(*station, kHandsFullLabel);
    } else if (station->IsProducing()) {
      // The item in the making would find no free hand: she says so, and goes on.
      SayAtStation(*station, kHandsFullLabel);
    } else if (!OrderWantsAGlass(*station, info)) {
      SayAtStation(*station, WhyNotFromBar(*station, info));
    } else {
      station->StartProduction();
      SayAtStation(*station, kPouringHandsFullLabel);
    }
    return TStationVisitEnd::kDone;
  }
  if (TakeFromStation(station, info)) return TStationVisitEnd::kDone;
  // Sent again while the item for a request is in the making: she waits and takes it as
  // soon as it is ready.
  if (station->HasItemComing()) return TStationVisitEnd::kWaiting;
  // The bar pours one glass per order: with every order met by a glass she holds, or none
  // placed, an empty bar pours nothing and the visit comes to nothing.
  if (!available && (station->IsProducing() || OrderWantsAGlass(*station, info))) {
    // An item in the making that is nobody's: it goes on, and so does her list.
    // One she starts is hers at the next click: she leaves without it, and says so, or the
    // player sends her on to the customer empty-handed.
    if (station->IsProducing()) {
      SayAtStation(*station, WhyNotFromBar(*station, info));
    } else if (NextVisitWants(info.item)) {
      // Sent on to one who asked for it, she waits for the glass and brings it: the player
      // who clicked the bar and then the customer meant just that.
      station->StartProduction();
      SayAtStation(*station, kPouringWaitLabel);
      return TStationVisitEnd::kWaiting;
    } else {
      station->StartProduction();
      SayAtStation(*station, kPouringLabel);
    }
    return TStationVisitEnd::kDone;
  }
  // Nothing for her here: no order stands (none placed, or it went with its customer), or she
  // holds a glass for every order. She says why, and her list stays: the jobs after it are
  // most often for the one whose glass she holds, or for others, and still wanted.
  SayAtStation(*station, WhyNotFromBar(*station, info));
  return TStationVisitEnd::kDone;
}

bool TBrellumKesh::NextVisitWants(int itemKind) const {
  if (queue_.empty()) return false;
  const std::shared_ptr<TMachines> machine = queue_.front().Live<TMachines>();
  const TCustomerPtr customer = machine ? machine->GetCustomer() : nullptr;
  return customer && customer->GetRequest() == itemKind;
}

bool TBrellumKesh::OrderWantsAGlass(const TStations& bar, const TStationKindInfo& info) const {
  return bar.GetPendingBarRequests() > hands_.CountKind(info.item);
}

const char* TBrellumKesh::WhyNotFromBar(const TStations& bar, const TStationKindInfo& info) const {
  if (hands_.CountKind(info.item) > 0) return kHoldsOneLabel;
  if (bar.GetPendingBarRequests() == 0) return kNoRequestYetLabel;
  return kNothingToDoLabel;
}

TBrellumKesh::TStationVisitEnd TBrellumKesh::ServeCounter(TStations* station, const TStationKindInfo& info) {
  const bool available = station->GetAvailableItems() > 0;
  // An empty cart makes the next one (it does already, unless nothing ever took its last).
  if (!available) station->StartRunning();
  if (hands_.IsFull()) {
    // Full hands give back the cart's items whether or not it is making the next one: the
    // player who sent her to free a hand is not kept waiting for a make that takes none back.
    int gaveBack = 0;
    for (const TKeshHands::Hand hand : {TKeshHands::kFirst, TKeshHands::kSecond}) {
      if (KindOf(hands_[hand]) != info.item) continue;
      DiscardHandItem(hand);
      ++gaveBack;
    }
    // Her hands empty at once: the player is told where the power bars went, in the words
    // every station uses.
    if (gaveBack > 0)
      SayPutBack(*station, info, gaveBack);
    else
      SayAtStation(*station, kHandsFullLabel);
    return TStationVisitEnd::kDone;
  }
  if (available) {
    // Made, but shown only once the cart's animation ends: hers in a moment.
    if (station->HasItemComing()) return TStationVisitEnd::kWaiting;
    return TakeFromStation(station, info) ? TStationVisitEnd::kDone : TStationVisitEnd::kNothing;
  }
  // Sent with full hands, she freed one on the way: the cart says what it does.
  SayAtStation(*station, kCounterMakingLabel);
  return TStationVisitEnd::kDone;
}

// ---- Timed actions ------------------------------------------------------------------------

void TBrellumKesh::TickCleaning(int elapsedMs) {
  cleaningMs_ -= elapsedMs;
  if (cleaningMs_ > 0) return;
  cleaningMs_ = kActionMs;
  if (servicedMachine_) servicedMachine_->SetDirty(false);
  SetState(kStand);
  SetHandItemsVisible(true);
  busy_ = false;
  idleMs_ = 0;
  goHomePending_ = true;
  servicedMachine_.reset();
}

void TBrellumKesh::TickTraining(int) {
  if (servicedMachine_ && LevelOf(*this))
    servicedMachine_->ShowTrainingEffect(LevelOf(*this)->GetTuning().keshPersonalTrainingModifier);
  if (servicedMachine_ && servicedMachine_->GetState() == kMachineRunning) return;
  EndTraining();
}

void TBrellumKesh::TickRepair(int elapsedMs) {
  repairMs_ -= elapsedMs;
  if (repairMs_ > 0) return;
  repairMs_ = kActionMs;
  SetHandItemsVisible(true);
  if (servicedMachine_) {
    servicedMachine_->PlayLoop(0);
    servicedMachine_->FinishRepair();
  }
  SetState(kStand);
  busy_ = false;
  idleMs_ = 0;
  goHomePending_ = true;
  servicedMachine_.reset();
}
