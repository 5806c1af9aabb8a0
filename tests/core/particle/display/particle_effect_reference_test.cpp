// A whole effect as a player sees it: an effect script loaded from a file beside its
// texture, stepped through a few updates on a fixed seed and drawn by the software display
// into a 64 x 64 corner, compared with a reference picture beside this file.
// FH_UPDATE_REFERENCES=1 writes the picture instead of comparing.
#include <array>
#include <string>
#include <vector>

#include "core/particle/lua_particle_system.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/support/headless_env.h"
#include "tests/support/image_files.h"

namespace display_test {
namespace {

constexpr int kSize = 64;

// A fountain: particles start at the origin with a random upward velocity, fall under
// gravity, turn from yellow to red and fade out over their 600 ms.
constexpr const char* kFountain = R"lua(
pAge = Allocate(1)
SetUpGravity(120)
SetNumParticles(40)
SetTexture("dot.png")
SetBlendMode(kBlendAdditiveAlpha)

pVelocity:Init(fRange(Vec2(-30, -90), Vec2(30, -60)))
pScale:Init(fPick(1, 1.5))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fFade(pAge, Color(1, 1, 0.2, 1), 600, Color(1, 0.2, 0.1, 0)))
Anim(fExpire(fLess(600, pAge)))

local rate = NewParticleGenerator()
function Create() end
function Update(seconds)
  Spawn(rate(60, seconds * 1000))
end
)lua";

// A soft white dot, 4 x 4.
std::vector<uint32_t> Dot() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.push_back(((x == 0 || x == 3) && (y == 0 || y == 3)) ? 0x40FFFFFF : 0xFFFFFFFF);
  return pixels;
}

class ParticleEffectReferenceTest : public DisplayTest {};

TEST_F(ParticleEffectReferenceTest, FountainAfterHalfASecond) {
  StartDisplay(false);
  work_.WriteFile("fx/dot.png", test_support::EncodeRgbaPng(4, 4, Dot()));
  const std::string effect = "::" + work_.WriteFile("fx/fountain.lua", kFountain);
  test_support::TestOs().QueueGuid({0x5e, 0xed, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  {
    TLuaParticleSystem fountain;
    ASSERT_TRUE(fountain.Load(effect.c_str()));
    for (int frame = 0; frame < 25; ++frame) fountain.Update(20);
    EXPECT_GT(fountain.GetCollection().GetLiveCount(), 10);
    EXPECT_FALSE(Logged("rror")) << "the effect ran without errors";

    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().PushViewport(TRect(0, 0, kSize, kSize));
    ASSERT_TRUE(Renderer().Begin2d());
    Renderer().FillRect(TRect(0, 0, kSize, kSize), TColor(0.05f, 0.05f, 0.1f, 1), nullptr);
    Renderer().SetFilteringMode(0);
    fountain.Draw(TVec3(32, 56, 0));
    Renderer().End2d();
    Renderer().PopViewport();
    Renderer().EndDraw(false);
  }
  ExpectMatchesReference("fountain", BackBufferCorner(kSize));
}

}  // namespace
}  // namespace display_test
