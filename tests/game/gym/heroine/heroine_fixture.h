// The heroine on the sprite test bench: her 21 animations as small frame strips, and gym
// objects (items, machines, stations, showers) placed where a test wants them. She runs in
// 20 ms ticks, as the level updates her.
#pragma once

#include <memory>
#include <string>

#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace heroine_test {

class HeroineTest : public game_sprite_test::GameSpriteTest {
 protected:
  void SetUp() override {
    GameSpriteTest::SetUp();
    const char* const files[][2] = {
        {"stand/", "s_idle1"}, {"stand/", "s_idle2"}, {"stand/", "s_idle3"}, {"walk/", "west1"},
        {"walk/", "west2"},    {"walk/", "west3"},    {"walk/", "south1"},   {"walk/", "south2"},
        {"walk/", "south3"},   {"walk/", "north1"},   {"walk/", "north2"},   {"walk/", "north3"},
        {"walk/", "east1"},    {"walk/", "east2"},    {"walk/", "east3"},    {"clean/", "clean"},
        {"advice/", "s_talk1"}, {"fixing/", "fixing"},
    };
    for (const auto& file : files)
      AddSizedAnimation(file[1], 4, 30, 60, 15, 60, std::string("images/characters/kesh/") + file[0]);
    itemAnimation_ = AddSizedAnimation("item", 3, 10, 10, 5, 5);
    machineAnimation_ = AddSizedAnimation("machine", 2, 120, 70, 0, 0);

    kesh_ = TBrellumKesh::Create("Kesh", 503);
    kesh_->Init();
    kesh_->SetSpeed(50);
    kesh_->SetObstacles({});
  }
  void TearDown() override {
    kesh_.reset();
    GameSpriteTest::TearDown();
  }

  std::shared_ptr<TRequestItem> MakeItem(int kind, int x, int y, int frame = TRequestItem::kFrameWaiting) {
    auto item = TRequestItem::Create(itemAnimation_.c_str(), kind, 503);
    item->AddState(itemAnimation_.c_str());
    item->ShowFrame(0, frame);
    item->TAnimatedSprite::SetFrame(frame);
    item->TBrellumStateAnim::SetPosition(static_cast<float>(x), static_cast<float>(y));
    return item;
  }
  // A machine of 120 x 70 with its top-left corner at (x, y), in `state` (0 to 4).
  std::shared_ptr<TMachines> MakeMachine(int x, int y, int state = 0) {
    auto machine = std::make_shared<TMachines>(503);
    for (int i = 0; i < 5; ++i) machine->AddState(machineAnimation_.c_str());
    machine->TBrellumStateAnim::SetState(state);
    machine->TBrellumStateAnim::SetPosition(static_cast<float>(x), static_cast<float>(y));
    return machine;
  }
  std::shared_ptr<TStations> MakeStation(int kind, int x, int y) {
    auto station = std::make_shared<TStations>(503);
    station->SetKind(kind);
    station->AddState(machineAnimation_.c_str());
    station->TBrellumStateAnim::SetState(0);
    station->TBrellumStateAnim::SetPosition(static_cast<float>(x), static_cast<float>(y));
    return station;
  }

  // Runs her in 20 ms ticks until `done` holds or `maxMs` have passed; answers the time.
  template <class Done>
  int RunUntil(Done done, int maxMs = 60000) {
    int ms = 0;
    while (!done() && ms < maxMs) {
      Tick();
      ms += 20;
    }
    return ms;
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 20) Tick();
  }
  // One level update: the clock moves on (animations advance), then she updates.
  void Tick() {
    Advance(20);
    kesh_->Update(20);
  }

  std::shared_ptr<TBrellumKesh> kesh_;
  std::string itemAnimation_;
  std::string machineAnimation_;
};

}  // namespace heroine_test
