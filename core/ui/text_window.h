#pragma once
// TText: a window showing a laid-out text block, configured from its spec table: a label
// (looked up in the string table when the window script asks for it), a font, alignment
// flags, a line gap and a rotation. Links in the text press the button named by the link's
// id. Scripts make it as the window type "Text"; the text edit builds on it.

#include <memory>

#include "core/app/color.h"
#include "core/ui/text_block.h"
#include "core/ui/script_widgets.h"
#include "core/ui/window.h"

class TText : public TWindow, public TScriptLabelled {
 public:
  // The creator of the type "Text".
  static std::unique_ptr<TWindow> ClassId();

  // `marked` sets the screen-mark flag.
  explicit TText(bool marked = false);
  ~TText() override;

  const char* GetClassName() const override { return "TText"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TText::ClassId) || TWindow::IsKindOf(classId);
  }

  // Reads "font", "name", "label", "defflags", "flags", "padding", "rotation",
  // "rotationOriginX", "rotationOriginY" and "rotationAlign", places the window, then makes
  // the block. A window without a size gets no block (logged).
  void Init(TWindowStyle& style) override;
  void Draw() override;
  // Scrolls to the fraction of the block's scroll range; `mode` is not used.
  void SetScroll(float fraction, int mode) override;
  bool OnMouseDown(const TWindowPoint& point) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  bool OnMouseMove(const TWindowPoint& point) override;
  bool OnMouseLeave() override;

  // Sets the block's text; a change from a non-empty text asks for a redraw.
  virtual void SetText(const str& text);
  virtual str GetText() const;
  // The script's face: the label is the text.
  str GetScriptLabel() override { return GetText(); }
  void SetScriptLabel(const str& text) override { SetText(text); }

  // Makes the block and sizes the window; false when a side is 0. The text goes through
  // the window's own SetText, so a text edit takes it as its edit text.
  bool Setup(const str& text, int width, int height, int flags, const str& fontName, int size, const TColor& color);
  // The block's bounds at scale 1; false without a block.
  bool GetTextBounds(TRect& rect) const;
  void SetRotation(float degrees, int originX, int originY);

  TTextBlock* GetBlock() const { return block_.get(); }
  void SetDrawScale(float scale) { drawScale_ = scale; }
  void SetDrawAlpha(float alpha) { drawAlpha_ = alpha; }
  float GetDrawAlpha() const { return drawAlpha_; }
  void SetLineGap(int gap) { lineGap_ = gap; }
  int GetLineGap() const { return lineGap_; }
  const str& GetArmedLink() const { return armedLink_; }

 protected:
  // Sets the block's text without the window's own SetText (the text edit's rebuilt view).
  void ShowText(const str& text);

 private:
  std::unique_ptr<TTextBlock> block_;
  float drawScale_ = 1.0f;
  float drawAlpha_ = 1.0f;
  int lineGap_ = 0;
  float scrollOffset_ = 0.5f;
  str armedLink_;
};

// The window as a text window (a text edit too), or null.
TText* CastToText(TWindow* window);

// Whether text windows look their labels up in the string table (the window script's
// setting; off without one).
bool IsLabelLookupOn();
// Switches the window script's lookup; answers the previous setting.
bool SetLabelLookup(bool on);
