// Prints the cheat word of this machine: its identity enciphered with the game's key, the
// text the game deciphers from "--cheat WORD" and compares with the identity again.
#include <cstdio>
#include <vector>

#include "core/io/crypt.h"
#include "core/io/machine_identity.h"
#include "game/app/game_identity.h"
#include "platform/linux/linux_os.h"

int main() {
  platform::InstallLinuxOs();
  const str id = GetComputerId();
  TCrypt crypt{str(kDefaultEncryptionKey)};
  const int needed = crypt.Encrypt(id.c_str(), static_cast<int>(id.length()) + 1, nullptr, 0, true);
  std::vector<char> text(static_cast<size_t>(needed > 0 ? needed : 1));
  if (needed <= 0 || crypt.Encrypt(id.c_str(), static_cast<int>(id.length()) + 1, text.data(), needed, true) != 0) {
    std::fprintf(stderr, "cheat-word: could not encipher the machine's identity\n");
    return 1;
  }
  std::printf("%s\n", text.data());
  return 0;
}
