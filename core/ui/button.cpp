#include "core/ui/button.h"

#include <algorithm>
#include <cmath>

#include "core/base/log.h"
#include "core/render/texture.h"
#include "core/render/texture_lock.h"
#include "core/script/lua_function.h"
#include "core/script/lua_table.h"
#include "core/sound/sound.h"
#include "core/ui/image_window.h"
#include "core/ui/message.h"
#include "core/ui/modal_root.h"
#include "core/ui/modal_window.h"
#include "core/ui/text_window.h"
#include "core/ui/widget_script.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_services.h"
#include "core/ui/window_style.h"

namespace {

// The siblings in the order they were added.
std::vector<TWindow*> SiblingsOldestFirst(TWindow& parent) {
  std::vector<TWindow*> children = parent.GetChildren();
  std::reverse(children.begin(), children.end());
  return children;
}

// Unchecks the other buttons of the pressed button's radio group: the siblings from the
// last group start at or before it up to the next group start.
void UncheckRadioGroup(TButton& pressed) {
  TWindow* parent = pressed.GetParent();
  if (!parent) return;
  const std::vector<TWindow*> siblings = SiblingsOldestFirst(*parent);
  int start = -1;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i]->GetFlags() & TButton::kWindowGroupStart) start = static_cast<int>(i);
    if (siblings[i] == &pressed) break;
  }
  if (start < 0) return;
  for (size_t i = static_cast<size_t>(start); i < siblings.size(); ++i) {
    if (i > static_cast<size_t>(start) && (siblings[i]->GetFlags() & TButton::kWindowGroupStart)) break;
    TButton* button = CastToButton(siblings[i]);
    if (button && button != &pressed) button->SetToggleState(false);
  }
}

}  // namespace

std::unique_ptr<TWindow> TButton::ClassId() { return std::make_unique<TButton>(); }

TButton* CastToButton(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&TButton::ClassId)) ? static_cast<TButton*>(window) : nullptr;
}

TButton::TButton() : TLayeredWindow(kFaceLayers) {}

TButton::~TButton() {
  if (GetState() != kUp) SetMouseCapture(this, false);
}

bool TButton::OnAdded() {
  SetState(kUp);
  return true;
}

void TButton::Init(TWindowStyle& style) {
  TWindow::Init(style);
  const str pressSound = style.GetString("sound", str(""));
  const str rollSound = style.GetString("rolloversound", str(""));
  const str mask = style.GetString("mask", str(""));
  SetType(style.GetInt("type", kPush));
  double scale = style.GetNumber("scale", 1.0);
  if (!std::isfinite(scale) || scale <= 0) {
    DebugLog("ERROR: Button '%s' has scale %g; using 1", GetName().c_str(), scale);
    scale = 1.0;
  }
  int bits = 0;
  if (style.GetBool("sendToParent", false)) bits |= kFlagSendToParent;
  if (style.GetBool("beginGroup", false)) bits |= kFlagBeginGroup;
  if (style.GetBool("close", false)) bits |= kFlagClose;
  if (style.GetBool("default", false)) bits |= kFlagDefault;
  if (style.GetBool("cancel", false)) bits |= kFlagCancel;
  // The options first: a radio button that begins a group and starts checked must already
  // mark the group's start, or checking it would uncheck the group before it.
  SetButtonFlags(bits);
  if (style.GetBool("on", false)) SetToggleState(true);
  if (pressSound.length() > 0) SetSound(kSoundPress, pressSound);
  if (rollSound.length() > 0) SetSound(kSoundOver, rollSound);
  if (mask.length() > 0) SetMask(TTexture::Get(mask, 0));

  if (std::unique_ptr<TLuaTable> graphics{style.GetTable("graphics")}) {
    int flip = 0;
    if (style.GetBool("hflip", false)) flip |= TImage::kFlipHorizontal;
    if (style.GetBool("vflip", false)) flip |= TImage::kFlipVertical;
    const bool rotate = style.GetBool("rotate", false);
    const int faces = GetType() == kPush ? 3 : 4;
    TImage* previous = nullptr;
    for (int i = 0; i < faces; ++i) {
      const str name = graphics->GetStringAt(i + 1, str(""));
      SetLayer(i);
      if (name.length() == 0) {
        // An empty entry shows the previous face in this layer too.
        AddToCurrentLayer(previous);
        continue;
      }
      auto image = std::make_unique<TImage>(true);
      image->SetName(str::Format("image%d", i));
      image->SetFlip(flip);
      image->SetRotate(rotate);
      image->SetImage(TTexture::Get(name, 0), static_cast<float>(scale));
      previous = AddChildWindow(*this, std::move(image));
    }
    FitToChildren();
  }
  if (TLuaFunction* command = style.GetFunction("command")) SetScriptAction(std::unique_ptr<TLuaFunction>(command));
  // Later children (a label) join every layer; layer 0 shows.
  SetLayer(-1);
}

void TButton::FinishInit(TWindowStyle& style) {
  TLayeredWindow::FinishInit(style);
  SetState(kUp);
}

int TButton::FaceLayer(int state) const {
  if (state < kUp || state > kOver) return -1;
  switch (GetType()) {
    case kPush:
      return state;
    case kToggle:
    case kRadio:
      if (!IsChecked()) return state;
      return state == kUp ? 1 : state == kDown ? 0 : 3;
    default:
      return -1;
  }
}

void TButton::SetState(int state) {
  const int old = GetState();
  mode_ = (mode_ & ~0x70) | ((state & 0x7) << 4);
  OnStateChanged(GetState(), old);
}

void TButton::OnStateChanged(int newState, int oldState) {
  if (newState != oldState && newState != kDown && newState >= 0 && newState < 3 && sounds_[newState] &&
      IsVisible())
    PlaySound(newState);
  const int layer = FaceLayer(newState);
  if (layer >= 0) SetLayer(layer);
}

void TButton::PlaySound(int slot) {
  if (slot >= 0 && slot < 3 && sounds_[slot]) sounds_[slot]->Play(false);
}

void TButton::SetToggleState(bool checked) {
  if (GetType() == kRadio && checked) UncheckRadioGroup(*this);
  options_ = checked ? (options_ | kOptionChecked) : (options_ & ~kOptionChecked);
  SetState(GetState());
  RequestRedraw();
}

void TButton::Toggle() {
  options_ ^= kOptionChecked;
  SetState(GetState());
}

void TButton::SetButtonFlags(int bits) {
  if (bits & kFlagBeginGroup) SetFlagBits(kWindowGroupStart, true);
  if (bits & kFlagSendToParent) options_ |= kOptionSendToParent;
  if (bits & kFlagClose) options_ |= kOptionClose;
  if (bits & kFlagDefault) options_ |= kOptionDefault;
  if (bits & kFlagCancel) options_ |= kOptionCancel;
}

void TButton::SetSound(int slot, const str& name) {
  if (slot < 0 || slot >= 3) return;
  sounds_[static_cast<size_t>(slot)] = TSound::Get(name, true, 0);
}

bool TButton::HasSound(int slot) const { return slot >= 0 && slot < 3 && sounds_[static_cast<size_t>(slot)]; }

void TButton::SetMask(const std::shared_ptr<TTexture>& texture) {
  mask_.clear();
  maskWidth_ = maskHeight_ = 0;
  if (!texture) return;
  TTextureLock lock(*texture);
  if (!lock.IsLocked()) return;
  const int width = texture->GetWidth(), height = texture->GetHeight();
  if (width <= 0 || height <= 0) return;
  mask_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(lock.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(lock.Pitch()), width,
                mask_.begin() + static_cast<ptrdiff_t>(y) * width);
  maskWidth_ = width;
  maskHeight_ = height;
}

void TButton::SetAction(std::unique_ptr<Action> action) { action_ = std::move(action); }

void TButton::SetScriptAction(std::unique_ptr<TLuaFunction> action) {
  SetAction(action ? std::make_unique<LuaAction>(std::move(action)) : nullptr);
}

TButton::LuaAction::LuaAction(std::unique_ptr<TLuaFunction> function) : function_(std::move(function)) {}

TButton::LuaAction::~LuaAction() = default;

void TButton::LuaAction::Execute(TButton& button) { RunButtonCommand(*function_, button.GetName()); }

void TButton::SetLabel(const str& text) {
  if (TText* label = CastToText(FindChild(str("label"), -1))) label->SetText(text);
}

str TButton::GetLabel() {
  TText* label = CastToText(FindChild(str("label"), -1));
  return label ? label->GetText() : str("");
}

bool TButton::MissesMask(const TWindowPoint& point) const {
  if (!HasMask()) return false;
  const int64_t x = static_cast<int64_t>(point.x) * maskWidth_ / GetWidth();
  const int64_t y = static_cast<int64_t>(point.y) * maskHeight_ / GetHeight();
  if (x < 0 || y < 0 || x >= maskWidth_ || y >= maskHeight_) return true;
  const uint32_t pixel = mask_[static_cast<size_t>(y * maskWidth_ + x)];
  const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
  return red < kMaskThreshold && green < kMaskThreshold && blue < kMaskThreshold;
}

bool TButton::IsOutside(const TWindowPoint& point) {
  const bool outside =
      point.x < 0 || point.y < 0 || point.x >= GetWidth() || point.y >= GetHeight() || MissesMask(point);
  if (outside) OnMouseLeave();
  return outside;
}

bool TButton::OnMouseDown(const TWindowPoint& point) {
  if (GetState() == kUp) SetMouseCapture(this, true);
  SetState(kDown);
  IsOutside(point);
  return true;
}

bool TButton::OnMouseMove(const TWindowPoint& point) {
  if (IsOutside(point)) return false;
  if (GetState() == kUp) {
    SetState(kOver);
    SetMouseCapture(this, true);
  }
  return true;
}

bool TButton::OnMouseUp(const TWindowPoint& point) {
  if (GetState() == kUp || IsOutside(point)) return true;
  if (GetState() == kDown && !DoPress()) return true;
  if (IsShownInModal())
    SetState(kOver);
  else
    OnMouseLeave();
  return true;
}

bool TButton::OnMouseLeave() {
  if (GetState() != kUp) SetMouseCapture(this, false);
  SetState(kUp);
  return true;
}

bool TButton::DrawsFaint() const {
  TWindowManager* manager = GetInstalledWindowManager();
  return manager && manager->HoldsPresses();
}

void TButton::Draw() {
  // A subclass whose PostDraw did not come back here left last frame's alphas dimmed.
  RestoreFadedChildren();
  if (!DrawsFaint()) return;
  for (TWindow* child : GetChildren()) {
    if (TImage* face = CastToImage(child)) {
      faded_.push_back({face, face->GetAlpha()});
      face->SetAlpha(face->GetAlpha() * kFaintAlpha);
    } else if (TText* label = CastToText(child)) {
      faded_.push_back({label, label->GetDrawAlpha()});
      label->SetDrawAlpha(label->GetDrawAlpha() * kFaintAlpha);
    }
  }
  // Nothing else may ask for the frame after the hold ends, which shows the button whole again.
  RequestRedraw();
}

void TButton::PostDraw() { RestoreFadedChildren(); }

void TButton::RestoreFadedChildren() {
  if (faded_.empty()) return;
  // Only windows that are still children are touched: one taken away since may be gone.
  for (TWindow* child : GetChildren()) {
    for (const FadedChild& faded : faded_) {
      if (faded.window != child) continue;
      if (TImage* face = CastToImage(child))
        face->SetAlpha(faded.alpha);
      else if (TText* label = CastToText(child))
        label->SetDrawAlpha(faded.alpha);
    }
  }
  faded_.clear();
}

bool TButton::DoPress() {
  if (sounds_[kSoundPress] && IsShownInModal()) PlaySound(kSoundPress);
  if (Fire()) {
    OnMouseLeave();
    return false;
  }
  if (GetType() == kRadio)
    SetToggleState(true);
  else if (GetType() == kToggle)
    Toggle();
  TWindowManager* manager = GetInstalledWindowManager();
  if (manager && GetModalAncestor() != static_cast<TModalRoot*>(manager->GetTopModal())) {
    OnMouseLeave();
    return false;
  }
  return true;
}

bool TButton::IsShownInModal() const { return GetModalAncestor() != nullptr && IsVisibleToModal(); }

bool TButton::InScreenTree() const {
  TWindowServices* services = GetWindowServices();
  TWindow* screen = services ? services->GetScreen() : nullptr;
  if (!screen) return true;
  for (const TWindow* window = this; window; window = window->GetParent())
    if (window == screen) return true;
  return false;
}

bool TButton::Fire() {
  if (IsCloseButton()) {
    if (TModalRoot* modal = GetModalAncestor()) {
      PostWindowMessage(std::make_unique<TMessage>(kCloseWindow, modal->GetIdString(), nullptr));
      SetScriptReturnValue(GetName());
    }
  }
  TWindow* target = GetParent();
  if (IsSendToParent()) {
    TWindowManager* manager = GetInstalledWindowManager();
    TWindow* top = manager ? manager->GetTopModal() : nullptr;
    target = top ? top->GetParent() : nullptr;
  }
  auto message = std::make_unique<TMessage>(kButtonPress, GetName(), target);
  if (!action_) {
    PostWindowMessage(std::move(message));
    return false;
  }
  // The action may replace the button's action: the running one lives until it returns.
  std::unique_ptr<Action> running = std::move(action_);
  running->Execute(*this);
  if (!action_) action_ = std::move(running);
  if (InScreenTree()) {
    PostWindowMessage(std::move(message));
    return false;
  }
  // The action took the button's tree down: only a message meant for the window below
  // still has somewhere to go.
  if (IsSendToParent()) PostWindowMessage(std::move(message));
  return true;
}
