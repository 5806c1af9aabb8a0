#include "game/gym/customers/waiting_line.h"

#include <algorithm>

#include "core/app/color.h"
#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/sound/sound.h"
#include "game/asset_source/game_asset_source.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/model/level_model.h"
#include "game/profile/game_profile.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr int kSignLayer = 503;
constexpr const char* kSignPicture = "assets/images/backgrounds/themes/boxingclub/lastguest.png";
constexpr const char* kLineSound = "assets/audio/sfx/machine_fix.ogg";
constexpr int kSignX = 10;
constexpr int kSignY = 82;
constexpr int kSignTextX = 31;
constexpr int kSignTextY = 35;

// The runner reaches x 498 along the wall, the rope post stands at its end and its foot
// ends at (513, 195). Her walking grid's cells are 20 pixels and she may step diagonally
// past a blocked corner: the roped-off floor reaches a little past the foot, so that a step
// round the post's corner keeps clear of it.
constexpr int kRopedOffRight = 521;
constexpr int kRopedOffBottom = 196;

str LastCustomerText() {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString("lastCustomer") : str("lastCustomer");
}

void RemoveAll(TWaitingLine::CustomerList& list, const TWaitingLine::CustomerPtr& customer) {
  if (customer) list.remove_if([&](const auto& link) { return link == customer; });
}

// A customer freed while still listed (the level let go of it without the line) holds no
// place in the line.
void DropGone(TWaitingLine::CustomerList& list) {
  list.remove_if([](const auto& link) { return link.expired(); });
}

// Pairs the first customers of the list still in play, in order, with the spots, one each;
// the others have no spot.
template <size_t N, class Place>
void ForEachOnSpot(const TWaitingLine::CustomerList& list, const int (&spotsX)[N], Place&& place) {
  size_t next = 0;
  for (const auto& link : list) {
    if (next == N) break;
    if (const TWaitingLine::CustomerPtr customer = link.lock()) place(customer, spotsX[next++]);
  }
}

void PlayFromStart(const std::shared_ptr<TSound>& sound) {
  if (!sound) return;
  sound->StopAll();
  sound->Play(false);
}

}  // namespace

TWaitingLine::TWaitingLine(const std::shared_ptr<TSprite>& root) {
  sign_ = TBrellumSprite::Create(kSignLayer);
  sign_->SetTexture(LoadGameTexture(kSignPicture));
  sign_->SetVisible(false);
  sign_->SetPosition(kSignX, kSignY, 0);
  signText_ = TMovingParticle::Create(kSignLayer);
  signText_->SetFloatingText(LastCustomerText(), 50, 60, 0, 10, 70, TColor{1, 1, 1, 1}, 1);
  signText_->SetPosition(kSignTextX, kSignTextY, -1);
  sign_->AddChild(signText_);
  if (root) root->AddChild(sign_);
  if (!arrivalSound_) arrivalSound_ = LoadGameSound(kLineSound, true, TSound::kEffectsGroup);
  if (!lastCustomerSound_) lastCustomerSound_ = LoadGameSound(kLineSound, true, TSound::kEffectsGroup);
}

TWaitingLine::~TWaitingLine() = default;

TRect TWaitingLine::RopedOffFloor() { return TRect(0, 0, kRopedOffRight, kRopedOffBottom); }

std::shared_ptr<TWaitingLine> TWaitingLine::Create(const std::shared_ptr<TSprite>& root) {
  return std::make_shared<TWaitingLine>(root);
}

void TWaitingLine::Schedule(const CustomerPtr& customer) {
  if (!customer) return;
  schedule_.push_back(customer);
  scheduledCount_ = static_cast<int>(schedule_.size());
}

bool TWaitingLine::EnterQueue(const CustomerPtr& customer) {
  if (!customer || queue_.size() >= kQueueCapacity) return false;
  customer->SetInLine(true);
  queue_.push_back(customer);
  return true;
}

void TWaitingLine::AddToSecondLine(const CustomerPtr& customer) {
  if (customer) secondLine_.push_back(customer);
}

void TWaitingLine::RemoveFromSchedule(const CustomerPtr& customer) { RemoveAll(schedule_, customer); }
void TWaitingLine::RemoveFromQueue(const CustomerPtr& customer) { RemoveAll(queue_, customer); }
void TWaitingLine::RemoveFromSecondLine(const CustomerPtr& customer) { RemoveAll(secondLine_, customer); }

TWaitingLine::CustomerPtr TWaitingLine::Carried() const {
  return game_ ? game_->GetSelectedCustomer() : nullptr;
}

void TWaitingLine::LayoutQueue() {
  const CustomerPtr carried = Carried();
  ForEachOnSpot(queue_, kQueueSpotsX, [&](const CustomerPtr& customer, int x) {
    if (customer == carried) return;  // it keeps its place in line, not its position
    const TGamePoint at = customer->GetPosition();
    if (customer->IsVisible() && at.y == kQueueY && customer->GetHome().x != x) {
      std::erase_if(leftPlaces_, [&](const LeftPlace& place) { return place.customer.lock() == customer; });
      leftPlaces_.push_back({customer, customer->GetHitRect(), 0});
    }
    customer->SetHome(x, kQueueY);
    // One already standing in line walks up to her new spot (WalkUp), so that the player
    // sees where she goes and finds her where she is drawn; a jump would leave the spot the
    // player is reaching for empty.
    if (customer->IsVisible() && customer->GetPosition().y == kQueueY) return;
    customer->SetPosition(static_cast<float>(x), static_cast<float>(kQueueY), 0);
    customer->SetVisible(true);
  });
}

TWaitingLine::CustomerPtr TWaitingLine::StoodJustNowAt(const TGamePoint& point) const {
  for (const LeftPlace& place : leftPlaces_) {
    const CustomerPtr customer = place.customer.lock();
    if (!customer || customer->IsCarried() || !customer->IsVisible()) continue;
    if (std::find(queue_.begin(), queue_.end(), customer) == queue_.end()) continue;
    const TRect& area = place.area;
    if (point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom) return customer;
  }
  return nullptr;
}

void TWaitingLine::WalkUp(int elapsedMs) {
  if (elapsedMs <= 0) return;
  for (LeftPlace& place : leftPlaces_) place.ageMs += elapsedMs;
  std::erase_if(leftPlaces_, [](const LeftPlace& place) { return place.ageMs >= kPressGraceMs; });
  const int stride = std::max(1, elapsedMs * kWalkUpPixelsPerSecond / 1000);
  const CustomerPtr carried = Carried();
  ForEachOnSpot(queue_, kQueueSpotsX, [&](const CustomerPtr& customer, int x) {
    // Held by the player (the lesson's hand included), or not yet in line on the floor.
    if (customer->IsCarried() || customer == carried || !customer->IsVisible()) return;
    const TGamePoint at = customer->GetPosition();
    if (at.y != kQueueY || at.x == x) return;
    const int step = std::clamp(x - at.x, -stride, stride);
    customer->SetPosition(static_cast<float>(at.x + step), static_cast<float>(kQueueY), 0);
    // A press on her as she walked made where she stood her home: her place is her spot.
    customer->SetHome(x, kQueueY);
  });
}

void TWaitingLine::LayoutSecondLine() {
  ForEachOnSpot(secondLine_, kSecondLineSpotsX, [](const CustomerPtr& customer, int x) {
    customer->SetHome(x, kSecondLineY);
    customer->SetPosition(static_cast<float>(x), static_cast<float>(kSecondLineY), 0);
  });
}

void TWaitingLine::Update(int elapsedMs, uint32_t playTimeMs) {
  WalkUp(elapsedMs);
  countdownMs_ -= elapsedMs;
  if (countdownMs_ > 0) return;
  countdownMs_ = kUpdatePeriodMs;
  for (CustomerList* list : {&schedule_, &queue_, &secondLine_}) DropGone(*list);
  LetInDueCustomers(playTimeMs);
  // Walk a copy: the queue's customers leave the schedule.
  for (const auto& customer : CustomerList(queue_))
    if (const CustomerPtr inPlay = customer.lock()) RemoveFromSchedule(inPlay);
  UpdateSign();
  LayoutSecondLine();
}

void TWaitingLine::LetInDueCustomers(uint32_t playTimeMs) {
  const CustomerPtr carried = Carried();
  // A copy, so that whatever entering the queue changes cannot disturb the walk.
  for (const auto& link : CustomerList(schedule_)) {
    const CustomerPtr customer = link.lock();
    if (!customer || customer == carried) continue;
    // A negative delay comes at once and a huge one late, rather than never or early.
    const uint64_t due = static_cast<uint64_t>(std::max(customer->GetArrivalDelay(), 0)) * 1000u;
    if (playTimeMs < due) continue;
    if (!EnterQueue(customer)) continue;  // no room yet: tried again next time
    LayoutQueue();
    PlayFromStart(arrivalSound_);
  }
}

void TWaitingLine::CloseForTheDay() {
  closedForTheDay_ = true;
  sign_->SetVisible(false);
}

void TWaitingLine::UpdateSign() {
  if (closedForTheDay_) return;
  const TGameProfile* profile = GetGameProfile();
  const bool storyMode = profile && profile->GetCurrentGameMode() == 0;
  if (!sign_->IsVisible() && schedule_.empty() && storyMode) {
    sign_->SetVisible(true);
    PlayFromStart(lastCustomerSound_);
  } else if (sign_->IsVisible() && !schedule_.empty()) {
    sign_->SetVisible(false);
  }
}
