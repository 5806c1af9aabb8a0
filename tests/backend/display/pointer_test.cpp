// The software pointer in presented frames: every frame carries it at the pointer's
// position (hot spot applied, magenta left out), the back buffer keeps no trace of it, and
// a copy of the screen into the back buffer takes the background, not the pointer.
#include "backend/display/pointer.h"

#include <png.h>

#include <vector>

#include "backend/display/display_handler.h"
#include "backend/display/dx_context.h"
#include "core/render/texture.h"
#include "core/io/file_names.h"
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

using namespace platform;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kMagenta = 0xFFFF00FF;

class PointerTest : public DisplayTest {
 protected:
  // A 3 x 2 red pointer with a transparent top-left pixel and its hot spot at (1, 1).
  void SetRedPointer(TDXContext& context) {
    const std::vector<uint32_t> picture = {kMagenta, kRed, kRed, kRed, kRed, kRed};
    const PixelFormat format = context.Display().GetBackBuffer()->GetDesc().format;
    ASSERT_TRUE(context.SoftPointer().SetImage(context.GetDriver().get(), format, picture.data(), 3, 2, 3, 1, 1,
                                               false));
  }
  // Fills the back buffer with one colour, as a drawn frame would.
  void FillBack(TDXContext& context, uint32_t raw) {
    ASSERT_EQ(kDisplayOk, context.Display().GetBackBuffer()->Fill(nullptr, raw));
  }
  // The screen's pixels of the 5 x 4 box from (x, y), as 'R' (red), '.' (other).
  std::vector<std::string> Box(int x, int y) {
    const FrameImage screen = Display().ScreenImage();
    std::vector<std::string> rows;
    for (int row = 0; row < 4; ++row) {
      std::string line;
      for (int column = 0; column < 5; ++column) line += (screen.At(x + column, y + row) & 0xFFFFFF) == 0xFF0000 ? 'R' : '.';
      rows.push_back(line);
    }
    return rows;
  }
};

TEST_F(PointerTest, EveryPresentedFrameCarriesThePointer) {
  TDXContext context;
  ASSERT_TRUE(context.Create(mainWindow_, true, 800, 600, 32, 1));
  SetRedPointer(context);
  FillBack(context, 0);
  // Without a position nothing is drawn.
  ASSERT_EQ(kDisplayOk, context.Present());
  EXPECT_EQ((std::vector<std::string>{".....", ".....", ".....", "....."}), Box(99, 99));

  context.SetPointerPosition(Point{100, 100});
  FillBack(context, 0);
  ASSERT_EQ(kDisplayOk, context.Present());
  // The corner lies at the position minus the hot spot: (99, 99).
  EXPECT_EQ((std::vector<std::string>{".RR..", "RRR..", ".....", "....."}), Box(99, 99));

  context.SetPointerPosition(Point{101, 101});
  FillBack(context, 0);
  ASSERT_EQ(kDisplayOk, context.Present());
  EXPECT_EQ((std::vector<std::string>{".....", "..RR.", ".RRR.", "....."}), Box(99, 99));

  // Hidden, the next frame has no pointer.
  context.ShowPointer(false);
  FillBack(context, 0);
  ASSERT_EQ(kDisplayOk, context.Present());
  EXPECT_EQ((std::vector<std::string>{".....", ".....", ".....", "....."}), Box(99, 99));
}

TEST_F(PointerTest, CopyingTheScreenIntoTheBackBufferLeavesThePointerOut) {
  TDXContext context;
  ASSERT_TRUE(context.Create(mainWindow_, true, 800, 600, 32, 1));
  SetRedPointer(context);
  context.SetPointerPosition(Point{10, 10});
  FillBack(context, 0);
  ASSERT_EQ(kDisplayOk, context.Present());
  ASSERT_TRUE(context.CopyFrontToBack());
  // Presenting the copied picture with the pointer elsewhere shows no trace of it.
  context.SetPointerPosition(Point{200, 200});
  ASSERT_EQ(kDisplayOk, context.Present());
  EXPECT_EQ((std::vector<std::string>{".....", ".....", ".....", "....."}), Box(9, 9));
  EXPECT_EQ((std::vector<std::string>{".RR..", "RRR..", ".....", "....."}), Box(199, 199));
}

TEST_F(PointerTest, WindowedFramesCarryThePointerAndTheBackBufferStaysClean) {
  TDXContext context;
  ASSERT_TRUE(context.Create(mainWindow_, false, 640, 480, 32, 1));
  SetRedPointer(context);
  context.SetPointerPosition(Point{20, 30});
  FillBack(context, 0);
  ASSERT_EQ(kDisplayOk, context.Present());
  const Point origin = context.GetWindowOrigin();
  EXPECT_EQ((std::vector<std::string>{".RR..", "RRR..", ".....", "....."}), Box(origin.x + 19, origin.y + 29));
  // The back buffer got its background back.
  LockedArea locked;
  const SurfacePtr& back = context.Display().GetBackBuffer();
  ASSERT_EQ(kDisplayOk, back->Lock(nullptr, &locked));
  const uint32_t under = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                            30 * locked.pitch + 20 * 4);
  back->Unlock();
  EXPECT_EQ(0u, under & 0xFFFFFF);
}

TEST_F(PointerTest, ThePointerSurvivesANewDisplay) {
  TDXContext context;
  ASSERT_TRUE(context.Create(mainWindow_, true, 800, 600, 32, 1));
  SetRedPointer(context);
  context.ReleaseDevice();
  for (int bits : {16, 32}) {
    SCOPED_TRACE(bits);
    ASSERT_TRUE(context.Create(mainWindow_, true, 640, 480, bits, 1));
    context.SetPointerPosition(Point{50, 60});
    FillBack(context, 0);
    ASSERT_EQ(kDisplayOk, context.Present());
    EXPECT_EQ((std::vector<std::string>{".RR..", "RRR..", ".....", "....."}), Box(49, 59));
    context.ReleaseDevice();
  }
}

// The red pointer of SetRedPointer as a picture the handler reads ("pointer.png").
std::shared_ptr<TTexture> RedPointerTexture() {
  const uint32_t argb[] = {kMagenta, kRed, kRed, kRed, kRed, kRed};
  std::vector<uint8_t> rgba;
  for (uint32_t pixel : argb) rgba.insert(rgba.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 255});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  static std::vector<uint8_t> png;
  png.assign(size, 0);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) return nullptr;
  RegisterMemoryFile("pointer.png", png.data(), static_cast<uint32_t>(size));
  return TTexture::GetSimple("pointer.png");
}

TEST_F(PointerTest, PointerImagesComeFromTextures) {
  TDisplayHandler& handler = StartDisplay(true);
  // The same red pointer as a PNG picture.
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);

  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1));
  handler.UpdatePointer(300, 200);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_EQ((std::vector<std::string>{".RR..", "RRR..", ".....", "....."}), Box(299, 199));
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

// Between frames the pointer thread draws the pointer onto the screen where the mouse is:
// a still scene shows the pointer moving, with no trace where it was.
TEST_F(PointerTest, BetweenFramesThePointerFollowsTheMouseOnTheScreen) {
  TDisplayHandler& handler = StartDisplay(false);
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);
  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1));
  const Point origin = handler.GetWindowOrigin();
  auto atWindow = [&](int x, int y) { return Box(origin.x + x - 1, origin.y + y - 1); };
  const std::vector<std::string> pointer = {".RR..", "RRR..", ".....", "....."};
  const std::vector<std::string> nothing = {".....", ".....", ".....", "....."};

  // A periodic draw before any position is known draws nothing and learns none.
  windows_.MoveMouse(mainWindow_, 20, 30);
  handler.UpdatePointer(-1, -1);
  EXPECT_EQ(handler.GetPointerPosition().x, -1);
  EXPECT_EQ(atWindow(20, 30), nothing);

  // The window procedure passes a position; windowed, the next frame shows it.
  handler.UpdatePointer(20, 30);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_EQ(atWindow(20, 30), pointer);

  // The mouse moves, no frame is drawn: the pointer thread's call moves the pointer.
  const int shownBefore = host_.shownFrames;
  record_->time += 20;
  windows_.MoveMouse(mainWindow_, 60, 70);
  EXPECT_EQ(handler.UpdatePointer(-1, -1).x, 60);
  EXPECT_EQ(atWindow(60, 70), pointer);
  EXPECT_EQ(atWindow(20, 30), nothing) << "the background is back where the pointer was";
  handler.ShowScreenChanges();
  EXPECT_EQ(host_.shownFrames, shownBefore + 1) << "the main thread shows the changed screen";
  handler.ShowScreenChanges();
  EXPECT_EQ(host_.shownFrames, shownBefore + 1) << "once per change";

  // Two periodic calls within 16 ms draw once.
  record_->time += 5;
  windows_.MoveMouse(mainWindow_, 100, 110);
  handler.UpdatePointer(-1, -1);
  EXPECT_EQ(atWindow(60, 70), pointer);
  EXPECT_EQ(atWindow(100, 110), nothing);
  record_->time += 16;
  handler.UpdatePointer(-1, -1);
  EXPECT_EQ(atWindow(100, 110), pointer);
  EXPECT_EQ(atWindow(60, 70), nothing);

  // Outside the window the pointer is the desktop's: ours goes away.
  record_->time += 20;
  windows_.MoveMouse(mainWindow_, 900, 110);
  handler.UpdatePointer(-1, -1);
  EXPECT_EQ(atWindow(100, 110), nothing);

  // Hiding puts the background back, forgets the position and asks for a frame.
  record_->time += 20;
  windows_.MoveMouse(mainWindow_, 200, 210);
  handler.UpdatePointer(-1, -1);
  EXPECT_EQ(atWindow(200, 210), pointer);
  const int redraws = host_.redraws;
  handler.HidePointer();
  EXPECT_EQ(atWindow(200, 210), nothing);
  EXPECT_EQ(handler.GetPointerPosition().x, -1);
  EXPECT_GT(host_.redraws, redraws);
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

// A new picture for a pointer in use shows where the mouse is now, although the mouse
// does not move again: the next frame carries it.
TEST_F(PointerTest, ANewPictureShowsAtTheMouseWithoutAMove) {
  TDisplayHandler& handler = StartDisplay(false);
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);
  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1));
  const Point origin = handler.GetWindowOrigin();
  auto atWindow = [&](int x, int y) { return Box(origin.x + x - 1, origin.y + y - 1); };
  const std::vector<std::string> pointer = {".RR..", "RRR..", ".....", "....."};
  windows_.MoveMouse(mainWindow_, 20, 30);
  handler.UpdatePointer(20, 30);

  // The mouse has gone on meanwhile without a move message being handled yet.
  windows_.MoveMouse(mainWindow_, 40, 50);
  const int redraws = host_.redraws;
  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1));
  EXPECT_GT(host_.redraws, redraws) << "a frame is asked for";
  EXPECT_EQ(handler.GetPointerPosition().x, 40);
  EXPECT_EQ(handler.GetPointerPosition().y, 50);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_EQ(atWindow(40, 50), pointer);
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

// Full screen, the pointer goes onto the screen only once the last flip has finished; the
// position is kept meanwhile.
TEST_F(PointerTest, FullScreenThePointerWaitsForTheFlipToFinish) {
  TDisplayHandler& handler = StartDisplay(true);
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);
  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1));
  const std::vector<std::string> pointer = {".RR..", "RRR..", ".....", "....."};
  const std::vector<std::string> nothing = {".....", ".....", ".....", "....."};

  Display().Faults().Inject(soft::FaultSite::FlipStatus, kDisplayWasStillDrawing, 1);
  EXPECT_EQ(handler.UpdatePointer(300, 200).x, 300);
  EXPECT_EQ(Display().Faults().Pending(soft::FaultSite::FlipStatus), 0) << "the flip was asked about";
  EXPECT_EQ(Box(299, 199), nothing);

  record_->time += 20;
  handler.UpdatePointer(300, 200);
  EXPECT_EQ(Box(299, 199), pointer);
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

// The window moved: the pointer drawn at the old place is forgotten (the window's picture
// moved with it) and the position is read again, relative to the window's new place.
TEST_F(PointerTest, AMovedWindowMakesThePointerForgetWhereItWasDrawn) {
  TDisplayHandler& handler = StartDisplay(false);
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);
  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1));
  windows_.MoveMouse(mainWindow_, 40, 50);
  handler.UpdatePointer(40, 50);
  record_->time += 20;
  handler.UpdatePointer(-1, -1);
  ASSERT_TRUE(handler.Context().SoftPointer().IsShown());

  handler.RefreshPointer();  // the window is where it was: nothing changes
  EXPECT_TRUE(handler.Context().SoftPointer().IsShown());

  platform::Rect rect;
  ASSERT_TRUE(windows_.GetWindowRect(mainWindow_, rect));
  windows_.MoveBySystem(mainWindow_, Rect{rect.left + 10, rect.top + 5, rect.right + 10, rect.bottom + 5});
  handler.RefreshPointer();
  EXPECT_FALSE(handler.Context().SoftPointer().IsShown());
  EXPECT_EQ(handler.GetPointerPosition().x, 30) << "the mouse stayed; the window came 10 pixels closer";
  EXPECT_EQ(handler.GetPointerPosition().y, 45);
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

TEST_F(PointerTest, PointerPicturesNeedADeviceAndComeBackAfterARestore) {
  Start();
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);
  TDisplayHandler& handler = Handler();
  EXPECT_FALSE(handler.SetPointerImage(texture, 1, 1)) << "no device yet";
  platform_->SetDisplay(800, 600, true);
  // The picture set before the device is drawn once there is one.
  handler.UpdatePointer(300, 200);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_EQ((std::vector<std::string>{".RR..", "RRR..", ".....", "....."}), Box(299, 199));

  // After the display came back, the listener sets the pictures again; not while a movie
  // shows (the pointer is left alone then).
  handler.Context().SoftPointer().SetImage(handler.Context().GetDriver().get(),
                                           handler.GetBackBuffer()->GetDesc().format, nullptr, 0, 0, 0, 0, 0, false);
  host_.movieShowing = true;
  handler.RestoreAssets();
  EXPECT_EQ(handler.Context().SoftPointer().Policy().Width(), 0);
  host_.movieShowing = false;
  handler.RestoreAssets();
  EXPECT_EQ(handler.Context().SoftPointer().Policy().Width(), 3);
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

// Inside a host page an alpha picture becomes the window system's colour cursor, and the
// software pointer draws nothing.
TEST_F(PointerTest, AnAlphaPictureInsideAHostPageIsAHardwareCursor) {
  TDisplayHandler& handler = StartDisplay(false);
  const std::shared_ptr<TTexture> texture = RedPointerTexture();
  ASSERT_NE(nullptr, texture);
  TPlatform::SetConfig("activex", "1");
  ASSERT_TRUE(handler.SetPointerImage(texture, 1, 1, true));
  const CursorHandle cursor = handler.GetHardwareCursor();
  EXPECT_NE(cursor, 0u);
  EXPECT_NE(cursor, kArrowCursor);
  EXPECT_EQ(windows_.ShownCursor(), cursor);
  EXPECT_TRUE(handler.ApplyPointerCursor(false));
  EXPECT_EQ(windows_.ShownCursor(), 0u);
  EXPECT_TRUE(handler.ApplyPointerCursor(true));
  EXPECT_EQ(windows_.ShownCursor(), cursor);

  const Point origin = handler.GetWindowOrigin();
  handler.UpdatePointer(20, 30);
  EXPECT_EQ(handler.GetPointerPosition().x, 20) << "only the position is kept";
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_EQ((std::vector<std::string>{".....", ".....", ".....", "....."}), Box(origin.x + 19, origin.y + 29))
      << "an alpha picture alone draws no software pointer";
  TPlatform::SetConfig("activex", "");
  RegisterMemoryFile("pointer.png", nullptr, 0);
}

}  // namespace
}  // namespace display_test
