#pragma once
// TWindow: the base of every window. Windows form a tree: each owns its children, holds a
// rectangle in its parent's coordinates and answers input through the virtual handlers
// below (true meaning "handled"). The window manager owns the roots of the tree and calls
// into it; modal windows (flag kWindowModalRoot) are where bubbling and messages stop.
//
// Class ids: every window class has a static ClassId. For classes that can be created by
// type name it is the creator itself (a function returning a new default instance), so the
// same address serves as class id and as creator in the window-type registry; classes that
// cannot be created by name have a ClassId returning its own address. IsKindOf answers true
// for the class's own id and its bases' ids.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"

struct TEvent;
class TMessage;
class TModalRoot;
class TWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;

// Makes a new window of one type; its address is that type's class id.
using TWindowCreator = std::unique_ptr<TWindow> (*)();

template <class Fn>
inline const void* ClassIdOf(Fn fn) {
  return reinterpret_cast<const void*>(fn);
}

// Flag bits.
enum TWindowFlag : uint32_t {
  kWindowModalRoot = 0x1,   // bubbling, message routing and visibility tests stop here
  kWindowFocusRoot = 0x2,   // a left press inside gives it the focus
  kWindowScreenMark = 0x4,  // set by the screen and some widgets; drawing and input ignore it
  kWindowVisible = 0x100,
  kWindowOpaque = 0x800,    // covers its modal window when exactly as large
  kWindowSettableFlags = 0xFF00,  // the bits SetFlags replaces
};

// A point in a window's space.
struct TWindowPoint {
  int32_t x = 0;
  int32_t y = 0;
};

class TWindow {
 public:
  static std::unique_ptr<TWindow> ClassId();

  TWindow();
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Identity.
  virtual const char* GetClassName() const { return "TWindow"; }
  virtual bool IsKindOf(const void* classId) const { return classId == ClassIdOf(&TWindow::ClassId); }

  // Called when the window has been added with notification, pushed as modal window or
  // installed as the screen; false refuses the addition.
  virtual bool OnAdded() { return true; }
  // Reads "name" and places the window (ApplyLayout).
  virtual void Init(TWindowStyle& style);
  // Fits the window to its children when "fit" is true, then places it again.
  virtual void FinishInit(TWindowStyle& style);
  virtual void Draw() {}
  // After the children have been drawn.
  virtual void PostDraw() {}
  // Takes the child and inserts it at the front (on top). With `notify` the child's OnAdded
  // may refuse, which deletes it again. A window that already has a parent, or that holds
  // this window in its subtree, belongs to someone else: it is refused and left as it is.
  virtual bool AddChild(std::unique_ptr<TWindow> child, bool notify);
  // Unlinks the child and hands it back; null when it is not a child of this window.
  // Dropping the answer deletes the child at once, so a handler that takes its own window
  // out passes it to the window manager's delete list instead.
  [[nodiscard]] virtual std::unique_ptr<TWindow> RemoveChild(TWindow* child);
  // On every descendant of a modal window when that window is popped.
  virtual void OnModalPopped() {}
  virtual void SetScroll(float fraction, int mode) { (void)fraction, (void)mode; }
  virtual bool HandleMessage(TMessage* message) { return (void)message, false; }
  // Each time the animation timer fires; false ends the timer.
  virtual bool OnAnimate() { return false; }

  // Input, with points in this window's space.
  virtual bool OnMouseDown(const TWindowPoint& point) { return (void)point, false; }
  virtual bool OnMouseButton(const TWindowPoint& point, int button) { return (void)point, (void)button, false; }
  virtual bool OnMouseUp(const TWindowPoint& point) { return (void)point, false; }
  virtual bool OnMouseMove(const TWindowPoint& point) { return (void)point, false; }
  // The window held the mouse and the pointer left it.
  virtual bool OnMouseLeave() { return false; }
  virtual bool OnChar(char ch) { return (void)ch, false; }
  virtual bool OnText(const str& utf8) { return (void)utf8, false; }
  // Keys arrive as the low byte of their key code.
  virtual bool OnKeyDown(char key, int modifiers) { return (void)key, (void)modifiers, false; }
  virtual bool OnKeyUp(char key) { return (void)key, false; }
  virtual bool OnHover(const TWindowPoint& point) { return (void)point, false; }
  // The window became the focus window.
  virtual void OnFocus(TWindow* previous) { (void)previous; }

  // Record.
  TWindow* GetParent() const { return parent_; }
  // The children, newest (topmost) first: a snapshot, so the caller may change the tree
  // while walking it.
  std::vector<TWindow*> GetChildren() const;
  bool HasChildren() const { return !children_.empty(); }
  const TRect& GetRect() const { return rect_; }
  int32_t GetWidth() const { return rect_.Width(); }
  int32_t GetHeight() const { return rect_.Height(); }
  void SetName(const str& name) { name_ = name; }
  const str& GetName() const { return name_; }
  uint32_t GetFlags() const { return flags_; }
  bool IsVisible() const { return (flags_ & kWindowVisible) != 0; }
  int32_t GetSerial() const { return serial_; }
  // The serial as "%8x": modal windows are closed by name or by this text.
  str GetIdString() const;
  TWindowAnim* GetAnim() const { return anim_; }

  // Moves the window, keeping its size.
  void SetPosition(int32_t left, int32_t top);
  void SetSize(int32_t width, int32_t height);
  // Replaces bits 8 to 15; bits 0 to 7 keep their values.
  void SetFlags(uint32_t flags);

  // Visible itself and in every ancestor up to the nearest modal root (or the top of the
  // tree).
  bool IsVisibleToModal() const;
  // The first ancestor (not the window itself) that is a modal root, when it is a modal
  // window; else null.
  TModalRoot* GetModalAncestor() const;
  TRect GetScreenRect() const;
  TWindowPoint ToParent(const TWindowPoint& point) const;
  TWindowPoint FromParent(const TWindowPoint& point) const;
  TWindowPoint ToScreen(const TWindowPoint& point) const;
  TWindowPoint FromScreen(const TWindowPoint& point) const;

  // The window itself when its name matches, else the first match among the children
  // (newest first) down to `depth` levels; -1 searches without limit.
  TWindow* FindChild(const str& name, int depth);
  // The newest visible child containing the point, or the window itself.
  TWindow* ChildAt(const TWindowPoint& point);
  // The deepest window under the point; null only for depth 0.
  TWindow* HitTest(const TWindowPoint& point, int depth);
  // Visits the direct children newest first (oldest first when `reverse`); stops when a
  // visit answers false.
  void ForEachChild(TWindowSpider& spider, bool reverse);
  // Draws the window and its subtree through the renderer, clipped; false when invisible.
  bool DrawTree();
  // Delivers one input event, bubbling it to older siblings and parents when unhandled.
  // A handler may take its own window out of the tree and hand it to the window manager's
  // delete list, but must not let it be deleted: the dispatch still reads it afterwards.
  bool DispatchEvent(const TEvent& event, bool focusTaken);
  // Places the window from the style's "x", "y", "w", "h" and "align" (window_layout.h).
  void ApplyLayout(TWindowStyle& style);
  // Grows the window to hold all its children; it never shrinks.
  void FitToChildren();
  // Starts (or re-arms) the window's animation timer on its modal window's clock.
  bool StartAnimTimer(int32_t delay, bool repeat, bool fromNow, bool catchUp);

 protected:
  // For the constructors of modal windows and widgets, which own the bits below 8 that
  // SetFlags leaves alone.
  void SetFlagBits(uint32_t bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }

 private:
  friend class TWindowAnim;
  using ChildList = std::list<std::unique_ptr<TWindow>>;

  // The first child after `from` (toward the back) that is visible and contains the point.
  TWindow* ChildAtFrom(ChildList::const_iterator from, const TWindowPoint& point) const;
  // The child's entry in this window's list, or the list's end.
  ChildList::iterator FindOwnEntry(const TWindow* child);
  // Tells the modal ancestor whether this window covers it.
  void UpdateCovering(bool covers);
  // A subtree leaving the modal window: none of its windows covers it any longer.
  void LeaveCovering(TModalRoot& modal);
  bool DeliverToHandler(const TEvent& event);
  void PostPressAnyKey(const TEvent& event);

  TWindow* parent_ = nullptr;  // not owned: the parent owns this window
  ChildList children_;
  TRect rect_;
  str name_;
  uint32_t flags_ = kWindowVisible;
  int32_t serial_;
  TWindowAnim* anim_ = nullptr;
};

// Adds a new window as the parent's child and answers it for further set-up; null when it
// was refused.
template <class W>
W* AddChildWindow(TWindow& parent, std::unique_ptr<W> child, bool notify = false) {
  W* window = child.get();
  return parent.AddChild(std::move(child), notify) ? window : nullptr;
}
