#include "core/ui/text_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/string_table.h"
#include "core/render/renderer.h"
#include "core/script/lua_table.h"
#include "core/ui/button.h"
#include "core/ui/modal_root.h"
#include "core/ui/window_layout.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_style.h"

namespace {

constexpr int kDefaultFontSize = 16;
constexpr int kZeroFontSize = 12;  // a font table asking for size 0 gets this
constexpr int kMaxFontSize = 1000;
const TColor kDefaultColor(0, 1, 0, 1);

// A label made only of digits and points is shown as it is.
bool IsNumberLabel(const str& label) {
  return std::strspn(label.c_str(), "0123456789.") == static_cast<size_t>(label.length());
}

str LookUpLabel(const str& label) {
  if (!IsLabelLookupOn() || label.length() == 0) return label;
  if (label.c_str()[0] == '#') return str(label.c_str() + 1);
  if (IsNumberLabel(label)) return label;
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : label;
}

// A position code resolved against one side of the window, for a point (no size). Align
// bits for the axis work as a window's "align" key does: a negative code is then a plain
// offset before the near edge instead of counting back from the far edge. Centre and far
// edge bits have no size to move a point by, so the other codes resolve as without them.
int ResolvePointCode(int64_t code, int64_t extent, bool aligned) {
  int64_t value = code;
  if (code >= kLayoutFarMin)
    value = code - kLayoutFar + extent;
  else if (code > kLayoutNearMax)
    value = extent / 2 + (code - kLayoutCentre);
  else if (code < 0 && !aligned)
    value = extent + code;
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Reads a window's mouse capture from the window manager, when one is installed.
void Capture(TWindow* window, bool on) {
  if (TWindowManager* manager = GetInstalledWindowManager()) {
    if (on)
      manager->CaptureMouse(window);
    else
      manager->ReleaseMouse(window);
  }
}

TVec2 ToVec(const TWindowPoint& point) { return TVec2(static_cast<float>(point.x), static_cast<float>(point.y)); }

}  // namespace

bool IsLabelLookupOn() {
  TWindowManager* manager = GetInstalledWindowManager();
  return manager && manager->GetLabelLookup();
}

bool SetLabelLookup(bool on) {
  TWindowManager* manager = GetInstalledWindowManager();
  return manager && manager->SetLabelLookup(on);
}

std::unique_ptr<TWindow> TText::ClassId() { return std::make_unique<TText>(false); }

TText* CastToText(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&TText::ClassId)) ? static_cast<TText*>(window) : nullptr;
}

TText::TText(bool marked) { SetFlagBits(kWindowScreenMark, marked); }

TText::~TText() = default;

void TText::Init(TWindowStyle& style) {
  str face("__DEFAULT");
  int size = kDefaultFontSize;
  TColor color = kDefaultColor;
  if (std::unique_ptr<TLuaTable> font{style.GetTable("font")}) {
    face = font->GetStringAt(1, face);
    const double asked = font->GetNumberAt(2, kDefaultFontSize);
    if (!std::isfinite(asked) || asked < 0) {
      DebugLog("ERROR: Text window '%s' asks for font size %g; using %d", style.GetString("name", str("")).c_str(),
               asked, kDefaultFontSize);
    } else {
      size = static_cast<int>(std::min(asked, double{kMaxFontSize}));
      if (size == 0) size = kZeroFontSize;
    }
    color = font->GetColorAt(3, kDefaultColor);
  }
  const str name = style.GetString("name", str(""));
  const str label = LookUpLabel(style.GetString("label", str("")));
  const int flags = style.GetInt("flags", style.GetInt("defflags", 0));
  const int padding = style.GetInt("padding", 0);
  const double rotation = style.GetNumber("rotation", 0);
  const int originX = style.GetInt("rotationOriginX", 0);
  const int originY = style.GetInt("rotationOriginY", 0);
  const int originAlign = style.GetInt("rotationAlign", 0);
  TWindow::Init(style);

  if (GetWidth() <= 0 || GetHeight() <= 0) {
    DebugLog("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.c_str(),
             label.c_str());
    return;
  }
  lineGap_ = padding;
  Setup(label, GetWidth(), GetHeight(), flags, face, size, color);
  if (rotation != 0 && std::isfinite(rotation)) {
    SetRotation(static_cast<float>(rotation),
                ResolvePointCode(originX, GetWidth(), (originAlign & (kAlignCentreX | kAlignRight)) != 0),
                ResolvePointCode(originY, GetHeight(), (originAlign & (kAlignCentreY | kAlignBottom)) != 0));
  }
}

bool TText::Setup(const str& text, int width, int height, int flags, const str& fontName, int size,
                  const TColor& color) {
  if (width <= 0 || height <= 0) return false;
  block_.reset(TTextBlock::Create(str(""), width, height, flags, fontName.c_str(), size, color));
  SetSize(width, height);
  SetText(text);
  return true;
}

void TText::ShowText(const str& text) {
  if (!block_ || block_->GetText() == text) return;
  if (block_->GetText().length() > 0) RequestRedraw();
  block_->SetText(text);
}

void TText::SetText(const str& text) { ShowText(text); }

str TText::GetText() const { return block_ ? block_->GetText() : str(""); }

bool TText::GetTextBounds(TRect& rect) const {
  if (!block_) return false;
  block_->GetBounds(rect, 1.0f);
  return true;
}

void TText::SetRotation(float degrees, int originX, int originY) {
  if (block_) block_->SetRotation(degrees, originX, originY);
}

void TText::SetScroll(float fraction, int mode) {
  (void)mode;
  if (!block_ || !std::isfinite(fraction)) return;
  const float line = (static_cast<float>(block_->GetScrollLimit(drawScale_, lineGap_)) + scrollOffset_) * fraction;
  if (line == static_cast<float>(block_->GetLineCount())) return;
  block_->SetFirstVisibleLine(line);
  RequestRedraw();
}

void TText::Draw() {
  if (!block_) return;
  TRenderer::Begin2dScope scope;
  if (!scope.Begin()) return;
  // The window's viewport is pushed: the text draws from its top-left corner.
  DrawTextBlock(block_.get(), TRect(0, 0, GetWidth(), GetHeight()), drawScale_, lineGap_, drawAlpha_, nullptr);
}

bool TText::OnMouseDown(const TWindowPoint& point) {
  armedLink_ = block_ ? block_->LinkAt(ToVec(point), lineGap_) : str("");
  return armedLink_.length() > 0;
}

bool TText::OnMouseUp(const TWindowPoint& point) {
  if (armedLink_.length() == 0) return false;
  const str armed = armedLink_;
  armedLink_ = str("");
  if (!block_ || block_->LinkAt(ToVec(point), lineGap_) != armed) return true;
  TWindow* root = GetModalAncestor();
  if (!root) root = this;
  TWindow* target = root->FindChild(armed, -1);
  if (TButton* button = CastToButton(target))
    button->Fire();
  else if (target)
    DebugLog("ERROR: Command window %s not a derived class of TButton", armed.c_str());
  else
    DebugLog("ERROR: Command window %s not found", armed.c_str());
  return true;
}

bool TText::OnMouseMove(const TWindowPoint& point) {
  if (!block_ || !block_->SetHoverPoint(ToVec(point), lineGap_)) return false;
  RequestRedraw();
  // Held, the window hears when the pointer leaves and can drop the hover look.
  Capture(this, true);
  return true;
}

bool TText::OnMouseLeave() {
  if (block_) block_->SetHoverPoint(std::nullopt, lineGap_);
  RequestRedraw();
  Capture(this, false);
  return true;
}
