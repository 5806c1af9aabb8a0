// The heroine's path search on the full 40 x 30 grid with a level's obstacles: machines in
// their grid, a row of stations along the right wall. Times the worst cases, a walk across
// the whole room and a goal that cannot be reached (the whole open list is used up), and
// prints paths per second and the slowest single search.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/gym/heroine/kesh_pathfinding.h"

namespace {

std::vector<TRect> LevelObstacles() {
  std::vector<TRect> obstacles;
  const int columns[] = {60, 260, 460};
  const int rows[] = {270, 380, 490};
  for (int x : columns)
    for (int y : rows) obstacles.push_back({x, y - 70, x + 120, y});
  for (int y : {210, 295, 380, 490}) obstacles.push_back({680, y - 40, 800, y});
  return obstacles;
}

struct Figure {
  double pathsPerSecond;
  double worstMs;
  double p99Ms;  // the machine's other work shows in the single worst run, less here
};

template <class Search>
Figure Time(int runs, Search search) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  const auto begin = Clock::now();
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    search();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const double total = std::chrono::duration<double>(Clock::now() - begin).count();
  std::sort(times.begin(), times.end());
  return {runs / total, times.back(), times[times.size() * 99 / 100]};
}

}  // namespace

int main() {
  TKeshPathfinding finder;
  finder.SetClock([] { return 0u; });  // no slicing: each search runs to its end
  std::vector<TRect> obstacles = LevelObstacles();
  finder.BuildGrid(0, 0, 800, 600, obstacles, 20);

  size_t points = 0;
  const Figure across = Time(2000, [&] { points += finder.FindPath(5, 5, 785, 585).size(); });

  // The goal cell (20, 0) is walled in by a box around it; everything else is searched.
  obstacles.push_back({380, 0, 440, 1});
  obstacles.push_back({380, 20, 440, 21});
  obstacles.push_back({380, 0, 381, 21});
  obstacles.push_back({420, 0, 421, 21});
  finder.BuildGrid(0, 0, 800, 600, obstacles, 20);
  const Figure none = Time(2000, [&] { points += finder.FindPath(5, 585, 405, 5).size(); });

  std::printf("path search across the room: %.0f paths per second, 99%% under %.3f ms, worst %.3f ms\n",
              across.pathsPerSecond, across.p99Ms, across.worstMs);
  std::printf("path search with no path:    %.0f paths per second, 99%% under %.3f ms, worst %.3f ms\n",
              none.pathsPerSecond, none.p99Ms, none.worstMs);
  std::printf("goal: worst case under 1 ms (%zu points found)\n", points);
  return 0;
}
