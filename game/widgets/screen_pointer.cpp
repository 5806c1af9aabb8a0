#include "game/widgets/screen_pointer.h"

#include "core/app/platform.h"
#include "core/render/texture.h"

void ShowScreenPointer() {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return;
  if (std::shared_ptr<TTexture> pointer = TTexture::Get(kScreenPointerImage, 0))
    platform->SetCursorTexture(pointer, kScreenPointerHotX, kScreenPointerHotY, 0);
}
