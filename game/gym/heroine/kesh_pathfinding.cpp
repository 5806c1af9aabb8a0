#include "game/gym/heroine/kesh_pathfinding.h"

#include <algorithm>
#include <cmath>

#include "core/app/platform.h"

namespace {

// Neighbour offsets (column, row) in the order they are tried.
constexpr int kNeighbourOffsets[8][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

}  // namespace

TKeshPathfinding::TKeshPathfinding() : clock_([] { return TPlatform::Timer(); }) {}

TKeshPathfinding::~TKeshPathfinding() = default;

void TKeshPathfinding::SetClock(std::function<uint32_t()> clock) {
  if (clock)
    clock_ = std::move(clock);
  else
    clock_ = [] { return TPlatform::Timer(); };
}

void TKeshPathfinding::BuildGrid(int left, int top, int right, int bottom, const std::vector<TRect>& obstacles,
                                 int cellSize) {
  ResetSearch();
  cellSize_ = cellSize;
  const int columns = cellSize > 0 ? std::max(0, (right - left) / cellSize) : 0;
  const int rows = cellSize > 0 ? std::max(0, (bottom - top) / cellSize) : 0;
  grid_.resize(columns);
  for (int c = 0; c < columns; ++c) {
    grid_[c].resize(rows);
    for (int r = 0; r < rows; ++r) {
      TGridCell& cell = grid_[c][r];
      cell.x = left + c * cellSize;
      cell.y = top + r * cellSize;
      cell.walkable = IsWalkable(cell.x, cell.y, obstacles);
    }
  }
  rowsPerColumn_ = rows;
  closed_.assign(static_cast<size_t>(columns) * rows, 0);
}

bool TKeshPathfinding::IsWalkable(int x, int y, const std::vector<TRect>& obstacles) {
  for (const TRect& r : obstacles)
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return false;
  return true;
}

int TKeshPathfinding::GetRowCount(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return static_cast<int>(grid_[column].size());
}

const TGridCell& TKeshPathfinding::GetCell(const TGridIndex& cell) const { return grid_[cell.column][cell.row]; }

bool TKeshPathfinding::InGrid(const TGridIndex& cell) const {
  return cell.column >= 0 && cell.column < GetColumnCount() && cell.row >= 0 && cell.row < GetRowCount(cell.column);
}

TGridIndex TKeshPathfinding::PointToCell(int x, int y) const {
  if (cellSize_ <= 0 || grid_.empty()) return {};
  TGridIndex cell{x / cellSize_, y / cellSize_};
  // Compared unsigned, so a negative index counts as past the end.
  if (static_cast<uint32_t>(cell.column) >= grid_.size()) cell.column = static_cast<int32_t>(grid_.size()) - 1;
  const auto& column = grid_[cell.column];
  if (column.empty()) return {cell.column, 0};
  if (static_cast<uint32_t>(cell.row) >= column.size()) cell.row = static_cast<int32_t>(column.size()) - 1;
  while (!column[cell.row].walkable && cell.row + 1 < static_cast<int32_t>(column.size())) ++cell.row;
  return cell;
}

float TKeshPathfinding::CellDistance(const TGridIndex& a, const TGridIndex& b) const {
  const TGridCell& ca = GetCell(a);
  const TGridCell& cb = GetCell(b);
  const int64_t dx = static_cast<int64_t>(ca.x) - cb.x;
  const int64_t dy = static_cast<int64_t>(ca.y) - cb.y;
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float TKeshPathfinding::PathLength(const TCellPath& path) const {
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += CellDistance(path[i - 1], path[i]);
  return length;
}

std::deque<TGridIndex> TKeshPathfinding::GetNeighbours(const TGridIndex& cell) const {
  std::deque<TGridIndex> result;
  for (const auto& offset : kNeighbourOffsets) {
    const TGridIndex n{cell.column + offset[0], cell.row + offset[1]};
    if (InGrid(n) && GetCell(n).walkable) result.push_back(n);
  }
  return result;
}

TPointPath TKeshPathfinding::CellsToPoints(const TCellPath& path) const {
  TPointPath points;
  for (const TGridIndex& cell : path) {
    const TGridCell& c = GetCell(cell);
    points.push_back({c.x, c.y});
  }
  return points;
}

bool TKeshPathfinding::PathEndsInCell(int targetX, int targetY, const TPointPath& path) const {
  if (path.empty()) return true;
  return PointToCell(path.back().x, path.back().y) == PointToCell(targetX, targetY);
}

bool TKeshPathfinding::OpenAfter::operator()(int32_t a, int32_t b) const {
  const Node& na = (*nodes)[a];
  const Node& nb = (*nodes)[b];
  const float sa = na.length + na.estimate;
  const float sb = nb.length + nb.estimate;
  if (sa != sb) return sa > sb;
  // Among equal sums the candidate that got further goes first: on an open floor that
  // follows one straight line instead of widening over every equally good cell.
  if (na.length != nb.length) return na.length < nb.length;
  return na.order > nb.order;
}

void TKeshPathfinding::ResetSearch() {
  nodes_.clear();
  open_.clear();
  std::fill(closed_.begin(), closed_.end(), 0);
  nextOrder_ = 0;
  nearest_ = -1;
}

bool TKeshPathfinding::IsClosed(const TGridIndex& cell) const {
  return closed_[static_cast<size_t>(cell.column) * rowsPerColumn_ + cell.row] != 0;
}

void TKeshPathfinding::Close(const TGridIndex& cell) {
  closed_[static_cast<size_t>(cell.column) * rowsPerColumn_ + cell.row] = 1;
}

float TKeshPathfinding::DistanceToGoal(const TGridIndex& cell) const {
  const TGridCell& c = GetCell(cell);
  const double dx = static_cast<double>(c.x) - goalPoint_.x;
  const double dy = static_cast<double>(c.y) - goalPoint_.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int32_t TKeshPathfinding::AddNode(const TGridIndex& cell, int32_t parent, float length) {
  Node node;
  node.cell = cell;
  node.parent = parent;
  node.length = length;
  node.estimate = CellDistance(cell, goalCell_);
  node.order = nextOrder_++;
  nodes_.push_back(node);
  return static_cast<int32_t>(nodes_.size()) - 1;
}

TCellPath TKeshPathfinding::CellsOf(int32_t node) const {
  TCellPath path;
  for (int32_t n = node; n >= 0; n = nodes_[n].parent) path.push_front(nodes_[n].cell);
  return path;
}

TPointPath TKeshPathfinding::FindPath(int startX, int startY, int goalX, int goalY) {
  ResetSearch();
  if (grid_.empty() || rowsPerColumn_ == 0) return {};
  goalCell_ = PointToCell(goalX, goalY);
  const TGridIndex start = PointToCell(startX, startY);
  goalPoint_ = {goalX, goalY};
  if (start == goalCell_) {
    const TGridCell& c = GetCell(goalCell_);
    return {{c.x, c.y}};
  }
  open_.push_back(AddNode(start, -1, 0));
  return ContinueSearch(kSliceBudgetMs);
}

TPointPath TKeshPathfinding::ContinueSearch(uint32_t budgetMs) {
  const uint32_t started = clock_();
  const OpenAfter after{&nodes_};
  while (!open_.empty()) {
    // The heap's front is the candidate with the smallest length + estimate.
    const int32_t current = open_.front();
    const Node node = nodes_[current];
    if (node.cell == goalCell_) {
      TPointPath points = CellsToPoints(CellsOf(current));
      points.pop_front();
      if (!points.empty()) points.pop_back();
      points.push_back(goalPoint_);
      ResetSearch();
      return points;
    }
    if (clock_() - started > budgetMs) return CellsToPoints(CellsOf(current));
    std::pop_heap(open_.begin(), open_.end(), after);
    open_.pop_back();
    if (IsClosed(node.cell)) continue;
    Close(node.cell);
    // Nearest by the distance from the cell's corner to the goal point itself (the goal
    // cell may lie far from it, moved down a blocked column), the shorter way among equals.
    const float toGoal = DistanceToGoal(node.cell);
    if (nearest_ < 0 || toGoal < nearestDistance_ ||
        (toGoal == nearestDistance_ && node.length < nodes_[nearest_].length)) {
      nearest_ = current;
      nearestDistance_ = toGoal;
    }
    for (const TGridIndex& n : GetNeighbours(node.cell)) {
      if (IsClosed(n)) continue;
      open_.push_back(AddNode(n, current, node.length + CellDistance(node.cell, n)));
      std::push_heap(open_.begin(), open_.end(), after);
    }
  }
  // Every reachable cell is closed and the goal is not among them: the way leads as near
  // the goal as the floor allows, so a walker never counts as there from afar.
  if (nearest_ < 0) return {};
  TPointPath points = CellsToPoints(CellsOf(nearest_));
  if (points.size() > 1) points.pop_front();
  ResetSearch();
  return points;
}
