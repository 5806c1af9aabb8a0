#include "game/gym/dialogs/level_dialog.h"

#include "core/sound/sound.h"
#include "core/ui/text_window.h"
#include "game/gym/dialogs/image_button.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/layered_anim_sprite.h"

TLevelDialog::TLevelDialog(TGame* game) : game_(game) {}
TLevelDialog::~TLevelDialog() = default;

void TLevelDialog::Draw() {}
void TLevelDialog::PostDraw() {}
bool TLevelDialog::HandleMessage(TMessage* message) {
  if (TWindow* parent = GetParent()) parent->HandleMessage(message);
  return true;
}
void TLevelDialog::SetupTexts(const str&, const str&, const str&, const str&, const str&, bool, bool) {}
void TLevelDialog::ShowMode(int mode) { mode_ = mode; }
void TLevelDialog::SetScores(int, int, int, bool) {}
void TLevelDialog::SetCounts(int, int) {}
void TLevelDialog::Animate(int32_t) {}
void TLevelDialog::DropBackground() {}
TSprite* TLevelDialog::GetBackdrop() const { return nullptr; }
void TLevelDialog::BuildButton(TImageButton&, const str&, const str&, const str&, const str&, const str&) {}
void TLevelDialog::ShowIntro() {}
void TLevelDialog::BuildIntroOverview() {}
void TLevelDialog::ResetSlide(float start) { slideY_ = start; }
void TLevelDialog::Layout() {}
void TLevelDialog::DetachAll() {}
void TLevelDialog::AddWindow(TWindow*, int, int) {}
