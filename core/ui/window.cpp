#include "core/ui/window.h"

#include <algorithm>
#include <vector>

#include "core/app/event.h"
#include "core/render/renderer.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/ui/message.h"
#include "core/ui/modal_root.h"
#include "core/ui/window_anim.h"
#include "core/ui/window_layout.h"
#include "core/ui/window_services.h"
#include "core/ui/window_spider.h"
#include "core/ui/window_style.h"

namespace {

// Serials never repeat during a run.
int32_t gNextSerial = 0;

bool IsMouseEvent(int type) {
  return type == kEventLeftDown || type == kEventOtherButton || type == kEventLeftUp || type == kEventMouseMove ||
         type == kEventMouseHover;
}

}  // namespace

std::unique_ptr<TWindow> TWindow::ClassId() { return std::make_unique<TWindow>(); }

TWindow::TWindow() : serial_(++gNextSerial) {}

TWindow::~TWindow() {
  if (anim_) anim_->ClearWindow();
  RequestRedraw();
  UpdateCovering(false);
  // Children are deleted with this window as their parent, so each still finds its modal
  // ancestor; the list is taken first so nothing they do can disturb the walk.
  ChildList children;
  children.swap(children_);
  while (!children.empty()) children.pop_front();
  if (TWindowServices* services = GetWindowServices()) services->ForgetWindow(this);
  TMessage::ForgetTarget(this);
}

void TWindow::Init(TWindowStyle& style) {
  SetName(style.GetString("name", str("")));
  ApplyLayout(style);
}

void TWindow::FinishInit(TWindowStyle& style) {
  if (style.GetBool("fit", false)) FitToChildren();
  ApplyLayout(style);
}

TWindow::ChildList::iterator TWindow::FindOwnEntry(const TWindow* child) {
  return std::find_if(children_.begin(), children_.end(),
                      [child](const std::unique_ptr<TWindow>& entry) { return entry.get() == child; });
}

std::vector<TWindow*> TWindow::GetChildren() const {
  std::vector<TWindow*> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.push_back(child.get());
  return children;
}

bool TWindow::AddChild(std::unique_ptr<TWindow> child, bool notify) {
  if (!child) return false;
  if (child->parent_) {
    DebugLog("ERROR: Window '%s' already has a parent", child->name_.c_str());
    (void)child.release();  // its parent owns it
    return false;
  }
  for (const TWindow* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == child.get()) {
      DebugLog("ERROR: Window '%s' cannot become a child of its own subtree", child->name_.c_str());
      (void)child.release();  // deleting it would delete this window too
      return false;
    }
  }
  TWindow* added = child.get();
  children_.push_front(std::move(child));
  added->parent_ = this;
  if (!notify || added->OnAdded()) return true;
  // Refused: the window was never anyone else's, so it goes with the refusal.
  auto entry = FindOwnEntry(added);
  if (entry == children_.end()) return false;  // OnAdded already moved it elsewhere
  std::unique_ptr<TWindow> refused = std::move(*entry);
  children_.erase(entry);
  refused->parent_ = nullptr;
  RequestRedraw();
  return false;
}

std::unique_ptr<TWindow> TWindow::RemoveChild(TWindow* child) {
  if (!child) return nullptr;
  auto entry = FindOwnEntry(child);
  if (entry == children_.end()) return nullptr;
  RequestRedraw();
  std::unique_ptr<TWindow> removed = std::move(*entry);
  children_.erase(entry);
  if (TModalRoot* modal = child->GetModalAncestor()) child->LeaveCovering(*modal);
  child->parent_ = nullptr;
  return removed;
}

void TWindow::LeaveCovering(TModalRoot& modal) {
  modal.SetCovering(this, false);
  for (const auto& child : children_) {
    // Windows under a nested modal window cover that one, not this one.
    if (!(child->flags_ & kWindowModalRoot)) child->LeaveCovering(modal);
  }
}

str TWindow::GetIdString() const { return str::Format("%8x", static_cast<unsigned>(serial_)); }

namespace {
// Positions and sizes from scripts can be absurd: they stop far beyond any screen, so edges,
// sizes and the offsets of nested windows added together stay inside int.
constexpr int32_t kCoordinateLimit = 1 << 24;
int32_t Limited(int32_t v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }
}  // namespace

void TWindow::SetPosition(int32_t left, int32_t top) {
  const int32_t width = GetWidth(), height = GetHeight();
  left = Limited(left);
  top = Limited(top);
  rect_ = TRect(left, top, left + width, top + height);
  RequestRedraw();
}

void TWindow::SetSize(int32_t width, int32_t height) {
  width = Limited(width);
  height = Limited(height);
  rect_.right = rect_.left + width;
  rect_.bottom = rect_.top + height;
  RequestRedraw();
  TWindowServices* services = GetWindowServices();
  const TWindow* screen = services ? services->GetScreen() : nullptr;
  UpdateCovering((flags_ & kWindowOpaque) && screen && width == screen->GetWidth() &&
                 height == screen->GetHeight());
}

void TWindow::SetFlags(uint32_t flags) {
  const uint32_t previous = flags_;
  flags_ = (flags_ & ~static_cast<uint32_t>(kWindowSettableFlags)) | (flags & kWindowSettableFlags);
  if ((previous ^ flags_) & kWindowVisible) RequestRedraw();
  const TModalRoot* modal = GetModalAncestor();
  UpdateCovering((flags_ & kWindowOpaque) && modal && GetWidth() == modal->GetWidth() &&
                 GetHeight() == modal->GetHeight());
}

void TWindow::UpdateCovering(bool covers) {
  if (TModalRoot* modal = GetModalAncestor()) modal->SetCovering(this, covers);
}

TModalRoot* TWindow::GetModalAncestor() const {
  for (TWindow* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (ancestor->flags_ & kWindowModalRoot) return CastToModalRoot(ancestor);
  }
  return nullptr;
}

TRect TWindow::GetScreenRect() const {
  TRect rect = rect_;
  for (const TWindow* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    rect = TRect(rect.left + ancestor->rect_.left, rect.top + ancestor->rect_.top,
                 rect.right + ancestor->rect_.left, rect.bottom + ancestor->rect_.top);
  }
  return rect;
}

TWindowPoint TWindow::ToParent(const TWindowPoint& point) const {
  return {point.x + rect_.left, point.y + rect_.top};
}

TWindowPoint TWindow::FromParent(const TWindowPoint& point) const {
  return {point.x - rect_.left, point.y - rect_.top};
}

TWindowPoint TWindow::ToScreen(const TWindowPoint& point) const {
  const TRect screen = GetScreenRect();
  return {point.x + screen.left, point.y + screen.top};
}

TWindowPoint TWindow::FromScreen(const TWindowPoint& point) const {
  const TRect screen = GetScreenRect();
  return {point.x - screen.left, point.y - screen.top};
}

// Tree queries ---------------------------------------------------------------------------

TWindow* TWindow::FindChild(const str& name, int depth) {
  if (name_ == name) return this;
  if (depth == 0) return nullptr;
  for (const auto& child : children_) {
    if (TWindow* found = child->FindChild(name, depth - 1)) return found;
  }
  return nullptr;
}

bool TWindow::IsVisibleToModal() const {
  for (const TWindow* window = this; window; window = window->parent_) {
    if (!(window->flags_ & kWindowVisible)) return false;
    if (window->flags_ & kWindowModalRoot) break;
  }
  return true;
}

TWindow* TWindow::ChildAtFrom(ChildList::const_iterator from, const TWindowPoint& point) const {
  for (auto it = from; it != children_.end(); ++it) {
    TWindow* child = it->get();
    if (child->IsVisibleToModal() && child->rect_.Contains(point.x, point.y)) return child;
  }
  return nullptr;
}

TWindow* TWindow::ChildAt(const TWindowPoint& point) {
  TWindow* child = ChildAtFrom(children_.begin(), point);
  return child ? child : this;
}

TWindow* TWindow::HitTest(const TWindowPoint& point, int depth) {
  if (depth == 0) return nullptr;
  TWindow* child = ChildAt(point);
  if (child == this) return this;
  return child->HitTest(child->FromParent(point), depth - 1);
}

void TWindow::ForEachChild(TWindowSpider& spider, bool reverse) {
  // A copy: a visit may take the child out of this list.
  const std::vector<TWindow*> children = GetChildren();
  if (reverse) {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!spider.Visit(*it)) return;
  } else {
    for (TWindow* child : children)
      if (!spider.Visit(child)) return;
  }
}

void TWindow::FitToChildren() {
  GetLargest largest(GetWidth(), GetHeight());
  ForEachChild(largest, false);
  SetSize(largest.right, largest.bottom);
}

// Drawing ----------------------------------------------------------------------------------

bool TWindow::DrawTree() {
  if (!(flags_ & kWindowVisible)) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  const TRect screenRect = GetScreenRect();
  TRect visible;
  visible.SetIntersection(renderer->GetClipRect(), screenRect);
  if (visible.left >= visible.right || visible.top >= visible.bottom) return true;

  const bool viewportPushed = screenRect.right != 0;
  if (viewportPushed) renderer->PushViewport(screenRect);
  renderer->PushClipRect(visible);
  Draw();
  // Oldest first, so newer children are drawn over older ones. Modal windows are drawn by
  // the window manager, each over the one below it.
  std::vector<TWindow*> children = GetChildren();
  std::reverse(children.begin(), children.end());
  for (TWindow* child : children) {
    if (!(child->flags_ & kWindowModalRoot)) child->DrawTree();
  }
  PostDraw();
  if (viewportPushed) renderer->PopViewport();
  renderer->PopClipRect();
  return true;
}

// Input ------------------------------------------------------------------------------------

bool TWindow::DeliverToHandler(const TEvent& event) {
  const TWindowPoint point{event.x, event.y};
  const char byte = static_cast<char>(event.data & 0xFF);
  switch (event.type) {
    case kEventLeftDown:
      return OnMouseDown(point);
    case kEventOtherButton:
      return OnMouseButton(point, event.data);
    case kEventLeftUp:
      return OnMouseUp(point);
    case kEventMouseMove:
      return OnMouseMove(point);
    case kEventMouseHover:
      return OnHover(point);
    case kEventKeyDown:
      return OnKeyDown(byte, event.modifiers);
    case kEventKeyUp:
      return OnKeyUp(byte);
    case kEventChar:
      return OnChar(byte);
    case kEventUnicodeChar: {
      const str text = str::FromCodePoint(static_cast<uint32_t>(event.data));
      if (OnText(text)) return true;
      return text.length() == 1 && OnChar(byte);
    }
    default:
      return false;
  }
}

void TWindow::PostPressAnyKey(const TEvent& event) {
  if (GetSettingBool(str("overlaymouse"))) return;
  if (event.type == kEventLeftUp) {
    PostWindowMessage(std::make_unique<TMessage>(kPressAnyKey, str("mouse:up"), nullptr));
  } else if (event.type == kEventKeyDown) {
    PostWindowMessage(
        std::make_unique<TMessage>(kPressAnyKey, str("raw:") + static_cast<char>(event.data & 0xFF), nullptr));
  }
}

bool TWindow::DispatchEvent(const TEvent& event, bool focusTaken) {
  const bool handled = DeliverToHandler(event);

  if (event.type == kEventLeftDown && !focusTaken) {
    for (TWindow* window = this; window; window = window->parent_) {
      if (!(window->flags_ & kWindowFocusRoot)) continue;
      if (TWindowServices* services = GetWindowServices()) services->SetFocusWindow(window);
      break;
    }
    focusTaken = true;
  }
  if (handled) return true;

  if (flags_ & kWindowModalRoot) {
    PostPressAnyKey(event);
    return false;
  }

  TEvent copy = event;
  const bool mouse = IsMouseEvent(event.type);
  if (mouse) {
    const TWindowPoint inParent = ToParent({event.x, event.y});
    copy.x = inParent.x;
    copy.y = inParent.y;
  }
  TWindow* parent = parent_;
  if (!parent) return false;

  auto self = parent->FindOwnEntry(this);
  if (self != parent->children_.end()) {
    if (TWindow* sibling = parent->ChildAtFrom(std::next(self), {copy.x, copy.y})) {
      const TWindowPoint onScreen = parent->ToScreen({copy.x, copy.y});
      TWindow* target = sibling->HitTest(sibling->FromScreen(onScreen), -1);
      if (mouse) {
        const TWindowPoint inTarget = target->FromScreen(onScreen);
        copy.x = inTarget.x;
        copy.y = inTarget.y;
      }
      return target->DispatchEvent(copy, focusTaken);
    }
  }
  return parent->DispatchEvent(copy, focusTaken);
}

// Layout and animation ---------------------------------------------------------------------

void TWindow::ApplyLayout(TWindowStyle& style) {
  TLayoutCodes codes;
  codes.x = style.GetInt("x", 0);
  codes.y = style.GetInt("y", 0);
  codes.w = style.GetInt("w", GetWidth());
  codes.h = style.GetInt("h", GetHeight());
  codes.align = style.GetInt("align", -1);
  const TLayoutPlacement placement = ResolveLayout(codes, parent_ != nullptr, parent_ ? parent_->GetWidth() : 0,
                                                   parent_ ? parent_->GetHeight() : 0);
  if (!placement.placed) return;
  // Only what is still 0 is filled in, so a second pass keeps what the first one set.
  SetPosition(rect_.left != 0 ? rect_.left : placement.left, rect_.top != 0 ? rect_.top : placement.top);
  SetSize(GetWidth() != 0 ? GetWidth() : placement.width, GetHeight() != 0 ? GetHeight() : placement.height);
}

bool TWindow::StartAnimTimer(int32_t delay, bool repeat, bool fromNow, bool catchUp) {
  if (!anim_) {
    TModalRoot* modal = CastToModalRoot(this);
    if (!modal) modal = GetModalAncestor();
    if (!modal) {
      DebugLog("ERROR: Window '%s' asked for an animation timer outside a modal window", name_.c_str());
      return false;
    }
    anim_ = new TWindowAnim(this, modal->GetClock());
    modal->AddTask(anim_);
  }
  anim_->Schedule(delay, repeat, fromNow, catchUp);
  return true;
}
