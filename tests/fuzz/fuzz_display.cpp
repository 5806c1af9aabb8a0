// Drives the display back end with arbitrary sequences of what reaches it: display
// settings, frames with batches and fills, viewports and clip rectangles, render-target
// blocks, option changes, restores, and the device's failures injected at every call site
// (lost surfaces, refused modes, failed scenes, exhausted video memory).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/render/render_services.h"
#include "core/render/renderer.h"
#include "core/app/settings.h"
#include "core/render/texture.h"
#include "core/render/vertex_set.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_os.h"
#include "platform/headless/headless_windows.h"

namespace {

using namespace platform;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Int(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
  float Float() { return static_cast<float>(static_cast<int8_t>(Byte())) * 4.0f; }
  uint32_t Color() { return (uint32_t(Byte()) << 24) | (uint32_t(Byte()) << 16) | (uint32_t(Byte()) << 8) | Byte(); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Leaving the program is not the fuzzer's business: it is recorded and the run goes on.
class FuzzHost : public TDisplayHost {
 public:
  void ExitProcess(int) override {}
  void PostQuit(int) override {}
};

class FuzzRecord : public TPlatformRecord {
 public:
  uint32_t time = 1000;
  uint32_t Timer() override { return time; }
  void Sleep(int milliseconds) override { time += static_cast<uint32_t>(milliseconds); }
  void SetDisplay(int width, int height, bool fullScreen) override {
    TDisplayHandler::GetInstance()->SetDisplay(width, height, fullScreen, false, true, false);
  }
};

void InstallOnce() {
  static bool installed = [] {
    Service<Os>::Install(new HeadlessOs());
    return true;
  }();
  (void)installed;
}

constexpr soft::FaultSite kSites[] = {
    soft::FaultSite::CreateDriver,   soft::FaultSite::SetCooperativeLevel, soft::FaultSite::TestCooperativeLevel,
    soft::FaultSite::SetDisplayMode, soft::FaultSite::CreateSurface,       soft::FaultSite::CreateDevice,
    soft::FaultSite::RestoreAllSurfaces, soft::FaultSite::SurfaceRestore,  soft::FaultSite::Lock,
    soft::FaultSite::Blit,           soft::FaultSite::Flip,                soft::FaultSite::FlipStatus,
    soft::FaultSite::BltStatus,      soft::FaultSite::BeginScene,          soft::FaultSite::EndScene,
    soft::FaultSite::SetViewport,    soft::FaultSite::SetRenderTarget,     soft::FaultSite::DrawPrimitive,
};
constexpr DisplayResult kFaults[] = {
    kDisplayFail,         kDisplayOutOfVideoMemory,      kDisplaySurfaceLost,         kDisplayWrongMode,
    kDisplayNoExclusiveMode, kDisplayExclusiveModeAlreadySet, kDisplayWasStillDrawing, kDisplaySceneEndFailed,
    kDisplaySurfaceNotInVideoMemory, kDisplayNoPaletteAttached, kDisplayCurrentlyNotAvailable, kDisplayInvalidViewport,
};
constexpr int kSizes[][2] = {{800, 600}, {640, 480}, {1024, 768}, {1920, 1080}, {320, 200}, {1, 1}};

TRect RandomRect(Input& in) {
  const int left = in.Int(-50, 900);
  const int top = in.Int(-50, 700);
  return TRect(left, top, left + in.Int(-10, 240), top + in.Int(-10, 240));
}

void DrawBatch(Input& in, TRenderer& renderer) {
  const int primitive = in.Int(0, 7);
  const int count = in.Int(0, 12);
  TVertexSet set;
  std::vector<TLVertex> lit(static_cast<size_t>(count));
  std::vector<TTLVertex> screen(static_cast<size_t>(count));
  std::vector<TVertex> unlit(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    lit[i].x = screen[i].x = unlit[i].x = in.Float();
    lit[i].y = screen[i].y = unlit[i].y = in.Float();
    lit[i].z = screen[i].z = unlit[i].z = in.Byte() / 255.0f;
    screen[i].rhw = 1.0f;
    lit[i].diffuse = screen[i].diffuse = in.Color();
    lit[i].u = screen[i].u = unlit[i].u = in.Byte() / 64.0f;
    lit[i].v = screen[i].v = unlit[i].v = in.Byte() / 64.0f;
  }
  switch (in.Byte() % 3) {
    case 0: set.Init(lit.data(), count); break;
    case 1: set.InitScreen(screen.data(), count); break;
    default: set.kind = TVertexSet::kUnlit, set.vertices = unlit.data(), set.count = count; break;
  }
  if (in.Byte() & 1) {
    std::vector<uint16_t> indices(static_cast<size_t>(in.Int(0, 12)));
    for (uint16_t& index : indices) index = static_cast<uint16_t>(count > 0 ? in.Byte() % count : 0);
    renderer.DrawIndexedVertices(primitive, set, indices.data(), static_cast<int>(indices.size()));
  } else {
    renderer.DrawVertices(primitive, set);
  }
}

void Run(Input& in, HeadlessDisplay& display, TPlatform& application) {
  TRenderer& renderer = *TRenderer::GetInstance();
  TDisplayHandler& handler = *TDisplayHandler::GetInstance();
  auto* record = static_cast<FuzzRecord*>(application.GetRecord());
  std::shared_ptr<TTexture> texture;
  for (int step = 0; in.More() && step < 200; ++step) {
    record->time += in.Byte();
    switch (in.Byte() % 16) {
      case 0: {
        const int* size = kSizes[in.Byte() % (sizeof kSizes / sizeof kSizes[0])];
        handler.SetDisplay(size[0], size[1], in.Byte() & 1, in.Byte() & 1, true, false);
        break;
      }
      case 1: application.SetDisplay(800, 600, in.Byte() & 1); break;
      case 2:
        if (renderer.BeginDraw(in.Byte() & 1)) {
          if (in.Byte() & 1 ? renderer.Begin2d() : renderer.Begin3d()) {
            for (int i = in.Int(0, 4); i > 0; --i) DrawBatch(in, renderer);
            renderer.FillRect(RandomRect(in), TColor(in.Byte() / 255.0f, 0.5f, 0.25f, in.Byte() / 255.0f), nullptr);
            renderer.IsIn2d() ? renderer.End2d() : renderer.End3d();
          }
          renderer.EndDraw(in.Byte() & 1);
        }
        break;
      case 3: renderer.FillRect(RandomRect(in), TColor(1, 1, 1, 1), in.Byte() & 1 ? texture : nullptr); break;
      case 4: renderer.PushViewport(RandomRect(in)); break;
      case 5:
        if (handler.Data().viewportStack.size() > 0) renderer.PopViewport();
        break;
      case 6: renderer.PushClipRect(RandomRect(in)); break;
      case 7: renderer.PopClipRect(); break;
      case 8:
        display.Faults().Inject(kSites[in.Byte() % (sizeof kSites / sizeof kSites[0])],
                                kFaults[in.Byte() % (sizeof kFaults / sizeof kFaults[0])], in.Int(1, 3));
        break;
      case 9: in.Byte() & 1 ? display.LoseAllSurfaces() : display.ChangeModeExternally(DisplayMode{1024, 768, 32, 60});
        break;
      case 10: handler.Restore(); break;
      case 11:
        texture = TTexture::CreateRenderTarget(in.Int(1, 1100), in.Int(1, 700), in.Byte() & 1);
        break;
      case 12:
        if (texture && renderer.BeginRenderTarget(texture, in.Int(0, 6))) {
          if (renderer.Begin2d()) {
            renderer.SetTexture(in.Byte() & 1 ? texture : nullptr);
            DrawBatch(in, renderer);
            renderer.FillRect(RandomRect(in), TColor(0.5f, 0.5f, 0.5f, in.Byte() / 255.0f), nullptr);
            renderer.End2d();
          }
          renderer.EndRenderTarget();
        }
        break;
      case 13: {
        static const char* const kOptions[] = {"antialias", "hint_antialias", "new_subtractive", "new_render_blend"};
        handler.SetOption(kOptions[in.Byte() % 4], in.Byte() & 1 ? "1" : "0");
        renderer.SetBlendMode(in.Int(-1, 6));
        renderer.SetFilteringMode(in.Int(-1, 2));
        renderer.SetCullMode(in.Int(0, 4));
        break;
      }
      case 14: handler.SetFullScreen(in.Byte() & 1); break;
      default: handler.OnOutOfVideoMemory(); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallOnce();
  Input in(data, size);
  soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
  config.videoMemoryBytes = (8ull + in.Byte()) << 20;
  if (in.Byte() % 8 == 0) config.desktopMode.bitsPerPixel = 8;
  HeadlessDisplay display(config);
  HeadlessWindowSystem windows;
  FuzzHost host;
  DisplaySystem* previousDisplay = Service<DisplaySystem>::Install(&display);
  WindowSystem* previousWindows = Service<WindowSystem>::Install(&windows);
  TDisplayHost* previousHost = SetDisplayHost(&host);
  TDisplayHandler::InstallFactory();
  {
    auto application = std::make_unique<TPlatform>(std::make_unique<FuzzRecord>());
    TRenderServices services(*application);
    application->AttachEngine(&services);
    Run(in, display, *application);
    application->AttachEngine(nullptr);
  }
  TRenderer::Destroy();
  SetDisplayBackEndFactory({});
  SetDisplayHost(previousHost);
  Service<WindowSystem>::Install(previousWindows);
  Service<DisplaySystem>::Install(previousDisplay);
  ClearSettings();
  return 0;
}
