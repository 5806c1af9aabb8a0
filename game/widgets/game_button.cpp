#include "game/widgets/game_button.h"

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/string_table.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/script/lua_table.h"
#include "core/sprite/sprite.h"
#include "core/ui/text_block.h"
#include "core/ui/text_window.h"
#include "core/ui/window_script.h"
#include "core/ui/window_style.h"

namespace {

// Layout flags of the label: centred both ways.
constexpr int kLabelLayout = TTextBlock::kCenterX | TTextBlock::kCenterY;

int ButtonTypeByName(const str& name) {
  if (name == "kPush") return TButton::kPush;
  if (name == "kToggle") return TButton::kToggle;
  if (name == "kRadio") return TButton::kRadio;
  if (name == "kNumTypes") return 3;
  return TButton::kPush;
}

str LookUpLabel(const str& label) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  if (!table) return str(kMissingString);
  return table->GetString(label);
}

}  // namespace

std::unique_ptr<TWindow> KRButton::ClassId() { return std::make_unique<KRButton>(); }

KRButton* CastToGameButton(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&KRButton::ClassId)) ? static_cast<KRButton*>(window) : nullptr;
}

void RegisterGameButton(TWindowScript& script) { script.RegisterWindowType(str(kGameButtonType), &KRButton::ClassId); }

KRButton::KRButton() = default;

KRButton::~KRButton() = default;

void KRButton::Init(TWindowStyle& style) {
  TButton::Init(style);
  std::unique_ptr<TLuaTable> attributes{style.GetTable("buttonAttribut")};
  if (!attributes)
    DebugLog("KRButton '%s': no buttonAttribut table; its attributes take their defaults", GetName().c_str());
  // Attribute reads without the table answer their defaults.
  auto attrString = [&](const char* key) { return attributes ? attributes->GetString(key, str("")) : str(""); };
  auto attrNumber = [&](const char* key) { return attributes ? attributes->GetNumber(key, 0) : 0.0; };

  const str label = style.GetString("label", str(""));
  hasLabel_ = label.length() > 0;
  labelText_ = hasLabel_ ? LookUpLabel(label) : str("");

  width_ = style.GetInt("w", 0);
  height_ = style.GetInt("h", 0);
  // A spec without a size keeps the one its faces gave it.
  if (width_ == 0 && height_ == 0) width_ = GetWidth(), height_ = GetHeight();
  const int fontSize = static_cast<int>(attrNumber("policeSize"));
  const int marginX = style.GetInt("tx", 0);
  const int marginY = style.GetInt("ty", 0);
  const str font = attrString("font");
  const TColor color = attributes ? attributes->GetColor("color", TColor(0, 0, 0, 0)) : TColor(0, 0, 0, 0);

  const str icon = style.GetString("icon", str(""));
  iconX_ = style.GetInt("iconX", 0);
  iconY_ = style.GetInt("iconY", 0);
  tintIcon_ = style.GetString("iconTint", str("")) == "true";
  if (tintIcon_) iconColor_ = style.GetColor("iconColor", TColor(0, 0, 0, 1));

  SetType(ButtonTypeByName(attrString("type")));
  // Also when empty: the attribute table's sound replaces what the base read.
  SetSound(kSoundPress, attrString("sound"));

  CreateLabel(fontSize, color, marginX, marginY, font);
  SetSize(width_, height_);
  CreateIcon(icon, static_cast<float>(style.GetNumber("iconScale", 0)),
             static_cast<float>(style.GetNumber("iconRotate", 0)));

  const str mask = attrString("mask");
  if (mask.length() > 0) {
    if (std::shared_ptr<TTexture> texture = TTexture::Get(mask, 0)) SetMask(texture);
  }
}

void KRButton::CreateLabel(int fontSize, const TColor& color, int marginX, int marginY, const str& font) {
  if (labelText_.length() == 0) {
    hasLabel_ = false;
    return;
  }
  auto text = std::make_unique<TText>(true);
  text->SetName(str("label"));
  text->Setup(labelText_, width_, height_, kLabelLayout, font, fontSize, color);
  text->SetSize(width_, height_);
  if (TTextBlock* block = text->GetBlock()) block->SetSize(width_ + 2 * marginX, height_ + 2 * marginY);
  label_ = AddChildWindow(*this, std::move(text), true);
}

void KRButton::CreateIcon(const str& imageName, float scale, float rotation) {
  if (imageName.length() == 0) showIcon_ = false;
  if (!showIcon_) return;
  std::shared_ptr<TTexture> texture = TTexture::Get(imageName, 0);
  if (!texture) {
    DebugLog("KRButton '%s': no icon picture '%s'", GetName().c_str(), imageName.c_str());
    showIcon_ = false;
    return;
  }
  icon_ = TSprite::Create(0, texture);
  TDrawSpec& spec = icon_->GetSpec();
  // Scaled first, then turned.
  if (scale != 0) spec.transform.Scale(scale);
  if (tintIcon_) spec.color = iconColor_;
  if (rotation != 0) spec.transform.Rotate(rotation);
}

void KRButton::PostDraw() {
  TButton::PostDraw();
  if (!ShowsIcon()) return;
  const TDrawSpec spec(TVec2(static_cast<float>(width_) * 0.5f + static_cast<float>(iconX_),
                             static_cast<float>(height_) * 0.5f + static_cast<float>(iconY_)),
                       1.0f, 1.0f, 0);
  TRenderer::Begin2dScope block;
  if (!block.Begin()) return;
  icon_->Draw(spec, -1);
}

void KRButton::UpdateBlink(int elapsedMs) {
  if (!blinking_) return;
  blinkTimerMs_ += elapsedMs;
  SetType(kToggle);
  if (GetState() == kOver || GetState() == kDown) {
    blinkTimerMs_ = kBlinkHalfMs;
    return;
  }
  if (blinkTimerMs_ < kBlinkHalfMs) {
    if (!IsChecked()) SetToggleState(true);
  } else if (blinkTimerMs_ < 2 * kBlinkHalfMs) {
    if (IsChecked()) SetToggleState(false);
  } else {
    blinkTimerMs_ = 0;
  }
}
