// Particles as a player sees them: quads drawn by the software display into a 64 x 64
// corner of the back buffer and compared with a reference picture beside this file.
// FH_UPDATE_REFERENCES=1 writes the picture instead of comparing.
#include <vector>

#include "core/particle/particle_2d_renderer.h"
#include "core/particle/particle_collection.h"
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

constexpr int kFrameSize = 64;

// An 8 x 8 picture: a white disc with a soft edge on transparent black.
std::vector<uint32_t> Disc() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const float dx = static_cast<float>(x) - 3.5f, dy = static_cast<float>(y) - 3.5f;
      const float d = dx * dx + dy * dy;
      const uint32_t alpha = d < 6 ? 0xFF : d < 12 ? 0x80 : 0x00;
      pixels.push_back(alpha << 24 | 0xFFFFFF);
    }
  return pixels;
}

class ParticleReferenceTest : public DisplayTest {};

TEST_F(ParticleReferenceTest, QuadsInBlendModesSizesAndTurns) {
  StartDisplay(false);
  auto disc = TextureFromPixels(8, 8, true, Disc());
  // A stripe picture shows which way a quad is turned: its top row is red.
  std::vector<uint32_t> stripes(8 * 4, 0xFF2040FF);
  for (int x = 0; x < 8; ++x) stripes[static_cast<size_t>(x)] = 0xFFFF2020;
  auto arrow = TextureFromPixels(8, 4, true, stripes);
  ASSERT_NE(nullptr, disc);
  ASSERT_NE(nullptr, arrow);
  {
    T2dParticleRenderer normal;
    normal.SetTexture(arrow);
    T2dParticleRenderer additive;
    additive.SetTexture(disc);
    const float kAdditive[] = {2};
    additive.SetOption("blendmode", kAdditive);

    // position, up, scale, colour, frame
    std::vector<float> pool(10 * 8);
    TParticleCollection arrows, glows;
    arrows.Init(4, 10, pool.data());
    glows.Init(4, 10, pool.data() + 40);
    const std::vector<std::vector<float>> arrowParticles = {
        {-16, -16, 0, -1, 2, 1, 1, 1, 1, 0},     // upright, twice the size
        {16, -16, 1, 0, 2, 1, 1, 1, 1, 0},       // top edge to the right
        {-16, 16, 0, -3, 1, 1, 1, 0.3f, 1, 0},   // three times as large, tinted
        {16, 16, 0, -1, 2, 1, 1, 1, 0.5f, 0},    // half transparent
    };
    for (const auto& floats : arrowParticles) std::copy(floats.begin(), floats.end(), arrows.Spawn());
    const std::vector<std::vector<float>> glowParticles = {
        {-6, 0, 0, -1, 3, 1, 0.5f, 0.2f, 1, 0},
        {6, 0, 0, -1, 3, 0.2f, 0.5f, 1, 1, 0},
    };
    for (const auto& floats : glowParticles) std::copy(floats.begin(), floats.end(), glows.Spawn());

    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().PushViewport(TRect(0, 0, kFrameSize, kFrameSize));
    ASSERT_TRUE(Renderer().Begin2d());
    Renderer().FillRect(TRect(0, 0, kFrameSize, kFrameSize), TColor(0.1f, 0.1f, 0.15f, 1), nullptr);
    Renderer().SetFilteringMode(0);
    normal.Draw(TVec3(32, 32, 0), 1.0f, arrows.GetLiveList(), arrows.GetCapacity());
    additive.Draw(TVec3(32, 32, 0), 0.75f, glows.GetLiveList(), glows.GetCapacity());
    Renderer().End2d();
    Renderer().PopViewport();
    Renderer().EndDraw(false);
  }
  ExpectMatchesReference("particles", BackBufferCorner(kFrameSize));
}

}  // namespace
}  // namespace display_test
