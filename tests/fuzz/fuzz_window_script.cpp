// Runs arbitrary text as a window script (and as the screen file "fuzz.lua" it may read
// back), installed in a window manager with a screen: the coroutine it may start is stepped
// through idle passes, clicks and keys routed by the window manager, and the teardown pops
// every modal window. Window tables, messages, commands, dialogs and errors must end in log
// lines and fallbacks, never in a crash, a window used after deletion or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/app/event.h"
#include "core/base/app_time.h"
#include "core/base/task_list.h"
#include "core/io/file_names.h"
#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/ui/screen.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"
#include "platform/headless/headless_os.h"

namespace {

constexpr size_t kMemoryCap = 64u << 20;
constexpr int kInstructionBudget = 50000;
constexpr int kSteps = 12;

size_t gInUse = 0;
int32_t gNow = 0;

void* CappedAlloc(void*, void* block, size_t oldSize, size_t newSize, int, int) {
  if (newSize == 0) {
    gInUse -= oldSize;
    std::free(block);
    return nullptr;
  }
  if (newSize > oldSize && gInUse + (newSize - oldSize) > kMemoryCap) return nullptr;
  void* result = std::realloc(block, newSize);
  if (result != nullptr) gInUse = gInUse - oldSize + newSize;
  return result;
}

void Stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

void InstallServicesOnce() {
  static bool installed = [] {
    platform::Service<platform::Os>::Install(new platform::HeadlessOs());
    SetAppTimeSource([] { return gNow; });
    return true;
  }();
  (void)installed;
}

// No display: frames are never drawn, so the run exercises routing, building and scripts.
class NoDisplayHost : public TWindowManagerHost {
 public:
  uint32_t Timer() override { return static_cast<uint32_t>(gNow); }
  bool WantsFastFrames() override { return true; }
  bool IsPresentDone() override { return true; }
  bool IsDisplayReady() override { return false; }
  void RunPlatformFramePass() override {}
  bool BeginDraw() override { return false; }
  void EndDraw() override {}
  void PostQuit() override {}
  void GetViewportSize(int32_t& width, int32_t& height) override { width = 800, height = 600; }
};

class QuietScriptHost : public TWindowScriptHost {
 public:
  explicit QuietScriptHost(TTaskList* tasks) : tasks_(tasks) {}
  TTaskList* GetTaskList() override { return tasks_; }
  bool SetClipboardText(const str&) override { return true; }
  void OpenBrowser(const str&) override {}
  str LookUpString(const str& label, const str (&)[5]) override { return label; }

 private:
  TTaskList* tasks_;
};

TEvent Event(int type, int x, int y, int data) {
  TEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.data = data;
  return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks have their own target
  InstallServicesOnce();
  lua_setdefaultallocator(CappedAlloc, nullptr);
  const std::string text(reinterpret_cast<const char*>(data), size);
  RegisterMemoryFile(str("fuzz.lua"), text.data(), static_cast<uint32_t>(text.size()));
  gNow = 1000;
  {
    // The program's order: the script outlives the window manager, whose windows may hold
    // script functions.
    TTaskList tasks;
    TWindowScript script(nullptr, std::make_unique<QuietScriptHost>(&tasks));
    {
      TWindowManager manager(std::make_unique<NoDisplayHost>());
      manager.SetScreen(std::make_unique<TScreen>());
      manager.SetScript(&script);
      lua_sethook(script.GetState(), Stop, LUA_MASKCOUNT, kInstructionBudget);
      script.DoLuaString(text.c_str(), static_cast<int>(text.size()), 0);
      for (int step = 0; step < kSteps; ++step) {
        gNow += 40;
        tasks.Run(kIdlePass);
        manager.HandleEvent(Event(kEventIdle, 0, 0, 0));
        const uint8_t seed = size > 0 ? data[step % size] : 0;
        const int x = seed * 3, y = seed * 2;
        manager.HandleEvent(Event(kEventLeftDown, x, y, 0));
        manager.HandleEvent(Event(kEventLeftUp, x, y, 0));
        manager.HandleEvent(Event(kEventChar, 0, 0, (step & 1) ? 13 : 27));
      }
    }
    tasks.Clear();
  }
  RegisterMemoryFile(str("fuzz.lua"), nullptr, 0);
  if (gInUse != 0) __builtin_trap();
  return 0;
}
