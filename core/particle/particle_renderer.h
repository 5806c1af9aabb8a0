#pragma once
// TParticleRenderer: what turns a system's live particles into pictures. A renderer reads
// the particle members its own init script allocates (always the first members of every
// particle) and gives new particles their starting values.

#include <memory>

#include "core/base/str.h"
#include "core/base/vector.h"
#include "core/particle/particle_collection.h"

class TTexture;

class TParticleRenderer {
 public:
  virtual ~TParticleRenderer() = default;

  // Draws the live particles at `position` with the system's `alpha`; `capacity` is the
  // collection's block count.
  virtual void Draw(const TVec3& position, float alpha, const TParticleCollection::BlockList& live, int capacity) = 0;
  virtual void SetTexture(const std::shared_ptr<TTexture>& texture) = 0;
  // An option by name with its values (1 to 4 floats).
  virtual void SetOption(const str& name, const float* values) = 0;
  // The first floats of every new particle, and how many there are.
  virtual const float* GetDefaults() const = 0;
  virtual int GetDefaultCount() const = 0;
  // Script text that allocates the members the renderer reads.
  virtual str GetInitScript() const = 0;
};
