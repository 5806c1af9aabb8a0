#pragma once
// TKeshPathfinding: the heroine's way across the gym floor. The floor is a grid of square
// cells; a cell is blocked when its corner point (top-left) lies inside one of the obstacle
// rectangles. The search is A* over the cells with eight-way moves (diagonals may cut
// between two blocked cells), costs and estimate by the straight-line distance between
// corner points. A search runs in time slices: a slice that runs out of time answers the
// best partial path so far and keeps its open list and closed cells, and the next
// ContinueSearch goes on from there.
//
// Paths handed out are gym points walked front to back. A full path leaves out the start
// cell's corner and the goal cell's corner and ends in the exact goal point.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/base/rect.h"

// A cell of the grid by its index pair; ordered by row, then column.
struct TGridIndex {
  int32_t column = 0;
  int32_t row = 0;
  bool operator==(const TGridIndex&) const = default;
  bool operator<(const TGridIndex& o) const { return row != o.row ? row < o.row : column < o.column; }
};

struct TGridCell {
  int32_t x = 0;  // corner point, gym coordinates
  int32_t y = 0;
  bool walkable = true;
};

// A point of a walking path, in gym coordinates.
struct TPathPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPathPoint&) const = default;
};

using TCellPath = std::deque<TGridIndex>;
using TPointPath = std::deque<TPathPoint>;

class TKeshPathfinding {
 public:
  // The heroine's first slice and her per-frame continuation each get this budget.
  static constexpr uint32_t kSliceBudgetMs = 100;

  TKeshPathfinding();
  virtual ~TKeshPathfinding();
  TKeshPathfinding(const TKeshPathfinding&) = delete;
  TKeshPathfinding& operator=(const TKeshPathfinding&) = delete;
  TKeshPathfinding(TKeshPathfinding&&) = default;
  TKeshPathfinding& operator=(TKeshPathfinding&&) = default;

  // Lays (right - left) / cellSize columns of (bottom - top) / cellSize rows over the area
  // and marks each cell by its corner point. A cell size below 1 leaves an empty grid.
  void BuildGrid(int left, int top, int right, int bottom, const std::vector<TRect>& obstacles, int cellSize);
  // False when the point lies inside any rectangle (right and bottom edges excluded).
  static bool IsWalkable(int x, int y, const std::vector<TRect>& obstacles);
  // The cell under the point, clamped into the grid (negative indices count as too large),
  // then moved down its column to the first walkable cell; the column's last cell when
  // none below is walkable.
  TGridIndex PointToCell(int x, int y) const;
  // Straight-line distance between the two cells' corner points.
  float CellDistance(const TGridIndex& a, const TGridIndex& b) const;
  float PathLength(const TCellPath& path) const;
  // The walkable neighbours in the fixed order N, W, E, S, NW, NE, SW, SE.
  std::deque<TGridIndex> GetNeighbours(const TGridIndex& cell) const;
  TPointPath CellsToPoints(const TCellPath& path) const;

  // Starts a new search (dropping any earlier one) and runs its first slice.
  TPointPath FindPath(int startX, int startY, int goalX, int goalY);
  // Runs one more slice of the current search: a full path, a partial path starting at
  // the start cell's corner when the budget ran out, or, when the goal cannot be reached,
  // the way to the reachable cell whose corner is nearest the goal point (ending there; the start
  // corner alone when no reachable cell is nearer than the start's). An empty path when the
  // search already ended.
  TPointPath ContinueSearch(uint32_t budgetMs);
  // True for an empty path, or when the path's last point lies in the target's cell. A
  // path to the nearest reachable cell does not end there: a walker tells it from a
  // partial one by the search having ended (IsSearching).
  bool PathEndsInCell(int targetX, int targetY, const TPointPath& path) const;

  int GetColumnCount() const { return static_cast<int>(grid_.size()); }
  int GetRowCount(int column) const;
  const TGridCell& GetCell(const TGridIndex& cell) const;
  bool IsSearching() const { return !open_.empty(); }
  // The slices' clock; the application time unless a test sets its own.
  void SetClock(std::function<uint32_t()> clock);

 private:
  // One entry of the open list. Candidates share their paths' common beginnings through
  // parent links into the node store instead of each carrying a copy.
  struct Node {
    TGridIndex cell;
    int32_t parent = -1;  // index into nodes_, -1 for the start
    float length = 0;     // path length so far
    float estimate = 0;   // distance from the cell to the goal cell
    uint32_t order = 0;   // creation order, for a stable order among equal sums
  };
  // Orders the open list (a binary heap) so that its front has the smallest sum.
  struct OpenAfter {
    const std::vector<Node>* nodes;
    bool operator()(int32_t a, int32_t b) const;
  };

  bool InGrid(const TGridIndex& cell) const;
  int32_t AddNode(const TGridIndex& cell, int32_t parent, float length);
  TCellPath CellsOf(int32_t node) const;
  void ResetSearch();
  bool IsClosed(const TGridIndex& cell) const;
  void Close(const TGridIndex& cell);

  std::vector<std::vector<TGridCell>> grid_;
  int cellSize_ = 0;
  std::vector<Node> nodes_;
  std::vector<int32_t> open_;
  std::vector<uint8_t> closed_;  // one flag per cell, column-major
  int rowsPerColumn_ = 0;
  // From the cell's corner to the exact goal point.
  float DistanceToGoal(const TGridIndex& cell) const;

  int32_t nearest_ = -1;  // the closed node nearest the goal point so far, -1 before any
  float nearestDistance_ = 0;
  TGridIndex goalCell_;
  TPathPoint goalPoint_;
  uint32_t nextOrder_ = 0;
  std::function<uint32_t()> clock_;
};
