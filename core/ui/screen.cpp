#include "core/ui/screen.h"

#include "core/ui/window_manager.h"

const void* TScreen::ClassId() { return ClassIdOf(&TScreen::ClassId); }

TScreen::TScreen() {
  SetFlagBits(kWindowScreenMark | kWindowOpaque, true);
  SetName(str("_screen_"));
}

void TScreen::Draw() {
  TWindowManager* manager = GetInstalledWindowManager();
  if (!manager || manager->GetTopModal() != this || !TRenderer::Exists()) return;
  TRenderer::GetInstance()->FillRect(TRenderer::GetInstance()->GetViewport(), background_, nullptr);
}
