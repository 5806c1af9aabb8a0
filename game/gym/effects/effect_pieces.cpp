#include "game/gym/effects/effect_pieces.h"

#include <cmath>
#include <cstdlib>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/file_names.h"
#include "core/io/string_table.h"
#include "core/script/lua_stack.h"
#include "core/sound/sound.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/particle_special_effect.h"
#include "game/gym/effects/sound_special_effect.h"
#include "game/gym/effects/sprite_special_effect.h"
#include "game/gym/effects/text_special_effect.h"

namespace {

constexpr const char* kFromGame = "fromgame";

// Ranges of the numbers that become whole pixels or are drawn from at random; far wider than
// any effect needs (the game's own scripts use sizes of 30 to 48 and outlines of 2 or 3).
constexpr int kMaxFontSize = 1000;
constexpr int kMaxOutline = 100;
constexpr float kMaxRotationSpeed = 100000.0f;  // degrees per second

// Reads the keys of one entry table; every read leaves the stack as it found it. The
// script's name is for the log lines about values it refuses.
class EntryReader {
 public:
  EntryReader(lua_State* L, int index, const str& script)
      : L_(L), index_(index < 0 ? lua_gettop(L) + index + 1 : index), script_(script) {}

  bool Has(const char* key) const { return TypeOf(key) != LUA_TNIL; }
  bool IsFromGame(const char* key) const {
    TLuaStackGuard guard(L_);
    Push(key);
    return lua_type(L_, -1) == LUA_TSTRING && GetLuaString(L_, -1) == kFromGame;
  }
  bool IsNumber(const char* key) const { return TypeOf(key) == LUA_TNUMBER; }
  float Number(const char* key, float fallback) const {
    TLuaStackGuard guard(L_);
    Push(key);
    return lua_type(L_, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(L_, -1)) : fallback;
  }
  // The number's whole part (truncated) when that lies within [low, high]; otherwise (or
  // for infinity or NaN) the fallback, with a line naming the script.
  int WholeNumber(const char* key, int fallback, int low, int high) const {
    const float value = Number(key, static_cast<float>(fallback));
    const float whole = std::trunc(value);
    if (whole >= static_cast<float>(low) && whole <= static_cast<float>(high)) return static_cast<int>(whole);
    RefuseNumber(key, value, static_cast<float>(low), static_cast<float>(high), static_cast<float>(fallback));
    return fallback;
  }
  void RefuseNumber(const char* key, float value, float low, float high, float fallback) const {
    DebugLog("Special effects: the effect script \"%s\" sets %s to %g, outside %g to %g; %g is used instead",
             script_.c_str(), key, value, low, high, fallback);
  }
  bool Bool(const char* key, bool fallback) const {
    TLuaStackGuard guard(L_);
    Push(key);
    return lua_isnil(L_, -1) ? fallback : lua_toboolean(L_, -1) != 0;
  }
  str String(const char* key) const {
    TLuaStackGuard guard(L_);
    Push(key);
    return lua_isstring(L_, -1) ? GetLuaString(L_, -1) : str();
  }
  // A table of fields, each a number with its own fallback; false when the key holds no table.
  bool Fields(const char* key, const char* const* names, float* values, int count) const {
    TLuaStackGuard guard(L_);
    Push(key);
    if (!lua_istable(L_, -1)) return false;
    for (int i = 0; i < count; ++i) {
      lua_pushstring(L_, names[i]);
      lua_gettable(L_, -2);
      if (lua_type(L_, -1) == LUA_TNUMBER) values[i] = static_cast<float>(lua_tonumber(L_, -1));
      lua_pop(L_, 1);
    }
    return true;
  }
  bool Point(const char* key, TVec2& point) const {
    static const char* const kNames[] = {"x", "y"};
    float xy[2] = {0, 0};
    if (!Fields(key, kNames, xy, 2)) return false;
    point = TVec2(xy[0], xy[1]);
    return true;
  }
  bool Color(const char* key, TColor& color) const {
    static const char* const kNames[] = {"r", "g", "b"};
    float rgb[3] = {1, 1, 1};
    if (!Fields(key, kNames, rgb, 3)) return false;
    color = TColor(rgb[0], rgb[1], rgb[2], 1.0f);
    return true;
  }

 private:
  void Push(const char* key) const {
    lua_pushstring(L_, key);
    lua_gettable(L_, index_);
  }
  int TypeOf(const char* key) const {
    TLuaStackGuard guard(L_);
    Push(key);
    return lua_type(L_, -1);
  }

  lua_State* L_;
  int index_;
  const str& script_;
};

// A number key that may also say "fromgame": the record's value then, when there is one.
float NumberOrGame(const EntryReader& entry, const char* key, float fallback, const EffectLaunchSpec* launch,
                   float EffectLaunchSpec::*field) {
  if (entry.IsFromGame(key)) return launch ? launch->*field : fallback;
  return entry.Number(key, fallback);
}

void ReadPosition(const EntryReader& entry, TSpecialEffect& piece, const EffectLaunchSpec* launch) {
  if (entry.IsFromGame("position")) {
    if (!launch) return;
    if (launch->followedPosition) {
      piece.followedPosition_ = launch->followedPosition;
      piece.position_ = *launch->followedPosition;
    } else {
      piece.position_ = launch->position;
    }
    return;
  }
  entry.Point("position", piece.position_);
}

void ReadOffset(const EntryReader& entry, TSpecialEffect& piece) {
  if (entry.Point("position_offset", piece.offset_)) piece.useOffset_ = true;
}

void ReadRotationSpeed(const EntryReader& entry, TSpecialEffect& piece, const EffectLaunchSpec* launch) {
  // "fromgame" without a record keeps the speed at rest.
  float speed = NumberOrGame(entry, "rotation_speed", 0.0f, launch, &EffectLaunchSpec::rotationSpeed);
  if (!(std::fabs(speed) <= kMaxRotationSpeed)) {
    entry.RefuseNumber("rotation_speed", speed, -kMaxRotationSpeed, kMaxRotationSpeed, 0.0f);
    speed = 0.0f;
  }
  if (entry.Bool("randomize_rotation_speed", false) && speed != 0) {
    // The random speed lies within (-v, v]; below one degree per second the range is empty
    // and the speed stays as given.
    const int range = 2 * static_cast<int>(speed);
    if (range != 0) speed = static_cast<float>(std::rand() % range) - speed;
  }
  piece.rotationSpeed_ = speed;
}

// Which pieces take the launch record's lifetime: pictures and particles do; a text keeps
// its own.
enum class LaunchLifetime { kTaken, kIgnored };

void ReadVelocity(const EntryReader& entry, TSpecialEffect& piece, const EffectLaunchSpec* launch,
                  LaunchLifetime lifetime) {
  piece.SetVelocity(NumberOrGame(entry, "velocity", 0.0f, launch, &EffectLaunchSpec::velocity));
  if (lifetime == LaunchLifetime::kTaken && launch && launch->duration > 0) piece.SetDuration(launch->duration);
}

// Scale, rotation, lifetime and motion, shared by image and text pieces in this order.
void ReadMotion(const EntryReader& entry, TSpecialEffect& piece, const EffectLaunchSpec* launch,
                LaunchLifetime lifetime) {
  ReadPosition(entry, piece, launch);
  piece.startScale_ = NumberOrGame(entry, "start_scale", 1.0f, launch, &EffectLaunchSpec::startScale);
  piece.endScale_ = NumberOrGame(entry, "end_scale", 1.0f, launch, &EffectLaunchSpec::endScale);
  piece.rotation_ = NumberOrGame(entry, "rotation", 0.0f, launch, &EffectLaunchSpec::rotation);
  if (launch) {
    piece.offset_ = launch->offset;
    piece.target_ = launch->target;
  }
  ReadOffset(entry, piece);
  if (entry.IsNumber("duration")) piece.SetDuration(entry.Number("duration", -1.0f));
  piece.fadeOutPoint_ = entry.Number("fadeout_point", piece.fadeOutPoint_);
  ReadRotationSpeed(entry, piece, launch);
  ReadVelocity(entry, piece, launch, lifetime);
  piece.useOffset_ = entry.Bool("use_position_offset", piece.useOffset_);
  piece.pulseInterval_ = entry.Number("pulse_interval", piece.pulseInterval_);
}

std::unique_ptr<TSpecialEffect> MakeSprite(const EntryReader& entry, const EffectLaunchSpec* launch) {
  auto piece = std::make_unique<TSpriteSpecialEffect>();
  if (launch) {
    if (launch->texture)
      piece->texture_ = launch->texture;
    else if (launch->textureName.length() > 0)
      piece->texture_ = GetGameTexture(launch->textureName);
    piece->alpha_ = launch->alpha;
  }
  ReadMotion(entry, *piece, launch, LaunchLifetime::kTaken);
  const str texture = entry.String("texture_name");
  if (texture.length() > 0) piece->texture_ = GetGameTexture(texture);
  return piece;
}

str StringTableText(const str& label) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : label;
}

std::unique_ptr<TSpecialEffect> MakeText(const EntryReader& entry, const EffectLaunchSpec* launch) {
  auto piece = std::make_unique<TTextSpecialEffect>();
  if (launch) piece->alpha_ = launch->alpha;
  if (entry.IsFromGame("outline")) {
    if (launch) {
      piece->outlineSize_ = launch->outlineSize;
      piece->outlineColor_ = launch->outlineColor;
    }
  } else {
    piece->outlineSize_ = entry.WholeNumber("outline", 0, 0, kMaxOutline);
    if (piece->outlineSize_ > 0) {
      piece->outlineColor_ = TColor(0, 0, 0, 1);
      entry.Color("outlineColor", piece->outlineColor_);
    }
  }
  if (launch && launch->text.length() > 0) piece->text_ = launch->text;
  ReadMotion(entry, *piece, launch, LaunchLifetime::kIgnored);
  piece->color_ = TColor(1, 1, 1, 1);
  entry.Color("color", piece->color_);
  const str label = entry.String("text");
  if (label.length() > 0) piece->text_ = StringTableText(label);
  piece->fontSize_ = entry.WholeNumber("font_size", 30, 1, kMaxFontSize);
  piece->BuildBlock(entry.String("font"));
  return piece;
}

std::unique_ptr<TSpecialEffect> MakeParticles(const EntryReader& entry, const EffectLaunchSpec* launch) {
  auto piece = std::make_unique<TParticleSpecialEffect>();
  if (launch) {
    if (launch->particlesScript.length() > 0) piece->LoadScript(launch->particlesScript);
    piece->alpha_ = launch->alpha;
    piece->offset_ = launch->offset;
    piece->target_ = launch->target;
  }
  ReadPosition(entry, *piece, launch);
  ReadOffset(entry, *piece);
  ReadVelocity(entry, *piece, launch, LaunchLifetime::kTaken);
  piece->fadeOutPoint_ = entry.Number("fadeout_point", piece->fadeOutPoint_);
  piece->useOffset_ = entry.Bool("use_position_offset", piece->useOffset_);
  piece->pulseInterval_ = entry.Number("pulse_interval", piece->pulseInterval_);
  const str script = entry.String("particles_script");
  if (script.length() > 0) piece->LoadScript(script);
  return piece;
}

// Sound names in effect scripts are relative to the assets folder.
std::shared_ptr<TSound> SoundByName(const str& name) {
  if (FileExists(name)) return TSound::Get(name, true, TSound::kEffectsGroup);
  const str inAssets = "assets/" + name;
  if (FileExists(inAssets)) return TSound::Get(inAssets, true, TSound::kEffectsGroup);
  return nullptr;
}

std::unique_ptr<TSpecialEffect> MakeSound(const EntryReader& entry, const EffectLaunchSpec* launch) {
  auto piece = std::make_unique<TSoundSpecialEffect>();
  if (launch) {
    if (launch->sound)
      piece->sound_ = launch->sound;
    else if (launch->soundName.length() > 0)
      piece->sound_ = SoundByName(launch->soundName);
  }
  piece->SetDuration(entry.Number("duration", TSoundSpecialEffect::kDefaultDuration));
  piece->looping_ = entry.Bool("looping", false);
  const bool keepGameSound = entry.Bool("override_sound_from_game", false) && piece->sound_;
  const str name = entry.String("sound_name");
  if (!keepGameSound && name.length() > 0) piece->sound_ = SoundByName(name);
  return piece;
}

}  // namespace

std::unique_ptr<TSpecialEffect> CreateEffectPiece(lua_State* L, int entryIndex, const EffectLaunchSpec* launch,
                                                  const str& scriptName) {
  const EntryReader entry(L, entryIndex, scriptName);
  const str type = entry.String("type");
  if (type == "sprite") return MakeSprite(entry, launch);
  if (type == "text") return MakeText(entry, launch);
  if (type == "particles") return MakeParticles(entry, launch);
  if (type == "sound") return MakeSound(entry, launch);
  return nullptr;
}
