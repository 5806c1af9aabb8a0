#include "game/gym/machines/machines.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/string_table.h"
#include "core/sound/sound.h"
#include "core/sprite/text_sprite.h"
#include "game/asset_source/game_asset_source.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/customer_queue.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/object_tags.h"
#include "game/gym/model/place_user.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr int kColumnX[] = {60, 260, 460, 500};
constexpr int kRowY[] = {270, 380, 490, 530};
constexpr int kGridSize = 4;

constexpr const char* kCheckmark = "assets/images/backgrounds/themes/common/checkmark.xml";
constexpr const char* kTrainingEffect = "assets/images/fx/fx_speed/speed.xml";
constexpr const char* kLocator = "assets/images/machines/locator/normal.xml";
constexpr const char* kDirtSpots[] = {"assets/images/fx/fx_dirty/dirty01.xml", "assets/images/fx/fx_dirty/dirty02.xml",
                                      "assets/images/fx/fx_dirty/dirty03.xml"};
constexpr const char* kMachineSound = "assets/audio/sfx/machine_fix.ogg";
constexpr const char* kOutlineOpen = "<outline color=\"000000\" size=\"2\">";
// Said over a free, clean machine clicked.
constexpr const char* kFreeMachineLabel = "clickFreeMachine";
// Said over a machine clicked while Kesh cleans it.
constexpr const char* kBeingCleanedLabel = "beingCleaned";
// What a machine says while the customer on it runs off: it keeps her place until she has left.
constexpr const char* kLeavingLabel = "machineLeaving";
constexpr int kSoundGroup = 1000;
constexpr float kDirtStep = 0.02f;
constexpr int kLayerBadge = 1;
// The room a tick that makes way for Kesh leaves between itself and her picture.
constexpr int kTickClearance = 2;
constexpr int kLayerTrainingEffect = -5;
constexpr int kLayerDirt = 1000;
constexpr int kLayerLocator = -1000;
constexpr int kLayerMessage = 2;
// The locator's two frames: lit under a carried customer the machine would take, plain otherwise.
constexpr int kLocatorLit = 0;
constexpr int kLocatorPlain = 1;
// A mat lies flat in front of its row: its picture reaches this far below the row's line.
constexpr int kMatBelowRow = 25;
// A customer parked on the mat stands on its right end, her feet on its front half. At the
// mat's own place her feet would hang off its front edge, and the customer on the machine
// below, whose hearts and goal bars rise to the mat's left half, would wear them across her.
constexpr int kMatStandRight = 47;
constexpr int kMatStandUp = 15;
// How far in from the locator's right end the colour-match count stands.
constexpr int kCountFromRight = 35;
// The room a refusal's word leaves between itself and the pointer's hand, and how near the
// machine's top it may rise (higher, it would lie among the marks of the machine above).
constexpr int kWordBesideHand = 4;
constexpr int kWordHighest = 14;

int GridValue(const int (&table)[kGridSize], int index, const char* what) {
  if (index < 0 || index >= kGridSize) {
    DebugLog("TMachines: %s %d is off the grid", what, index);
    index = std::clamp(index, 0, kGridSize - 1);
  }
  return table[index];
}

std::shared_ptr<TSound> LoadMachineSound() { return LoadGameSound(kMachineSound, true, kSoundGroup); }

// The workout a machine of this definition gives. Its kind (by "nID") decides the customer's
// poses and the goals she fills, so a definition whose "nWorkOutType" names another workout
// would take customers the machine cannot train: it is logged, and the kind's workout holds.
// A number of no kind keeps the definition's workout: a customer on such a machine keeps the
// poses and the workout of her last one.
int WorkOutTypeOf(const str& name, const TMachineDefinition& definition) {
  const TMachineKindInfo* kind = MachineKindOfNumber(definition.kindNumber);
  if (!kind) {
    DebugLog("TMachines: ERROR: \"%s\" has nID %d, which is in no machine kind's range of numbers", name.c_str(),
             definition.kindNumber);
    return definition.workOutType;
  }
  if (definition.workOutType != kind->goal) {
    DebugLog("TMachines: ERROR: \"%s\" has nWorkOutType %d, but its nID %d makes it a %s, whose workout is %d; %d is "
             "used instead",
             name.c_str(), definition.workOutType, definition.kindNumber, kind->name, kind->goal, kind->goal);
    return kind->goal;
  }
  return definition.workOutType;
}

}  // namespace

TMachines::TMachines(int layer) : TBrellumStateAnim(layer) { SetKind(kTagMachine); }

TMachines::~TMachines() = default;

std::shared_ptr<TMachines> TMachines::Create(const TGymObjectEntry& entry, int layer) {
  auto machine = std::make_shared<TMachines>(layer);
  machine->name_ = entry.name;
  machine->column_ = entry.column;
  machine->row_ = entry.row;
  return machine;
}

std::shared_ptr<TMachines> TMachines::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TMachines>(sprite);
}

int TMachines::MachineGroupOfKind(int kindNumber) {
  const TMachineKindInfo* info = MachineKindOfNumber(kindNumber);
  return info ? info->soundGroup : -1;
}

int TMachines::ColumnX(int column) { return GridValue(kColumnX, column, "column"); }
int TMachines::RowY(int row) { return GridValue(kRowY, row, "row"); }

void TMachines::KeepBadgeClearOf(const TRect& covered) {
  if (!taskBadge_) return;
  const TRect badge = taskBadge_->GetScreenBounds(-1);
  const bool across = badge.left < covered.right && covered.left < badge.right;
  if (!across || badge.bottom <= covered.top || badge.top >= covered.bottom) return;
  const TGamePoint at = taskBadge_->GetPosition();
  taskBadge_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y - (badge.bottom - covered.top)));
  tickHome_ = taskBadge_->GetPosition();
}

void TMachines::KeepTickClearOfHeroine() {
  if (!taskBadge_) return;
  taskBadge_->SetPosition(static_cast<float>(tickHome_.x), static_cast<float>(tickHome_.y));
  if (!taskBadge_->IsVisible() || !LevelOf(*this)) return;
  const std::optional<TRect> her = LevelOf(*this)->GetHeroineStandingArea();
  if (!her) return;
  // The tick's place and the picture are both in the level's space, the machine's parts
  // relative to the machine.
  const TGamePoint at = GetPosition();
  const TRect own = BadgeMarkBounds(*taskBadge_);
  const TRect mark(own.left + at.x, own.top + at.y, own.right + at.x, own.bottom + at.y);
  if (!mark.Overlaps(*her)) return;
  int aside = her->right + kTickClearance - mark.left;
  const int viewWidth = LevelOf(*this)->GetViewWidth();
  if (viewWidth > 0 && mark.right + aside > viewWidth) aside = her->left - kTickClearance - mark.right;
  taskBadge_->SetPosition(static_cast<float>(tickHome_.x + aside), static_cast<float>(tickHome_.y));
}

void TMachines::Setup(int layer) {
  upgradeLevel_ = UpgradeDigitOf(name_);
  if (upgradeLevel_ == 9) {
    special_ = true;
    upgradeLevel_ = 1;
    name_ = WithLastCharacter(name_, str::Format("%d", upgradeLevel_));
  }
  LoadDefinition(name_);

  if (taskBadge_) RemoveChild(taskBadge_);
  // The tick, its number, the match count and the messages are drawn above every object of
  // the gym (a customer on the machine below would hide them).
  taskBadge_ = TBrellumStateAnim::Create(layer + kLayerBadge);
  taskBadge_->SetDrawnLater(true);
  taskBadge_->AddState(kCheckmark);
  AddChild(taskBadge_);

  if (trainingEffect_) RemoveChild(trainingEffect_);
  trainingEffect_ = TBrellumStateAnim::Create(layer + kLayerTrainingEffect);
  trainingEffect_->AddState(kTrainingEffect);
  AddChild(trainingEffect_);
  trainingEffect_->SetVisible(false);
  trainingEffect_->SetPosition(0, 0);

  if (workOutType_ != kWorkOutMat) MakeDirtSpots(layer);

  // The badge hangs at the bottom-right corner of the machine's frame; a mat's at its row's
  // line, as every other machine's (lower, it would lie where the customer on the machine
  // below shows its request).
  const TRect bounds = GetBounds(-1);
  const TGamePoint at = GetPosition();
  const int belowRow = workOutType_ == kWorkOutMat ? kMatBelowRow : 0;
  taskBadge_->SetPosition(static_cast<float>(bounds.left - at.x + GetWidth()),
                          static_cast<float>(bounds.top - at.y + GetHeight() - belowRow));
  tickHome_ = taskBadge_->GetPosition();
  taskBadge_->SetVisible(false);
  SetPendingTasks(0);

  // The count stands left of the tick, a few characters' room from it: on the locator's
  // bottom edge; on a mat by its right end, on the line of the other machines' counts.
  // Nearer the tick, " x2" and its number read as one mark ("x2 2"); at the locator's left end
  // it would lie under the goal bars of the customer on the machine below.
  if (locator_)
    colorMatches_.Build(*locator_, locator_->GetWidth() - kCountFromRight, locator_->GetHeight() - 17);
  else
    colorMatches_.Build(*this, GetWidth() - kCountFromRight - 18, 80);

  if (!seatSound_) seatSound_ = LoadMachineSound();
  for (auto& sound : groupSounds_) sound = LoadMachineSound();
  if (!refusalSound_) refusalSound_ = LoadMachineSound();

  if (IsPlaceholder() || special_) SetVisible(false);
}

void TMachines::MakeDirtSpots(int layer) {
  const int halfWidth = GetWidth() / 2;
  struct Start {
    float alpha;
    int direction;
  };
  const Start starts[] = {{1.0f, -1}, {0.0f, 1}, {0.5f, 1}};
  for (int i = 0; i < 3; ++i) {
    DirtSpot& spot = dirtSpots_[static_cast<size_t>(i)];
    if (spot.sprite) RemoveChild(spot.sprite);
    spot.sprite = TBrellumStateAnim::Create(layer + kLayerDirt);
    spot.sprite->AddState(kDirtSpots[i]);
    AddChild(spot.sprite);
    spot.alpha = starts[i].alpha;
    spot.direction = starts[i].direction;
    // The three spots scatter around the frame's middle, y first as the rolls come.
    int x = 0;
    int y = 0;
    if (i == 0) {
      y = std::rand() % 26 + 20;
      x = halfWidth - (std::rand() % 11 + 15);
    } else if (i == 1) {
      y = std::rand() % 21;
      x = halfWidth;
    } else {
      y = std::rand() % 16 + 25;
      x = halfWidth + (std::rand() % 11 + 15);
    }
    spot.sprite->SetPosition(static_cast<float>(x), static_cast<float>(y));
    spot.sprite->SetVisible(false);
    spot.sprite->GetSpec().alpha = spot.alpha;
    spot.sprite->ShowFrame(0, 0);
  }
}

void TMachines::LoadDefinition(const str& name) {
  const int digit = UpgradeDigitOf(name);
  TMachineDefinition definition;
  const str definitionName = DefinitionNameOf(name);
  const bool defined = ReadMachineDefinition(definitionName, &definition);

  const str& assetPath = definition.assetPath;
  const str secondPath = WithLastCharacter(assetPath, "2");
  const str thirdPath = WithLastCharacter(assetPath, "3");
  kindNumber_ = definition.kindNumber;
  // A missing definition is logged where it is read, and its machine takes nobody.
  workOutType_ = defined ? WorkOutTypeOf(definitionName, definition) : definition.workOutType;
  modifier_ = digit == 0 ? 0.0f : definition.modifier;
  cost_ = definition.cost;

  const bool mat = workOutType_ == kWorkOutMat;
  ClearStates();
  if (digit != 0) {
    AddState(assetPath + "/normal.xml");
    AddState(secondPath + "/normal.xml");
    AddState(assetPath + (mat ? "/normal.xml" : "/running.xml"));
    if (!mat) {
      AddState(assetPath + "/broken.xml");
      AddState(assetPath + "/dirty.xml");
    }
    PlayLoop(kStateNormal);
  } else {
    AddState((mat ? thirdPath : assetPath) + "/normal.xml");
    ShowFrame(kStateNormal, 0);
  }

  // The frame's bottom edge lies on the row's line (25 pixels lower for a mat).
  SetPosition(0, 0);
  const int bottom = GetBounds(-1).bottom;
  const int y = RowY(row_) - bottom + (mat ? kMatBelowRow : 0);
  SetPosition(static_cast<float>(ColumnX(column_)), static_cast<float>(y));

  if (!mat) MakeLocator();
}

void TMachines::MakeLocator() {
  if (locator_) {
    RemoveChild(locator_);
    locator_->RemoveAllChildren();
    locator_.reset();
  }
  locator_ = TUnderlayerAnimSprite::Create(GetLayer() + kLayerLocator);
  locator_->AddState(kLocator);
  AddChild(locator_);
  locator_->ShowFrame(0, 1);
  // Centred under the machine, 13 pixels to the left; integer halves throughout.
  const TRect machine = GetBounds(-1);
  const TRect locator = locator_->GetBounds(-1);
  const TGamePoint at = GetPosition();
  const int locatorHeight = locator.bottom - locator.top;
  const int x = machine.left + (machine.right - machine.left) / 2 - (locator.right - locator.left) / 2 - at.x - 13;
  const int y = machine.bottom - locatorHeight / 2 - locatorHeight / 5 - at.y;
  locator_->SetPosition(static_cast<float>(x), static_cast<float>(y));
  locator_->SetColorCode(colorCode_);
  locator_->SetVisible(true);
}

void TMachines::Update(int elapsedMs) {
  if (GetState() == kStateDirty) {
    for (DirtSpot& spot : dirtSpots_) {
      if (!spot.sprite) continue;
      if (spot.direction > 0) {
        spot.alpha += kDirtStep;
        if (spot.alpha >= 1.0f) spot.alpha = 1.0f, spot.direction = -1;
      } else {
        spot.alpha -= kDirtStep;
        if (spot.alpha <= 0.0f) spot.alpha = 0.0f, spot.direction = 1;
      }
      spot.sprite->GetSpec().alpha = spot.alpha;
    }
  }

  CountDownMessage(elapsedMs);

  if (LevelOf(*this)) {
    const std::shared_ptr<TBrellumStateAnim> clean = LevelOf(*this)->GetCleanEffect();
    if (clean && clean->IsVisible() && !clean->IsPlaying(-1)) {
      clean->SetVisible(false);
      clean->SetPosition(0, 0);
    }
  }

  if (trainingEffect_ && trainingEffect_->IsVisible() && !trainingEffectRequested_) trainingEffect_->SetVisible(false);
  trainingEffectRequested_ = false;
  KeepTickClearOfHeroine();
}

void TMachines::CountDownMessage(int elapsedMs) {
  if (!messageText_ || !messageText_->IsVisible()) return;
  messageCountdownMs_ -= elapsedMs;
  if (messageCountdownMs_ < 1) {
    messageCountdownMs_ = kMessageTimeMs;
    messageText_->SetVisible(false);
  }
}

void TMachines::UpdateHitRect() {
  if (workOutType_ == kWorkOutMat) {
    obstacleRect_ = GetBounds(-1);
    obstacleRect_.left -= 20;
    obstacleRect_.top -= 15;
  } else if (locator_) {
    obstacleRect_ = locator_->GetScreenBounds(-1);
  } else {
    obstacleRect_ = GetBounds(-1);
  }
}

void TMachines::ReleaseCustomer() {
  if (GetState() != kStateDirty && workOutType_ != kWorkOutMat) SetDirty(true);
  customer_.reset();
}

void TMachines::StartRunning() { PlayLoop(kStateRunning); }

void TMachines::SetBroken(bool broken) {
  if (broken) PlayLoop(kStateBroken);
}

void TMachines::SetDirty(bool dirty) {
  if (dirty) {
    if (GetState() == kStateBroken) {
      dirtPending_ = true;
      return;
    }
    // Dirt is counted once: a second call on a dirty machine would leave a count that no
    // cleaning takes back, and the level could never end.
    if (GetState() == kStateDirty) return;
    if (LevelOf(*this)) LevelOf(*this)->AddCleanupCount(1);
    PlayLoop(kStateDirty);
    GetSpec().color = TColor{0.5f, 0.5f, 0.5f, 1.0f};
    for (DirtSpot& spot : dirtSpots_)
      if (spot.sprite) spot.sprite->SetVisible(true);
    return;
  }
  const bool wasDirty = GetState() == kStateDirty;
  dirtPending_ = false;
  beingCleaned_ = false;
  // A refusal said while it was dirty no longer holds once it is clean.
  if (wasDirty && messageText_) messageText_->SetVisible(false);
  if (LevelOf(*this) && wasDirty) LevelOf(*this)->AddCleanupCount(-1);
  PlayLoop(kStateNormal);
  GetSpec().color = TColor{1, 1, 1, 1};
  if (LevelOf(*this)) {
    if (const std::shared_ptr<TBrellumStateAnim> clean = LevelOf(*this)->GetCleanEffect()) {
      const TGamePoint at = GetPosition();
      clean->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y), kAnchorDefault);
      clean->SetVisible(true);
      clean->Play(0, 1);
    }
  }
  for (DirtSpot& spot : dirtSpots_)
    if (spot.sprite) spot.sprite->SetVisible(false);
}

void TMachines::FinishRepair() {
  if (customer_ && LevelOf(*this)) {
    TPlaceUser* user = PlaceUserOf(customer_);
    user->SetEnergy(user->GetEnergy() + TruncateToInt(LevelOf(*this)->GetTuning().energyBonusRepair));
  }
  if (dirtPending_ && GetState() != kStateDirty) SetDirty(true);
  if (customer_) ResumeWorkout();
}

void TMachines::ResumeWorkout() {
  if (!customer_ || PlaceUserOf(customer_)->IsLeaving()) return;
  const TCustomerPtr customer = customer_;
  PlaceUserOf(customer)->SeatOnMachine(workOutType_, modifier_, kindNumber_, std::static_pointer_cast<TMachines>(shared_from_this()));
}

void TMachines::OnCustomerEvent(int code, int x, int y) {
  // One walking off her machine (out of hearts, or done) keeps it until she is off it, but is
  // no neighbour any more: a cheer or a sweat would score or cost her as she goes.
  if (!customer_ || PlaceUserOf(customer_)->IsLeaving()) return;
  const TCustomerPtr customer = customer_;
  if (code == kEventSweat)
    PlaceUserOf(customer)->OnSweatPenalty(x, y);
  else if (code == kEventRelationship1 || code == kEventRelationship2)
    PlaceUserOf(customer)->OnRelationshipBonus(x, y, code);
}

void TMachines::SetMatchColor(int code) {
  colorCode_ = code;
  if (locator_)
    locator_->SetColorCode(code);
  else if (workOutType_ == kWorkOutMat)
    SetColorCode(code);
}

void TMachines::AddColorMatch() { colorMatches_.Add(); }

TRect TMachines::GetTickPlace() { return taskBadge_ ? taskBadge_->GetScreenBounds(0) : TRect(0, 0, 0, 0); }

TRect TMachines::GetMatchCountPlace() const {
  TRect place = colorMatches_.Place();
  // The count hangs from the locator, or from a mat itself.
  TGamePoint origin = GetPosition();
  if (locator_) {
    const TGamePoint locator = locator_->GetPosition();
    origin = TGamePoint{origin.x + locator.x, origin.y + locator.y};
  }
  return TRect(place.left + origin.x, place.top + origin.y, place.right + origin.x, place.bottom + origin.y);
}

TGamePoint TMachines::GetSeatPoint() const {
  const TGamePoint at = GetPosition();
  if (workOutType_ != kWorkOutMat) return at;
  return TGamePoint{at.x + kMatStandRight, at.y - kMatStandUp};
}

void TMachines::ResetColorMatch() { colorMatches_.Reset(); }

void TMachines::SetPendingTasks(int count) {
  count = std::max(count, 0);
  const int before = GetPendingTasks();
  TBrellumStateAnim::SetPendingTasks(count);
  if (!taskBadge_) return;
  if (count == 0) {
    taskBadge_->SetVisible(false);
    taskBadge_->RemoveAllChildren();
    taskNumber_.earlier.clear();
    taskNumber_.text.reset();
    return;
  }
  taskNumber_.Follow(*taskBadge_, LevelOf(*this), before, count);
}

void TMachines::AdvanceTaskNumber() {
  if (taskBadge_) taskNumber_.CountDown(*taskBadge_);
}

bool TMachines::ShowTrainingEffect(float factor) {
  if (!customer_) return false;
  PlaceUserOf(customer_)->SetTrainingFactor(factor);
  trainingEffectRequested_ = true;
  if (trainingEffect_ && !trainingEffect_->IsVisible()) {
    trainingEffect_->SetVisible(true);
    trainingEffect_->PlayLoop(0);
  }
  return true;
}

void TMachines::ShowFullOfWater() { ShowMessage("fullofWater", true); }

void TMachines::ShowMessage(const str& label, bool outlined, const std::optional<TGamePoint>& pointer) {
  const TPlatform* platform = TPlatform::GetInstance();
  const TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  const str body = strings ? strings->GetString(label) : label;
  const str text = outlined ? str(kOutlineOpen) + body + "</outline>" : body;

  // The countdown is left as it is: only a refusal restarts it (and Update, when it runs
  // out), so a message shown meanwhile goes with the time left.
  if (messageText_) RemoveChild(messageText_);
  messageText_ = TMovingParticle::Create(GetLayer() + kLayerMessage);
  messageText_->SetDrawnLater(true);
  AddChild(messageText_);
  messageText_->SetVisible(true);
  const int x = GetWidth() / 2;
  int y = GetHeight() / 2;
  const auto write = [&] {
    messageText_->SetPositionInt(x, y);
    messageText_->RemoveAllChildren();
    messageText_->SetFloatingText(text, x, y, 0.08f, 16, 400, TColor{1, 1, 1, 1}, 1);
  };
  write();
  // The pointer's hand hangs below its point: a word said where the customer was let go would
  // lie under it. It goes just above the hand, or, where that would take it up among the marks
  // of the machine above (its count, its tick), just below it, still over this machine.
  if (!pointer || !messageText_->GetText()) return;
  const TGamePoint at = GetPosition();
  const TRect lines = MessageLines();
  const TRect hand = TLevelModel::PointerHandAt(*pointer);
  if (lines.bottom <= lines.top || !lines.Overlaps(hand)) return;
  const int up = lines.bottom - (hand.top - kWordBesideHand);
  if (lines.top - up >= at.y + kWordHighest)
    y -= up;
  else
    y += hand.bottom + kWordBesideHand - lines.top;
  write();
}

TRect TMachines::MessageLines() const {
  const TGamePoint at = GetPosition();
  const TDrawSpec machine(TVec2{static_cast<float>(at.x), static_cast<float>(at.y)}, 1.0f, 1.0f, 0);
  return messageText_->GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(messageText_->GetSpec(), machine));
}

std::optional<TRect> TMachines::ShownMessageArea() const {
  if (!IsVisible() || !messageText_ || !messageText_->IsVisible() || !messageText_->GetText()) return std::nullopt;
  const TRect lines = MessageLines();
  if (lines.right <= lines.left || lines.bottom <= lines.top) return std::nullopt;
  return lines;
}

void TMachines::PlaySound(const std::shared_ptr<TSound>& sound) {
  if (sound) sound->Play(false);
}

bool TMachines::IsPlaceholder() const { return UpgradeDigitOf(name_) == 0; }

TRect TMachines::GetPressArea() const {
  const TGamePoint at = GetPosition();
  if (workOutType_ == kWorkOutMat) return TRect(at.x - 12, at.y + 12, at.x + 92, at.y + 112);
  return TRect(at.x, at.y + 20, at.x + 120, at.y + 110);
}

bool TMachines::IsOnMachine(const TGamePoint& point) const {
  return IsVisible() && GetPressArea().Contains(point.x, point.y);
}

TBrellumStateAnim* TMachines::GetDirtSpot(int index) const {
  if (index < 0 || index >= static_cast<int>(dirtSpots_.size())) return nullptr;
  return dirtSpots_[static_cast<size_t>(index)].sprite.get();
}

bool TMachines::OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) {
  (void)carried;
  return IsOnMachine(point);
}

bool TMachines::OnMouseDown(const TGamePoint& point) {
  (void)point;
  return false;
}

TDropAnswer TMachines::AnswerDrop(const TCustomerPtr& carried) const {
  TPlaceUser* user = PlaceUserOf(carried);
  if (!user) return {};
  const bool workLeft = !user->AreGoalsOfKindDone(workOutType_);
  if (customer_ == carried) {
    // Back on her own place she goes back to it, and works on there while it has work for
    // her; with none left she only stands there, and the word says what she needs instead.
    if (workLeft) return TDropAnswer::OwnPlace();
    return TDropAnswer::Refused(TDropOutcome::kNotWanted, StillToDoLabel(*user));
  }
  if (customer_) {
    // One out of hearts keeps the machine until she has walked off it, a few moments on:
    // the word says so rather than that someone works out there.
    const bool leaving = PlaceUserOf(customer_)->IsOutOfPlay();
    return TDropAnswer::Refused(TDropOutcome::kTaken, leaving ? kLeavingLabel : "dropTaken");
  }
  if (!user->AcceptsWorkout(workOutType_) || !workLeft)
    return TDropAnswer::Refused(TDropOutcome::kNotWanted, StillToDoLabel(*user));
  if (IsBroken()) return TDropAnswer::Refused(TDropOutcome::kOutOfOrder, "brokenMachine");
  if (IsDirty()) return TDropAnswer::Refused(TDropOutcome::kOutOfOrder, beingCleaned_ ? kBeingCleanedLabel : "dirtyMachine");
  return TDropAnswer::Seats();
}

void TMachines::SayWhyNotTaken(const char* label, const TGamePoint& dropPoint) {
  messageCountdownMs_ = kMessageTimeMs;
  ShowMessage(label, true, dropPoint);
  PlaySound(refusalSound_);
}

void TMachines::RefuseDrop(const TCustomerPtr& carried, const char* otherwise, const TGamePoint& dropPoint) {
  const TDropAnswer answer = AnswerDrop(carried);
  if (answer.outcome == TDropOutcome::kNoCustomer || answer.outcome == TDropOutcome::kOwnPlace) return;
  SayWhyNotTaken(answer.why ? answer.why : otherwise, dropPoint);
}

void TMachines::Seat(TPlaceUser& user, const TCustomerPtr& carried) {
  if (LevelOf(*this)) LevelOf(*this)->SetCursor(0);
  customer_ = carried;
  const TGamePoint at = GetSeatPoint();
  user.Sprite().SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  user.SetHome(at.x, at.y);
  user.SeatOnMachine(workOutType_, modifier_, kindNumber_, std::static_pointer_cast<TMachines>(shared_from_this()));
  if (LevelOf(*this)) {
    if (TCustomerQueue* line = LevelOf(*this)->GetCustomerQueue()) {
      line->RemoveFromQueue(carried);
      line->LayoutQueue();
    }
  }
  PlaySound(seatSound_);
  // Kinds outside the four sound groups have no group sound: the seat sound stands alone.
  const int group = MachineGroupOfKind(kindNumber_);
  if (group >= 0 && group < kGroupSoundCount) PlaySound(groupSounds_[static_cast<size_t>(group)]);
}

bool TMachines::OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) {
  if (!IsOnMachine(point)) return false;
  const TDropAnswer answer = AnswerDrop(carried);
  TPlaceUser* user = PlaceUserOf(carried);
  switch (answer.outcome) {
    case TDropOutcome::kNoCustomer:
      OnClicked();
      return true;
    case TDropOutcome::kSeats:
      Seat(*user, carried);
      return true;
    case TDropOutcome::kOutOfOrder:
      // She wanted this machine: she waits afresh, for it or another.
      if (LevelOf(*this)) LevelOf(*this)->SetCursor(0);
      user->ResetWaitTimer();
      user->SetState(0);
      break;
    default:
      break;
  }
  // A drop is no click: letting go of a customer carried here sends the heroine nowhere (a
  // click comes with nobody carried). The customer goes back where it was picked up (its own
  // release), and the machine says why it did not take it.
  if (answer.why) SayWhyNotTaken(answer.why, point);
  return true;
}

bool TMachines::HasJobForClick() const {
  // One Kesh is cleaning has her already: a second visit would find it clean.
  const bool needsWork = !customer_ && ((IsDirty() && !beingCleaned_) || IsBroken());
  // One running off has nothing more for Kesh; one out of hearts still takes a towel.
  const bool canTrain = customer_ && !IsDirty() && !PlaceUserOf(customer_)->IsLeaving();
  return needsWork || canTrain;
}

void TMachines::OnClicked() {
  if (!LevelOf(*this)) return;
  if (HasJobForClick()) {
    if (THeroineTaskQueue* tasks = LevelOf(*this)->GetTaskQueue()) tasks->AddTask(this);
    return;
  }
  if (LevelOf(*this)->GetState() == kLevelUpgradeScreen) return;
  // Its customer runs off: it is free once she has gone.
  if (customer_ && PlaceUserOf(customer_)->IsLeaving()) {
    messageCountdownMs_ = kMessageTimeMs;
    ShowMessage(kLeavingLabel, true);
    return;
  }
  // Free and clean, it has nothing for Kesh: the machine says what it is for instead, or, while
  // she cleans it, that she is at it.
  if (customer_ || SayIfBeingCleaned()) return;
  messageCountdownMs_ = kMessageTimeMs;
  ShowMessage(kFreeMachineLabel, true);
}

bool TMachines::SayIfBeingCleaned() {
  if (customer_ || !beingCleaned_ || !IsDirty()) return false;
  messageCountdownMs_ = kMessageTimeMs;
  ShowMessage(kBeingCleanedLabel, true);
  return true;
}

bool TMachines::OnMouseUp(const TGamePoint& point) {
  (void)point;
  return false;
}

bool TMachines::OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) {
  if (!IsOnMachine(point)) {
    LetGoOfPointer(carried);
    return false;
  }
  hovered_ = true;
  TPlaceUser* user = PlaceUserOf(carried);
  // The customer is shown on the machine, and its ring lights, only where a drop would leave
  // it working out; over a machine that would refuse her she hangs under the pointer.
  const bool seats = AnswerDrop(carried).looksSeated;
  if (user) user->SetRefusedLook(!seats);
  if (seats) {
    const int workoutPose = user->FirstWorkoutPose(kindNumber_);
    const TGamePoint at = GetSeatPoint();
    user->Sprite().SetPosition(static_cast<float>(at.x), static_cast<float>(at.y), kAnchorDefault);
    if (user->Sprite().GetState() != workoutPose) user->ShowStateFrame(workoutPose, 0);
  }
  const int ringFrame = (seats || !user) ? kLocatorLit : kLocatorPlain;
  if (locator_ && !(locator_->GetState() == 0 && locator_->GetFrame() == ringFrame)) locator_->ShowFrame(0, ringFrame);
  return true;
}

void TMachines::LetGoOfPointer(const TCustomerPtr& carried) {
  if (LevelOf(*this) && LevelOf(*this)->GetState() == kLevelUpgradeScreen) {
    OnPointerHook();
    return;
  }
  TPlaceUser* user = PlaceUserOf(carried);
  if (hovered_ && user && user->Sprite().GetState() == user->FirstWorkoutPose(kindNumber_)) {
    hovered_ = false;
    user->SetState(5);
  }
  if (locator_ && !(locator_->GetState() == 0 && locator_->GetFrame() == kLocatorPlain))
    locator_->ShowFrame(0, kLocatorPlain);
}

bool TMachines::OnMouseMove(const TGamePoint& point) {
  (void)point;
  return false;
}
