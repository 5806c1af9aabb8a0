// Surfaces: lock and pitch, fills with raw values, copies (unscaled, stretched, clipped,
// converting), flip chains, video memory, and loss and restore.
#include "platform/soft/pixel_convert.h"
#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;
using soft::SoftSurface;

class Surfaces : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(display_.CreateDriver(nullptr, &driver_), kDisplayOk); }

  SurfacePtr Make(uint32_t w, uint32_t h, const PixelFormat& format = pixel_formats::kA8R8G8B8,
                  uint32_t caps = kSurfaceOffscreenPlain) {
    SurfaceRequest r;
    r.caps = caps;
    r.width = w;
    r.height = h;
    r.hasFormat = true;
    r.format = format;
    SurfacePtr s;
    EXPECT_EQ(driver_->CreateSurface(r, &s), kDisplayOk);
    return s;
  }
  static FrameImage Image(const SurfacePtr& s) { return SurfaceImage(static_cast<SoftSurface&>(*s)); }

  HeadlessDisplay display_;
  DisplayDriverPtr driver_;
};

TEST_F(Surfaces, LockGivesTheAreaAndPitchAndBlocksOtherWrites) {
  auto s = Make(10, 4, pixel_formats::kR5G6B5);
  EXPECT_EQ(s->GetDesc().pitch, 20);
  LockedArea whole, part;
  SurfaceRect area{3, 2, 5, 4};
  ASSERT_EQ(s->Lock(&area, &part), kDisplayOk);
  EXPECT_EQ(s->Lock(nullptr, &whole), kDisplaySurfaceBusy);
  EXPECT_EQ(s->Fill(nullptr, 0), kDisplaySurfaceBusy);
  *static_cast<uint16_t*>(part.bits) = 0xF800;
  ASSERT_EQ(s->Unlock(), kDisplayOk);
  EXPECT_EQ(s->Unlock(), kDisplayNotLocked);
  EXPECT_EQ(Image(s).At(3, 2), 0xFFFF0000u);
  SurfaceRect outside{8, 0, 11, 1};
  EXPECT_EQ(s->Lock(&outside, &part), kDisplayInvalidRect);
}

TEST_F(Surfaces, FillsWriteRawValuesClippedToTheSurface) {
  struct Case {
    PixelFormat format;
    uint32_t raw;
    uint32_t argb;
  };
  for (const Case& c : {Case{pixel_formats::kA8R8G8B8, 0x80FF0000, 0x80FF0000},
                        Case{pixel_formats::kR5G6B5, 0x07E0, 0xFF00FF00},
                        Case{pixel_formats::kA4R4G4B4, 0xF00F, 0xFF0000FF},
                        Case{pixel_formats::kX8R8G8B8, 0x00123456, 0xFF123456}}) {
    auto s = Make(6, 6, c.format);
    SurfaceRect r{4, -3, 20, 2};
    ASSERT_EQ(s->Fill(&r, c.raw), kDisplayOk);
    FrameImage image = Image(s);
    EXPECT_EQ(image.At(5, 1), c.argb);
    EXPECT_EQ(image.At(3, 1) & 0x00FFFFFF, 0u);
    EXPECT_EQ(image.At(5, 2) & 0x00FFFFFF, 0u);
  }
}

TEST_F(Surfaces, CopiesStretchClipAndConvert) {
  auto src = Make(4, 4);
  LockedArea l;
  ASSERT_EQ(src->Lock(nullptr, &l), kDisplayOk);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.bits) + y * l.pitch)[x] = 0xFF000000u | (x * 60) << 16 | (y * 60);
    }
  }
  ASSERT_EQ(src->Unlock(), kDisplayOk);

  // Unscaled, partly outside the target: the visible part lands, nothing wraps.
  auto dst = Make(6, 6);
  SurfaceRect part{1, 1, 4, 4};
  ASSERT_EQ(dst->BlitFast(4, 4, src.get(), &part), kDisplayOk);
  FrameImage image = Image(dst);
  EXPECT_EQ(image.At(4, 4), 0xFF00003Cu | 60 << 16);
  EXPECT_EQ(image.At(5, 5), 0xFF000078u | 120 << 16);
  EXPECT_EQ(image.At(0, 4), 0u);

  // Stretched 4x4 -> 8x8: every source pixel becomes a 2x2 block.
  auto big = Make(8, 8);
  ASSERT_EQ(big->Blit(nullptr, src.get(), nullptr), kDisplayOk);
  FrameImage stretched = Image(big);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(stretched.At(x, y), Image(src).At(x / 2, y / 2));
  }

  // Into 16 bits and back: converted, not copied raw.
  auto narrow = Make(4, 4, pixel_formats::kR5G6B5);
  ASSERT_EQ(narrow->Blit(nullptr, src.get(), nullptr), kDisplayOk);
  EXPECT_NEAR(static_cast<int>((Image(narrow).At(3, 3) >> 16) & 0xFF), 180, 8);

  // A source rectangle outside the source is refused.
  SurfaceRect bad{2, 2, 6, 6};
  EXPECT_EQ(big->Blit(nullptr, src.get(), &bad), kDisplayInvalidRect);
}

TEST_F(Surfaces, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  auto s = Make(8, 1);
  for (int x = 0; x < 8; ++x) {
    SurfaceRect px{x, 0, x + 1, 1};
    s->Fill(&px, 0xFF000000u + x);
  }
  SurfaceRect from{0, 0, 6, 1};
  ASSERT_EQ(s->BlitFast(2, 0, s.get(), &from), kDisplayOk);
  FrameImage image = Image(s);
  for (int x = 2; x < 8; ++x) EXPECT_EQ(image.At(x, 0), 0xFF000000u + (x - 2));
}

TEST_F(Surfaces, VideoMemoryRunsOutAndComesBackWhenSurfacesGo) {
  display_.Config().videoMemoryBytes = 64 * 64 * 4 * 3;
  ASSERT_EQ(display_.CreateDriver(nullptr, &driver_), kDisplayOk);
  uint64_t total = 0, free = 0;
  driver_->GetAvailableVideoMemory(&total, &free);
  EXPECT_EQ(free, 64u * 64 * 4 * 3);
  SurfaceRequest r;
  r.caps = kSurfaceTexture;
  r.width = r.height = 64;
  r.hasFormat = true;
  r.format = pixel_formats::kA8R8G8B8;
  std::vector<SurfacePtr> kept(3);
  for (auto& s : kept) ASSERT_EQ(driver_->CreateSurface(r, &s), kDisplayOk);
  SurfacePtr extra;
  EXPECT_EQ(driver_->CreateSurface(r, &extra), kDisplayOutOfVideoMemory);
  r.caps |= kSurfaceSystemMemory;  // system memory is not counted
  EXPECT_EQ(driver_->CreateSurface(r, &extra), kDisplayOk);
  kept.pop_back();
  r.caps = kSurfaceTexture;
  EXPECT_EQ(driver_->CreateSurface(r, &extra), kDisplayOk);
}

TEST_F(Surfaces, LostSurfacesRefuseWorkUntilRestoredAndComeBackCleared) {
  auto video = Make(4, 4);
  auto system = Make(4, 4, pixel_formats::kA8R8G8B8, kSurfaceOffscreenPlain | kSurfaceSystemMemory);
  ASSERT_EQ(video->Fill(nullptr, 0xFFFFFFFF), kDisplayOk);
  ASSERT_EQ(system->Fill(nullptr, 0xFFFFFFFF), kDisplayOk);
  display_.LoseAllSurfaces();
  EXPECT_TRUE(video->IsLost());
  EXPECT_FALSE(system->IsLost());
  LockedArea l;
  EXPECT_EQ(video->Lock(nullptr, &l), kDisplaySurfaceLost);
  EXPECT_EQ(video->Fill(nullptr, 0), kDisplaySurfaceLost);
  EXPECT_EQ(system->Blit(nullptr, video.get(), nullptr), kDisplaySurfaceLost);
  EXPECT_EQ(driver_->RestoreAllSurfaces(), kDisplayOk);
  EXPECT_FALSE(video->IsLost());
  EXPECT_EQ(Image(video).At(1, 1), 0u);
  EXPECT_EQ(Image(system).At(1, 1), 0xFFFFFFFFu);
}

TEST_F(Surfaces, SurfaceOperationsMatchTheReference) {
  // One picture of the operations above: fills in three formats copied in, a stretched
  // copy, an area written through a lock, and an area lost and restored (black).
  auto canvas = Make(48, 32, pixel_formats::kX8R8G8B8, kSurfaceOffscreenPlain | kSurfaceSystemMemory);
  ASSERT_EQ(canvas->Fill(nullptr, 0x00304050), kDisplayOk);
  const PixelFormat formats[3] = {pixel_formats::kA8R8G8B8, pixel_formats::kR5G6B5, pixel_formats::kA4R4G4B4};
  const uint32_t colours[3] = {0xFFE04020, 0xFF20E040, 0xFF4020E0};
  for (int i = 0; i < 3; ++i) {
    auto tile = Make(8, 8, formats[i]);
    tile->Fill(nullptr, soft::PackArgb(LayoutOf(formats[i]), colours[i]));
    SurfaceRect inner{2, 2, 6, 6};
    tile->Fill(&inner, soft::PackArgb(LayoutOf(formats[i]), 0xFFFFFFFF));
    ASSERT_EQ(canvas->BlitFast(2 + i * 10, 2, tile.get(), nullptr), kDisplayOk);
    SurfaceRect stretched{2 + i * 10, 12, 2 + i * 10 + 8, 30};
    ASSERT_EQ(canvas->Blit(&stretched, tile.get(), nullptr), kDisplayOk);
  }
  SurfaceRect lockArea{34, 2, 46, 14};
  LockedArea l;
  ASSERT_EQ(canvas->Lock(&lockArea, &l), kDisplayOk);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.bits) + y * l.pitch)[x] = ((x + y) % 3 == 0) ? 0xFFFFFF : 0x8080;
    }
  }
  ASSERT_EQ(canvas->Unlock(), kDisplayOk);
  auto lost = Make(12, 14, pixel_formats::kX8R8G8B8);
  ASSERT_EQ(lost->Fill(nullptr, 0xFFFF00), kDisplayOk);
  display_.LoseAllSurfaces();  // the canvas is in system memory and keeps its pixels
  EXPECT_EQ(canvas->BlitFast(34, 16, lost.get(), nullptr), kDisplaySurfaceLost);
  ASSERT_EQ(lost->Restore(), kDisplayOk);
  ASSERT_EQ(canvas->BlitFast(34, 16, lost.get(), nullptr), kDisplayOk);
  ExpectMatchesReferenceImage("surface_operations", Image(canvas));
}

}  // namespace
}  // namespace soft_test
