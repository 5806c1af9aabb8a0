#include "game/gym/dialogs/image_button.h"

#include "core/render/texture.h"

TImageButton::TImageButton() = default;
TImageButton::~TImageButton() = default;

bool TImageButton::OnMouseUp(const TWindowPoint&) { return true; }

void TImageButton::Build(const str&, const str&, const str&, const str& messageName, const str&) {
  messageName_ = messageName;
}
