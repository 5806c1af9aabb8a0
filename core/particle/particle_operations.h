#pragma once
// Every particle operation. Each class that scripts can name has a static Create, the
// creator the particle system's name registry keeps; its address is the class id. The
// literal and member pushes are made by the compiler directly and answer the base's name.

#include <cstdint>
#include <memory>

#include "core/base/vector.h"
#include "core/particle/particle_function.h"

// A literal of 1 to 4 floats.
template <class T>
class FPush : public TParticleFunction {
 public:
  static const void* ClassId() { return ParticleClassIdOf(&FPush::ClassId); }
  explicit FPush(const T& value) : value_(value) {}
  bool IsKindOf(const void* id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
  uint8_t ResultWidth(uint8_t, const uint8_t*) const override { return kWidth; }
  bool Execute(TParticleRecord& particle, TParticleEvalState& state) override;
  const T& GetValue() const { return value_; }

 private:
  static constexpr int kWidth = sizeof(T) / sizeof(float);
  T value_;
};
extern template class FPush<float>;
extern template class FPush<TVec2>;
extern template class FPush<TVec3>;
extern template class FPush<TVec4>;

// A member of the particle: `width` floats from float `offset`.
class FGetParticleParam : public TParticleFunction {
 public:
  static const void* ClassId() { return ParticleClassIdOf(&FGetParticleParam::ClassId); }
  FGetParticleParam(int16_t offset, uint8_t width) : offset_(offset), width_(width) {}
  // From a member handle: the offset in the low 16 bits, the width in the high 16 bits.
  static std::shared_ptr<FGetParticleParam> FromHandle(uint32_t handle);
  bool IsKindOf(const void* id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
  uint8_t ResultWidth(uint8_t, const uint8_t*) const override { return width_; }
  bool Execute(TParticleRecord& particle, TParticleEvalState& state) override;
  int16_t GetOffset() const { return offset_; }
  uint8_t GetWidth() const { return width_; }

 private:
  int16_t offset_;
  uint8_t width_;
};

// Declares a named operation class with its creator and identity.
#define FH_PARTICLE_OPERATION(Class)                                                                     \
  class Class : public TParticleFunction {                                                               \
   public:                                                                                               \
    static std::shared_ptr<TParticleFunction> Create() { return std::make_shared<Class>(); }            \
    static const void* ClassId() { return ParticleClassIdOf(&Class::Create); }                           \
    const char* GetClassName() const override { return #Class; }                                         \
    bool IsKindOf(const void* id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); } \
    uint8_t ResultWidth(uint8_t argc, const uint8_t* argWidths) const override;                          \
    bool Execute(TParticleRecord& particle, TParticleEvalState& state) override;                         \
  }

FH_PARTICLE_OPERATION(FAssign);      // "assign": value, float offset, size -> nothing
FH_PARTICLE_OPERATION(FAdd);         // "add"
FH_PARTICLE_OPERATION(FSub);         // "sub"
FH_PARTICLE_OPERATION(FMul);         // "mul": vector times scalar
FH_PARTICLE_OPERATION(FDiv);         // "div": vector by scalar
FH_PARTICLE_OPERATION(FUnm);         // "unm"
FH_PARTICLE_OPERATION(FLt);          // "lt", "fLess": 1 or 0
FH_PARTICLE_OPERATION(FLe);          // "le", "fLessEqual": 1 or 0
FH_PARTICLE_OPERATION(FIndex);       // "index": one float of the particle
FH_PARTICLE_OPERATION(FNewIndex);    // "newindex": writes one float of the particle
FH_PARTICLE_OPERATION(FTimeScale);   // "fTimeScale": per second to per update
FH_PARTICLE_OPERATION(FAge);         // "fAge": the update's milliseconds
FH_PARTICLE_OPERATION(FExpire);      // "fExpire": kills the particle when true
FH_PARTICLE_OPERATION(FVec);         // "fVec": arguments laid end to end
FH_PARTICLE_OPERATION(FDistance);    // "fDistance"
FH_PARTICLE_OPERATION(FDebug);       // "fDebug": logs its arguments
FH_PARTICLE_OPERATION(FAlpha);       // "fAlpha": colour with a new alpha
FH_PARTICLE_OPERATION(FRange);       // "fRange": uniform between two vectors
FH_PARTICLE_OPERATION(FPick);        // "fPick": one argument at random
FH_PARTICLE_OPERATION(FFade);        // "fFade": piecewise-linear keyframes
FH_PARTICLE_OPERATION(F2dRadius);    // "f2dRadius": random point on a circle
FH_PARTICLE_OPERATION(F2dRotation);  // "f2dRotation": (cos, sin) of an angle

#undef FH_PARTICLE_OPERATION

// The cycles keep a counter per compiled statement, advanced by every particle it runs on.
class FOpenCycle : public TParticleFunction {
 public:
  static std::shared_ptr<TParticleFunction> Create() { return std::make_shared<FOpenCycle>(); }
  static const void* ClassId() { return ParticleClassIdOf(&FOpenCycle::Create); }
  const char* GetClassName() const override { return "FOpenCycle"; }
  bool IsKindOf(const void* id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
  uint8_t ResultWidth(uint8_t, const uint8_t*) const override { return 1; }
  bool Execute(TParticleRecord& particle, TParticleEvalState& state) override;

 protected:
  // The step's share of the way from `from` to `to`, for counter c of n steps.
  virtual float Fraction(uint32_t c, float n) const;
  uint32_t counter_ = 0;
};

class FClosedCycle : public FOpenCycle {
 public:
  static std::shared_ptr<TParticleFunction> Create() { return std::make_shared<FClosedCycle>(); }
  static const void* ClassId() { return ParticleClassIdOf(&FClosedCycle::Create); }
  const char* GetClassName() const override { return "FClosedCycle"; }
  bool IsKindOf(const void* id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }

 protected:
  float Fraction(uint32_t c, float n) const override;
};
