#pragma once
// KRButton: the game's button window, the type "KRButton" of screen scripts. It is the
// engine's push, toggle or radio button configured from its spec table and the table's
// "buttonAttribut" sub-table: a label from the string table drawn in a text child named
// "label", an icon picture drawn over the button (offset, scaled, turned, tinted), the
// button type by name, the press sound and a hit mask. The level makes a button blink by
// flipping its toggle state on and off (UpdateBlink).
//
// Keys read from the window spec table (with the default-style chain): "label", "w", "h",
// "tx", "ty", "icon", "iconX", "iconY", "iconTint" (exactly "true" tints), "iconColor", "iconScale",
// "iconRotate". From "buttonAttribut" (no fallback): "policeSize", "font", "color",
// "type" ("kPush", "kToggle", "kRadio", "kNumTypes"), "sound", "mask".

#include <memory>

#include "core/app/color.h"
#include "core/ui/button.h"

class TSprite;
class TText;
class TWindowScript;

class KRButton : public TButton {
 public:
  // The creator of the type; its address is the class id.
  static std::unique_ptr<TWindow> ClassId();

  static constexpr int kBlinkHalfMs = 600;

  KRButton();
  ~KRButton() override;

  const char* GetClassName() const override { return "KRButton"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&KRButton::ClassId) || TButton::IsKindOf(classId);
  }

  void Init(TWindowStyle& style) override;
  // Draws the icon centred on the button's centre plus the icon offset.
  void PostDraw() override;

  // Advances the blink cycle (about 600 ms on, 600 ms off) while blinking; under the
  // pointer or pressed the toggle state stays as it is.
  void UpdateBlink(int elapsedMs);
  void SetBlinking(bool on) { blinking_ = on; }
  bool IsBlinking() const { return blinking_; }

  TText* GetLabelWindow() const { return label_; }
  const str& GetLabelText() const { return labelText_; }
  TSprite* GetIcon() const { return icon_.get(); }
  bool ShowsIcon() const { return showIcon_ && icon_ != nullptr; }
  int GetBlinkTimer() const { return blinkTimerMs_; }

 private:
  void CreateLabel(int fontSize, const TColor& color, int marginX, int marginY, const str& font);
  void CreateIcon(const str& imageName, float scale, float rotation);

  int width_ = 0;
  int height_ = 0;
  int iconX_ = 0;
  int iconY_ = 0;
  TText* label_ = nullptr;  // a child: the window tree owns it
  bool tintIcon_ = false;
  bool showIcon_ = true;
  bool hasLabel_ = true;
  bool blinking_ = false;
  TColor iconColor_{0, 0, 0, 0};
  std::shared_ptr<TSprite> icon_;
  str labelText_;
  int blinkTimerMs_ = kBlinkHalfMs;
};

// The window as a game button, or null.
KRButton* CastToGameButton(TWindow* window);

inline constexpr const char* kGameButtonType = "KRButton";
// Registers the type with the window script.
void RegisterGameButton(TWindowScript& script);
