#pragma once
// TColorMatchCounter: the " x2" to " x6" a machine or shower shows while customers of the
// same colour follow each other on it. Both keep one; the bonus itself is paid by the customer.

#include <memory>

#include "core/base/rect.h"

class TSprite;
class TTextSprite;

class TColorMatchCounter {
 public:
  static constexpr int kMax = 6;

  // Makes the hidden text as a child of `parent` at (x, y), in place of an earlier one.
  void Build(TSprite& parent, int x, int y);
  // One more match (at most kMax); the text shows the multiplier the next match pays.
  void Add();
  void Reset();
  // While its place is out of use (a broken shower) the count hides, kept; it shows again
  // after. A number beside the broken place's job tick read as one with it ("1 x4").
  void SetOutOfUse(bool outOfUse);

  int GetCount() const { return count_; }
  // The box of the count's line in its parent's space, shown or not (empty before Build).
  TRect Place() const;
  TTextSprite* GetText() const { return text_.get(); }

 private:
  int count_ = 0;
  bool outOfUse_ = false;
  std::shared_ptr<TTextSprite> text_;
};
