#pragma once
// TImageButton: a push button drawn from three images (up, over, down) with the same label
// on each. A press on it and its release, wherever that happens, make a click (it holds the
// mouse from the press), and a click hands its parent a message of code 55 carrying the
// button's message name. A release that comes without a press on it (the press fell on the
// gym before the card came) is no click.

#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/ui/button.h"

class TTexture;

// The message code a level button sends to its parent.
constexpr int kLevelButtonMessage = 55;

class TImageButton : public TButton {
 public:
  TImageButton();
  ~TImageButton() override;

  // Takes no press until it is armed; the press is swallowed, so nothing beneath takes it
  // either.
  bool OnMouseDown(const TWindowPoint& point) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  // While pressed the button keeps the mouse wherever the pointer goes, so that the
  // release still reaches it.
  bool OnMouseMove(const TWindowPoint& point) override;
  bool OnMouseLeave() override;

  // A card disarms its buttons while it comes in and arms them once the player has seen it
  // stand: a click meant for the gym in the moment the card opens must not land on one of
  // them. Armed, the button still takes no press while the window manager holds presses.
  void Disarm() { armed_ = false; }
  void Arm() { armed_ = true; }
  // Whether a press now would be taken.
  bool IsArmed() const;
  // A button that takes no press yet looks it: its face and label are drawn faint, so that
  // a press it swallows is answered on the screen.
  void ShowReady(bool ready);
  bool LooksReady() const { return looksReady_; }

  void SetMessageName(const str& name) { messageName_ = name; }
  const str& GetMessageName() const { return messageName_; }

  // Builds the button's three faces: image `up` on layer 0, `down` on layer 1 and `over` on
  // layer 2, each with the string-table text of `messageName` as its label; the hit mask
  // comes from `mask`. The window is named "buttonname" ("lets_plan" for "lets_workout").
  void Build(const str& up, const str& over, const str& down, const str& messageName, const str& mask);

 protected:
  // Its card says when it looks ready (ShowReady), for longer than the window manager holds presses.
  bool DrawsFaint() const override { return !looksReady_; }

 private:
  std::shared_ptr<TTexture> images_[4];
  str messageName_;
  bool armed_ = true;
  bool looksReady_ = true;
};
