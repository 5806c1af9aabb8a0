// Gym-object tests: the gym bench with the pieces every gym object hangs on itself.
#pragma once

#include "tests/game/gym/support/gym_bench_fixture.h"

namespace gym_object_test {

class GymObjectTest : public gym_test::GymBenchTest {
 protected:
  void SetUp() override {
    GymBenchTest::SetUp();
    AddArt("assets/images/backgrounds/themes/common/checkmark", 1, 16, 12);
    AddArt("assets/images/fx/fx_speed/speed", 2, 30, 30);
    AddArt("assets/images/fx/fx_dirty/dirty01", 1, 10, 10);
    AddArt("assets/images/fx/fx_dirty/dirty02", 1, 10, 10);
    AddArt("assets/images/fx/fx_dirty/dirty03", 1, 10, 10);
    AddArt("assets/images/machines/locator/normal", 2, 100, 20);
    AddArt("assets/images/characters/icons/icon_alert", 3, 20, 24);
  }
};

}  // namespace gym_object_test
