// The scoped surface lock: it holds the surface for exactly its scope, a failed lock holds
// nothing and unlocks nothing, and an early unlock hands back the surface's answer.
#include <gtest/gtest.h>

#include "backend/display/surface_lock.h"
#include "platform/headless/headless_display.h"

namespace {

using namespace platform;

class SurfaceLockTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(display_.CreateDriver(nullptr, &driver_), kDisplayOk);
    SurfaceRequest request;
    request.caps = kSurfaceOffscreenPlain;
    request.width = 4;
    request.height = 2;
    request.hasFormat = true;
    request.format = pixel_formats::kA8R8G8B8;
    ASSERT_EQ(driver_->CreateSurface(request, &surface_), kDisplayOk);
  }
  // Whether someone else could lock the surface now.
  bool IsFree() {
    LockedArea area;
    if (surface_->Lock(nullptr, &area) != kDisplayOk) return false;
    surface_->Unlock();
    return true;
  }

  HeadlessDisplay display_;
  DisplayDriverPtr driver_;
  SurfacePtr surface_;
};

TEST_F(SurfaceLockTest, HoldsTheWholeSurfaceForItsScope) {
  {
    TSurfaceLock lock(*surface_);
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock.Result(), kDisplayOk);
    ASSERT_NE(lock.Bits(), nullptr);
    EXPECT_EQ(lock.Pitch(), 16);
    static_cast<uint32_t*>(lock.Bits())[lock.Pitch() / 4 + 3] = 0xFF00FF00u;
    EXPECT_FALSE(IsFree());
  }
  EXPECT_TRUE(IsFree());
  TSurfaceLock again(*surface_);
  EXPECT_EQ(static_cast<const uint32_t*>(again.Bits())[again.Pitch() / 4 + 3], 0xFF00FF00u);
}

TEST_F(SurfaceLockTest, AFailedLockHoldsAndReleasesNothing) {
  LockedArea outer;
  ASSERT_EQ(surface_->Lock(nullptr, &outer), kDisplayOk);
  {
    TSurfaceLock lock(*surface_);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(lock.Result(), kDisplaySurfaceBusy);
    EXPECT_EQ(lock.Bits(), nullptr);
    EXPECT_EQ(lock.Pitch(), 0);
  }
  // The first holder's lock survived the failed one.
  EXPECT_FALSE(IsFree());
  EXPECT_EQ(surface_->Unlock(), kDisplayOk);
}

TEST_F(SurfaceLockTest, AnEarlyUnlockAnswersOnceAndTheScopeEndsQuietly) {
  TSurfaceLock lock(*surface_);
  EXPECT_EQ(lock.Unlock(), kDisplayOk);
  EXPECT_FALSE(lock.IsLocked());
  EXPECT_EQ(lock.Bits(), nullptr);
  EXPECT_TRUE(IsFree());
  EXPECT_EQ(lock.Unlock(), kDisplayOk);  // nothing held, nothing asked of the surface
  EXPECT_TRUE(IsFree());
}

}  // namespace
