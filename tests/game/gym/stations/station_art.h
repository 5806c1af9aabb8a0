// Art and definitions for station and item tests: one station of each kind, with frames of
// chosen sizes, and the items they make.
#pragma once

#include <string>

#include "game/gym/machines/machine_definition.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/gym/machines/gym_object_fixture.h"
#include "tests/support/image_files.h"

namespace gym_object_test {

class StationTest : public GymObjectTest {
 protected:
  void SetUp() override {
    GymObjectTest::SetUp();
    for (const char* kind : {"water", "towel", "juice", "snack"})
      for (const char* look : {"normal", "running", "popup"}) AddArt(std::string("st/") + kind + "1/" + look, 3, 125, 110);
    AddArt("assets/images/accessories/bottle/normal", 3, 10, 20);
    AddArt("assets/images/accessories/towel/normal", 3, 30, 6);
    AddArt("assets/images/accessories/juiceglace/normal", 3, 12, 16);
    AddArt("assets/images/accessories/powerup/normal", 3, 16, 16);
    AddArt("assets/images/juicestations/juice_glace/running", 6, 12, 16);
    files_.Add("assets/images/accessories/powerup/glow_0001.png", test_support::EncodeFlatPng(20, 20, 0xFFFFFFFFu));
    Data("Machines = {"
         " Water1 = { sAssetPath = 'st/water1', nID = 24, nNumberUnit = 6, fModifierLvl = 3 },"
         " Water6 = { sAssetPath = 'st/water1', nID = 26, nNumberUnit = 6, fModifierLvl = 3 },"
         " Water8 = { sAssetPath = 'st/water1', nID = 24, nNumberUnit = 9 },"
         " Towel1 = { sAssetPath = 'st/towel1', nID = 27, nNumberUnit = 8, fModifierLvl = 4 },"
         " Juice1 = { sAssetPath = 'st/juice1', nID = 30, nNumberUnit = 0, nTimeAction = 3, fModifierLvl = 5.5,"
         "            nGoalUnit = 2.5 },"
         " Juice2 = { sAssetPath = 'st/juice1', nID = 31, nNumberUnit = 0, fModifierLvl = 5.5, nGoalUnit = 2.5 },"
         " Snack1 = { sAssetPath = 'st/snack1', nID = 33, nNumberUnit = 0, nTimeAction = 1 },"
         " Other1 = { sAssetPath = 'st/water1', nID = 40, nNumberUnit = 3 } }");
  }

  // `withGame`: told about the level (which then must be able to play its effects).
  std::shared_ptr<TStations> MakeStation(const char* name, int row = 0, bool withGame = true) {
    auto station = TStations::Create(TGymObjectEntry{name, 4, row}, TGame::kObjectLayer);
    if (withGame) station->SetGame(&Game().Model());
    station->Setup(TGame::kObjectLayer);
    return station;
  }
};

}  // namespace gym_object_test
