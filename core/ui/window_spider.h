#pragma once
// Window visitors, run over a window's direct children by TWindow::ForEachChild. Visit
// answers true to go on.

#include <cstdint>

class TWindow;

class TWindowSpider {
 public:
  virtual ~TWindowSpider() = default;
  virtual bool Visit(TWindow* child) = 0;
};

// Raises its running maxima to each child's right and bottom (fitting to children).
class GetLargest : public TWindowSpider {
 public:
  GetLargest(int32_t width, int32_t height) : right(width), bottom(height) {}
  bool Visit(TWindow* child) override;

  int32_t right;
  int32_t bottom;
};

// Takes each child out of its parent and hands it to the window manager for deletion at
// the next event.
class ChildrenDelete : public TWindowSpider {
 public:
  bool Visit(TWindow* child) override;
};

// Tells the child's subtree, children before parents, that their modal window was popped.
class TModalPoppedSpider : public TWindowSpider {
 public:
  bool Visit(TWindow* child) override;
};

// ANDs each child's flags with the mask, and their descendants' too when recursing.
class TWindowClearFlags : public TWindowSpider {
 public:
  TWindowClearFlags(uint32_t mask, bool recurse) : mask_(mask), recurse_(recurse) {}
  bool Visit(TWindow* child) override;

 private:
  uint32_t mask_;
  bool recurse_;
};
