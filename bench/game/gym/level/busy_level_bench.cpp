// A busy level on the software display at 800 x 600: nine machines with customers dragged
// onto them, a full waiting line with more customers behind it, and floating texts. Each round is one
// 20-ms level update, one drawn frame and its presentation; the CPU time of each part is
// measured on this thread and the best and median rounds are printed. The goal is a round
// under 4 ms in a release build.
//
// Every picture and animation the level asks for is made up on the bench (a flat block of a
// plausible size), so drawing costs what the player's frame costs.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/level/game.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/machines/machines.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_display_fixture.h"

namespace gym_test {
namespace {

constexpr int kRounds = 300;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string BusyLevel() {
  std::string machines;
  const char* names[] = {"bench1", "bike1"};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      machines += std::string("{ sName = '") + names[(column + row) % 2] + "', nColumn = " + std::to_string(column) +
                  ", nRow = " + std::to_string(row) + " },";
  machines += "{ sName = 'waterstation1', nColumn = 4, nRow = 0 }, { sName = 'shower1', nColumn = 5, nRow = 0 },";
  std::string customers;
  for (int i = 0; i < 24; ++i) customers += CustomerEntry(i % 2 ? "Jogger" : "HungryManS");
  return "Level = { LevelScore = { nScorePass = 100000, nScoreExpert = 200000 },"
         " WOMachines = { Objects = { " + machines + " } }, Kesh = { Objects = { Kesh = 'Kesh' } },"
         " CustomerEntry = { Objects = { " + customers + " } } }\n" + kLevelScreen;
}

class BusyLevelBench : public GymDisplayTest {};

TEST_F(BusyLevelBench, OneUpdateDrawAndPresentOfAFullGym) {
  AddFile(LevelFile(1, 5), BusyLevel());
  AddPicture("images/fx/star", 32, 32);
  AddFile("scripts/fx/fx_busy.lua",
          "sfx_list = { { type = 'sprite', texture_name = 'images/fx/star', duration = 3, fadeout_point = 0.5,"
          " position = { x = 400, y = 300 } }, { type = 'sprite', texture_name = 'images/fx/star', duration = 3,"
          " position = { x = 200, y = 200 } }, { type = 'text', text = 'scoreCleaning', duration = 2 } }");
  // A first load finds out which art the level wants; the second one has it all.
  StartLevel(1, 5);
  StartPlay();
  StepFor(2000);
  MakeUpMissingArt();
  manager_->PopModal();
  Step();
  TGame& game = StartLevel(1, 5);
  StartPlay();
  StepFor(3000);  // customers arrive and queue
  // The player drags waiting customers onto every machine, trying each until one stays.
  const auto drag = [&](const TRect& from, const TRect& to) {
    game.OnMouseDown(TWindowPoint{(from.left + from.right) / 2, (from.top + from.bottom) / 2});
    game.OnMouseMove(TWindowPoint{(to.left + to.right) / 2, (to.top + to.bottom) / 2});
    game.OnMouseUp(TWindowPoint{(to.left + to.right) / 2, (to.top + to.bottom) / 2});
    StepFor(300);
  };
  for (const auto& machine : game.Model().GetMachines()) {
    for (int attempt = 0; attempt < 12 && !machine->GetCustomer(); ++attempt) {
      const auto queue = game.Model().GetWaitingLine()->GetQueue();
      if (queue.empty()) {
        StepFor(500);
        continue;
      }
      auto pick = queue.begin();
      std::advance(pick, attempt % static_cast<int>(queue.size()));
      // Dropped where a machine takes a customer: 120 x 90 below the first 20 pixels of its place.
      const TGamePoint at = machine->GetPosition();
      drag((*pick)->GetHitRect(), TRect{at.x + 40, at.y + 50, at.x + 80, at.y + 80});
    }
  }
  int inUse = 0;
  for (const auto& machine : game.Model().GetMachines()) inUse += machine->GetCustomer() ? 1 : 0;
  for (int i = 0; i < 12; ++i)
    game.Model().ShowFloatingText("<outline color=\"000000\" size=\"2\">+25<br>Thanks", 100 + 50 * i, 400);

  std::vector<double> update, draw, present, total;
  TRenderer* renderer = TRenderer::GetInstance();
  for (int round = 0; round < kRounds; ++round) {
    if (round % 40 == 0) {
      for (int i = 0; i < 6; ++i)
        game.Model().ShowFloatingText("<outline color=\"000000\" size=\"2\">+10<br>Water", 80 * i, 420);
      game.Model().GetSpecialEffects().PlayScript("fx/fx_busy.lua", nullptr);
    }
    record_->time += TGame::kUpdatePeriodMs;
    const double t0 = ThreadCpuMs();
    game.FrameUpdate();
    const double t1 = ThreadCpuMs();
    renderer->BeginDraw(false);
    game.Draw();
    game.PostDraw();
    const double t2 = ThreadCpuMs();
    renderer->EndDraw(true);
    const double t3 = ThreadCpuMs();
    update.push_back(t1 - t0);
    draw.push_back(t2 - t1);
    present.push_back(t3 - t2);
    total.push_back(t3 - t0);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "busy level: %zu customers, %d of %d machines in use, %zu waiting, %zu floating texts, %zu effect "
      "pieces, state %d\n",
      game.Model().GetCustomers().size(), inUse, game.Model().CountMachines(),
      game.Model().GetWaitingLine() ? game.Model().GetWaitingLine()->GetQueue().size() : 0,
      game.Model().GetFloatingTexts().size(), game.Model().GetSpecialEffects().GetCount(), game.Model().GetState());
  std::printf("busy level round (update + draw + present), CPU ms on one core: median %.3f, best %.3f (goal < 4)\n",
              median(total), *std::min_element(total.begin(), total.end()));
  std::printf("  split (median ms): update %.3f, draw %.3f, present %.3f\n", median(update), median(draw),
              median(present));
}

}  // namespace
}  // namespace gym_test
