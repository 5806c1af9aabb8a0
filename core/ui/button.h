#pragma once
// TButton: a push, toggle or radio button. Its faces are pictures in four layers (up, down,
// over and checked-over), chosen from its visual state and whether it is checked. While the
// window manager holds presses its faces and label are drawn faint. It plays
// sounds on roll-over and press, can test clicks against a hit mask, runs an optional
// action, and can close its modal window or act as the modal window's default or cancel
// button. A press posts a button-press message that climbs the tree to the window script.
// Scripts make it as the window type "Button".

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/layered_window.h"
#include "core/ui/script_widgets.h"

class TLuaFunction;
class TSound;
class TTexture;

class TButton : public TLayeredWindow, public TScriptButton, public TScriptLabelled {
 public:
  // What a press runs before the button-press message is posted.
  class Action {
   public:
    virtual ~Action() = default;
    virtual void Execute(TButton& button) = 0;
  };
  // A script function run as the command: the window script runs it, or queues it while
  // its coroutine is busy.
  class LuaAction : public Action {
   public:
    explicit LuaAction(std::unique_ptr<TLuaFunction> function);
    ~LuaAction() override;
    void Execute(TButton& button) override;

   private:
    std::unique_ptr<TLuaFunction> function_;
  };

  enum Type { kPush = 0, kToggle = 1, kRadio = 2 };
  enum State { kUp = 0, kDown = 1, kOver = 2 };
  // Bits given to SetButtonFlags.
  enum Flag : int {
    kFlagBeginGroup = 1,  // sets the window flag kWindowGroupStart
    kFlagSendToParent = 2,
    kFlagClose = 4,
    kFlagDefault = 8,
    kFlagCancel = 16,
  };
  // The window flag that starts a radio group among siblings.
  static constexpr uint32_t kWindowGroupStart = 0x8;
  // Sound slots.
  enum SoundSlot { kSoundUp = 0, kSoundPress = 1, kSoundOver = 2 };
  static constexpr int kFaceLayers = 4;
  // Mask pixels whose red, green and blue all stay below this miss the button.
  static constexpr int kMaskThreshold = 20;
  // A button that takes no press now is drawn this faint: still readable, plainly not lit.
  static constexpr float kFaintAlpha = 0.45f;

  // The creator of the type "Button".
  static std::unique_ptr<TWindow> ClassId();

  TButton();
  ~TButton() override;

  const char* GetClassName() const override { return "TButton"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TButton::ClassId) || TLayeredWindow::IsKindOf(classId);
  }

  bool OnAdded() override;
  // Reads "sound", "rolloversound", "mask", "type", "scale", "sendToParent", "beginGroup",
  // "close", "default", "cancel", "on", "graphics", "hflip", "vflip", "rotate" and
  // "command" after placing the window.
  void Init(TWindowStyle& style) override;
  void FinishInit(TWindowStyle& style) override;
  bool OnMouseDown(const TWindowPoint& point) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  bool OnMouseMove(const TWindowPoint& point) override;
  bool OnMouseLeave() override;
  // Drawn faint, the faces and label take kFaintAlpha times their own alpha for the frame;
  // PostDraw gives them back exactly what they had.
  void Draw() override;
  void PostDraw() override;

  // Presses the button: the press sound, the command, then checking or flipping. False
  // when the button must not touch its state any longer (its tree was taken down, or its
  // modal window is no longer on top).
  virtual bool DoPress();
  // Plays the new state's sound and shows the face for it.
  virtual void OnStateChanged(int newState, int oldState);
  virtual void SetState(int state);

  void SetType(int type) { mode_ = (mode_ & ~0xF) | (type & 0xF); }
  int GetType() const { return mode_ & 0xF; }
  int GetState() const { return (mode_ >> 4) & 0x7; }
  // Checks or unchecks; checking a radio button unchecks the rest of its group first.
  void SetToggleState(bool checked) override;
  bool GetToggleState() override { return IsChecked(); }
  bool IsChecked() const { return (options_ & kOptionChecked) != 0; }
  void Toggle();
  // Adds options (they are never taken away). Named apart from TWindow::SetFlags, which
  // replaces window flag bits.
  void SetButtonFlags(int bits);
  bool IsSendToParent() const { return (options_ & kOptionSendToParent) != 0; }
  bool IsCloseButton() const { return (options_ & kOptionClose) != 0; }
  bool IsDefaultButton() const { return (options_ & kOptionDefault) != 0; }
  bool IsCancelButton() const { return (options_ & kOptionCancel) != 0; }
  // The sound named for the slot; a name that does not load leaves the slot empty.
  void SetSound(int slot, const str& name);
  bool HasSound(int slot) const;
  // Copies the texture's pixels as the hit mask; null clears it.
  void SetMask(const std::shared_ptr<TTexture>& texture);
  bool HasMask() const { return maskWidth_ > 0 && maskHeight_ > 0; }
  void SetAction(std::unique_ptr<Action> action);
  bool HasAction() const { return action_ != nullptr; }
  // The text of the child text window named "label".
  void SetLabel(const str& text);
  str GetLabel();

  // The script's faces.
  void SetScriptAction(std::unique_ptr<TLuaFunction> action) override;
  // Hidden under the pointer: the pressed and hover looks go, and the mouse with them.
  void OnHidden() override { OnMouseLeave(); }
  str GetScriptLabel() override { return GetLabel(); }
  void SetScriptLabel(const str& text) override { SetLabel(text); }

  // Posts the button's messages (the close message first for a close button), running the
  // action before the button-press message. True when the action took the button's tree
  // down, which the caller must then leave alone.
  bool Fire();
  // Whether the point (in the button's space) misses it, by its rectangle and hit mask. A
  // miss resets the button (OnMouseLeave).
  bool IsOutside(const TWindowPoint& point);
  // The face layer a state shows (-1: none).
  int FaceLayer(int state) const;

 protected:
  // Plays the slot's sound; the seam through which tests and game buttons hear sounds.
  virtual void PlaySound(int slot);
  // Whether the button is drawn faint now: while the window manager holds presses a press
  // on it goes nowhere, and the faint look is the answer the player sees.
  virtual bool DrawsFaint() const;

 private:
  // The option byte.
  static constexpr uint8_t kOptionSendToParent = 1;
  static constexpr uint8_t kOptionChecked = 2;
  static constexpr uint8_t kOptionClose = 4;
  static constexpr uint8_t kOptionDefault = 8;
  static constexpr uint8_t kOptionCancel = 16;

  bool InScreenTree() const;
  // Visible up to its modal window; a button in a tree no modal window holds is not shown.
  bool IsShownInModal() const;
  bool MissesMask(const TWindowPoint& point) const;
  // Puts back the alphas a faint frame replaced.
  void RestoreFadedChildren();

  int mode_ = 0;
  uint8_t options_ = 0;
  std::unique_ptr<Action> action_;
  std::array<std::shared_ptr<TSound>, 3> sounds_;
  std::vector<uint32_t> mask_;
  int maskWidth_ = 0;
  int maskHeight_ = 0;
  // The children a faint frame dimmed, with the alpha each had before.
  struct FadedChild {
    TWindow* window;
    float alpha;
  };
  std::vector<FadedChild> faded_;
};

// The window as a button, or null.
TButton* CastToButton(TWindow* window);
