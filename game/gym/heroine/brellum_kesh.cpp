#include "game/gym/heroine/brellum_kesh.h"

TBrellumKesh::TBrellumKesh(const str& definition, int layer)
    : TBrellumStateAnim(layer), definition_(definition), pathfinding_(std::make_unique<TKeshPathfinding>()) {}

TBrellumKesh::~TBrellumKesh() = default;

std::shared_ptr<TBrellumKesh> TBrellumKesh::Create(const str& definition, int layer) {
  return std::make_shared<TBrellumKesh>(definition, layer);
}

void TBrellumKesh::Init() {}
void TBrellumKesh::SetState(int state) { logicalState_ = state; }
void TBrellumKesh::SetState(int state, int count) {
  (void)count;
  logicalState_ = state;
}
void TBrellumKesh::SetObstacles(const std::vector<TRect>& obstacles) { obstacles_ = obstacles; }
void TBrellumKesh::Place(int x, int y) {
  targetX_ = x;
  targetY_ = y;
}
void TBrellumKesh::Update(int elapsedMs) { (void)elapsedMs; }
void TBrellumKesh::AddTask(TBrellumStateAnim* target) { (void)target; }
void TBrellumKesh::GoTo(int x, int y) {
  targetX_ = x;
  targetY_ = y;
}
void TBrellumKesh::ResetTasks() {}
void TBrellumKesh::ClearQueue() {}
void TBrellumKesh::Halt() { halted_ = true; }
int TBrellumKesh::GetTaskCount() const { return 0; }
void TBrellumKesh::SetFirstHandItem(const std::shared_ptr<TRequestItem>& item) { firstHand_ = item; }
void TBrellumKesh::SetSecondHandItem(const std::shared_ptr<TRequestItem>& item) { secondHand_ = item; }
void TBrellumKesh::DropFirstHandItem() { firstHand_.reset(); }
void TBrellumKesh::DropSecondHandItem() { secondHand_.reset(); }
void TBrellumKesh::SetHandItemsVisible(bool visible) { (void)visible; }
void TBrellumKesh::KeepJuiceGlasses(int n) { (void)n; }
int TBrellumKesh::GetHandItemCount() const { return (firstHand_ ? 1 : 0) + (secondHand_ ? 1 : 0); }
bool TBrellumKesh::WalkStep(int elapsedMs) {
  (void)elapsedMs;
  return false;
}
void TBrellumKesh::UpdateAnimation(int elapsedMs, bool force) {
  (void)elapsedMs;
  (void)force;
}
void TBrellumKesh::PlanPath() {}
void TBrellumKesh::StartNextTask() {}
bool TBrellumKesh::OnMouseDown(const TGamePoint& point) {
  (void)point;
  return false;
}
bool TBrellumKesh::OnMouseUp(const TGamePoint& point) {
  (void)point;
  return false;
}
bool TBrellumKesh::OnMouseMove(const TGamePoint& point) {
  (void)point;
  return false;
}
int TBrellumKesh::GetUpgradeCost(int level) const {
  return level == 1 ? upgradeCost1_ : level == 2 ? upgradeCost2_ : level == 3 ? upgradeCost3_ : 0;
}
