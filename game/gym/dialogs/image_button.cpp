#include "game/gym/dialogs/image_button.h"

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/render/texture.h"
#include "core/ui/image_window.h"
#include "core/ui/message.h"
#include "core/ui/text_window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_services.h"
#include "game/assets/game_asset_maps.h"

namespace {

constexpr const char* kFont = "fonts/rounded_sans.mvec";

str LabelText(const str& label) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : label;
}

TColor Rgb(int r, int g, int b) { return TColor{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace

TImageButton::TImageButton() = default;
TImageButton::~TImageButton() = default;

bool TImageButton::IsArmed() const {
  if (!armed_) return false;
  TWindowManager* manager = GetInstalledWindowManager();
  return !(manager && manager->HoldsPresses());
}

void TImageButton::ShowReady(bool ready) {
  if (ready != looksReady_) RequestRedraw();
  looksReady_ = ready;
}

bool TImageButton::OnMouseDown(const TWindowPoint& point) {
  if (!IsArmed()) return true;
  return TButton::OnMouseDown(point);
}

bool TImageButton::OnMouseUp(const TWindowPoint&) {
  // Pressed, the button held the mouse from the press: its release is a click, wherever it is.
  const bool pressed = GetState() == kDown;
  TButton::OnMouseLeave();
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->ReleaseMouse(this);
  if (!pressed) return true;
  if (TWindow* parent = GetParent()) {
    TMessage message(kLevelButtonMessage, messageName_, this);
    parent->HandleMessage(&message);
  }
  return true;
}

bool TImageButton::OnMouseMove(const TWindowPoint& point) {
  if (GetState() == kDown) return true;
  return TButton::OnMouseMove(point);
}

bool TImageButton::OnMouseLeave() {
  if (GetState() == kDown) return true;
  return TButton::OnMouseLeave();
}

void TImageButton::Build(const str& up, const str& over, const str& down, const str& messageName, const str& mask) {
  SetType(kPush);
  messageName_ = messageName;
  SetMask(GetGameTexture(mask));
  // The faces by visual state: 0 up, 1 pressed, 2 under the pointer.
  const str faces[3] = {up, down, over};
  // As large as the level's other buttons: a smaller caption is lost on the orange face.
  const int fontSize = messageName == "ui.dialog.restartlevel.title" ? 20 : 18;
  const str label = LabelText(messageName);
  int width = 0, height = 0;
  for (int layer = 0; layer < 3; ++layer) {
    images_[layer] = GetGameTexture(faces[layer]);
    SetLayer(layer);
    auto image = std::make_unique<TImage>();
    image->SetImage(images_[layer], 1.0f);
    if (images_[layer]) {
      width = images_[layer]->GetWidth();
      height = images_[layer]->GetHeight();
    }
    AddChild(std::move(image), false);
    auto text = std::make_unique<TText>();
    text->Setup(label, width, height, 5, kFont, fontSize, layer == 0 ? Rgb(231, 250, 250) : Rgb(255, 255, 255));
    AddChild(std::move(text), false);
  }
  SetLayer(0);
  SetSize(width, height);
  SetName(messageName == "lets_workout" ? str("lets_plan") : str("buttonname"));
}
