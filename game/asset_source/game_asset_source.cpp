#include "game/asset_source/game_asset_source.h"

#include "core/base/log.h"
#include "core/render/animated_texture.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"

namespace {

TGameAssetSource gSource;

// One line for a name that gave nothing; the empty name asks for nothing and is not logged.
template <class T>
std::shared_ptr<T> Reported(std::shared_ptr<T> asset, const char* kind, const str& name) {
  if (!asset && name.length() > 0) DebugLog("Game asset: cannot load %s '%s'", kind, name.c_str());
  return asset;
}

}  // namespace

TGameAssetSource SetGameAssetSource(const TGameAssetSource& source) {
  const TGameAssetSource previous = gSource;
  gSource = source;
  return previous;
}

std::shared_ptr<TTexture> LoadGameTexture(const str& name) {
  return Reported(gSource.texture ? gSource.texture(name) : TTexture::Get(name, 0), "picture", name);
}

std::shared_ptr<TAnimatedTexture> LoadGameAnimation(const str& name) {
  return Reported(gSource.animation ? gSource.animation(name) : TAnimatedTexture::Get(name), "animation", name);
}

std::shared_ptr<TSound> LoadGameSound(const str& name, bool stream, int group) {
  std::shared_ptr<TSound> sound = gSource.sound ? gSource.sound(name, stream, group) : TSound::Get(name, stream, group);
  // The engine's sound loader logs a file it cannot open or decode itself; only a name it
  // refuses outright (not an Ogg Vorbis file) would otherwise fail without a line.
  if (name.Find(".ogg") >= 0) return sound;
  return Reported(sound, "sound", name);
}
