#include "game/app/game_identity.h"

#include "core/app/platform.h"
#include "core/app/settings.h"
#include "game/profile/game_profile.h"

void SetGameIdentity() {
  TPlatform::SetConfig(setting::kGameName, "brellum-zint");
  if (TPlatform::GetConfig(setting::kEncryptionKey, "").length() == 0)
    TPlatform::SetConfig(setting::kEncryptionKey, kDefaultEncryptionKey);
  TPlatform::SetConfig(setting::kGameHandle, "brellum-zint");
  // Typed text arrives as Unicode characters, so a name keeps letters of any language.
  TPlatform::SetConfig(setting::kUtf8Mode, "1");
  for (int mode = 0; mode < kGameModeCount; ++mode) {
    str key;
    key.Printf("%s%d", setting::kGameModeName, mode + 1);
    TPlatform::SetConfig(key, kGameModeKeys[mode]);
  }
}
