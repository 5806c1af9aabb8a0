// Seats on machines and the mat, colour matching, choosing and filling the workout goals.
#include <algorithm>
#include <type_traits>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/place_user.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"

namespace {

// The customer's poses on each kind of machine, by the goal the machine works.
struct TMachinePoses {
  int goal;
  int normal, tired, sweating;
};
constexpr TMachinePoses kMachinePoses[] = {
    {kGoalCardio, TBrellumCustomer::kStateCardio, TBrellumCustomer::kStateCardio + 1,
     TBrellumCustomer::kStateCardio + 2},
    {kGoalStrength, TBrellumCustomer::kStateStrength, TBrellumCustomer::kStateStrength + 1,
     TBrellumCustomer::kStateStrength + 2},
    {kWorkoutBoth, TBrellumCustomer::kStateRowing, TBrellumCustomer::kStateRowing + 1,
     TBrellumCustomer::kStateRowing + 2},
};
constexpr int kSeatTextX = 85;
constexpr int kSeatTextY = 50;
constexpr int kMatchTextX = 65;
// A seated customer's bottom edge stays this far above its machine's.
constexpr int kSeatLift = 15;

// The poses on the machine of this definition number; null for the mat and for non-machines.
const TMachinePoses* PosesOf(int machineNumber) {
  const TMachineKindInfo* machine = MachineKindOfNumber(machineNumber);
  if (!machine) return nullptr;
  for (const TMachinePoses& poses : kMachinePoses)
    if (poses.goal == machine->goal) return &poses;
  return nullptr;
}

}  // namespace

bool TBrellumCustomer::IsGoalComplete(int goal) const { return progress_[static_cast<size_t>(goal)] >= kGoalComplete; }
bool TBrellumCustomer::IsGoalUsed(int goal) const { return goals_[static_cast<size_t>(goal)] != kNoGoal; }

bool TBrellumCustomer::AcceptsWorkout(int kind) const {
  if (kind == kNoGoal) return false;
  if (std::find(goals_.begin(), goals_.end(), kind) != goals_.end()) return true;
  return kind == kWorkoutBoth || (kind == kWorkoutMat && workoutKind_ != kWorkoutMat);
}

bool TBrellumCustomer::AreGoalsOfKindDone(int kind) const {
  if (kind == kWorkoutMat) return false;
  if (kind == kWorkoutBoth) return AreAllGoalsDone();
  for (int i = 0; i < kGoalSlots; ++i)
    if (goals_[static_cast<size_t>(i)] == kind && !IsGoalComplete(i)) return false;
  return true;
}

bool TBrellumCustomer::AreAllGoalsDone() const {
  for (int i = 0; i < kGoalSlots; ++i)
    if (IsGoalUsed(i) && !IsGoalComplete(i)) return false;
  return true;
}

int TBrellumCustomer::FirstWorkoutState(int machineNumber) {
  if (const TMachinePoses* poses = PosesOf(machineNumber)) return poses->normal;
  const TMachineKindInfo* machine = MachineKindOfNumber(machineNumber);
  if (machine && machine->goal == kWorkoutMat) return kStateStretching;
  return kStateWaiting;
}

void TBrellumCustomer::SetWorkoutStates(int machineNumber) {
  const TMachinePoses* poses = PosesOf(machineNumber);
  if (!poses) return;
  workoutKind_ = poses->goal;
  workoutState_ = poses->normal;
  tiredState_ = poses->tired;
  sweatState_ = poses->sweating;
}

void TBrellumCustomer::SeatOnMachine(int kind, float modifier, int machineNumber,
                                     const std::shared_ptr<TMachines>& machine) {
  if (!machine) return;
  if (kind == kWorkoutMat) {
    workoutKind_ = kWorkoutMat;
    SetState(kStateStretching);
    machine->StartRunning();
    machineModifier_ = modifier;
    MatchColour(*machine, machine == machine_, &TGameTuning::energyBonusColorMatchingMat);
    LeavePreviousMachine(machine);
    machine_ = machine;
    return;
  }
  if (!AcceptsWorkout(kind)) {
    waitCountdownMs_ = waitDecayMs_;
    PlayOnce(kStateAngry, 1);
    return;
  }
  if (AreGoalsOfKindDone(kind)) {
    if (AreAllGoalsDone()) goalsDone_ = true;
    nextWorkout_ = goalsDone_ ? kNoGoal : OpenGoalElsewhere();
    ShowBubble(BubbleIcon());
    waitCountdownMs_ = waitDecayMs_;
    SetState(kStateWaiting);
    return;
  }
  const TGamePoint at = GetPosition();
  if (machine != machine_) {
    str caption;
    const int points = AddScoreFor(&TGameTuning::scoringSeating, kScoreSeating, caption);
    if (points > 0) ShowText(ScoreText(points, "workout") + caption, at.x + kSeatTextX, at.y + kSeatTextY);
  }
  request_ = kRequestNone;
  nextWorkout_ = kNoGoal;
  ShowOpenGoalBars(true);
  ShowBubble(kRequestNone);
  alignPending_ = true;
  SetWorkoutStates(machineNumber);
  MatchColour(*machine, machine == machine_, &TGameTuning::energyBonusColorMatchingMachine);
  const bool first = firstSeat_;
  firstSeat_ = false;
  LeavePreviousMachine(machine);
  machine_ = machine;
  if (first) {
    if (id_ == 1) NotifyNeighbours(kEventFromBodyBuilder);
    if (id_ == 11) NotifyNeighbours(kEventFromSportsWoman);
  }
  machine->SetFrameDelay(GetFrameDelay());
  machine->StartRunning();
  const TGamePoint seat = machine->GetSeatPoint();
  SetPosition(static_cast<float>(seat.x), static_cast<float>(seat.y));
  SetState(sweating_ ? sweatState_ : workoutState_);
  machineModifier_ = modifier;
  ChooseActiveGoals();
}

template <class Object>
void TBrellumCustomer::MatchColour(Object& object, bool alreadyMine, float TGameTuning::*bonus) {
  if (object.GetColorCode() != colour_) {
    object.SetMatchColor(colour_);
    object.ResetColorMatch();
    return;
  }
  if (alreadyMine) return;
  AddEnergy(TuningInt(bonus));
  object.AddColorMatch();
  const int count = object.GetMatchCount();
  CountStatistic("++ColorMatching");
  str caption = count >= 2 ? str::Format(" x%d", count) : str();
  const int points = AddScore(count * TuningInt(&TGameTuning::scoringColorMatching), kScoreColourMatch, caption);
  PlaySound(kSoundColourMatch);
  const TGamePoint at = GetPosition();
  TGamePoint said{at.x + kMatchTextX, at.y};
  // One stepping into a shower is hidden in it at once: the word rises over the shower.
  if constexpr (std::is_same_v<Object, TShower>) said = ShowerWordPoint(object);
  if (points > 0) ShowText(ScoreText(points, "color.matching") + caption, said.x, said.y);
}

template void TBrellumCustomer::MatchColour<TShower>(TShower&, bool, float TGameTuning::*);

void TBrellumCustomer::LeavePreviousMachine(const std::shared_ptr<TMachines>& machine) {
  if (machine_ && machine_ != machine) machine_->ReleaseCustomer();
}

void TBrellumCustomer::NotifyNeighbours(int code) {
  if (!machine_ || !LevelOf(*this)) return;
  const TGamePoint cell = machine_->GetGridPosition();
  LevelOf(*this)->SendEventToNeighbourMachines(cell.x, cell.y, code);
}

void TBrellumCustomer::AlignToMachine() {
  if (!alignPending_) return;
  alignPending_ = false;
  if (!machine_) return;
  const int machineBottom = machine_->GetBounds(0).bottom;
  const int ownBottom = TBrellumStateAnim::GetBounds(0).bottom;
  const int drop = machineBottom - ownBottom;
  if (drop <= 0) return;
  const TGamePoint at = GetPosition();
  SetPosition(static_cast<float>(at.x), static_cast<float>(at.y + drop - kSeatLift));
}

bool TBrellumCustomer::ChooseActiveGoals() {
  primaryGoal_ = secondaryGoal_ = -1;
  auto open = [this](int goal) { return IsGoalUsed(goal) && !IsGoalComplete(goal); };
  if (workoutKind_ != kWorkoutBoth) {
    for (int i = 0; i < kGoalSlots; ++i)
      if (goals_[static_cast<size_t>(i)] == workoutKind_ && !IsGoalComplete(i)) {
        primaryGoal_ = i;
        return true;
      }
    return false;
  }
  // A rowing machine works a cardio and a strength goal at once.
  auto pair = [&](int a, int b) {
    if (!IsGoalUsed(a) || !IsGoalUsed(b) || goals_[static_cast<size_t>(a)] == goals_[static_cast<size_t>(b)])
      return false;
    if (open(a)) primaryGoal_ = a;
    if (open(b)) secondaryGoal_ = b;
    return primaryGoal_ != -1 || secondaryGoal_ != -1;
  };
  auto alone = [&](int a) {
    if (!open(a)) return false;
    primaryGoal_ = a;
    return true;
  };
  return pair(0, 1) || pair(0, 2) || alone(0) || pair(1, 2) || alone(1) || alone(2);
}

void TBrellumCustomer::FillGoals() {
  for (const bool primary : {true, false}) {
    const int goal = primary ? primaryGoal_ : secondaryGoal_;
    if (goal < 0 || goal >= kGoalSlots) continue;
    float& progress = progress_[static_cast<size_t>(goal)];
    if (progress <= kGoalComplete) progress += machineModifier_ * goalFillRate_ * trainingFactor_ + fillCarry_;
    if (progress >= kGoalComplete) CompleteGoal(goal, primary);
    const int shown = primary ? primaryGoal_ : secondaryGoal_;
    if (shown >= 0)
      if (TNeedsBar* bar = GetNeedsBar(shown)) bar->SetValue(static_cast<int>(progress_[static_cast<size_t>(shown)]));
  }
  trainingFactor_ = 1.0f;
  RefreshEnergyBar();
}

void TBrellumCustomer::CompleteGoal(int goal, bool moveBars) {
  float& progress = progress_[static_cast<size_t>(goal)];
  if (fillCarry_ != 0.0f) fillCarry_ = progress - kGoalComplete;
  progress = kGoalComplete;
  TNeedsBar* bar = GetNeedsBar(goal);
  if (bar) bar->SetValue(static_cast<int>(kGoalComplete));
  if (moveBars) {
    // The bars below the completed one move up into its place.
    TNeedsBar* bars[kGoalSlots] = {GetNeedsBar(0), GetNeedsBar(1), GetNeedsBar(2)};
    if (goal == 0 && bars[1]) {
      const TGamePoint zero = bars[0] ? bars[0]->GetPosition() : bars[1]->GetPosition();
      if (bars[2]) bars[2]->SetPosition(static_cast<float>(bars[1]->GetPosition().x),
                                        static_cast<float>(bars[1]->GetPosition().y));
      bars[1]->SetPosition(static_cast<float>(zero.x), static_cast<float>(zero.y));
    } else if (goal == 1 && bars[2] && bars[1]) {
      bars[2]->SetPosition(static_cast<float>(bars[1]->GetPosition().x), static_cast<float>(bars[1]->GetPosition().y));
    }
  }
  if (bar) bar->SetVisible(false);
  if (!ChooseActiveGoals()) {
    if (sweating_) StopSweating();
    if (AreAllGoalsDone() && !goalsDone_) FinishAllGoals();
    else if (!AreAllGoalsDone()) SayWhatIsLeft(goal);
    if (machine_) machine_->PlayLoop(TMachines::kStateNormal);
    PlayOnce(kStateIdleOnce, 1);
    waitCountdownMs_ = waitDecayMs_;
  } else if (primaryGoal_ != -1) {
    progress_[static_cast<size_t>(primaryGoal_)] += fillCarry_;
    fillCarry_ = 0.0f;
  }
}

void TBrellumCustomer::SayWhatIsLeft(int doneGoal) {
  // Her machine has nothing more for her, yet she is not done: the bar that went and her
  // hearts running down would say nothing of where she goes next. With all done, the
  // shower's bubble says it instead.
  const int doneKind = GetGoal(doneGoal);
  const str text = str(kTextOutline) + Label(doneKind == kGoalCardio ? "cardioDone" : "strengthDone") + "<br>" +
                   Label(StillToDoLabel(*this)) + "</outline>";
  const TGamePoint at = GetPosition();
  ShowText(text, at.x + kMatchTextX, at.y);
  // The word floats away; her bubble keeps saying it until she is on a machine that works it.
  nextWorkout_ = OpenGoalElsewhere();
  ShowBubble(BubbleIcon());
}

int TBrellumCustomer::OpenGoalElsewhere() const {
  for (int i = 0; i < kGoalSlots; ++i) {
    const int kind = goals_[static_cast<size_t>(i)];
    if (kind == kNoGoal || IsGoalComplete(i)) continue;
    if (workoutKind_ == kWorkoutBoth || kind == workoutKind_) continue;
    return kind;
  }
  return kNoGoal;
}

int TBrellumCustomer::BubbleIcon() const {
  if (request_ != kRequestNone) return request_;
  if (nextWorkout_ == kGoalCardio) return TReqBubble::kCardioIcon;
  if (nextWorkout_ == kGoalStrength) return TReqBubble::kStrengthIcon;
  return kRequestNone;
}

void TBrellumCustomer::ShowOpenGoalBars(bool visible) {
  openBarsShown_ = visible;
  for (int i = 0; i < kGoalSlots; ++i)
    if (TNeedsBar* bar = GetNeedsBar(i))
      if (!IsGoalComplete(i)) bar->SetVisible(visible);
}

void TBrellumCustomer::StopSweating() {
  // Her workout ended while she still sweated: the towel for it never came.
  level_support::CountUp(level_support::kTowelsMissed);
  sweating_ = false;
  request_ = kRequestNone;
  ShowOpenGoalBars(true);
  ShowBubble(BubbleIcon());
  alignPending_ = true;
}

void TBrellumCustomer::FinishAllGoals() {
  goalsDone_ = true;
  nextWorkout_ = kNoGoal;
  request_ = kRequestShower;
  ShowBubble(kRequestShower);
  alignPending_ = true;
  AlignToMachine();
  PlaySound(kSoundGoal);
}

void TBrellumCustomer::FastAnimation() {
  SetFrameDelay(kFastFrameDelayMs);
  PlayLoop(GetState());
  SyncUnderLayer(GetState(), 0);
  if (machine_) {
    machine_->SetFrameDelay(kFastFrameDelayMs);
    machine_->PlayLoop(machine_->GetState());
  }
}

void TBrellumCustomer::NormalAnimation() {
  SetFrameDelay(kDefaultFrameDelayMs);
  if (playedLoop_)
    PlayLoop(GetState());
  else
    Play(GetState(), playedCount_);
  SyncUnderLayer(GetState(), 0);
  if (machine_) {
    machine_->SetFrameDelay(kDefaultFrameDelayMs);
    machine_->PlayLoop(machine_->GetState());
  }
}
