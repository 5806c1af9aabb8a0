#pragma once
// TSlider: a rail drawn from three pictures and a knob (a child image window) that the
// player drags; the value runs from 0 to 1. Changes, paging clicks on the rail and the end
// of a drag go at once as messages to the slider's parent. Scripts make it as the window
// type "Slider".

#include <memory>

#include "core/ui/window.h"

class TImage;
class TTexture;

class TSlider : public TWindow {
 public:
  // The creator of the type "Slider".
  static std::unique_ptr<TWindow> ClassId();

  TSlider();
  ~TSlider() override;

  const char* GetClassName() const override { return "TSlider"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TSlider::ClassId) || TWindow::IsKindOf(classId);
  }

  // Once: places the window, then reads "hslider" (or compares "w" with "h"), "railtop",
  // "railmid", "railbot", "sliderimage", "sliderrollimage", "name", "scale" and "yoffset".
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(const TWindowPoint& point) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  bool OnMouseMove(const TWindowPoint& point) override;
  bool OnMouseLeave() override;
  // A knob taken out of the tree (a script destroying "image0") is forgotten: the slider
  // goes on without one.
  std::unique_ptr<TWindow> RemoveChild(TWindow* child) override;

  float GetValue() const { return value_; }
  // Clamps to 0..1 (NaN reads 0) and moves the knob; unless silent, the parent hears it.
  void SetValue(float value, bool silent);
  void PlaceKnob();
  void SetRail(const std::shared_ptr<TTexture>& top, const std::shared_ptr<TTexture>& middle,
               const std::shared_ptr<TTexture>& bottom);
  void SetKnobImages(const std::shared_ptr<TTexture>& image, const std::shared_ptr<TTexture>& rollImage);
  void UpdateThickness();

  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool IsHorizontal() const { return horizontal_; }
  void SetScale(float scale);
  void SetAlpha(float alpha) { alpha_ = alpha; }
  // A disabled slider is drawn faded, rail and knob, and the pointer can neither drag nor
  // page it; its value stays.
  void SetEnabled(bool on);
  bool IsEnabled() const { return enabled_; }
  static constexpr float kDisabledAlpha = 0.4f;
  void SetCrossOffset(int offset) { crossOffset_ = offset; }
  bool IsDragging() const { return dragging_; }
  int GetThickness() const { return thickness_; }
  // The knob window; null once it has been taken out of the tree.
  TImage* GetKnob() const { return knob_; }

 private:
  void ShowKnob(bool rolledOver);
  void Send(int code);
  bool InKnob(const TWindowPoint& point) const;

  bool dragging_ = false;
  bool initialised_ = false;
  TImage* knob_ = nullptr;                // a child once shown; owned here until then
  std::unique_ptr<TImage> detachedKnob_;  // the knob before it joins the children
  std::shared_ptr<TTexture> knobImage_, knobRollImage_;
  std::shared_ptr<TTexture> railTop_, railMiddle_, railBottom_;
  float value_ = 0.0f;
  float scale_ = 1.0f;
  float alpha_ = 1.0f;
  int crossOffset_ = 0;
  int thickness_ = 0;
  bool horizontal_ = false;
  bool enabled_ = true;
};

// The window as a slider, or null.
TSlider* CastToSlider(TWindow* window);
