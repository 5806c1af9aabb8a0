// Particle effects frame by frame on the software display at 800 x 600, one core: every
// frame each system runs its script's Update and its anim stream over its live particles,
// then all systems draw into the back buffer. Two scenes:
//   typical  three effects of a few hundred particles (sparks, smoke, a fountain);
//   heavy    one effect holding 20,000 live particles (goal: under 4 ms a frame).
// Printed per scene: the median, mean and best frame, the share of the frame spent updating and
// the share spent in the operation interpreter (the init and anim streams). The goal is judged
// on the median frame: on a shared machine a few preempted frames move the mean, not the median.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/lua/lua.h"
#include "core/particle/lua_particle_system.h"
#include "core/particle/particle_renderer.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/script/lua_stack.h"
#include "core/script/script.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_os.h"
#include "platform/headless/headless_windows.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kFrameMs = 16;
// Frames run before measuring and measured; a count on the command line replaces kFrames
// (and warms for as many), for profiling under a slow tool.
int kWarmFrames = 120;
int kFrames = 200;

// Particles spread over the screen (the systems draw at 0, 0), drifting and fading. Every
// particle starts at a random age below `life` ms, so the first batch does not die at once;
// they live life / 2 on average, and the emitter's rate keeps the pool about full.
std::string Effect(int particles, int life, const char* extra) {
  char text[2048];
  std::snprintf(text, sizeof text, R"lua(
pAge = Allocate(1)
RequireVelocity()
SetNumParticles(%d)
SetBlendMode(kBlendAdditiveAlpha)
pPosition:Init(fRange(Vec2(40, 40), Vec2(760, 560)))
pVelocity:Init(f2dRadius(fRange(10, 40)))
pAge:Init(fRange(0, %d))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pAge:Anim(pAge + fAge())
pColor:Anim(fFade(pAge, Color(1, 0.9, 0.3, 1), %d, Color(1, 0.2, 0.1, 0)))
Anim(fExpire(fLess(%d, pAge)))
%s
local rate = NewParticleGenerator()
function Create() end
function Update(seconds)
  Spawn(rate(%d, seconds * 1000))
end
Spawn(%d)
)lua",
                particles, life, life, life, extra, particles * 2000 / life, particles);
  return text;
}

// The display of the tests: headless windows, the software device kept in memory.
class SoftwareDisplay {
 public:
  SoftwareDisplay() : display_(soft::SoftDisplayConfig::Defaults()) {
    Service<Os>::Install(&os_);
    Service<WindowSystem>::Install(&windows_);
    windows_.SetScreenSize(1920, 1080);
    WindowClass windowClass{"main", [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                              return windows_.DefWindowProc(w, m, wp, lp);
                            }};
    windows_.RegisterWindowClass(windowClass);
    WindowDesc desc;
    desc.className = "main";
    desc.title = "bench";
    desc.width = 800;
    desc.height = 600;
    desc.style = style::Caption | style::Visible;
    const WindowHandle window = windows_.CreateWindow(desc);
    windows_.ActivateBySystem(window);
    host_.SetMainWindow(window);
    SetDisplayHost(&host_);
    Service<DisplaySystem>::Install(&display_);
    TDisplayHandler::InstallFactory();
    platform_ = std::make_unique<TPlatform>(std::make_unique<Record>());
    TRenderer::GetInstance();
    platform_->SetDisplay(800, 600, false);
  }
  ~SoftwareDisplay() {
    platform_.reset();
    TRenderer::Destroy();
    Service<DisplaySystem>::Uninstall(&display_);
    Service<WindowSystem>::Uninstall(&windows_);
    Service<Os>::Uninstall(&os_);
  }

 private:
  class Record : public TPlatformRecord {
   public:
    void SetDisplay(int width, int height, bool fullScreen) override {
      TDisplayHandler* handler = TDisplayHandler::GetInstance();
      handler->SetDisplay(width, height, fullScreen, false, false, false);
      handler->CalibrateTexelOffset();
    }
  };
  class Host : public TDisplayHost {
   public:
    void ExitProcess(int) override {}
  };

  HeadlessOs os_;
  HeadlessWindowSystem windows_;
  Host host_;
  HeadlessDisplay display_;
  std::unique_ptr<TPlatform> platform_;
};

// A soft 6 x 6 dot.
std::shared_ptr<TTexture> Dot() {
  constexpr int kSize = 6;
  std::shared_ptr<TTexture> texture = TTexture::CreateRenderTarget(kSize, kSize, true);
  uint32_t* bits = nullptr;
  int pitch = 0;
  if (!texture || !texture->Lock(&bits, &pitch)) return texture;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = x - 2.5f, dy = y - 2.5f;
      const uint32_t alpha = dx * dx + dy * dy < 4 ? 0xFF : 0x40;
      bits[y * pitch + x] = alpha << 24 | 0xFFFFFF;
    }
  texture->Unlock();
  return texture;
}

struct Figures {
  double medianMs = 0, meanMs = 0, bestMs = 1e9, updateShare = 0, interpreterShare = 0;
  int live = 0;
};

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The time of the scripts' own Update calls alone, without the streams.
double ScriptUpdateMs(std::vector<std::unique_ptr<TLuaParticleSystem>>& systems) {
  const auto start = Clock::now();
  for (auto& system : systems) {
    lua_State* L = system->GetState();
    const int height = lua_gettop(L);
    // A rate of 0 keeps the pool as it is while the call itself costs what it always does.
    lua_getglobal(L, "Update");
    lua_pushnumber(L, 0.0);
    system->GetScript().RunFunction(1, 0);
    LuaStackRestore(L, height);
  }
  return Since(start);
}

Figures RunScene(const std::vector<std::string>& effects, const std::shared_ptr<TTexture>& texture) {
  std::vector<std::unique_ptr<TLuaParticleSystem>> systems;
  for (const std::string& effect : effects) {
    systems.push_back(std::make_unique<TLuaParticleSystem>());
    systems.back()->Load(effect.c_str());
    systems.back()->GetRenderer().SetTexture(texture);
  }
  TRenderer& renderer = *TRenderer::GetInstance();
  double total = 0, updating = 0, scripts = 0;
  Figures figures;
  std::vector<double> frameTimes;
  for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
    const auto start = Clock::now();
    for (auto& system : systems) system->Update(kFrameMs);
    const double update = Since(start);
    renderer.BeginDraw(false);
    renderer.Begin2d();
    for (auto& system : systems) system->Draw(TVec3(0, 0, 0));
    renderer.End2d();
    renderer.EndDraw(false);
    const double frameMs = Since(start);
    const double script = ScriptUpdateMs(systems);
    if (frame < kWarmFrames) continue;
    total += frameMs;
    updating += update;
    scripts += script;
    figures.bestMs = std::min(figures.bestMs, frameMs);
    frameTimes.push_back(frameMs);
  }
  std::nth_element(frameTimes.begin(), frameTimes.begin() + frameTimes.size() / 2, frameTimes.end());
  figures.medianMs = frameTimes[frameTimes.size() / 2];
  figures.meanMs = total / kFrames;
  figures.updateShare = updating / total;
  figures.interpreterShare = std::max(0.0, updating - scripts) / total;
  for (auto& system : systems) figures.live += system->GetCollection().GetLiveCount();
  return figures;
}

void Print(const char* name, const Figures& f) {
  std::printf("%-8s %6d live  frame %.3f ms median, %.3f ms mean, %.3f ms best  update %4.1f%%  interpreter %4.1f%%\n",
              name, f.live, f.medianMs, f.meanMs, f.bestMs, 100 * f.updateShare, 100 * f.interpreterShare);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::atoi(argv[1]) > 0) kWarmFrames = kFrames = std::atoi(argv[1]);
  SoftwareDisplay display;
  const std::shared_ptr<TTexture> dot = Dot();
  std::printf("Particle effects per 800x600 frame on the software display, one core (%d frames):\n", kFrames);
  Print("typical", RunScene({Effect(300, 1500, "SetUpGravity(30)"), Effect(150, 3000, "pScale:Init(fPick(2, 3))"),
                             Effect(250, 1000, "")},
                            dot));
  const Figures heavy = RunScene({Effect(20000, 4000, "")}, dot);
  Print("heavy", heavy);
  std::printf("heavy goal: median frame under 4 ms: %s\n", heavy.medianMs < 4.0 ? "met" : "not met");
  return 0;
}
