#include "platform/winsys/window_system_core.h"

#include <algorithm>
#include <cstdlib>

#include "platform/api/os.h"
#include "platform/api/text_units.h"
#include "platform/api/virtual_keys.h"

namespace platform {

namespace {

constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;

// Where a minimised window is parked, and the size it keeps there.
constexpr int kMinimisedWidth = 160;
constexpr int kMinimisedHeight = 28;

bool Due(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

uint64_t PackPoint(Point p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); }
Point UnpackPoint(uint64_t v) { return {int32_t(uint32_t(v >> 32)), int32_t(uint32_t(v))}; }

void SetKey(std::array<uint8_t, 256>& keys, int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  if (down && !(keys[vk] & kDown)) keys[vk] ^= kToggled;
  keys[vk] = down ? (keys[vk] | kDown) : (keys[vk] & ~kDown);
}

int ButtonKey(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return vk::LButton;
    case MouseButton::Right: return vk::RButton;
    case MouseButton::Middle: return vk::MButton;
    case MouseButton::X1: return vk::XButton1;
    case MouseButton::X2: return vk::XButton2;
  }
  return vk::LButton;
}

uint32_t ButtonMessage(MouseButton b, bool down) {
  switch (b) {
    case MouseButton::Left: return down ? msg::LButtonDown : msg::LButtonUp;
    case MouseButton::Right: return down ? msg::RButtonDown : msg::RButtonUp;
    case MouseButton::Middle: return down ? msg::MButtonDown : msg::MButtonUp;
    case MouseButton::X1:
    case MouseButton::X2: return down ? msg::XButtonDown : msg::XButtonUp;
  }
  return msg::LButtonDown;
}

}  // namespace

WindowSystemCore::WindowSystemCore() = default;
WindowSystemCore::~WindowSystemCore() = default;

uint32_t WindowSystemCore::Now() { return static_cast<uint32_t>(os().MonotonicMs()); }

// Windows and classes ----------------------------------------------------------------

WindowSystemCore::Window* WindowSystemCore::Find(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

bool WindowSystemCore::IsOwn(WindowHandle window) {
  const Window* w = Find(window);
  return w && !w->foreign;
}

WindowHandle WindowSystemCore::OwnRoot(WindowHandle window) {
  const WindowHandle root = GetRootAncestor(window);
  return IsOwn(root) ? root : 0;
}

std::vector<WindowHandle> WindowSystemCore::ChildrenOf(WindowHandle window) {
  std::vector<WindowHandle> out;
  for (const auto& [handle, w] : windows_) {
    if (w.parent == window) out.push_back(handle);
  }
  return out;
}

Point WindowSystemCore::ClientOrigin(const Window& w) const { return {w.rect.left, w.rect.top}; }

bool WindowSystemCore::RegisterWindowClass(const WindowClass& windowClass) {
  if (!windowClass.proc || windowClass.name.empty() || classes_.count(windowClass.name)) return false;
  classes_[windowClass.name] = windowClass;
  return true;
}

WindowHandle WindowSystemCore::CreateWindow(const WindowDesc& desc) {
  auto cls = classes_.find(desc.className);
  if (cls == classes_.end()) return 0;
  Rect rect{desc.x, desc.y, desc.x + std::max(0, desc.width), desc.y + std::max(0, desc.height)};
  if (desc.parent || (desc.style & style::Child)) {
    Window* parent = Find(desc.parent);
    if (!parent || parent->destroying) return 0;
    const Point origin = ClientOrigin(*parent);
    rect = {origin.x + desc.x, origin.y + desc.y, origin.x + desc.x + std::max(0, desc.width),
            origin.y + desc.y + std::max(0, desc.height)};
  }
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 2;
  if (!BackendCreateWindow(handle, desc, rect)) return 0;

  Window w;
  w.handle = handle;
  w.parent = desc.parent;
  w.className = desc.className;
  w.proc = cls->second.proc;
  w.wide = cls->second.wide;
  w.style = desc.style;
  w.exStyle = desc.exStyle;
  w.rect = rect;
  w.restoreRect = rect;
  w.title = IsValidUtf8(desc.title) ? desc.title : Latin1ToUtf8(desc.title);
  w.visible = (desc.style & style::Visible) != 0;
  w.invalid = true;
  {
    std::lock_guard lock(geometryMutex_);
    windows_[handle] = std::move(w);
  }
  if (!desc.parent) {
    zOrder_.push_back(handle);
    Raise(handle);
    if (desc.style & style::Visible) ChangeForeground(handle, false);
  }
  return handle;
}

WindowHandle WindowSystemCore::CreateForeignWindow(const Rect& screenRect, WindowProc proc) {
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 2;
  Window w;
  w.handle = handle;
  w.proc = std::move(proc);
  w.foreign = true;
  w.rect = screenRect;
  w.restoreRect = screenRect;
  w.visible = true;
  w.style = style::Visible;
  {
    std::lock_guard lock(geometryMutex_);
    windows_[handle] = std::move(w);
  }
  zOrder_.push_back(handle);  // behind this program's windows; it takes no activation
  return handle;
}

bool WindowSystemCore::DestroyWindow(WindowHandle window) {
  if (!Find(window)) return false;
  DestroyOne(window);
  return true;
}

void WindowSystemCore::DestroyOne(WindowHandle window) {
  Window* w = Find(window);
  // A window destroyed again from inside its own destroy notice is already on its way.
  if (!w || w->destroying) return;
  w->destroying = true;
  SendMessage(window, msg::Destroy, 0, 0);
  for (WindowHandle child : ChildrenOf(window)) DestroyOne(child);
  if (!Find(window)) return;  // defensive: nothing above can erase it while destroying is set

  std::erase_if(timers_, [&](const TimerEntry& t) { return t.window == window; });
  const auto addressed = [&](const Message& m) { return m.window == window; };
  std::erase_if(posted_, addressed);
  std::erase_if(input_, addressed);
  if (capture_ == window) {
    capture_ = 0;
    BackendCapture(false);
  }
  if (focus_ == window) focus_ = 0;
  if (active_ == window) active_ = 0;
  if (foreground_ == window) foreground_ = 0;
  if (pointerWindow_ == window) pointerWindow_ = 0;
  std::erase(zOrder_, window);
  if (!Find(window)->foreign) BackendDestroyWindow(window);
  std::lock_guard lock(geometryMutex_);
  windows_.erase(window);
}

bool WindowSystemCore::IsWindow(WindowHandle window) {
  if (window == 0) return false;
  std::lock_guard lock(geometryMutex_);
  return windows_.count(window) != 0;
}

WindowHandle WindowSystemCore::FindWindowByClass(const std::string& className) {
  for (const auto& [handle, w] : windows_) {
    if (!w.foreign && w.className == className) return handle;
  }
  return 0;
}

WindowHandle WindowSystemCore::GetParent(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->parent : 0;
}

WindowHandle WindowSystemCore::SetParent(WindowHandle window, WindowHandle parent) {
  Window* w = Find(window);
  if (!w || (parent && !Find(parent)) || parent == window) return 0;
  // A window cannot become a child of its own descendant.
  for (WindowHandle p = parent; p; p = GetParent(p)) {
    if (p == window) return 0;
  }
  const WindowHandle previous = w->parent;
  // The position relative to the parent's client area is what a window keeps.
  Point relative{w->rect.left, w->rect.top};
  if (const Window* old = Find(previous)) relative = {w->rect.left - old->rect.left, w->rect.top - old->rect.top};
  Point origin{0, 0};
  if (const Window* p = Find(parent)) origin = ClientOrigin(*p);
  const int width = w->rect.Width(), height = w->rect.Height();
  SetRect(*w, {origin.x + relative.x, origin.y + relative.y, origin.x + relative.x + width,
               origin.y + relative.y + height});
  w->parent = parent;
  std::erase(zOrder_, window);
  if (!parent) {
    zOrder_.push_back(window);
    Raise(window);
  }
  return previous;  // 0 for a window that was top-level
}

WindowHandle WindowSystemCore::GetRootAncestor(WindowHandle window) {
  const Window* w = Find(window);
  if (!w) return 0;
  WindowHandle root = window;
  while (const Window* up = Find(Find(root)->parent)) root = up->handle;
  return root;
}

uintptr_t WindowSystemCore::GetUserData(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->userData : 0;
}

void WindowSystemCore::SetUserData(WindowHandle window, uintptr_t value) {
  if (Window* w = Find(window)) w->userData = value;
}

uint32_t WindowSystemCore::GetStyle(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->style : 0;
}

void WindowSystemCore::SetStyle(WindowHandle window, uint32_t value) {
  if (Window* w = Find(window)) w->style = value;
}

uint32_t WindowSystemCore::GetExStyle(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->exStyle : 0;
}

void WindowSystemCore::SetExStyle(WindowHandle window, uint32_t value) {
  if (Window* w = Find(window)) w->exStyle = value;
}

// Placement ---------------------------------------------------------------------------

void WindowSystemCore::SetRect(Window& w, const Rect& rect) {
  std::lock_guard lock(geometryMutex_);
  PlaceLocked(w, rect);
}

// Rectangles are kept in screen pixels, so a window's children move along with it.
void WindowSystemCore::PlaceLocked(Window& w, const Rect& rect) {
  const int dx = rect.left - w.rect.left, dy = rect.top - w.rect.top;
  w.rect = rect;
  if (dx == 0 && dy == 0) return;
  for (WindowHandle child : ChildrenOf(w.handle)) {
    Window& c = windows_.at(child);
    PlaceLocked(c, {c.rect.left + dx, c.rect.top + dy, c.rect.right + dx, c.rect.bottom + dy});
  }
}

bool WindowSystemCore::GetWindowRect(WindowHandle window, Rect& out) {
  std::lock_guard lock(geometryMutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  out = it->second.rect;
  return true;
}

bool WindowSystemCore::GetClientRect(WindowHandle window, Rect& out) {
  std::lock_guard lock(geometryMutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  out = {0, 0, it->second.rect.Width(), it->second.rect.Height()};
  return true;
}

Point WindowSystemCore::ClientToScreen(WindowHandle window, Point client) {
  std::lock_guard lock(geometryMutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return client;
  return {client.x + it->second.rect.left, client.y + it->second.rect.top};
}

bool WindowSystemCore::MoveWindow(WindowHandle window, int x, int y, int width, int height) {
  return SetWindowPos(window, z_order::Top, x, y, width, height, swp::NoZOrder | swp::NoActivate);
}

void WindowSystemCore::SendPlacement(WindowHandle window, uint32_t swpFlags, bool sizeChanged) {
  Window* w = Find(window);
  if (!w) return;
  Point relative{w->rect.left, w->rect.top};
  if (const Window* p = Find(w->parent)) relative = {w->rect.left - p->rect.left, w->rect.top - p->rect.top};
  WindowPos pos{window, 0, relative.x, relative.y, w->rect.Width(), w->rect.Height(), swpFlags};
  SendMessage(window, msg::WindowPosChanged, 0, reinterpret_cast<intptr_t>(&pos));
  w = Find(window);
  if (w && sizeChanged) {
    const uintptr_t kind = w->minimised ? size_kind::Minimised : size_kind::Restored;
    const intptr_t size = w->minimised ? 0 : MakeParam(w->rect.Width(), w->rect.Height());
    SendMessage(window, msg::Size, kind, size);
  }
}

bool WindowSystemCore::SetWindowPos(WindowHandle window, uintptr_t insertAfter, int x, int y, int width,
                                    int height, uint32_t flags) {
  Window* w = Find(window);
  if (!w) return false;
  WindowPos request{window, insertAfter, x, y, width, height, flags};
  SendMessage(window, msg::WindowPosChanging, 0, reinterpret_cast<intptr_t>(&request));
  w = Find(window);
  if (!w) return false;

  Point origin{0, 0};
  if (const Window* p = Find(w->parent)) origin = ClientOrigin(*p);
  Rect rect = w->rect;
  if (!(flags & swp::NoMove)) {
    rect = {origin.x + request.x, origin.y + request.y, origin.x + request.x + rect.Width(),
            origin.y + request.y + rect.Height()};
  }
  if (!(flags & swp::NoSize)) {
    rect.right = rect.left + std::max(0, request.width);
    rect.bottom = rect.top + std::max(0, request.height);
  }
  const bool sizeChanged = rect.Width() != w->rect.Width() || rect.Height() != w->rect.Height();
  const bool placed = !(rect == w->rect);
  if (placed && !w->minimised) {
    SetRect(*w, rect);
    BackendPlace(window, rect);
  } else if (placed) {
    w->restoreRect = rect;  // a minimised window goes there when restored
  }

  if (!(flags & swp::NoZOrder) && !w->parent) {
    if (insertAfter == z_order::Topmost) {
      w->exStyle |= ex_style::Topmost;
    } else if (insertAfter == z_order::NotTopmost) {
      w->exStyle &= ~ex_style::Topmost;
    }
    if (insertAfter == z_order::Bottom) {
      std::erase(zOrder_, window);
      zOrder_.push_back(window);
    } else {
      Raise(window);
      if (!w->foreign) BackendRaise(window);
    }
  }
  if (flags & swp::ShowWindow && !w->visible) {
    w->visible = true;
    w->invalid = true;
    BackendShowWindow(window, true);
  } else if (flags & swp::HideWindow && w->visible) {
    w->visible = false;
    BackendShowWindow(window, false);
  }
  if (!(flags & swp::NoActivate) && !w->parent && !w->foreign) ChangeForeground(window, true);
  // The activation above may have run procedures that destroyed the window.
  if (const Window* again = Find(window); placed && again && !again->minimised) {
    SendPlacement(window, flags, sizeChanged);
  }
  return true;
}

bool WindowSystemCore::ShowWindow(WindowHandle window, int command) {
  Window* w = Find(window);
  if (!w) return false;
  const bool wasVisible = w->visible;
  const bool topLevel = !w->parent && !w->foreign;
  switch (command) {
    case show::Hide:
      if (w->visible) {
        w->visible = false;
        BackendShowWindow(window, false);
        if (foreground_ == window) ChangeForeground(0, false);
      }
      break;
    case show::Minimise:
    case show::ShowMinimised:
    case show::ShowMinNoActive:
      if (!w->visible) {
        w->visible = true;
        BackendShowWindow(window, true);
      }
      Minimise(window, true);
      break;
    default: {
      const bool activate = command != show::NoActivate && command != show::ShowNA;
      if (!w->visible) {
        w->visible = true;
        w->invalid = true;
        BackendShowWindow(window, true);
      }
      if (Find(window)->minimised) {
        Restore(window, true, activate && topLevel);
      } else if (activate && topLevel) {
        ChangeForeground(window, true);
      }
      break;
    }
  }
  return wasVisible;
}

bool WindowSystemCore::IsVisible(WindowHandle window) {
  const Window* w = Find(window);
  return w && w->visible;
}

bool WindowSystemCore::IsMinimised(WindowHandle window) {
  std::lock_guard lock(geometryMutex_);
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.minimised;
}

void WindowSystemCore::Minimise(WindowHandle window, bool requested) {
  Window* w = Find(window);
  if (!w || w->minimised || w->parent) return;
  if (requested && !w->foreign) BackendMinimise(window);
  {
    std::lock_guard lock(geometryMutex_);
    w->restoreRect = w->rect;
    w->minimised = true;
    PlaceLocked(*w, {kMinimisedPosition, kMinimisedPosition, kMinimisedPosition + kMinimisedWidth,
                     kMinimisedPosition + kMinimisedHeight});
  }
  w->style |= style::Minimise;
  if (w->foreign) return;
  SendPlacement(window, swp::NoZOrder, true);
  if (foreground_ == window) ChangeForeground(0, false);
}

void WindowSystemCore::Restore(WindowHandle window, bool requested, bool activate) {
  Window* w = Find(window);
  if (!w || !w->minimised) return;
  if (requested && !w->foreign) BackendRestore(window);
  {
    std::lock_guard lock(geometryMutex_);
    PlaceLocked(*w, w->restoreRect);
    w->minimised = false;
  }
  w->style &= ~style::Minimise;
  w->invalid = true;
  if (w->foreign) return;
  SendPlacement(window, swp::NoZOrder, true);
  if (activate) ChangeForeground(window, requested);
}

bool WindowSystemCore::SetWindowTitle(WindowHandle window, const std::string& text, TextEncoding encoding) {
  Window* w = Find(window);
  if (!w) return false;
  if (encoding == TextEncoding::Latin1) {
    w->title = Latin1ToUtf8(text);
  } else {
    w->title = IsValidUtf8(text) ? text : EncodeUtf8(DecodeUtf8(text));
  }
  if (!w->foreign) BackendSetTitle(window, w->title);
  return true;
}

std::string WindowSystemCore::GetWindowTitle(WindowHandle window) {
  const Window* w = Find(window);
  return w ? w->title : std::string();
}

// Activation and focus ------------------------------------------------------------------

void WindowSystemCore::Raise(WindowHandle topLevel) {
  std::erase(zOrder_, topLevel);
  const Window* w = Find(topLevel);
  auto at = zOrder_.begin();
  if (!w || !(w->exStyle & ex_style::Topmost)) {
    // Below the topmost windows.
    at = std::find_if(zOrder_.begin(), zOrder_.end(), [&](WindowHandle h) {
      const Window* o = Find(h);
      return !o || !(o->exStyle & ex_style::Topmost);
    });
  }
  zOrder_.insert(at, topLevel);
}

void WindowSystemCore::ChangeForeground(WindowHandle window, bool requested) {
  const WindowHandle top = window ? GetRootAncestor(window) : 0;
  const bool wasActive = IsOwn(foreground_);
  const bool nowActive = IsOwn(top);
  foreground_ = top;
  if (top) Raise(top);
  active_ = nowActive ? top : 0;
  if (requested && nowActive) BackendRaise(top);
  if (wasActive == nowActive) return;
  if (!nowActive) {
    // Keys let go while another program has the keyboard never reach this one; forget
    // them, or Alt held for switching away would still count as held on return.
    for (auto* keys : {&physicalKeys_, &queueKeys_}) {
      for (uint8_t& k : *keys) k &= ~kDown;
    }
  }
  std::vector<WindowHandle> own;
  for (const auto& [handle, w] : windows_) {
    if (!w.foreign && !w.parent) own.push_back(handle);
  }
  for (WindowHandle h : own) SendMessage(h, msg::ActivateApp, nowActive ? 1 : 0, 0);
}

WindowHandle WindowSystemCore::GetForegroundWindow() { return foreground_; }

bool WindowSystemCore::SetForegroundWindow(WindowHandle window) {
  if (!Find(window)) return false;
  ChangeForeground(window, true);
  return true;
}

bool WindowSystemCore::BringWindowToTop(WindowHandle window) {
  const WindowHandle top = GetRootAncestor(window);
  if (!top) return false;
  if (IsOwn(top)) {
    ChangeForeground(top, true);
  } else {
    Raise(top);
  }
  return true;
}

WindowHandle WindowSystemCore::GetTopWindow() { return zOrder_.empty() ? 0 : zOrder_.front(); }

WindowHandle WindowSystemCore::SetActiveWindow(WindowHandle window) {
  const WindowHandle previous = active_;
  const WindowHandle top = OwnRoot(window);
  if (!top) return 0;
  if (IsOwn(foreground_)) {
    active_ = top;
    foreground_ = top;
    Raise(top);
  }
  return previous;
}

WindowHandle WindowSystemCore::GetActiveWindow() { return active_; }

WindowHandle WindowSystemCore::SetFocus(WindowHandle window) {
  if (window && !IsOwn(window)) return 0;
  const WindowHandle previous = focus_;
  if (previous == window) return previous;
  focus_ = window;
  if (previous && Find(previous)) SendMessage(previous, msg::KillFocus, window, 0);
  if (window && Find(window)) SendMessage(window, msg::SetFocus, previous, 0);
  return previous;
}

WindowHandle WindowSystemCore::GetFocus() { return focus_; }

// Messages -------------------------------------------------------------------------------

Message WindowSystemCore::MakeMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return Message{window, message, wParam, lParam, Now(), GetCursorPos()};
}

void WindowSystemCore::PostOwn(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  posted_.push_back(MakeMessage(window, message, wParam, lParam));
}

bool WindowSystemCore::PeekMessage(Message& out, PeekFilter filter) {
  PumpEvents();
  GenerateHover();
  if (filter == PeekFilter::QuitOnly) {
    auto it = std::find_if(posted_.begin(), posted_.end(), [](const Message& m) { return m.message == msg::Quit; });
    if (it != posted_.end()) {
      out = *it;
      posted_.erase(it);
      return true;
    }
    if (quitPending_) {
      quitPending_ = false;
      out = MakeMessage(0, msg::Quit, static_cast<uintptr_t>(quitCode_), 0);
      return true;
    }
    return false;
  }
  if (!posted_.empty()) {
    out = posted_.front();
    posted_.pop_front();
    return true;
  }
  if (!input_.empty()) {
    out = input_.front();
    input_.pop_front();
    TakeInput(out);
    return true;
  }
  if (quitPending_) {
    quitPending_ = false;
    out = MakeMessage(0, msg::Quit, static_cast<uintptr_t>(quitCode_), 0);
    return true;
  }
  for (const auto& [handle, w] : windows_) {
    if (w.invalid && w.visible && !w.foreign && !w.minimised) {
      out = MakeMessage(handle, msg::Paint, 0, 0);
      return true;
    }
  }
  return NextTimer(out);
}

// Taking an input message moves the queue's key state, so IsKeyDown answers what was held
// when that message was made; a mouse message first lets the window set its cursor.
void WindowSystemCore::TakeInput(const Message& m) {
  switch (m.message) {
    case msg::KeyDown:
    case msg::SysKeyDown: SetKey(queueKeys_, static_cast<int>(m.wParam), true); break;
    case msg::KeyUp:
    case msg::SysKeyUp: SetKey(queueKeys_, static_cast<int>(m.wParam), false); break;
    default: break;
  }
  if (msg::IsMouse(m.message)) {
    queueKeys_[vk::LButton] = (m.wParam & mouse_flag::LButton) ? kDown : 0;
    queueKeys_[vk::RButton] = (m.wParam & mouse_flag::RButton) ? kDown : 0;
    queueKeys_[vk::MButton] = (m.wParam & mouse_flag::MButton) ? kDown : 0;
    if (!capture_ && Find(m.window)) {
      SendMessage(m.window, msg::SetCursor, m.window, MakeParam(int(hit::Client), int(m.message)));
    }
  }
}

bool WindowSystemCore::NextTimer(Message& out) {
  const uint32_t now = Now();
  TimerEntry* next = nullptr;
  for (auto& t : timers_) {
    if (Due(now, t.due) && (!next || static_cast<int32_t>(t.due - next->due) < 0)) next = &t;
  }
  if (!next) return false;
  out = MakeMessage(next->window, msg::Timer, next->id, 0);
  next->due = now + next->periodMs;
  return true;
}

bool WindowSystemCore::TranslateMessage(const Message& message) {
  if (message.message != msg::KeyDown && message.message != msg::SysKeyDown) return false;
  const Window* w = Find(message.window);
  if (!w) return false;
  KeyModifiers mods;
  mods.shift = IsKeyDown(vk::Shift);
  mods.control = IsKeyDown(vk::Control);
  mods.alt = (message.lParam & key_bits::AltContext) != 0;
  mods.capsLock = (queueKeys_[vk::CapsLock] & kToggled) != 0;
  const std::u32string chars = KeyCharacters(static_cast<int>(message.wParam), mods, TranslatedKeyText());
  const uint32_t charMessage = message.message == msg::SysKeyDown ? msg::SysChar : msg::Char;
  const bool wide = w->wide;
  for (char32_t c : chars) {
    if (wide) {
      for (char16_t unit : Utf16Units(c)) PostOwn(message.window, charMessage, unit, message.lParam);
    } else {
      PostOwn(message.window, charMessage, c <= 0xFF ? c : '?', message.lParam);
    }
  }
  return !chars.empty();
}

intptr_t WindowSystemCore::DispatchMessage(const Message& message) {
  if (!message.window) return 0;
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

bool WindowSystemCore::PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (window == 0) {
    PostOwn(0, message, wParam, lParam);
    return true;
  }
  Window* w = Find(window);
  if (!w) return false;
  if (w->foreign) {
    // Another program's window: its own queue is out of reach, so it hears at once.
    WindowProc proc = w->proc;
    proc(window, message, wParam, lParam);
    return true;
  }
  PostOwn(window, message, wParam, lParam);
  return true;
}

void WindowSystemCore::PostQuitMessage(int exitCode) {
  quitPending_ = true;
  quitCode_ = exitCode;
}

intptr_t WindowSystemCore::SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const Window* w = Find(window);
  if (!w || !w->proc) return 0;
  // Procedures that answer a notice by causing it again (two windows taking the capture
  // from each other) would recurse without end; past this depth the message is dropped.
  if (sendDepth_ >= kMaxSendDepth) return 0;
  // A copy: the procedure may destroy its own window.
  WindowProc proc = w->proc;
  ++sendDepth_;
  const intptr_t answer = proc(window, message, wParam, lParam);
  --sendDepth_;
  return answer;
}

intptr_t WindowSystemCore::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t /*wParam*/,
                                         intptr_t lParam) {
  switch (message) {
    case msg::Close: DestroyWindow(window); return 0;
    case msg::Paint: ValidateWindow(window); return 0;
    case msg::EraseBackground: return 1;
    case msg::SetCursor: {
      if (LowWord(static_cast<uintptr_t>(lParam)) != hit::Client) return 0;
      const Window* w = Find(window);
      if (!w) return 0;
      auto cls = classes_.find(w->className);
      SetCursor(cls == classes_.end() ? kArrowCursor : cls->second.cursor);
      return 1;
    }
    case msg::NcHitTest: return hit::Client;
    case msg::MouseActivate: return mouse_activate::Activate;
    default: return 0;
  }
}

void WindowSystemCore::InvalidateWindow(WindowHandle window) {
  if (Window* w = Find(window)) w->invalid = true;
}

void WindowSystemCore::ValidateWindow(WindowHandle window) {
  if (Window* w = Find(window)) w->invalid = false;
}

bool WindowSystemCore::IsKeyDown(int virtualKey) {
  return virtualKey >= 0 && virtualKey < 256 && (queueKeys_[virtualKey] & kDown);
}

bool WindowSystemCore::IsPhysicalKeyDown(int virtualKey) {
  return virtualKey >= 0 && virtualKey < 256 && (physicalKeys_[virtualKey] & kDown);
}

// Timers --------------------------------------------------------------------------------

bool WindowSystemCore::SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
  if (!IsOwn(window)) return false;
  periodMs = std::max<uint32_t>(periodMs, 1);
  const uint32_t due = Now() + periodMs;
  for (auto& t : timers_) {
    if (t.window == window && t.id == id) {
      t.periodMs = periodMs;
      t.due = due;
      return true;
    }
  }
  timers_.push_back({window, id, periodMs, due});
  return true;
}

bool WindowSystemCore::KillTimer(WindowHandle window, uintptr_t id) {
  return std::erase_if(timers_, [&](const TimerEntry& t) { return t.window == window && t.id == id; }) > 0;
}

// Mouse ----------------------------------------------------------------------------------

WindowHandle WindowSystemCore::SetCapture(WindowHandle window) {
  if (!IsOwn(window)) return 0;
  const WindowHandle previous = capture_;
  if (previous == window) return previous;
  capture_ = window;
  if (!previous) BackendCapture(true);
  if (previous && Find(previous)) SendMessage(previous, msg::CaptureChanged, 0, static_cast<intptr_t>(window));
  return previous;
}

bool WindowSystemCore::ReleaseCapture() {
  const WindowHandle previous = capture_;
  if (!previous) return true;
  capture_ = 0;
  BackendCapture(false);
  if (Find(previous)) SendMessage(previous, msg::CaptureChanged, 0, 0);
  return true;
}

WindowHandle WindowSystemCore::GetCapture() { return capture_; }

bool WindowSystemCore::TrackMouse(WindowHandle window, uint32_t flags, uint32_t hoverMs) {
  Window* w = Find(window);
  if (!w || w->foreign) return false;
  const uint32_t kinds = flags & (track::Hover | track::Leave);
  if (flags & track::Cancel) {
    w->tracking &= ~kinds;
    return true;
  }
  if (kinds & track::Hover) {
    w->tracking |= track::Hover;
    w->hoverMs = hoverMs ? hoverMs : kDefaultHoverMs;
    w->hoverStart = Now();
    w->hoverAnchor = GetCursorPos();
  }
  if (kinds & track::Leave) {
    if (pointerWindow_ == window) {
      w->tracking |= track::Leave;
    } else {
      PostOwn(window, msg::MouseLeave, 0, 0);  // the pointer is not there to leave
    }
  }
  return true;
}

Point WindowSystemCore::GetCursorPos() { return UnpackPoint(cursorPos_.load(std::memory_order_relaxed)); }

void WindowSystemCore::PostLeave(WindowHandle window) {
  Window* w = Find(window);
  if (!w || !(w->tracking & track::Leave)) return;
  w->tracking &= ~track::Leave;
  PostOwn(window, msg::MouseLeave, 0, 0);
}

void WindowSystemCore::PointerMoved(WindowHandle under, Point screen) {
  cursorPos_.store(PackPoint(screen), std::memory_order_relaxed);
  if (pointerWindow_ != under) {
    const WindowHandle left = pointerWindow_;
    pointerWindow_ = under;
    PostLeave(left);
  }
  if (Window* w = Find(under); w && (w->tracking & track::Hover)) {
    const int half = kHoverSquare / 2;
    if (std::abs(screen.x - w->hoverAnchor.x) > half || std::abs(screen.y - w->hoverAnchor.y) > half) {
      w->hoverAnchor = screen;
      w->hoverStart = Now();
    }
  }
}

void WindowSystemCore::GenerateHover() {
  const WindowHandle under = pointerWindow_;
  Window* w = Find(under);
  if (!w || !(w->tracking & track::Hover)) return;
  if (!Due(Now(), w->hoverStart + w->hoverMs)) return;
  w->tracking &= ~track::Hover;
  const Point pos = GetCursorPos();
  PostOwn(under, msg::MouseHover, MouseFlags(), MakeParam(pos.x - w->rect.left, pos.y - w->rect.top));
}

// Keys reach this program only while its window (or the host window that contains its
// focus window) is in the foreground.
WindowHandle WindowSystemCore::KeyboardTarget() {
  if (IsOwn(focus_) && foreground_ && GetRootAncestor(focus_) == foreground_) return focus_;
  if (IsOwn(active_) && active_ == foreground_) return active_;
  return 0;
}

WindowHandle WindowSystemCore::MouseTarget(WindowHandle under) {
  if (IsOwn(capture_)) return capture_;
  return IsOwn(under) ? under : 0;
}

uintptr_t WindowSystemCore::MouseFlags() {
  uintptr_t flags = 0;
  if (IsPhysicalKeyDown(vk::LButton)) flags |= mouse_flag::LButton;
  if (IsPhysicalKeyDown(vk::RButton)) flags |= mouse_flag::RButton;
  if (IsPhysicalKeyDown(vk::MButton)) flags |= mouse_flag::MButton;
  if (IsPhysicalKeyDown(vk::XButton1)) flags |= mouse_flag::XButton1;
  if (IsPhysicalKeyDown(vk::XButton2)) flags |= mouse_flag::XButton2;
  if (IsPhysicalKeyDown(vk::Shift)) flags |= mouse_flag::Shift;
  if (IsPhysicalKeyDown(vk::Control)) flags |= mouse_flag::Control;
  return flags;
}

void WindowSystemCore::QueueInput(const Message& message) {
  // Pointer moves are merged: only the latest position of a run of moves matters.
  if (message.message == msg::MouseMove && !input_.empty() && input_.back().message == msg::MouseMove &&
      input_.back().window == message.window) {
    input_.back() = message;
    return;
  }
  input_.push_back(message);
}

// Input from the back end ---------------------------------------------------------------

void WindowSystemCore::DeliverKey(bool down, int virtualKey, int scanCode, bool extended) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  const bool wasDown = IsPhysicalKeyDown(virtualKey);
  SetKey(physicalKeys_, virtualKey, down);
  const bool alt = IsPhysicalKeyDown(vk::Alt) || (virtualKey == vk::Alt && !down);
  const bool control = IsPhysicalKeyDown(vk::Control);
  // Alt without Ctrl (Ctrl+Alt is a third keyboard level) and F10 make system keys.
  const bool system = (alt && !control) || virtualKey == vk::F10;
  const WindowHandle target = KeyboardTarget();
  if (!target) return;
  const uint32_t message = down ? (system ? msg::SysKeyDown : msg::KeyDown) : (system ? msg::SysKeyUp : msg::KeyUp);
  const intptr_t param = MakeKeyParam(1, scanCode, extended, alt && !control, down ? wasDown : true, !down);
  QueueInput(MakeMessage(target, message, static_cast<uintptr_t>(virtualKey), param));
}

void WindowSystemCore::DeliverText(const std::u32string& text) {
  const WindowHandle target = KeyboardTarget();
  const Window* w = Find(target);
  if (!w) return;
  const bool system = IsPhysicalKeyDown(vk::Alt) && !IsPhysicalKeyDown(vk::Control);
  const uint32_t message = system ? msg::SysChar : msg::Char;
  for (char32_t c : text) {
    if (w->wide) {
      for (char16_t unit : Utf16Units(c)) QueueInput(MakeMessage(target, message, unit, 1));
    } else {
      QueueInput(MakeMessage(target, message, c <= 0xFF ? c : '?', 1));
    }
  }
}

void WindowSystemCore::DeliverMouseMove(WindowHandle under, Point screen) {
  PointerMoved(under, screen);
  const WindowHandle target = MouseTarget(under);
  const Window* w = Find(target);
  if (!w) return;
  QueueInput(MakeMessage(target, msg::MouseMove, MouseFlags(),
                         MakeParam(screen.x - w->rect.left, screen.y - w->rect.top)));
}

void WindowSystemCore::DeliverMouseButton(WindowHandle under, Point screen, MouseButton button, bool down,
                                          bool activatingClick) {
  PointerMoved(under, screen);
  const WindowHandle target = MouseTarget(under);
  const uint32_t message = ButtonMessage(button, down);
  if (!Find(target)) {
    SetKey(physicalKeys_, ButtonKey(button), down);
    return;
  }
  if (down && !capture_) {
    const WindowHandle top = GetRootAncestor(target);
    if (activatingClick || foreground_ != top) {
      const intptr_t answer = SendMessage(target, msg::MouseActivate, top, MakeParam(int(hit::Client), int(message)));
      if (answer != mouse_activate::NoActivate && answer != mouse_activate::NoActivateAndEat && Find(top)) {
        ChangeForeground(top, false);
      }
      if (answer == mouse_activate::ActivateAndEat || answer == mouse_activate::NoActivateAndEat) {
        SetKey(physicalKeys_, ButtonKey(button), down);
        return;
      }
    }
  }
  SetKey(physicalKeys_, ButtonKey(button), down);
  const Window* w = Find(target);
  if (!w) return;
  uintptr_t wParam = MouseFlags();
  if (button == MouseButton::X1 || button == MouseButton::X2) {
    wParam |= uintptr_t(button == MouseButton::X1 ? kXButton1 : kXButton2) << 16;
  }
  QueueInput(MakeMessage(target, message, wParam, MakeParam(screen.x - w->rect.left, screen.y - w->rect.top)));
}

void WindowSystemCore::DeliverWheel(WindowHandle under, Point screen, int delta) {
  PointerMoved(under, screen);
  // The wheel goes to the focus window, as keys do.
  WindowHandle target = KeyboardTarget();
  if (!target) target = MouseTarget(under);
  if (!Find(target)) return;
  const uintptr_t wParam = (MouseFlags() & 0xFFFF) | (uintptr_t(uint16_t(int16_t(delta))) << 16);
  QueueInput(MakeMessage(target, msg::MouseWheel, wParam, MakeParam(screen.x, screen.y)));
}

void WindowSystemCore::DeliverPointerLeft(WindowHandle window) {
  if (pointerWindow_ == 0) return;
  if (window && pointerWindow_ != window && GetRootAncestor(pointerWindow_) != window) return;
  const WindowHandle left = pointerWindow_;
  pointerWindow_ = 0;
  PostLeave(left);
}

void WindowSystemCore::DeliverRawInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (IsOwn(window)) QueueInput(MakeMessage(window, message, wParam, lParam));
}

// Reports from the back end -------------------------------------------------------------

void WindowSystemCore::ReportMinimised(WindowHandle window) { Minimise(window, false); }

void WindowSystemCore::ReportRestored(WindowHandle window, bool activates) { Restore(window, false, activates); }

void WindowSystemCore::ReportFocus(WindowHandle window, bool gained) {
  if (gained) {
    if (Find(window)) ChangeForeground(window, false);
  } else if (foreground_ && foreground_ == GetRootAncestor(window)) {
    ChangeForeground(0, false);
  }
}

void WindowSystemCore::ReportPlacement(WindowHandle window, const Rect& screenRect) {
  Window* w = Find(window);
  if (!w || w->minimised || w->rect == screenRect) return;
  const bool sizeChanged = w->rect.Width() != screenRect.Width() || w->rect.Height() != screenRect.Height();
  SetRect(*w, screenRect);
  SendPlacement(window, swp::NoZOrder, sizeChanged);
}

void WindowSystemCore::ReportCloseRequest(WindowHandle window) {
  if (IsOwn(window)) SendMessage(window, msg::Close, 0, 0);
}

WindowHandle WindowSystemCore::WindowAt(Point screen) {
  for (WindowHandle top : zOrder_) {
    const Window* w = Find(top);
    if (!w || !w->visible || w->minimised || !w->rect.Contains(screen)) continue;
    // Children lie above their parent; the deepest one under the point wins.
    WindowHandle hit = top;
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (WindowHandle child : ChildrenOf(hit)) {
        const Window* c = Find(child);
        if (c->visible && c->rect.Contains(screen)) {
          hit = child;
          deeper = true;
          break;
        }
      }
    }
    return hit;
  }
  return 0;
}

// Cursors -------------------------------------------------------------------------------

CursorHandle WindowSystemCore::SetCursor(CursorHandle cursor) {
  if (cursor != 0 && cursor != kArrowCursor && !cursors_.count(cursor)) return currentCursor_;
  const CursorHandle previous = currentCursor_;
  if (previous != cursor) {
    currentCursor_ = cursor;
    BackendShowCursor(cursor);
  }
  return previous;
}

CursorHandle WindowSystemCore::GetCursor() { return currentCursor_; }

void WindowSystemCore::SetClassCursor(WindowHandle window, CursorHandle cursor) {
  const Window* w = Find(window);
  if (!w) return;
  auto cls = classes_.find(w->className);
  if (cls != classes_.end()) cls->second.cursor = cursor;
}

CursorHandle WindowSystemCore::CreateColorCursor(const uint32_t* pixels, int width, int height, int hotX,
                                                 int hotY) {
  if (!pixels || width <= 0 || height <= 0 || width > 256 || height > 256) return 0;
  if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) return 0;
  const CursorHandle handle = nextHandle_;
  nextHandle_ += 2;
  if (!BackendCreateCursor(handle, pixels, width, height, hotX, hotY)) return 0;
  cursors_[handle] = true;
  return handle;
}

void WindowSystemCore::DestroyCursor(CursorHandle cursor) {
  if (!cursors_.erase(cursor)) return;
  if (currentCursor_ == cursor) SetCursor(0);
  BackendDestroyCursor(cursor);
}

}  // namespace platform
