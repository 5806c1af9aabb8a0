#include "tools/soak/random_player.h"

#include <algorithm>
#include <cstring>

#include "core/app/event.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "core/ui/window.h"

namespace game_soak {

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kEscape = 27;
constexpr int kReturn = 13;

// Buttons that end the program: the soak plays on instead.
bool EndsTheProgram(const TWindow& window) {
  const char* name = window.GetName().c_str();
  return std::strcmp(name, "quit") == 0 || std::strcmp(name, "quityes") == 0;
}

void CollectControls(TWindow& window, bool isTop, std::vector<TWindow*>& found) {
  if (!window.IsVisible()) return;
  // A modal window above this one is a screen of its own.
  if (!isTop && (window.GetFlags() & kWindowModalRoot)) return;
  const bool control =
      window.IsKindOf(ClassIdOf(&TButton::ClassId)) || window.IsKindOf(ClassIdOf(&TSlider::ClassId));
  if (control && !EndsTheProgram(window)) {
    const TRect rect = window.GetScreenRect();
    if (rect.right > rect.left && rect.bottom > rect.top) found.push_back(&window);
  }
  for (TWindow* child : window.GetChildren()) CollectControls(*child, false, found);
}

}  // namespace

void RandomPlayer::Anything() {
  const int roll = Below(100);
  if (roll < 59) {
    ClickAnywhere();
  } else if (roll < 89) {
    DragAnywhere();
  } else if (roll < 90) {
    PressKey(kEscape);
  } else {
    PressRandomKey();
  }
}

void RandomPlayer::ClickAnywhere() {
  const int x = Below(kScreenWidth), y = Below(kScreenHeight);
  sink_(kEventMouseMove, x, y, 0);
  sink_(kEventLeftDown, x, y, 0);
  sink_(kEventLeftUp, x, y, 0);
  ++counts_.clicks;
}

void RandomPlayer::DragAnywhere() {
  const int fromX = Below(kScreenWidth), fromY = Below(kScreenHeight);
  const int toX = Below(kScreenWidth), toY = Below(kScreenHeight);
  sink_(kEventMouseMove, fromX, fromY, 0);
  sink_(kEventLeftDown, fromX, fromY, 0);
  const int moves = 2 + Below(6);
  for (int i = 1; i <= moves; ++i)
    sink_(kEventMouseMove, fromX + (toX - fromX) * i / moves, fromY + (toY - fromY) * i / moves, 0);
  sink_(kEventLeftUp, toX, toY, 0);
  ++counts_.drags;
}

void RandomPlayer::PressKey(int key) {
  sink_(kEventKeyDown, 0, 0, key);
  if (key >= 32 && key < 127) sink_(kEventChar, 0, 0, key);
  sink_(kEventKeyUp, 0, 0, key);
  ++counts_.keys;
}

void RandomPlayer::PressRandomKey() {
  static constexpr int kKeys[] = {kReturn, ' ', 8 /* backspace */, 9 /* tab */, 'p', 'W', 'L', '1', 'a', 'z'};
  PressKey(kKeys[Below(static_cast<int>(sizeof kKeys / sizeof kKeys[0]))]);
}

void RandomPlayer::TypeName() {
  const int length = 1 + Below(10);
  for (int i = 0; i < length; ++i) sink_(kEventChar, 0, 0, 'a' + Below(26));
  counts_.keys += length;
}

std::vector<TWindow*> RandomPlayer::Controls(TWindow& top) {
  std::vector<TWindow*> found;
  CollectControls(top, true, found);
  return found;
}

bool RandomPlayer::PressControl(TWindow& top) {
  const std::vector<TWindow*> controls = Controls(top);
  if (controls.empty()) return false;
  ClickWindow(*controls[static_cast<size_t>(Below(static_cast<int>(controls.size())))]);
  return true;
}

bool RandomPlayer::PressNamed(TWindow& top, const char* name) {
  for (TWindow* control : Controls(top))
    if (control->GetName() == name) {
      ClickWindow(*control);
      return true;
    }
  return false;
}

void RandomPlayer::ClickOn(TWindow& window) {
  const TRect rect = window.GetScreenRect();
  const int x = rect.left + Below(std::max(1, rect.right - rect.left));
  const int y = rect.top + Below(std::max(1, rect.bottom - rect.top));
  sink_(kEventMouseMove, x, y, 0);
  sink_(kEventLeftDown, x, y, 0);
  sink_(kEventLeftUp, x, y, 0);
  ++counts_.clicks;
}

void RandomPlayer::ClickWindow(TWindow& window) {
  const TRect rect = window.GetScreenRect();
  const int x = rect.left + Below(rect.right - rect.left);
  const int y = rect.top + Below(rect.bottom - rect.top);
  sink_(kEventMouseMove, x, y, 0);
  sink_(kEventLeftDown, x, y, 0);
  // A slider's knob is dragged along its rail; a button is let go where it was pressed.
  const int toX = window.IsKindOf(ClassIdOf(&TSlider::ClassId)) ? rect.left + Below(rect.right - rect.left) : x;
  sink_(kEventMouseMove, toX, y, 0);
  sink_(kEventLeftUp, toX, y, 0);
  ++counts_.buttons;
}

}  // namespace game_soak
