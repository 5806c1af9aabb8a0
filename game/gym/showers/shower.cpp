#include "game/gym/showers/shower.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/string_table.h"
#include "core/sound/sound.h"
#include "core/sprite/text_sprite.h"
#include "game/asset_source/game_asset_source.h"
#include "game/gym/machines/machines.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/customer_queue.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/object_tags.h"
#include "game/gym/model/score_types.h"
#include "game/gym/model/place_user.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr const char* kCheckmark = "assets/images/backgrounds/themes/common/checkmark.xml";
constexpr const char* kAlertIcon = "assets/images/characters/icons/icon_alert.xml";
// The floor ring the machines light under a customer they would take; a stall shows it, lit,
// only while a customer it would take hangs over it.
constexpr const char* kRing = "assets/images/machines/locator/normal.xml";
constexpr int kRingLitFrame = 0;
constexpr int kLayerRing = -1000;
constexpr const char* kShowerSound = "assets/audio/sfx/machine_fix.ogg";
constexpr const char* kOutlineOpen = "<outline color=\"000000\" size=\"2\">";
// What a shower that will not take a dropped customer says besides what the customer has
// still to do.
constexpr const char* kTakenLabel = "dropShowerTaken";
constexpr const char* kOutOfOrderLabel = "brokenMachine";
// What a shower says as it breaks down, so that the player looks and knows what to do.
constexpr const char* kBreaksLabel = "showerBroken";
constexpr int kSoundGroup = 1000;
// The notice interval a level gets when its tuning gives none (a zero interval would send
// every customer a notice on every update).
constexpr int kFallbackNoticeIntervalMs = 5000;
constexpr int kDisasterNoticeKind = 4;

// State animation files of a stall: shower layer, then front layer.
struct StateFiles {
  const char* shower;
  const char* front;
};
constexpr StateFiles kStateFiles[] = {{"/normal_l0.xml", "/normal_l1.xml"},
                                      {"/normal_l0.xml", "/normal_l1.xml"},
                                      {"/running_l0.xml", "/running_l1.xml"},
                                      {"/disaster_l0.xml", "/disaster_l1.xml"}};

// A word over the stall rises from just over the stall's head.
constexpr int kWordY = 20;
// The score for a mend starts lower, over the stall's lower half, so that its longer rise stays
// on the screen.
constexpr int kMendedWordY = 80;

str LabelText(const char* label) {
  const TPlatform* platform = TPlatform::GetInstance();
  const TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : str();
}

}  // namespace

TShower::TShower(const str& schedule, int layer) : TBrellumStateAnim(layer), TDisaster(schedule) {
  SetKind(kTagShower);
}

TShower::~TShower() = default;

std::shared_ptr<TShower> TShower::Create(const TGymObjectEntry& entry, const str& schedule, int layer) {
  auto shower = std::make_shared<TShower>(schedule, layer);
  shower->name_ = entry.name;
  shower->column_ = entry.column;
  shower->row_ = entry.row;
  return shower;
}

std::shared_ptr<TShower> TShower::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TShower>(sprite);
}

void TShower::Setup(int layer) {
  (void)layer;
  upgradeLevel_ = UpgradeDigitOf(name_);
  if (upgradeLevel_ == 9) {
    special_ = true;
    upgradeLevel_ = 1;
    name_ = WithLastCharacter(name_, str::Format("%d", upgradeLevel_));
  }
  LoadDefinition(name_);
  if (!avertSound_) avertSound_ = LoadGameSound(kShowerSound, true, kSoundGroup);
  if (!disasterSound_) disasterSound_ = LoadGameSound(kShowerSound, true, kSoundGroup);
  if (IsPlaceholder() || special_) SetVisible(false);
}

void TShower::LoadDefinition(const str& name) {
  const int digit = UpgradeDigitOf(name);
  TMachineDefinition definition;
  ReadMachineDefinition(DefinitionNameOf(name), &definition);
  const str& assetPath = definition.assetPath;
  kindNumber_ = definition.kindNumber;
  modifier_ = digit == 0 ? 0.0f : definition.modifier;
  cost_ = definition.cost;
  actionTimeS_ = TruncateToInt(definition.actionTime);

  if (frontLayer_) {
    RemoveChild(frontLayer_);
    frontLayer_->RemoveAllChildren();
    frontLayer_.reset();
  }
  frontLayer_ = TUnderlayerAnimSprite::Create(GetLayer() + kFrontLayerOffset);
  AddChild(frontLayer_);
  SetVisible(true);
  ClearStates();

  const bool placeholder = digit == 0;
  for (size_t state = 0; state < std::size(kStateFiles); ++state) {
    const StateFiles& files = placeholder ? kStateFiles[0] : kStateFiles[state];
    AddState(assetPath + files.shower);
    frontLayer_->AddState(assetPath + files.front);
  }
  if (!placeholder) {
    PlayLoop(kStateFree);
    frontLayer_->PlayLoop(kStateFree);
  }
  // The front layer's pictures are the stall's frame alone: the tint marks the frame with the
  // last customer's colour and leaves the rest of the stall as drawn.
  frontLayer_->SetColorCode(colorCode_);
  // A free shower stands still on its first frame.
  ShowFrame(kStateFree, 0);
  frontLayer_->ShowFrame(kStateFree, 0);

  const int layer = GetLayer();
  // The tick and the alert are drawn above the objects of the gym, the customer in the
  // shower included.
  taskBadge_ = TBrellumStateAnim::Create(layer + 1);
  taskBadge_->SetDrawnLater(true);
  taskBadge_->AddState(kCheckmark);
  frontLayer_->AddChild(taskBadge_);
  taskBadge_->ShowFrame(0, 0);  // measured by its frame
  taskBadge_->SetPosition(static_cast<float>(frontLayer_->GetWidth() - taskBadge_->GetWidth()),
                          static_cast<float>(GetPosition().y + 140));
  taskBadge_->SetVisible(false);
  SetPendingTasks(0);

  alertIcon_ = TBrellumStateAnim::Create(layer + 1);
  alertIcon_->SetDrawnLater(true);
  alertIcon_->AddState(kAlertIcon);
  frontLayer_->AddChild(alertIcon_);
  alertIcon_->SetVisible(false);
  alertIcon_->ShowFrame(0, kAlertShown);
  alertIcon_->SetPosition(static_cast<float>(GetWidth() / 2 - alertIcon_->GetWidth() / 2),
                          static_cast<float>(GetHeight() - alertIcon_->GetHeight() + 60), kAnchorTopLeft);

  MakeRing();

  colorMatches_.Build(*frontLayer_, frontLayer_->GetWidth() - 15, frontLayer_->GetHeight() + 23);
  // The count lies on the floor below the stall, where Kesh walks and serves it: drawn with
  // the stall, she passes in front of it instead of wearing it on her face.
  colorMatches_.GetText()->SetDrawnLater(false);
}

void TShower::MakeRing() {
  if (ring_) {
    RemoveChild(ring_);
    ring_.reset();
  }
  ring_ = TUnderlayerAnimSprite::Create(GetLayer() + kLayerRing);
  ring_->AddState(kRing);
  AddChild(ring_);
  ring_->ShowFrame(0, kRingLitFrame);
  // Centred under the stall, on the floor where she would stand; integer halves throughout.
  const TRect stall = GetBounds(-1);
  const TRect ring = ring_->GetBounds(-1);
  const TGamePoint at = GetPosition();
  const int ringHeight = ring.bottom - ring.top;
  const int x = stall.left + (stall.right - stall.left) / 2 - (ring.right - ring.left) / 2 - at.x;
  const int y = stall.bottom - ringHeight / 2 - ringHeight / 5 - at.y;
  ring_->SetPosition(static_cast<float>(x), static_cast<float>(y));
  ring_->SetVisible(false);
}

void TShower::LightRing(bool lit) {
  if (ring_ && ring_->IsVisible() != lit) ring_->SetVisible(lit);
}

bool TShower::IsRingLit() const { return ring_ && ring_->IsVisible(); }

void TShower::DisasterUpdate(int elapsedMs) {
  if (!LevelOf(*this)) return;
  const bool upgradeScreen = LevelOf(*this)->GetState() == kLevelUpgradeScreen;
  bool customersAround = LevelOf(*this)->IsEndless();
  if (!customersAround)
    if (TCustomerQueue* line = LevelOf(*this)->GetCustomerQueue())
      customersAround = !line->GetQueue().empty() || !line->GetSecondLine().empty();
  if (GetState() == kStateFree && !upgradeScreen && customersAround) TDisaster::Update(elapsedMs);

  if (CheckTrigger() && IsVisible() && !LevelOf(*this)->IsCleanupHintOn()) {
    const auto& showers = LevelOf(*this)->GetShowers();
    const bool anotherActive =
        std::any_of(showers.begin(), showers.end(), [](const auto& shower) { return shower && shower->IsActive(); });
    if (anotherActive) {
      DropTrigger();
      active_ = false;
    } else {
      StartDisaster();
    }
  }

  if (GetState() == kStateDisaster && alertIcon_ && alertIcon_->IsVisible() &&
      LevelOf(*this)->GetState() != kLevelTutorialPlay) {
    disasterCountdownMs_ -= elapsedMs;
    if (disasterCountdownMs_ <= 0) {
      int interval = TruncateToInt(LevelOf(*this)->GetTuning().showerDisasterTimerAfter5Sec);
      if (interval < 1) {
        DebugLog("TShower: no disaster notice interval in the tuning; using %d ms", kFallbackNoticeIntervalMs);
        interval = kFallbackNoticeIntervalMs;
      }
      disasterCountdownMs_ = interval;
      const TGamePoint at = GetPosition();
      const int x = at.x + GetWidth() / 2;
      const int y = at.y + GetHeight() / 2;
      // A copy: a notice may send a customer away, which changes the level's list.
      const TLevelModel::CustomerList customers = LevelOf(*this)->GetCustomers();
      for (const auto& customer : customers)
        if (customer) PlaceUserOf(customer)->OnDisaster(kDisasterNoticeKind, x, y);
    }
  }
}

void TShower::StartDisaster() {
  disasterCountdownMs_ = LevelOf(*this) ? TruncateToInt(LevelOf(*this)->GetTuning().showerDisasterTimerInitial) : 0;
  PlayState(kStateDisaster);
  if (alertIcon_) alertIcon_->SetVisible(true);
  Rearm();
  active_ = true;
  PlaySound(disasterSound_);
  SayOverStall(kBreaksLabel);
  level_support::CountUp(level_support::kShowerBreakdowns);
}

void TShower::AvertDisaster() {
  if (GetState() != kStateDisaster) return;
  if (alertIcon_) {
    alertIcon_->SetVisible(false);
    alertIcon_->ShowFrame(0, kAlertShown);
  }
  PlayState(kStateFree);
  PlaySound(avertSound_);
  active_ = false;

  if (LevelOf(*this)) {
    int points = 0;
    if (TScoreEvents* board = LevelOf(*this)->GetScoreEvents()) {
      str chain;
      points = board->AddScore(TruncateToInt(LevelOf(*this)->GetTuning().scoringDisaster), kScoreUnchained, chain);
    }
    str text = str(kOutlineOpen) + str::Format("+%d<br>", points);
    const str label = LabelText("scoreDisasterAverted");
    if (label.length() > 0) text += label;
    // Over the middle of its stall, as its other words: by the stall's edge it stood over the
    // shower beside it and read as that one's.
    const TGamePoint at = GetPosition();
    LevelOf(*this)->ShowFloatingText(text, at.x + GetWidth() / 2, at.y + kMendedWordY);
  }
  if (taskBadge_) taskBadge_->SetVisible(false);
  if (alertIcon_) alertIcon_->RemoveAllChildren();
}

void TShower::PlayState(int state) {
  PlayLoop(state);
  if (frontLayer_) frontLayer_->ShowFrame(state, 0);
  colorMatches_.SetOutOfUse(state == kStateDisaster);
}

void TShower::ReleaseCustomer() {
  customer_.reset();
  PlayState(kStateFree);
}

void TShower::SetMatchColor(int code) {
  colorCode_ = code;
  if (frontLayer_) frontLayer_->SetColorCode(code);
}

void TShower::AddColorMatch() { colorMatches_.Add(); }

TRect TShower::GetMatchCountPlace() const {
  if (!frontLayer_) return TRect(0, 0, 0, 0);
  // The count hangs from the front layer, which stands at the shower's own place.
  const TRect place = colorMatches_.Place();
  const TGamePoint shower = GetPosition();
  const TGamePoint front = frontLayer_->GetPosition();
  const int x = shower.x + front.x, y = shower.y + front.y;
  return TRect(place.left + x, place.top + y, place.right + x, place.bottom + y);
}

void TShower::ResetColorMatch() { colorMatches_.Reset(); }

void TShower::SetPendingTasks(int count) {
  count = std::max(count, 0);
  const int before = GetPendingTasks();
  TBrellumStateAnim::SetPendingTasks(count);
  const bool disaster = GetState() == kStateDisaster;
  if (count == 0) {
    if (disaster && alertIcon_ && alertIcon_->GetFrame() == kAlertQueued) alertIcon_->ShowFrame(0, kAlertShown);
    if (alertIcon_) alertIcon_->RemoveAllChildren();
    if (taskBadge_) taskBadge_->SetVisible(false);
    return;
  }
  if (disaster) {
    if (taskNumber_.KeepsNumber(before, count)) return;
    // A broken stall shows its queued repair as the wrench in place of the tick, numbered in
    // the list's order as the tick would be.
    if (!alertIcon_) return;
    alertIcon_->ShowFrame(0, kAlertQueued);
    taskNumber_.number = HeroineTaskCount(LevelOf(*this));
    taskNumber_.earlier.clear();
    taskNumber_.side = BadgeNumberSideAt(GetPosition().x + alertIcon_->GetPosition().x, *alertIcon_);
    taskNumber_.text = AttachBadgeNumber(*alertIcon_, taskNumber_.number, taskNumber_.side);
    return;
  }
  if (!taskBadge_) return;
  // The last stall stands at the screen's right edge: its number goes left of the tick there.
  taskNumber_.side = BadgeNumberSideAt(GetPosition().x + taskBadge_->GetPosition().x, *taskBadge_);
  taskNumber_.Follow(*taskBadge_, LevelOf(*this), before, count);
}

void TShower::AdvanceTaskNumber() {
  const bool wrench = GetState() == kStateDisaster && alertIcon_ && alertIcon_->GetFrame() == kAlertQueued;
  TBrellumStateAnim* numbered = wrench ? alertIcon_.get() : taskBadge_.get();
  if (numbered) taskNumber_.CountDown(*numbered);
}

bool TShower::IsPlaceholder() const { return UpgradeDigitOf(name_) == 0; }

TRect TShower::GetPressArea() const {
  const TGamePoint at = GetPosition();
  return TRect(at.x - 2, at.y, at.x + 84, at.y + 140);
}

bool TShower::IsOnShower(const TGamePoint& point) const {
  return IsVisible() && GetPressArea().Contains(point.x, point.y);
}

bool TShower::OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) {
  if (!IsOnShower(point)) return false;
  // A shower in use cannot fail, so Kesh has nothing to do there: the click on the customer
  // inside says so rather than nothing.
  if (customer_) {
    if (!carried) SayOverStall(kTakenLabel);
  } else if (LevelOf(*this)) {
    if (THeroineTaskQueue* tasks = LevelOf(*this)->GetTaskQueue()) tasks->AddTask(this);
  }
  return true;
}

bool TShower::OnMouseDown(const TGamePoint& point) {
  (void)point;
  return false;
}

void TShower::SayOverStall(const char* label) {
  if (!LevelOf(*this)) return;
  const TGamePoint at = GetPosition();
  LevelOf(*this)->ShowFloatingText(str(kOutlineOpen) + LabelText(label) + "</outline>", at.x + GetWidth() / 2,
                                   at.y + kWordY);
}

TDropAnswer TShower::AnswerDrop(const TCustomerPtr& carried) const {
  TPlaceUser* user = PlaceUserOf(carried);
  if (!user) return {};
  if (customer_) return TDropAnswer::Refused(TDropOutcome::kTaken, kTakenLabel);
  if (GetState() == kStateDisaster) return TDropAnswer::Refused(TDropOutcome::kOutOfOrder, kOutOfOrderLabel);
  if (!user->AreGoalsOfKindDone(kWorkoutBoth))
    return TDropAnswer::Refused(TDropOutcome::kNotWanted, StillToDoLabel(*user));
  return TDropAnswer::Seats();
}

void TShower::RefuseDrop(const TCustomerPtr& carried, const char* otherwise) {
  const TDropAnswer answer = AnswerDrop(carried);
  if (answer.outcome == TDropOutcome::kNoCustomer) return;
  SayOverStall(answer.why ? answer.why : otherwise);
}

void TShower::TakeIn(TPlaceUser& user, const TCustomerPtr& carried) {
  customer_ = carried;
  const TGamePoint at = GetPosition();
  user.Sprite().SetPosition(static_cast<float>(at.x), static_cast<float>(at.y + kCustomerDropY));
  user.SetHome(at.x, at.y + kCustomerDropY);
  user.UseShower(true, std::static_pointer_cast<TShower>(TBrellumStateAnim::shared_from_this()));
  PlayState(kStateRunning);
  if (LevelOf(*this)) LevelOf(*this)->SetCursor(0);
}

bool TShower::OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) {
  // Let go, she hangs over no stall any more.
  LightRing(false);
  if (!IsOnShower(point)) return false;
  const TDropAnswer answer = AnswerDrop(carried);
  TPlaceUser* user = PlaceUserOf(carried);
  if (answer.outcome == TDropOutcome::kSeats) {
    TakeIn(*user, carried);
    return true;
  }
  // The customer goes back where it came from; the player learns why it was not taken.
  if (answer.outcome == TDropOutcome::kNotWanted) user->ComplainUnlessDone();  // her angry look
  if (answer.why) SayOverStall(answer.why);
  // One turned away from a stall she cannot use now goes back to the workout on her machine.
  if (answer.outcome == TDropOutcome::kNotWanted || answer.outcome == TDropOutcome::kTaken)
    if (const std::shared_ptr<TMachines> machine = user->GetMachine()) machine->ResumeWorkout();
  return true;
}

bool TShower::OnMouseUp(const TGamePoint& point) {
  (void)point;
  return false;
}

bool TShower::OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) {
  const bool disaster = GetState() == kStateDisaster;
  if (IsOnShower(point)) {
    // Only a customer the shower would take is shown in the stall: one it would send back
    // stays under the pointer, drawn faint (else, hanging inside the stall's frame, she would
    // look taken in).
    TPlaceUser* user = PlaceUserOf(carried);
    const bool takes = user && AnswerDrop(carried).looksSeated;
    if (user) user->SetRefusedLook(!takes);
    // As under a machine, the ring lights where the drop takes her.
    LightRing(takes);
    if (takes && user->Sprite().GetState() != 9) {
      const TGamePoint at = GetPosition();
      TBrellumStateAnim& sprite = user->Sprite();
      sprite.SetPosition(static_cast<float>(at.x + GetWidth() / 2 - sprite.GetWidth() / 2),
                         static_cast<float>(at.y + kCustomerDropY));
    }
    if (disaster && alertIcon_ && alertIcon_->GetFrame() == kAlertShown) alertIcon_->ShowFrame(0, kAlertHovered);
    return true;
  }
  LightRing(false);
  if (disaster && alertIcon_ && alertIcon_->GetFrame() == kAlertHovered) alertIcon_->ShowFrame(0, kAlertShown);
  return false;
}

bool TShower::OnMouseMove(const TGamePoint& point) {
  (void)point;
  return false;
}

void TShower::PlaySound(const std::shared_ptr<TSound>& sound) {
  if (sound) sound->Play(false);
}
