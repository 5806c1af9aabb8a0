#include "game/program/test_frame_main.h"

#include <cstdio>
#include <cstdlib>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr uint32_t kFrameMs = 16;

// With BRELLUM_TRACE_EVENTS set, every input event is written to standard output, one
// line each, so a check driving the window from outside can see what arrived.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' && *value != '0';
}
bool TraceEvents() { return IsSet("BRELLUM_TRACE_EVENTS"); }

// With BRELLUM_STILL_SCENE set, frames stop after the first second: the scene stands still,
// as a game screen does between changes, and only the pointer moves over it.
constexpr uint32_t kStillAfterMs = 1000;
bool StillScene() { return IsSet("BRELLUM_STILL_SCENE"); }

// With BRELLUM_FULL_SCREEN set, the frame is shown full screen instead of in a window.
bool FullScreen() { return IsSet("BRELLUM_FULL_SCREEN"); }

void Trace(const TEvent& event) {
  switch (event.type) {
    case kEventIdle:
    case kEventNothing:
    case kEventMouseMove:
      return;
    case kEventKeyDown: std::printf("key down 0x%X modifiers %d\n", event.data, event.modifiers); break;
    case kEventKeyUp: std::printf("key up 0x%X\n", event.data); break;
    case kEventChar:
    case kEventUnicodeChar: std::printf("char 0x%X\n", event.data); break;
    case kEventLeftDown: std::printf("left down %d %d\n", event.x, event.y); break;
    case kEventLeftUp: std::printf("left up %d %d\n", event.x, event.y); break;
    case kEventOtherButton: std::printf("button %d at %d %d\n", event.data, event.x, event.y); break;
    case kEventCloseRequest: std::printf("close request\n"); break;
    case kEventQuit: std::printf("quit\n"); break;
    default: std::printf("event %d data %d\n", event.type, event.data); break;
  }
  std::fflush(stdout);
}

// A plain frame: a blue screen with an orange panel in the middle and, in the top-left
// quarter, the built-in pointer picture four times its size.
void DrawFrame(TTexture* picture) {
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer->BeginDraw(false)) return;
  TRenderer::Begin2dScope block;
  if (block.Begin()) {
    renderer->FillRect(TRect(0, 0, kWidth, kHeight), TColor(0.15f, 0.35f, 0.65f, 1), nullptr);
    renderer->FillRect(TRect(300, 250, 500, 350), TColor(0.95f, 0.55f, 0.1f, 1), nullptr);
    if (picture) picture->DrawAt(150, 150, 1.0f, 4.0f);
    block.End();
  }
  renderer->EndDraw(true);
}

}  // namespace

int TestFrameMain(TPlatform* platform, const char* /*commandLine*/) {
  const bool trace = TraceEvents();
  const bool still = StillScene();
  platform->SetWindowTitle("Brellum Zint");
  platform->SetDisplay(kWidth, kHeight, FullScreen());
  if (trace) std::printf("window open %dx%d\n", kWidth, kHeight);
  // The display's first setting registered the pointer's picture as a memory file.
  const std::shared_ptr<TTexture> picture = TTexture::Get("__systemcursor__.png", 0);

  TEvent event;
  uint32_t lastFrame = TPlatform::Timer();
  const uint32_t start = lastFrame;
  bool redrawAsked = false;
  for (;;) {
    event.x = event.y = 0;
    platform->GetEvent(event);
    if (trace) Trace(event);
    if (event.type == kEventQuit) break;
    // A still scene is drawn again only when the window asks (it was uncovered, say).
    if (event.type == kEventRedraw) redrawAsked = true;
    const bool moving = !still || TPlatform::Timer() - start < kStillAfterMs;
    if ((moving || redrawAsked) && event.type == kEventIdle && platform->IsPresentDone() &&
        TPlatform::Timer() - lastFrame >= kFrameMs) {
      lastFrame = TPlatform::Timer();
      redrawAsked = false;
      DrawFrame(picture.get());
    }
    // Nothing to confirm yet: closing the window ends the game.
    if (event.type == kEventCloseRequest) platform->PostQuit(0);
  }
  return 0;
}
