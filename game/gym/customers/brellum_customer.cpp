#include "game/gym/customers/brellum_customer.h"

#include <algorithm>
#include <cmath>

#include "core/base/log.h"
#include "core/script/lua_table.h"
#include "core/sound/sound.h"
#include "game/asset_source/game_asset_source.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/model/object_tags.h"

namespace {

constexpr const char* kArtFolder = "assets/images/characters/customers/";
constexpr const char* kEnergyBarAnimation = "assets/images/characters/icons/goal.xml";
constexpr const char* kCardioBarAnimation = "assets/images/characters/icons/cardio.xml";
constexpr const char* kStrengthBarAnimation = "assets/images/characters/icons/strength.xml";
constexpr const char* kPlateAnimation = "assets/images/characters/icons/plate.xml";
constexpr const char* kBadgeAnimation = "assets/images/backgrounds/themes/common/checkmark.xml";
constexpr const char* kCustomerSound = "assets/audio/sfx/machine_fix.ogg";
constexpr int kBarLayer = 1;
// The card under the hearts and bars reaches this far past them at the sides, and below the
// hearts; a frame of its picture is this card for the hearts and as many bars as its number
// (up to one a goal), standing on the frame's bottom edge.
constexpr int kPlateSide = 3;
constexpr int kPlateBelow = 2;
constexpr int kPlateFrameHeight = 39;
constexpr int kPlateBarRow = 8;
constexpr int kPlateHeartsRow = 10;
// The hearts and goal bars start this far left of the customer's frame: clear of the marks a
// machine shows beside her and of a neighbour on the mat.
constexpr int kHeartsX = -5;
constexpr int kBadgeX = 0;
constexpr int kBadgeY = 15;

// The animation file of each state, without the layer suffix.
constexpr const char* kStateFiles[TBrellumCustomer::kStateCount] = {
    "stand/idle1",          "stand/angry1",         "stand/panic1",         "stand/idle0",
    "rollover/rollover1",   "stand/idle1",          "strech/stretch1",      "stand/runaway1",
    "stand/runaway2",       "stand/idle0",          "trendmill/treadmill1", "trendmill/treadmill2",
    "trendmill/treadmill3", "bench/bench1",         "bench/bench2",         "bench/bench3",
    "rowing/rowing1",       "rowing/rowing2",       "rowing/rowing3",
};

// What a bar shows relative to its position: its state's drawn frames, else its frame.
TRect ShownPart(TBrellumStateAnim& bar) {
  const TRect drawn = bar.GetStateDrawnBounds(0);
  if (drawn.right > drawn.left) return drawn;
  const TRect frame = bar.GetBounds(0);
  const TGamePoint at = bar.GetPosition();
  return TRect(frame.left - at.x, frame.top - at.y, frame.right - at.x, frame.bottom - at.y);
}

}  // namespace

TBrellumCustomer::TBrellumCustomer(const TCustomerEntry& entry, int layer) : TBrellumStateAnim(layer) {
  Construct(entry);
}

TBrellumCustomer::TBrellumCustomer(const str& typeName, int layer) : TBrellumStateAnim(layer) {
  TCustomerEntry entry;
  entry.typeName = typeName;
  Construct(entry);
}

TBrellumCustomer::~TBrellumCustomer() = default;

std::shared_ptr<TBrellumCustomer> TBrellumCustomer::CreateFromEntry(const TLuaTable& entry, int layer) {
  return CreateFromEntry(ReadCustomerEntry(entry), layer);
}

std::shared_ptr<TBrellumCustomer> TBrellumCustomer::CreateFromEntry(const TCustomerEntry& entry, int layer) {
  return std::make_shared<TBrellumCustomer>(entry, layer);
}

std::shared_ptr<TBrellumCustomer> TBrellumCustomer::CreateByType(const str& typeName) {
  return std::make_shared<TBrellumCustomer>(typeName, 1);
}

std::shared_ptr<TBrellumCustomer> TBrellumCustomer::GetSelf() {
  return std::static_pointer_cast<TBrellumCustomer>(weak_from_this().lock());
}

void TBrellumCustomer::Construct(const TCustomerEntry& entry) {
  // The places below this folder find a customer's place-user face through the model.
  SetPlaceUserLookup(&TBrellumCustomer::AsPlaceUser);
  SetKind(kTagCustomer);
  arrivalDelaySeconds_ = entry.arrivalDelaySeconds;
  requestAt_ = entry.requestAt;
  sweatAt_ = entry.sweatAt;
  tvAt_ = entry.tvAt;
  colour_ = entry.colour;
  typeName_ = entry.typeName;

  TCustomerDefinition definition;
  LoadCustomerDefinition(typeName_, definition);
  artName_ = CustomerArtName(typeName_, definition);
  id_ = definition.id;
  goals_ = definition.goals;
  favouriteMachine_ = definition.favouriteMachine;
  sweaty_ = definition.sweaty;
  payment_ = definition.payment;
  selectable_ = definition.selectable;
  maxEnergy_ = std::max(definition.maxEnergy, 0);
  decayWorkingOut_ = definition.decayWorkingOut;
  energy_ = std::clamp(definition.startingEnergy, 0, maxEnergy_);
  goalFillRate_ = definition.goalFillRate;
  waitDecayMs_ = definition.waitDecayMs;
  specialRequest_ = definition.specialRequest;
  waitCountdownMs_ = waitDecayMs_;
  if (waitDecayMs_ <= 0)
    DebugLog("Customer \"%s\": \"fTimerDecayWaiting\" is %d; it loses no energy while it waits", typeName_.c_str(),
             waitDecayMs_);

  LoadAnimations();
  underLayer_->SetColorCode(colour_);
  SetVisible(false);
  SetState(kStateWaiting);
  CreateAttachments();
  for (auto& sound : sounds_) sound = LoadGameSound(kCustomerSound, true, TSound::kEffectsGroup);
}

void TBrellumCustomer::LoadAnimations() {
  str folder = str(kArtFolder) + artName_ + "/";
  folder.ToLower();
  underLayer_ = TUnderlayerAnimSprite::Create(GetLayer() - 1);
  AddChild(underLayer_);
  for (const char* file : kStateFiles) {
    underLayer_->AddState(folder + file + "_l0.xml");
    AddState(folder + file + "_l1.xml");
  }
}

// What a customer shows a player (hearts, goal bars, the request bubble, the job tick) is
// drawn above every object of the gym, so that no machine or customer in front hides it.
void TBrellumCustomer::CreateAttachments() {
  energyBar_ = TEnergyBar::Create(kBarLayer);
  energyBar_->SetDrawnLater(true);
  AddChild(energyBar_);
  energyBar_->SetVisible(true);
  energyBar_->SetPosition(0, 0);
  energyBar_->AddState(kEnergyBarAnimation);
  energyBar_->SetValue(energy_, maxEnergy_);
  energyBar_->InitOverlay();

  for (int i = 0; i < kGoalSlots; ++i) {
    const int goal = goals_[static_cast<size_t>(i)];
    if (goal == kNoGoal) continue;
    progress_[static_cast<size_t>(i)] = 0.0f;
    auto bar = TNeedsBar::Create(kBarLayer);
    bar->SetDrawnLater(true);
    AddChild(bar);
    if (goal == kGoalCardio) bar->AddState(kCardioBarAnimation);
    if (goal == kGoalStrength) bar->AddState(kStrengthBarAnimation);
    if (bar->GetStateCount() > 0) bar->ShowFrame(0, 0);
    bar->SetVisible(true);
    bar->SetValue(0);
    needsBars_[static_cast<size_t>(i)] = bar;
  }

  // Over a machine or a customer behind her, the hearts and bars read as theirs: on a card of
  // their own over her head they read as hers.
  marksPlate_ = TBrellumStateAnim::Create(kBarLayer - 1);
  marksPlate_->SetDrawnLater(true);
  marksPlate_->AddState(kPlateAnimation);
  AddChild(marksPlate_);

  CreateBubble();
  LayOutAttachments();

  taskBadge_ = TBrellumStateAnim::Create(GetLayer() + 1);
  taskBadge_->SetDrawnLater(true);
  taskBadge_->AddState(kBadgeAnimation);
  AddChild(taskBadge_);
  taskBadge_->SetVisible(false);
  taskBadge_->SetPosition(kBadgeX, kBadgeY);
}

TRect TBrellumCustomer::FigureBounds(int state) {
  TRect figure = GetStateDrawnBounds(state);
  if (underLayer_) {
    const TRect under = underLayer_->GetStateDrawnBounds(state);
    if (figure.right <= figure.left)
      figure = under;
    else if (under.right > under.left)
      figure.SetUnion(figure, under);
  }
  if (figure.right > figure.left) return figure;
  const TRect frame = TBrellumStateAnim::GetBounds(0);
  const TGamePoint at = GetPosition();
  return TRect(frame.left - at.x, frame.top - at.y, frame.right - at.x, frame.bottom - at.y);
}

TGamePoint TBrellumCustomer::EnergyBarPlace() const { return energyBarPlace_; }

void TBrellumCustomer::LayOutAttachments() {
  // A frame has empty rows above the head, more in some poses than in others: measured on
  // the frame, the hearts of a customer in the lower row stood over the machine above. So
  // the hearts stand on the figure's drawn head and the goal bars pile up over them, the
  // first goal's nearest.
  if (!energyBar_) return;
  const TRect figure = FigureBounds(GetState());
  const TRect frame = TBrellumStateAnim::GetBounds(0);
  const TGamePoint head{frame.left - GetPosition().x, figure.top};
  if (!attachmentsLaidOut_) {
    figureHead_ = head;
    const TRect hearts = ShownPart(*energyBar_);
    const int left = head.x + kHeartsX;
    energyBarPlace_ = TGamePoint{left - hearts.left, head.y - hearts.bottom};
    energyBar_->SetPosition(static_cast<float>(energyBarPlace_.x), static_cast<float>(energyBarPlace_.y));
    int top = head.y - hearts.Height();
    for (const auto& bar : needsBars_) {
      if (!bar) continue;
      const TRect shown = ShownPart(*bar);
      top -= shown.Height();
      bar->SetPosition(static_cast<float>(left - shown.left), static_cast<float>(top - shown.top));
    }
    attachmentsLaidOut_ = true;
    // The bubble hangs beside the frame, where it clears the hearts and the figure in every
    // pose.
    const TGamePoint at = GetPosition();
    PlaceBubble(frame.right - at.x, frame.top - at.y, frame.left - at.x);
    return;
  }
  if (head != figureHead_) {
    // The bars keep the order goals completed left them in.
    const int dx = head.x - figureHead_.x, dy = head.y - figureHead_.y;
    figureHead_ = head;
    energyBarPlace_ = TGamePoint{energyBarPlace_.x + dx, energyBarPlace_.y + dy};
    energyBar_->SetPosition(static_cast<float>(energyBarPlace_.x), static_cast<float>(energyBarPlace_.y));
    for (const auto& bar : needsBars_)
      if (bar)
        bar->SetPosition(static_cast<float>(bar->GetPosition().x + dx), static_cast<float>(bar->GetPosition().y + dy));
  }
}

void TBrellumCustomer::LayOutMarksPlate() {
  if (!marksPlate_ || marksPlate_->GetParent() != this || !energyBar_) return;
  const TRect heartsPart = ShownPart(*energyBar_);
  const TRect shown(energyBarPlace_.x + heartsPart.left, energyBarPlace_.y + heartsPart.top,
                    energyBarPlace_.x + heartsPart.right, energyBarPlace_.y + heartsPart.bottom);
  int top = shown.top;
  if (openBarsShown_)
    for (int i = 0; i < kGoalSlots; ++i) {
      const auto& bar = needsBars_[static_cast<size_t>(i)];
      if (!bar || bar->GetParent() != this || IsGoalComplete(i)) continue;
      const TRect part = ShownPart(*bar);
      top = std::min(top, bar->GetPosition().y + part.top);
    }
  const int rows = (shown.bottom - top - kPlateHeartsRow + kPlateBarRow - 1) / kPlateBarRow;
  // Showing a frame starts the plate's animation afresh: only when the rows change, not at
  // every draw.
  const int plateRows = std::clamp(rows, 0, kGoalSlots);
  if (plateRows != plateRowsShown_) {
    marksPlate_->ShowFrame(0, plateRows);
    plateRowsShown_ = plateRows;
  }
  marksPlate_->SetPosition(static_cast<float>(shown.left - kPlateSide),
                           static_cast<float>(shown.bottom + kPlateBelow - kPlateFrameHeight));
}

void TBrellumCustomer::Draw(const TDrawSpec& parent, int depth) {
  LayOutMarksPlate();
  if (underLayer_) underLayer_->SetFrame(GetFrame());
  if (HasRefusedLook()) {
    TDrawSpec faint = parent;
    faint.alpha *= kRefusedAlpha;
    TSprite::Draw(faint, depth);
    return;
  }
  TSprite::Draw(parent, depth);
}

int TBrellumCustomer::GetGoalProgressSum() const {
  return static_cast<int>(progress_[0] + progress_[1] + progress_[2]);
}

void TBrellumCustomer::SetEnergy(int energy) {
  energy_ = std::clamp(energy, 0, maxEnergy_);
  RefreshEnergyBar();
}

void TBrellumCustomer::RefreshEnergyBar() {
  if (energyBar_) energyBar_->SetValue(energy_, maxEnergy_);
}

void TBrellumCustomer::AddEnergy(int delta) { SetEnergy(energy_ + delta); }

bool TBrellumCustomer::IsWorkingOut() const {
  return GetState() >= kStateCardio && GetState() <= kStateLastWorkout;
}
bool TBrellumCustomer::IsLeaving() const { return GetState() == kStateLeaving || GetState() == kStateFleeing; }
bool TBrellumCustomer::IsPickable() const {
  const int s = GetState();
  return s == kStateWaiting || s == kStateAngry || s == kStateIdleOnce || s == kStateHovered || s == kStateCarried;
}
bool TBrellumCustomer::IsStretching() const { return GetState() == kStateStretching; }
bool TBrellumCustomer::IsPanicking() const { return GetState() == kStatePanic; }

// The under-layer runs no script of its own: it shows the same state, and Draw puts it on
// the customer's frame.
void TBrellumCustomer::SyncUnderLayer(int state, int frame) {
  if (!underLayer_) return;
  underLayer_->TBrellumStateAnim::SetState(state);
  underLayer_->SetFrame(frame);
}

void TBrellumCustomer::SetState(int state) {
  PlayLoop(state);
  playedLoop_ = true;
  SyncUnderLayer(state, 0);
  if (attachmentsLaidOut_) LayOutAttachments();
}

void TBrellumCustomer::PlayOnce(int state, int count) {
  Play(state, count);
  playedLoop_ = false;
  playedCount_ = count;
  SyncUnderLayer(state, 0);
  if (attachmentsLaidOut_) LayOutAttachments();
}

void TBrellumCustomer::ShowStateFrame(int state, int frame) {
  ShowFrame(state, frame);
  SyncUnderLayer(GetState(), frame);
  if (attachmentsLaidOut_) LayOutAttachments();
}
