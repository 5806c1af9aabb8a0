// The device's phase: readiness is the last setting's outcome and survives a break, so
// clearing the break returns to what the device was before it; only a ready, unbroken
// device is usable by the pointer thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/display/platform_data.h"
#include "platform/headless/headless_display.h"

namespace {

struct PhaseCase {
  std::string name;
  std::function<void(TPlatformData&)> steps;
  TDevicePhase phase;
  bool hasReadyDevice;
};

TEST(DevicePhase, ChangesFollowTheDevicesLife) {
  // The record's device context reads the desktop when it is made.
  platform::HeadlessDisplay display;
  platform::Service<platform::DisplaySystem>::ScopedInstall installed(&display);
  const std::vector<PhaseCase> cases = {
      {"fresh", [](TPlatformData&) {}, TDevicePhase::kNotReady, false},
      {"made", [](TPlatformData& d) { d.SetReady(true); }, TDevicePhase::kReady, true},
      {"broken after being made",
       [](TPlatformData& d) {
         d.SetReady(true);
         d.MarkBroken();
       },
       TDevicePhase::kBroken, true},
      {"restored after being made",
       [](TPlatformData& d) {
         d.SetReady(true);
         d.MarkBroken();
         d.ClearBroken();
       },
       TDevicePhase::kReady, true},
      {"restored after breaking before any device",
       [](TPlatformData& d) {
         d.MarkBroken();
         d.ClearBroken();
       },
       TDevicePhase::kNotReady, false},
      {"a second break keeps the first resume phase",
       [](TPlatformData& d) {
         d.SetReady(true);
         d.MarkBroken();
         d.MarkBroken();
         d.ClearBroken();
       },
       TDevicePhase::kReady, true},
      {"a setting begun while broken stays broken until cleared",
       [](TPlatformData& d) {
         d.SetReady(true);
         d.MarkBroken();
         d.SetReady(false);
       },
       TDevicePhase::kBroken, false},
      {"then cleared, the device is not ready",
       [](TPlatformData& d) {
         d.SetReady(true);
         d.MarkBroken();
         d.SetReady(false);
         d.ClearBroken();
       },
       TDevicePhase::kNotReady, false},
      {"made while broken, ready once cleared",
       [](TPlatformData& d) {
         d.MarkBroken();
         d.SetReady(true);
         d.ClearBroken();
       },
       TDevicePhase::kReady, true},
      {"clearing without a break changes nothing",
       [](TPlatformData& d) {
         d.SetReady(true);
         d.ClearBroken();
       },
       TDevicePhase::kReady, true},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPlatformData d;
    c.steps(d);
    EXPECT_EQ(d.phase.load(), c.phase);
    EXPECT_EQ(d.HasReadyDevice(), c.hasReadyDevice);
    EXPECT_EQ(d.IsBroken(), c.phase == TDevicePhase::kBroken);
    EXPECT_EQ(d.IsUsable(), c.phase == TDevicePhase::kReady);
  }
}

}  // namespace
