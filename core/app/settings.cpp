#include "core/app/settings.h"

#include <cstdlib>
#include <mutex>

#include "core/app/platform.h"
#include "core/io/crypt.h"
#include "core/io/file_settings.h"

const char* const kWellKnownSettings[kWellKnownSettingCount] = {
    setting::kCheatCode,    setting::kCheatMode,         setting::kComputerId,   setting::kFirstPeek,
    setting::kInstallKey,   setting::kBuildTag,          setting::kGameName,     setting::kPublisher,
    setting::kVersion,      setting::kEncryptionKey,     setting::kHiscoreLocal, setting::kHiscoreAnon,
    setting::kFlashMajorVersion, setting::kVSync,        setting::kMonitorFrequency, setting::kTextSpriteRender,
    setting::kUtf8Mode,     setting::kAutoMergeMask,     setting::kOverlayMouse, setting::kVerboseDebug,
    setting::kGameHandle,   setting::kGameModeName,      setting::kGameMedalName,
};

namespace {

// The store belongs to the main thread, but the file layer reads "publisher", "activex"
// and "firstpeek" through its lookup, which worker threads may reach; the lock and the
// deep copies keep those reads safe.
struct Store {
  std::mutex lock;
  StrMap values;
};

Store& TheStore() {
  static Store* store = new Store();  // outlives static destruction, like the log
  return *store;
}

bool gLegacyLineWrap = false;

str DeepCopy(const str& value) { return str(value.c_str()); }

bool Lookup(const str& key, str& value) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  auto found = store.values.find(key);
  if (found == store.values.end()) return false;
  value = DeepCopy(found->second);
  return true;
}

void StoreValue(const str& key, const str& value) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  store.values[DeepCopy(key)] = DeepCopy(value);
}

// The file layer reads its settings from this store from the first write on.
void InstallFileSettingLookup() {
  static const bool installed = [] {
    SetFileSettingLookup([](const char* key, str& value) { return Lookup(key, value); });
    return true;
  }();
  (void)installed;
}

// "cheatmode" is "1" when the cheat word deciphers, under the cipher key, to this
// machine's identity. Nothing changes until both the word and the key are known.
void EvaluateCheatMode() {
  str code;
  str key;
  if (!Lookup(setting::kCheatCode, code) || code.length() == 0) return;
  if (!Lookup(setting::kEncryptionKey, key) || key.length() == 0) return;
  str computerId;
  Lookup(setting::kComputerId, computerId);
  TCrypt crypt(key);
  const str word = crypt.DecryptString(code);
  StoreValue(setting::kCheatMode, word == computerId ? "1" : "0");
}

}  // namespace

void TPlatform::SetConfig(const str& key, const str& value) {
  InstallFileSettingLookup();
  StoreValue(key, value);
  if (key == setting::kEncryptionKey || key == setting::kCheatCode) EvaluateCheatMode();
  if (key == setting::kLegacyLineWrap) gLegacyLineWrap = true;
  if (TPlatform* platform = TPlatform::GetInstance()) platform->OnSetting(key, value);
}

str TPlatform::GetConfig(const str& key, const str& defaultValue) {
  str value;
  return Lookup(key, value) ? value : defaultValue;
}

bool GetSettingBool(const str& key) {
  str value;
  return Lookup(key, value) && std::atoi(value.c_str()) != 0;
}

bool IsLegacyLineWrapOn() { return gLegacyLineWrap; }

void ClearSettings() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> guard(store.lock);
  store.values.clear();
}
