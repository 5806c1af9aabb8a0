#pragma once
// EffectLaunchSpec: what a caller hands to an effect script it plays. The script marks the
// values it wants from the caller with the string "fromgame"; those are taken from here
// (for example the position of the customer the effect belongs to). The caller owns the
// record; the effect map only reads it while the script is played.

#include <memory>

#include "core/app/color.h"
#include "core/base/str.h"
#include "core/base/vector.h"

class TSound;
class TTexture;

struct EffectLaunchSpec {
  std::shared_ptr<TTexture> texture;
  str textureName;
  std::shared_ptr<TSound> sound;
  str soundName;
  TVec2 position{0, 0};
  // When set, the pieces placed "fromgame" follow this point; it must outlive the effect.
  const TVec2* followedPosition = nullptr;
  TVec2 offset{0, 0};
  float duration = -1.0f;  // seconds; -1 for none
  float alpha = 1.0f;
  float velocity = 0.0f;
  float rotation = 0.0f;       // degrees
  float rotationSpeed = 0.0f;  // degrees per second
  float startScale = 1.0f;
  float endScale = 1.0f;
  TVec2 target{0, 0};
  str text;
  int outlineSize = 0;
  TColor outlineColor{0, 0, 0, 0};
  str particlesScript;
};
