#include "game/app/startup_probe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/ui/modal_window.h"
#include "core/ui/window_manager.h"
#include "game/screens/main_menu.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point gProgramStart = Clock::now();

}  // namespace

void MarkProgramStart() { gProgramStart = Clock::now(); }

bool IsStartupProbeRequested() { return std::getenv("BRELLUM_STARTUP_PROBE") != nullptr; }

bool ReportFirstMenuFrame(TWindowManager& windows) {
  TModalWindow* top = windows.GetTopModal();
  TWindow* menu = top ? top->FindChild(str("menu"), -1) : nullptr;
  if (!menu || !menu->IsKindOf(ClassIdOf(&TMainMenu::ClassId))) return false;
  // A new window asks for a frame; the request is gone once a frame has been drawn.
  if (windows.IsRedrawRequested()) return false;
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - gProgramStart);
  std::printf("brellum-zint: first menu frame drawn %.1f ms after start\n", static_cast<double>(elapsed.count()) / 1000.0);
  std::fflush(stdout);
  return true;
}
