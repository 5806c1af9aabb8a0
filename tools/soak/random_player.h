// The soak's hand: random input from a seeded generator, so that a run can be repeated
// from the seed it prints. It clicks and drags anywhere on the 800 x 600 screen, presses
// keys (Escape among them), types names and presses the buttons a screen shows. Every
// input goes to a sink that hands it to the window manager as the platform would.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

class TWindow;

namespace game_soak {

struct InputCounts {
  int clicks = 0;
  int drags = 0;
  int keys = 0;
  int buttons = 0;
  int Total() const { return clicks + drags + keys + buttons; }
};

class RandomPlayer {
 public:
  // An event type of the window manager at a screen point, with its data (a key code).
  using Sink = std::function<void(int type, int x, int y, int data)>;

  RandomPlayer(uint32_t seed, Sink sink) : random_(seed), sink_(std::move(sink)) {}

  // True `percent` times in a hundred.
  bool Chance(int percent) { return Below(100) < percent; }
  int Below(int limit) { return static_cast<int>(random_() % static_cast<uint32_t>(limit)); }

  // A click, a drag or a key anywhere; now and then Escape.
  void Anything();
  void ClickAnywhere();
  void DragAnywhere();
  void PressKey(int key);
  void PressRandomKey();
  // Types a short name of letters.
  void TypeName();

  // The buttons and sliders of the screen under `top` that show and can be pressed now,
  // leaving out those that end the program (the quit buttons).
  static std::vector<TWindow*> Controls(TWindow& top);
  // Presses one of them (a slider is dragged along); false when the screen has none.
  bool PressControl(TWindow& top);
  // Presses the named control of the screen; false when it does not show.
  bool PressNamed(TWindow& top, const char* name);
  // A click somewhere on the window (a text field, say).
  void ClickOn(TWindow& window);

  const InputCounts& Counts() const { return counts_; }

 private:
  void ClickWindow(TWindow& window);

  std::mt19937 random_;
  Sink sink_;
  InputCounts counts_;
};

}  // namespace game_soak
