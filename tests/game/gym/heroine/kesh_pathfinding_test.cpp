// The heroine's walking grid and path search: the grid's corner rule, point-to-cell
// clamping, neighbour order, the shape of full and partial paths, time slices on a fake
// clock, and the optimal length against a plain Dijkstra search on random floors.

#include "game/gym/heroine/kesh_pathfinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>

namespace {

constexpr int kCell = 20;

std::vector<TRect> NoObstacles() { return {}; }

TKeshPathfinding MakeGrid(const std::vector<TRect>& obstacles) {
  TKeshPathfinding finder;
  finder.BuildGrid(0, 0, 800, 600, obstacles, kCell);
  return finder;
}

// Blocks exactly the listed cells by a 1x1 obstacle on each corner point.
std::vector<TRect> CellObstacles(const std::vector<TGridIndex>& cells) {
  std::vector<TRect> rects;
  for (const auto& c : cells) rects.push_back({c.column * kCell, c.row * kCell, c.column * kCell + 1, c.row * kCell + 1});
  return rects;
}

TGridIndex CellOf(const TPathPoint& p) { return {p.x / kCell, p.y / kCell}; }

bool IsEightNeighbour(const TGridIndex& a, const TGridIndex& b) {
  const int dc = std::abs(a.column - b.column), dr = std::abs(a.row - b.row);
  return (dc | dr) != 0 && dc <= 1 && dr <= 1;
}

// Shortest distance between two cells over walkable cells with eight-way moves, or -1.
double OracleDistance(const TKeshPathfinding& f, TGridIndex from, TGridIndex to) {
  const int cols = f.GetColumnCount(), rows = f.GetRowCount(0);
  std::vector<double> dist(cols * rows, 1e18);
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
  dist[from.column * rows + from.row] = 0;
  q.push({0, from.column * rows + from.row});
  while (!q.empty()) {
    auto [d, i] = q.top();
    q.pop();
    if (d > dist[i]) continue;
    const TGridIndex c{i / rows, i % rows};
    if (c == to) return d;
    for (const auto& n : f.GetNeighbours(c)) {
      const int j = n.column * rows + n.row;
      const double nd = d + f.CellDistance(c, n);
      if (nd < dist[j] - 1e-6) {
        dist[j] = nd;
        q.push({nd, j});
      }
    }
  }
  return -1;
}

// Checks a full path from `start` and answers its length over cell corners.
double CheckFullPath(const TKeshPathfinding& f, const TPointPath& path, int sx, int sy, int gx, int gy) {
  EXPECT_FALSE(path.empty());
  if (path.empty()) return -1;
  EXPECT_EQ(path.back(), (TPathPoint{gx, gy})) << "a full path ends in the exact goal";
  TGridIndex previous = f.PointToCell(sx, sy);
  double length = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const TGridIndex cell = CellOf(path[i]);
    EXPECT_EQ(path[i].x % kCell, 0);
    EXPECT_EQ(path[i].y % kCell, 0);
    EXPECT_TRUE(f.GetCell(cell).walkable) << "step " << i;
    EXPECT_TRUE(IsEightNeighbour(previous, cell)) << "step " << i;
    length += f.CellDistance(previous, cell);
    previous = cell;
  }
  const TGridIndex goal = f.PointToCell(gx, gy);
  EXPECT_TRUE(IsEightNeighbour(previous, goal)) << "the last corner is next to the goal cell";
  return length + f.CellDistance(previous, goal);
}

TEST(KeshGrid, CornerPointDecidesWhetherACellIsBlocked) {
  struct Case {
    TRect obstacle;
    std::vector<TGridIndex> blocked;
  };
  const Case cases[] = {
      {{100, 100, 140, 140}, {{5, 5}, {6, 5}, {5, 6}, {6, 6}}},
      {{101, 101, 119, 119}, {}},          // holds no corner point
      {{100, 100, 120, 120}, {{5, 5}}},    // right and bottom edges excluded
      {{99, 99, 101, 101}, {{5, 5}}},
  };
  for (const Case& c : cases) {
    TKeshPathfinding f = MakeGrid({c.obstacle});
    ASSERT_EQ(f.GetColumnCount(), 40);
    ASSERT_EQ(f.GetRowCount(0), 30);
    int blockedCount = 0;
    for (int col = 0; col < 40; ++col)
      for (int row = 0; row < 30; ++row)
        if (!f.GetCell({col, row}).walkable) ++blockedCount;
    EXPECT_EQ(blockedCount, static_cast<int>(c.blocked.size()));
    for (const auto& cell : c.blocked) EXPECT_FALSE(f.GetCell(cell).walkable) << cell.column << "," << cell.row;
  }
  EXPECT_TRUE(TKeshPathfinding::IsWalkable(5, 5, NoObstacles()));
}

TEST(KeshGrid, RebuildingReplacesEveryCell) {
  TKeshPathfinding f = MakeGrid({{0, 0, 800, 600}});
  EXPECT_FALSE(f.GetCell({3, 3}).walkable);
  f.BuildGrid(0, 0, 400, 200, {}, kCell);
  EXPECT_EQ(f.GetColumnCount(), 20);
  EXPECT_EQ(f.GetRowCount(19), 10);
  EXPECT_TRUE(f.GetCell({3, 3}).walkable);
  EXPECT_EQ(f.GetCell({19, 9}).x, 380);
  EXPECT_EQ(f.GetCell({19, 9}).y, 180);
}

TEST(KeshGrid, PointToCellTruncatesClampsAndDropsToAWalkableRow) {
  // Column 10 blocked in rows 5..7; column 12 blocked all the way down.
  std::vector<TRect> obstacles = {{200, 100, 201, 141}, {240, 0, 241, 600}};
  TKeshPathfinding f = MakeGrid(obstacles);
  struct Case {
    int x, y;
    TGridIndex cell;
  };
  const Case cases[] = {
      {0, 0, {0, 0}},     {19, 19, {0, 0}},    {-1, -1, {0, 0}},    {-19, 5, {0, 0}},
      {-20, 5, {39, 0}},  {5, -20, {0, 29}},   {800, 600, {39, 29}}, {1000, 5, {39, 0}},
      {5, 600, {0, 29}},  {205, 105, {10, 8}}, {205, 145, {10, 8}}, {245, 5, {12, 29}},
  };
  for (const Case& c : cases) EXPECT_EQ(f.PointToCell(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(KeshGrid, NeighboursComeInTheFixedOrderAndMayCutCorners) {
  TKeshPathfinding f = MakeGrid({});
  const std::deque<TGridIndex> interior = {{5, 4}, {4, 5}, {6, 5}, {5, 6}, {4, 4}, {6, 4}, {4, 6}, {6, 6}};
  EXPECT_EQ(f.GetNeighbours({5, 5}), interior);
  EXPECT_EQ(f.GetNeighbours({0, 0}), (std::deque<TGridIndex>{{1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(f.GetNeighbours({39, 29}), (std::deque<TGridIndex>{{39, 28}, {38, 29}, {38, 28}}));

  // (5,5) and (6,6) with both (6,5) and (5,6) blocked are still neighbours.
  TKeshPathfinding cut = MakeGrid(CellObstacles({{6, 5}, {5, 6}}));
  const auto n = cut.GetNeighbours({5, 5});
  EXPECT_NE(std::find(n.begin(), n.end(), TGridIndex{6, 6}), n.end());
  EXPECT_EQ(std::find(n.begin(), n.end(), TGridIndex{6, 5}), n.end());
}

TEST(KeshGrid, DistancesAreBetweenCornerPoints) {
  TKeshPathfinding f = MakeGrid({});
  EXPECT_FLOAT_EQ(f.CellDistance({1, 1}, {2, 1}), 20.0f);
  EXPECT_NEAR(f.CellDistance({1, 1}, {2, 2}), 28.2843f, 1e-3);
  EXPECT_FLOAT_EQ(f.PathLength({}), 0.0f);
  EXPECT_FLOAT_EQ(f.PathLength({{3, 3}}), 0.0f);
  EXPECT_NEAR(f.PathLength({{0, 0}, {1, 0}, {2, 1}}), 48.2843f, 1e-3);
}

TEST(KeshSearch, ShortPathsHaveTheirSpecialShapes) {
  TKeshPathfinding f = MakeGrid({});
  EXPECT_EQ(f.FindPath(610, 310, 615, 315), (TPointPath{{600, 300}})) << "same cell: the cell's corner";
  EXPECT_FALSE(f.IsSearching());
  EXPECT_EQ(f.FindPath(610, 310, 631, 305), (TPointPath{{631, 305}})) << "neighbour cell: the exact goal alone";
  EXPECT_EQ(f.FindPath(610, 310, 631, 331), (TPointPath{{631, 331}}));
}

TEST(KeshSearch, OpenFloorGivesTheUniqueStraightPath) {
  TKeshPathfinding f = MakeGrid({});
  const TPointPath path = f.FindPath(610, 310, 95, 305);
  TPointPath expected;
  for (int x = 580; x >= 100; x -= 20) expected.push_back({x, 300});
  expected.push_back({95, 305});
  EXPECT_EQ(path, expected);
  EXPECT_EQ(path.size(), 26u);
  EXPECT_TRUE(f.PathEndsInCell(95, 305, path));
}

TEST(KeshSearch, WallWithOneGapIsPassedThroughTheGap) {
  // A wall along column 20 from row 0 to 29 except row 22.
  std::vector<TRect> obstacles = {{400, 0, 401, 440}, {400, 460, 401, 600}};
  TKeshPathfinding f = MakeGrid(obstacles);
  const TPointPath path = f.FindPath(105, 105, 705, 105);
  const double length = CheckFullPath(f, path, 105, 105, 705, 105);
  EXPECT_NEAR(length, OracleDistance(f, f.PointToCell(105, 105), f.PointToCell(705, 105)), 1e-3);
  bool throughGap = false;
  for (const auto& p : path) throughGap |= CellOf(p) == TGridIndex{20, 22};
  EXPECT_TRUE(throughGap);
}

TEST(KeshSearch, DiagonalGapBetweenBlockedCellsIsUsed) {
  // Column 20 is a wall but for row 15, and the cells left and right of that gap are
  // blocked too: the gap is reached and left only by steps between two blocked cells.
  std::vector<TGridIndex> wall = {{19, 15}, {21, 15}};
  for (int r = 0; r < 30; ++r)
    if (r != 15) wall.push_back({20, r});
  TKeshPathfinding f = MakeGrid(CellObstacles(wall));
  const TPointPath path = f.FindPath(105, 305, 705, 305);
  const double length = CheckFullPath(f, path, 105, 305, 705, 305);
  EXPECT_NEAR(length, OracleDistance(f, {5, 15}, {35, 15}), 1e-3);
  bool throughGap = false;
  for (const auto& p : path) throughGap |= CellOf(p) == TGridIndex{20, 15};
  EXPECT_TRUE(throughGap);
}

TEST(KeshSearch, AGoalOutOfReachGivesTheWayToTheNearestReachableCell) {
  // A ring of blocked cells around (20, 15): the corners of the cells two steps right of it
  // and two below it lie nearest the goal point, and from (5, 5) the one below is the
  // shorter way.
  std::vector<TGridIndex> ring;
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if (dc || dr) ring.push_back({20 + dc, 15 + dr});
  TKeshPathfinding f = MakeGrid(CellObstacles(ring));
  const TPointPath path = f.FindPath(105, 105, 405, 305);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (TPathPoint{400, 340}));
  EXPECT_NE(CellOf(path.front()), (TGridIndex{5, 5})) << "the start corner is left out";
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_LE(std::abs(path[i].x - path[i - 1].x), kCell) << i;
    EXPECT_LE(std::abs(path[i].y - path[i - 1].y), kCell) << i;
  }
  EXPECT_FALSE(f.PathEndsInCell(405, 305, path)) << "it stops short of the goal";
  EXPECT_FALSE(f.IsSearching()) << "and the search is over";
  EXPECT_TRUE(f.ContinueSearch(100).empty());

  // Already as near as the floor allows: her own cell's corner.
  EXPECT_EQ(f.FindPath(405, 345, 405, 305), (TPointPath{{400, 340}}));
  EXPECT_FALSE(f.IsSearching());

  // The goal on a blocked cell of the floor's last row, with nothing walkable below.
  TKeshPathfinding edge = MakeGrid({{0, 580, 800, 600}});
  const TPointPath toEdge = edge.FindPath(305, 305, 300, 601);
  ASSERT_FALSE(toEdge.empty());
  EXPECT_EQ(toEdge.back(), (TPathPoint{300, 560}));
}

TEST(KeshSearch, GoalOrStartInsideAnObstacleUsesTheCellBelow) {
  const std::vector<TRect> machine = {{300, 200, 420, 300}};
  TKeshPathfinding f = MakeGrid(machine);
  const TPointPath toInside = f.FindPath(105, 505, 350, 250);
  ASSERT_FALSE(toInside.empty());
  EXPECT_EQ(toInside.back(), (TPathPoint{350, 250}));
  EXPECT_EQ(f.PointToCell(350, 250), (TGridIndex{17, 15})) << "the first walkable cell below";
  CheckFullPath(f, toInside, 105, 505, 350, 250);
  EXPECT_TRUE(f.PathEndsInCell(350, 250, toInside));

  const TPointPath fromInside = f.FindPath(350, 250, 105, 305);
  const TGridIndex start = f.PointToCell(350, 250);
  EXPECT_EQ(start, (TGridIndex{17, 15}));
  for (const auto& p : fromInside) EXPECT_NE(CellOf(p), start) << "the start corner is never part of a full path";
}

TEST(KeshSearch, TimeSlicesResumeFromTheKeptOpenList) {
  std::vector<TRect> obstacles = {{400, 0, 401, 440}, {400, 460, 401, 600}};
  TKeshPathfinding reference = MakeGrid(obstacles);
  const TPointPath whole = reference.FindPath(105, 105, 705, 105);

  TKeshPathfinding f = MakeGrid(obstacles);
  uint32_t now = 1000;
  int reads = 0;
  f.SetClock([&] {
    ++reads;
    if (reads == 2) now += 101;  // the slice's first time test already runs out
    return now;
  });
  const TPointPath partial = f.FindPath(105, 105, 705, 105);
  EXPECT_EQ(partial, (TPointPath{{100, 100}})) << "a partial path starts at the start cell's corner";
  EXPECT_FALSE(f.PathEndsInCell(705, 105, partial));
  EXPECT_TRUE(f.IsSearching());
  // A budget exactly used up is not exceeded.
  f.SetClock([&] { return now += 50; });
  const TPointPath second = f.ContinueSearch(100);
  EXPECT_FALSE(second.empty());
  EXPECT_EQ(second.front(), (TPathPoint{100, 100}));
  f.SetClock([&] { return now; });
  const TPointPath rest = f.ContinueSearch(100);
  EXPECT_EQ(rest, whole);
  EXPECT_TRUE(f.ContinueSearch(100).empty()) << "a finished search has nothing more";
}

TEST(KeshSearch, NewSearchDropsAnUnfinishedOne) {
  TKeshPathfinding f = MakeGrid({});
  uint32_t now = 0;
  f.SetClock([&] { return now += 200; });
  EXPECT_EQ(f.FindPath(5, 5, 785, 585).size(), 1u);
  EXPECT_TRUE(f.IsSearching());
  f.SetClock(nullptr);
  EXPECT_EQ(f.FindPath(5, 5, 45, 5), (TPointPath{{20, 0}, {45, 5}}));
}

TEST(KeshSearch, RandomFloorsMatchTheOracle) {
  std::mt19937 rng(7);
  for (int round = 0; round < 25; ++round) {
    std::vector<TRect> obstacles;
    std::uniform_int_distribution<int> x(0, 760), y(0, 560), w(10, 160);
    for (int i = 0; i < 12; ++i) {
      const int l = x(rng), t = y(rng);
      obstacles.push_back({l, t, l + w(rng), t + w(rng) / 2});
    }
    TKeshPathfinding f = MakeGrid(obstacles);
    const int sx = x(rng), sy = y(rng), gx = x(rng), gy = y(rng);
    const TGridIndex s = f.PointToCell(sx, sy), g = f.PointToCell(gx, gy);
    const TPointPath path = f.FindPath(sx, sy, gx, gy);
    const double oracle = OracleDistance(f, s, g);
    if (s == g) continue;
    if (oracle < 0 || !f.GetCell(g).walkable) {
      EXPECT_TRUE(path.empty()) << "round " << round;
      continue;
    }
    EXPECT_NEAR(CheckFullPath(f, path, sx, sy, gx, gy), oracle, 1e-2) << "round " << round;
  }
}

}  // namespace
