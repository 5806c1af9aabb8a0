// The SDL back end under SDL's "dummy" video driver: no screen is needed, and events are
// fed in through SDL's own queue as the system would deliver them.
#include "platform/sdl/sdl_window_system.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/api/virtual_keys.h"
#include "tests/support/headless_env.h"

namespace {

using namespace platform;

struct Received {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ws_ = std::make_unique<SdlWindowSystem>();
    ASSERT_TRUE(ws_->Ok()) << ws_->Error();
    WindowClass cls{"main", [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                      received_.push_back({m, wp, lp});
                      if (m == msg::Close) return 0;  // the program decides about closing
                      return ws_->DefWindowProc(w, m, wp, lp);
                    },
                    0, kArrowCursor, true};
    ASSERT_TRUE(ws_->RegisterWindowClass(cls));
    WindowDesc desc;
    desc.className = "main";
    desc.title = "Mossgrave";
    desc.width = 800;
    desc.height = 600;
    desc.style = style::Caption | style::SysMenu | style::Visible;
    window_ = ws_->CreateWindow(desc);
    ASSERT_NE(window_, 0u) << ws_->Error();
    id_ = SDL_GetWindowID(ws_->NativeWindow(window_));
    Drain();
    received_.clear();
  }
  void TearDown() override { ws_.reset(); }

  std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    while (out.size() < 100 && ws_->PeekMessage(m, PeekFilter::Any)) {
      if (m.message != msg::Paint) out.push_back(m);
      ws_->TranslateMessage(m);
      ws_->DispatchMessage(m);
    }
    return out;
  }

  void PushWindowEvent(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_;
    e.window.event = static_cast<Uint8>(what);
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }
  void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id_;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    SDL_PushEvent(&e);
  }
  void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id_;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  void PushButton(bool down, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id_;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id_;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  std::vector<Received> ReceivedOf(uint32_t message) const {
    std::vector<Received> out;
    for (const Received& r : received_) {
      if (r.message == message) out.push_back(r);
    }
    return out;
  }

  std::unique_ptr<SdlWindowSystem> ws_;
  WindowHandle window_ = 0;
  uint32_t id_ = 0;
  std::vector<Received> received_;
};

TEST_F(SdlWindowTest, KeysBecomeKeyMessagesAndTextBecomesCharacters) {
  PushKey(true, SDL_SCANCODE_A, SDLK_a);
  PushText("\xC3\xA9\xF0\x9F\x98\x80");  // é and U+1F600
  PushKey(false, SDL_SCANCODE_A, SDLK_a);
  PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushKey(true, SDL_SCANCODE_LEFT, SDLK_LEFT);
  const auto got = Drain();
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0].message, msg::KeyDown);
  EXPECT_EQ(got[0].wParam, 0x41u);
  // Printable characters come from the text input only: no second "a" from translation.
  EXPECT_EQ(got[1].message, msg::Char);
  EXPECT_EQ(got[1].wParam, 0xE9u);
  EXPECT_EQ(got[2].wParam, 0xD83Du);
  EXPECT_EQ(got[3].wParam, 0xDE00u);
  EXPECT_EQ(got[4].message, msg::KeyUp);
  EXPECT_EQ(got[5].message, msg::KeyDown);
  EXPECT_EQ(got[6].message, msg::Char) << "Enter is also a character";
  EXPECT_EQ(got[6].wParam, 13u);
  EXPECT_EQ(got[7].wParam, static_cast<uintptr_t>(vk::Left));
  EXPECT_NE(got[7].lParam & key_bits::Extended, 0);
}

TEST_F(SdlWindowTest, AltWithEnterIsASystemKey) {
  PushKey(true, SDL_SCANCODE_LALT, SDLK_LALT);
  PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
  const auto got = Drain();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[1].message, msg::SysKeyDown);
  EXPECT_EQ(got[1].wParam, static_cast<uintptr_t>(vk::Enter));
  EXPECT_NE(got[1].lParam & key_bits::AltContext, 0);
}

TEST_F(SdlWindowTest, MouseEventsUseClientPositionsAndTheWheelItsNotches) {
  PushMotion(10, 20);
  PushButton(true, SDL_BUTTON_LEFT, 10, 20);
  PushButton(false, SDL_BUTTON_LEFT, 10, 20);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = id_;
  wheel.wheel.y = -1;
  SDL_PushEvent(&wheel);
  const auto got = Drain();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, msg::MouseMove);
  EXPECT_EQ(SignedLowWord(got[0].lParam), 10);
  EXPECT_EQ(SignedHighWord(got[0].lParam), 20);
  EXPECT_EQ(got[1].message, msg::LButtonDown);
  EXPECT_EQ(got[2].message, msg::LButtonUp);
  EXPECT_EQ(got[3].message, msg::MouseWheel);
  EXPECT_EQ(SignedHighWord(got[3].wParam), -kWheelDelta);
  EXPECT_EQ(ws_->GetCursorPos(), ws_->ClientToScreen(window_, {10, 20}));
}

// A window manager may give the window any size (a tiling manager, a maximise). The
// layer's window keeps the picture's size, the picture is shown scaled into the SDL window
// with bars, and a press reaches the picture's pixel drawn under the pointer.
TEST_F(SdlWindowTest, AWindowGivenAnotherSizeKeepsItsClientAndPressesLandOnThePictureDrawnThere) {
  struct Case {
    const char* what;
    int width, height;
    Point native;
    Point client;
  };
  const Case cases[] = {
      {"wider: bars left and right", 1000, 600, {560, 300}, {460, 300}},
      {"taller: bars above and below", 800, 700, {400, 350}, {400, 300}},
      {"taller: the picture's last row", 800, 700, {799, 649}, {799, 599}},
      {"its own size again: unscaled", 800, 600, {560, 300}, {560, 300}},
  };
  // At the corner of the dummy driver's 1024 x 768 desktop, where every size asked lies whole.
  ASSERT_TRUE(ws_->MoveWindow(window_, 0, 0, 800, 600));
  for (const Case& c : cases) {
    SDL_SetWindowSize(ws_->NativeWindow(window_), c.width, c.height);
    Drain();
    Rect client;
    ASSERT_TRUE(ws_->GetClientRect(window_, client));
    EXPECT_EQ(client, (Rect{0, 0, 800, 600})) << c.what;
    received_.clear();
    PushButton(true, SDL_BUTTON_LEFT, c.native.x, c.native.y);
    PushButton(false, SDL_BUTTON_LEFT, c.native.x, c.native.y);
    Drain();
    const auto presses = ReceivedOf(msg::LButtonDown);
    ASSERT_EQ(presses.size(), 1u) << c.what;
    EXPECT_EQ(SignedLowWord(presses[0].lParam), c.client.x) << c.what;
    EXPECT_EQ(SignedHighWord(presses[0].lParam), c.client.y) << c.what;
    EXPECT_EQ(ws_->GetCursorPos(), ws_->ClientToScreen(window_, c.client)) << c.what;
    EXPECT_TRUE(ReceivedOf(msg::Size).empty()) << c.what << ": the layer's window changed size";
  }
}

// The player may give the window another size (by its border), no smaller than the picture:
// a smaller one would show only the part of the picture that lies on the screen. The layer
// places its window as it goes to full screen and back (at the screen's corner, then where
// the player had it, at the picture's size); the SDL window keeps the size the player gave it.
TEST_F(SdlWindowTest, AWindowKeepsTheSizeThePlayerGaveItAcrossFullScreenAndNoSmallerThanThePicture) {
  struct Case {
    const char* what;
    int width, height;  // asked of the SDL window, as a window manager's resize
    int keptWidth, keptHeight;
  };
  const Case cases[] = {
      // Whole on the dummy driver's 1024 x 768 desktop at (40, 50).
      {"larger, the picture's shape", 920, 690, 920, 690},
      {"larger, another shape", 960, 650, 960, 650},
      {"smaller than the picture", 400, 300, 800, 600},
      {"the picture's own size", 800, 600, 800, 600},
  };
  SDL_Window* sdl = ws_->NativeWindow(window_);
  for (const Case& c : cases) {
    ASSERT_TRUE(ws_->MoveWindow(window_, 40, 50, 800, 600)) << c.what;
    SDL_SetWindowSize(sdl, c.width, c.height);
    Drain();
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, c.keptWidth) << c.what;
    EXPECT_EQ(height, c.keptHeight) << c.what;

    ASSERT_TRUE(ws_->MoveWindow(window_, 0, 0, 800, 600)) << c.what;
    ws_->SetFullScreen(window_, true);
    Drain();
    SDL_Rect desktop{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, desktop.w) << c.what << ": full screen covers the desktop";
    EXPECT_EQ(height, desktop.h) << c.what << ": full screen covers the desktop";

    ASSERT_TRUE(ws_->MoveWindow(window_, 40, 50, 800, 600)) << c.what;
    ws_->SetFullScreen(window_, false);
    Drain();
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, c.keptWidth) << c.what << ": back from full screen";
    EXPECT_EQ(height, c.keptHeight) << c.what << ": back from full screen";
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(x, 40) << c.what;
    EXPECT_EQ(y, 50) << c.what;
    Rect client;
    ASSERT_TRUE(ws_->GetClientRect(window_, client));
    EXPECT_EQ(client, (Rect{0, 0, 800, 600})) << c.what;
  }
}

// A size given past the desktop's work area (a manager that keeps the picture's shape grows
// the side the player did not ask for) is fitted to it from where the window stands: in the
// picture's shape, the other side shrinks instead. Full screen and back keeps the fitted size.
TEST_F(SdlWindowTest, AWindowGivenASizePastTheDesktopIsFittedToItFromWhereItStands) {
  SDL_Window* sdl = ws_->NativeWindow(window_);
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  ASSERT_TRUE(ws_->MoveWindow(window_, 40, 50, 800, 600));
  // As high as the desktop from y 50, and more: the width shrinks with it.
  const int height = usable.h - 50 + 30;
  SDL_SetWindowSize(sdl, height * 4 / 3, height);
  Drain();
  int width = 0, shown = 0, x = 0, y = 0;
  SDL_GetWindowSize(sdl, &width, &shown);
  SDL_GetWindowPosition(sdl, &x, &y);
  EXPECT_LE(y + shown, usable.y + usable.h) << width << "x" << shown << " at (" << x << ", " << y << ")";
  EXPECT_GE(shown, usable.h - 50 - 3);
  EXPECT_EQ(width * 3, shown * 4) << "the picture's shape";
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);

  ASSERT_TRUE(ws_->MoveWindow(window_, 0, 0, 800, 600));
  ws_->SetFullScreen(window_, true);
  Drain();
  ASSERT_TRUE(ws_->MoveWindow(window_, 40, 50, 800, 600));
  ws_->SetFullScreen(window_, false);
  Drain();
  int back = 0, backHeight = 0;
  SDL_GetWindowSize(sdl, &back, &backHeight);
  EXPECT_EQ(back, width) << "back from full screen";
  EXPECT_EQ(backHeight, shown) << "back from full screen";
}

// On the bars beside a scaled picture lies nothing of the game: the pointer has left its
// window there, the system's arrow shows, and a press reaches no window. Back over the
// picture, the window's own pointer state returns.
TEST_F(SdlWindowTest, OnTheBarsThePointerHasLeftTheWindowAndTheSystemArrowShows) {
  SDL_SetWindowSize(ws_->NativeWindow(window_), 1000, 600);
  ws_->SetCursor(0);  // the game draws its own pointer
  PushMotion(500, 300);
  Drain();
  ASSERT_TRUE(ws_->TrackMouse(window_, track::Leave));
  received_.clear();

  PushMotion(50, 300);  // the left bar
  PushButton(true, SDL_BUTTON_LEFT, 50, 300);
  PushButton(false, SDL_BUTTON_LEFT, 50, 300);
  Drain();
  EXPECT_EQ(ReceivedOf(msg::MouseLeave).size(), 1u);
  EXPECT_TRUE(ReceivedOf(msg::LButtonDown).empty());
  EXPECT_TRUE(ReceivedOf(msg::MouseMove).empty());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  PushMotion(120, 300);  // frame 20,300
  Drain();
  const auto moves = ReceivedOf(msg::MouseMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(SignedLowWord(moves[0].lParam), 20);
  // This window's class asks for the arrow again; a window that draws its own asks for none.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), ws_->GetCursor() != 0 ? SDL_ENABLE : SDL_DISABLE);
  ws_->SetCursor(0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(SdlWindowTest, TheCloseButtonIsSentAsCloseAndLeavesTheWindow) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(ReceivedOf(msg::Close).size(), 1u);
  EXPECT_TRUE(ws_->IsWindow(window_));
}

TEST_F(SdlWindowTest, FocusAndMinimiseBecomeActivationAndPlacement) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Drain();
  auto activate = ReceivedOf(msg::ActivateApp);
  ASSERT_EQ(activate.size(), 1u);
  EXPECT_EQ(activate[0].wParam, 0u);

  // Focus comes back with a click: the press is the one that activated the window.
  received_.clear();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushButton(true, SDL_BUTTON_LEFT, 5, 5);
  Drain();
  ASSERT_EQ(ReceivedOf(msg::ActivateApp).size(), 1u);
  EXPECT_EQ(ReceivedOf(msg::ActivateApp)[0].wParam, 1u);
  EXPECT_EQ(ReceivedOf(msg::MouseActivate).size(), 1u);

  received_.clear();
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Drain();
  EXPECT_TRUE(ws_->IsMinimised(window_));
  auto placed = ReceivedOf(msg::WindowPosChanged);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(ReceivedOf(msg::Size).at(0).wParam, size_kind::Minimised);

  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Drain();
  EXPECT_FALSE(ws_->IsMinimised(window_));
}

TEST_F(SdlWindowTest, ExposedWindowsArePainted) {
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Drain();
  EXPECT_EQ(ReceivedOf(msg::Paint).size(), 1u);
}

TEST_F(SdlWindowTest, TitlesReachTheSdlWindow) {
  EXPECT_STREQ(SDL_GetWindowTitle(ws_->NativeWindow(window_)), "Mossgrave");
  ws_->SetWindowTitle(window_, "Caf\xE9", TextEncoding::Latin1);
  EXPECT_STREQ(SDL_GetWindowTitle(ws_->NativeWindow(window_)), "Caf\xC3\xA9");
}

TEST_F(SdlWindowTest, TimersRunOnTheLayersClockNotOnSdlThreads) {
  ASSERT_TRUE(ws_->SetTimer(window_, 9, 250));
  test_support::TestOs().AdvanceMs(250);
  const auto got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, msg::Timer);
  EXPECT_EQ(got[0].wParam, 9u);
}

TEST_F(SdlWindowTest, NoOtherProgramsWindowsExistHere) {
  EXPECT_FALSE(ws_->IsWindow(0x1234));
  WindowDesc child;
  child.className = "main";
  child.parent = window_;
  child.style = style::Child | style::Visible;
  EXPECT_EQ(ws_->CreateWindow(child), 0u);
}

TEST_F(SdlWindowTest, ClipboardRoundTripsPlainAndUnicodeText) {
  ASSERT_TRUE(ws_->SetClipboardText("caf\xC3\xA9"));
  EXPECT_TRUE(ws_->ClipboardHasUnicode());
  std::u16string unicode;
  ASSERT_TRUE(ws_->GetClipboardUnicode(unicode));
  EXPECT_EQ(unicode, u"caf\u00e9");
  ASSERT_TRUE(ws_->SetClipboardText("caf\xE9"));  // Latin-1 bytes
  std::string plain;
  ASSERT_TRUE(ws_->GetClipboardText(plain));
  EXPECT_EQ(plain, "caf\xE9");
}

TEST_F(SdlWindowTest, MessageBoxesWithoutAScreenTakeTheFirstButton) {
  EXPECT_EQ(ws_->MessageBox(window_, "t", "c", message_box::YesNo), message_box::AnswerYes);
  EXPECT_EQ(ws_->MessageBox(window_, "t", "c", message_box::Ok), message_box::AnswerOk);
}

TEST_F(SdlWindowTest, TheSystemPointerCanBeHiddenAndShownAgain) {
  ws_->SetCursor(0);
  EXPECT_EQ(ws_->GetCursor(), 0u);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  ws_->SetCursor(kArrowCursor);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // The dummy driver has no colour cursors; the layer answers 0 rather than a dead handle.
  std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
  const CursorHandle c = ws_->CreateColorCursor(pixels.data(), 16, 16, 1, 1);
  if (c != 0) {
    EXPECT_EQ(ws_->SetCursor(c), kArrowCursor);
    ws_->DestroyCursor(c);
  }
}

}  // namespace
