#pragma once
// TLuaParticleSystem: a particle effect driven by a script. Each system has a script state
// of its own, in which the effect script declares the particle members, the statements that
// start and animate every particle (compiled once into operation streams), the particle
// count, the texture and the blend mode, and emits particles from its Update function. The
// system owns the pool of particle blocks, runs the init stream on every new particle and
// the anim stream on every live one each update, recycles expired blocks and hands the live
// particles to its renderer.
//
// Every system draws its random numbers from one shared generator, made by the first system
// and seeded from a fresh GUID, and deleted with the last one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/base/vector.h"
#include "core/lua/lua.h"
#include "core/particle/particle_collection.h"
#include "core/particle/particle_block_program.h"
#include "core/particle/particle_function.h"

class TParticleRenderer;
class TRandom;
class TScript;
class TScriptCode;

class TLuaParticleSystem {
 public:
  // A particle holds at most this many floats, and a system at most this many members.
  static constexpr int kMaxFloatsPerParticle = 255;
  static constexpr int kMaxMembers = 255;
  // The most floats a pool may take, counting a particle without members as one float (its
  // list entries cost memory all the same); a larger particle count is refused.
  static constexpr size_t kMaxPoolFloats = size_t(1) << 24;

  // Draws through `renderer` (kept by the caller) or, when null, through a 2-D renderer of
  // its own. The script state is ready for Load afterwards.
  explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
  virtual ~TLuaParticleSystem();
  TLuaParticleSystem(const TLuaParticleSystem&) = delete;
  TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

  // Runs an effect: a name containing ".lua" is a script file (false when it is missing or
  // does not compile), any other name is script text. Errors inside the script are logged
  // and leave the answer true. Clears the done flag.
  virtual bool Load(const str& name);
  // Calls the script's Update with the elapsed seconds, then runs the anim stream over every
  // live particle with `milliseconds` and recycles the particles that expired.
  virtual void Update(int milliseconds);
  // Draws the live particles at `position`.
  void Draw(const TVec3& position);

  // The system's opacity, clamped to 0..1.
  void SetAlpha(float alpha);
  float GetAlpha() const { return alpha_; }
  // Set by the script's "Done": the effect has finished and may be dropped.
  bool IsDone() const { return done_; }

  // A new operation of the registered name; null (and reported to the script) when the
  // registry has no such name.
  std::shared_ptr<TParticleFunction> CreateFunction(const str& name);
  // Makes `name` an operation, and a script function of that name that builds its
  // expression node.
  void RegisterFunction(const str& name, TParticleFunctionCreator creator);

  // The creation and update streams, and the code compiled but not yet added to either.
  const TParticleStream& GetInitStream() const { return initStream_; }
  const TParticleStream& GetAnimStream() const { return animStream_; }
  TParticleStream& GetPendingList() { return pending_; }

  TParticleCollection& GetCollection() { return *collection_; }
  TParticleRenderer& GetRenderer() { return *renderer_; }
  TScript& GetScript() { return *script_; }
  lua_State* GetState() const;
  int GetFloatsPerParticle() const { return floatsPerParticle_; }
  const std::vector<uint8_t>& GetMemberWidths() const { return memberWidths_; }
  // Particles requested but not yet created; fractions carry over.
  float GetCreationAccumulator() const { return creationAccumulator_; }

  // The generator every particle system shares; null while no system exists. Tests reseed
  // it to make effects repeatable.
  static TRandom* GetSharedRandom();

  // The natives' work, callable from native code too.
  void SetNumParticles(int count);
  void CreateParticles(float count);
  // Adds a member of `width` floats; answers its handle (float offset in the low 16 bits,
  // width in the high 16), or -1 when the member is refused: after the pool exists, or
  // beyond the limits above.
  int64_t Allocate(int width);
  void SetTextureByName(const str& name);
  // Moves the pending code to the end of the init or the anim stream.
  void AccumulateInitStream();
  void AccumulateAnimStream();
  void SetDone() { done_ = true; }

 private:
  // Builds a fresh script state with the registry, the natives, the library and the
  // renderer's members.
  void ResetScript();
  void DefineNatives();
  // Loads a chunk under `chunkName` and runs it; false (logged) on failure.
  bool RunChunk(const char* bytes, size_t size, const char* chunkName);
  // Appends the pending code to `stream`.
  void Accumulate(TParticleStream& stream);
  // The particle record of the current members, for `milliseconds`.
  TParticleRecord MakeRecord(int milliseconds) const;

  std::unique_ptr<TParticleRenderer> ownedRenderer_;
  TParticleRenderer* renderer_;
  std::unique_ptr<TParticleCollection> collection_;
  std::unique_ptr<TScript> script_;
  // The script state, kept apart from script_: while the state closes, its __gc handlers
  // still call the natives, and script_ is already empty then.
  lua_State* state_ = nullptr;
  std::shared_ptr<TScriptCode> scriptCode_;
  str folder_;
  std::unique_ptr<float[]> pool_;
  int floatsPerParticle_ = 0;
  std::vector<uint8_t> memberWidths_;
  std::vector<int> memberOffsets_{0};  // one more than the members; the last is the float count
  std::map<std::string, TParticleFunctionCreator> registry_;
  TParticleStream initStream_;
  TParticleStream animStream_;
  TParticleStream pending_;
  // The anim stream a block of particles at a time, when it can run so; rebuilt when the
  // stream or the particle size changes.
  TParticleBlockProgram animProgram_;
  uint64_t animStreamVersion_ = 0;
  uint64_t animProgramVersion_ = ~uint64_t{0};
  int animProgramFloats_ = -1;
  float alpha_ = 1.0f;
  bool done_ = false;
  float creationAccumulator_ = 0.0f;
};
