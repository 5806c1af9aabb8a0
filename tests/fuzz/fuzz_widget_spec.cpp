// Runs arbitrary text as a window spec table script (under an instruction budget), then
// makes every widget type from what it left in "spec" inside a modal window, and pokes each
// with a click, a drag, keys and text. Missing pictures, absurd sizes, NaN values and
// broken markup must end in defaults or log lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/script/lua_table.h"
#include "core/ui/button.h"
#include "core/ui/image_window.h"
#include "core/ui/modal_window.h"
#include "core/ui/screen.h"
#include "core/ui/slider.h"
#include "core/ui/text_edit.h"
#include "core/ui/text_window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_style.h"
#include "platform/headless/headless_os.h"

namespace {

constexpr int kInstructionBudget = 20000;

void Stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

class QuietHost : public TWindowManagerHost {
 public:
  uint32_t Timer() override { return 0; }
  bool WantsFastFrames() override { return true; }
  bool IsPresentDone() override { return true; }
  bool IsDisplayReady() override { return false; }
  void RunPlatformFramePass() override {}
  bool BeginDraw() override { return false; }
  void EndDraw() override {}
  void PostQuit() override {}
  void GetViewportSize(int32_t& width, int32_t& height) override { width = 800, height = 600; }
};

void StartOnce() {
  static bool started = [] {
    platform::Service<platform::Os>::Install(new platform::HeadlessOs());
    new TPlatform(std::make_unique<TPlatformRecord>());  // kept for the process
    return true;
  }();
  (void)started;
}

template <class W>
W* MakeFrom(TWindow& parent, TWindowStyle& style) {
  W* window = AddChildWindow(parent, std::make_unique<W>(), true);
  if (!window) return nullptr;
  window->Init(style);
  window->FinishInit(style);
  return window;
}

// Events from the game's loop; they stop once the dialog is closed (a close button, Enter on
// a default button), since its windows go at the next event.
void Poke(TWindowManager& manager, TModalWindow* dialog, TWindow* window) {
  if (!window || manager.GetTopModal() != dialog) return;
  const TRect rect = window->GetScreenRect();
  const int x = rect.left + 1, y = rect.top + 1;
  manager.SetFocusWindow(window);
  const TEvent events[] = {
      {kEventMouseMove, 0, x, y, 0},      {kEventLeftDown, 0, x, y, 0},     {kEventMouseMove, 0, x + 50, y, 0},
      {kEventLeftUp, 0, x + 50, y, 0},    {kEventMouseMove, 0, 790, 590, 0}, {kEventChar, 'a', 0, 0, 0},
      {kEventChar, 8, 0, 0, 0},           {kEventChar, 9, 0, 0, 0},          {kEventUnicodeChar, 0xE9, 0, 0, 0},
      {kEventKeyDown, kKeyLeft, 0, 0, 0}, {kEventKeyDown, kKeyDelete, 0, 0, 0}, {kEventKeyDown, 'V', 0, 0, kModCtrl},
      {kEventChar, 13, 0, 0, 0},          {kEventIdle, 0, 0, 0, 0},
  };
  window->SetScroll(0.5f, 0);
  for (const TEvent& event : events) {
    if (manager.GetTopModal() != dialog) return;
    manager.HandleEvent(event);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks have their own target
  StartOnce();
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  lua_settop(L, 0);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
    lua_sethook(L, Stop, LUA_MASKCOUNT, kInstructionBudget);
    lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
  }
  lua_settop(L, 0);
  {
    TWindowManager manager(std::make_unique<QuietHost>());
    manager.SetScreen(std::make_unique<TScreen>());
    auto modal = std::make_unique<TModalWindow>();
    modal->SetSize(800, 600);
    TModalWindow* dialog = modal.get();
    manager.PushModal(std::move(modal));

    lua_getglobal(L, "spec");
    TLuaTable spec(L);
    TWindowStyle style(spec);
    auto open = [&] { return manager.GetTopModal() == dialog; };
    if (open()) Poke(manager, dialog, MakeFrom<TText>(*dialog, style));
    if (open()) Poke(manager, dialog, MakeFrom<TButton>(*dialog, style));
    if (open()) Poke(manager, dialog, MakeFrom<TSlider>(*dialog, style));
    if (open()) Poke(manager, dialog, MakeFrom<TTextEdit>(*dialog, style));
    if (open()) Poke(manager, dialog, MakeFrom<TImage>(*dialog, style));
    if (open()) {
      if (TButton* button = MakeFrom<TButton>(*dialog, style)) Poke(manager, dialog, MakeFrom<TText>(*button, style));
    }
  }
  lua_close(L);
  return 0;
}
