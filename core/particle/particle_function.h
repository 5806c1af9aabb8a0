#pragma once
// The machine that runs a particle effect's statements. A statement is compiled once into
// postfix code: a stream of items, each naming an operation object and how many argument
// slots it takes from a small stack of float vectors. Running a stream on a particle reads
// and writes the particle's floats through a TParticleRecord; every operation replaces its
// arguments on the stack with its result. Nothing here allocates while a stream runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"

class TLuaParticleSystem;
class TParticleFunction;
class TRandom;

// The particle being run, as an operation sees it.
struct TParticleRecord {
  float* data = nullptr;                  // the particle's block in the pool
  const uint8_t* memberWidths = nullptr;  // one per member, in allocation order
  const int* memberOffsets = nullptr;     // memberCount + 1 entries; the last is the float count
  uint8_t memberCount = 0;
  int milliseconds = 0;  // the update's duration; 0 while the particle is created
  bool alive = true;     // cleared by fExpire

  // Floats in the particle (0 without members).
  int FloatCount() const { return memberOffsets ? memberOffsets[memberCount] : 0; }
};

// Up to 255 slots, each a vector of 0 to 4 floats laid end to end.
struct TParticleStack {
  static constexpr int kSlots = 255;
  static constexpr int kWidth = 4;
  // Room for every slot at full width, plus a little so that operations reading "the float
  // after an argument" never leave the area.
  static constexpr int kFloats = kSlots * kWidth + 4;

  float data[kFloats];
  uint8_t widths[kSlots];
  int offsets[kSlots + 1];

  // Zeroes the floats and the bookkeeping (done before creating particles).
  void Clear();
};

// The state every operation receives.
struct TParticleEvalState {
  TLuaParticleSystem* system = nullptr;
  TParticleStack* stack = nullptr;
  // The generator of the random operations; the particle systems' shared one. A state
  // without one uses a generator of its own (see ParticleRandom).
  TRandom* random = nullptr;
  uint8_t base = 0;   // first argument slot of the running operation
  uint8_t depth = 0;  // slots in use
  uint8_t argc = 0;   // arguments of the running operation

  // Back to an empty stack for a new run.
  void Reset() { base = depth = argc = 0; }

  // Argument k of the running operation and its width.
  float* Arg(int k) const { return stack->data + stack->offsets[base + k]; }
  int Width(int k) const { return stack->widths[base + k]; }
  // Writes a result of `width` floats into slot `base` (over the first argument) and moves
  // base and depth past it. False when the stack is full. Inline: every operation ends here.
  bool Push(const float* values, int width) {
    if (base >= TParticleStack::kSlots || width < 0 || width > TParticleStack::kWidth) return false;
    const int at = stack->offsets[base];
    if (at < 0 || at + width > TParticleStack::kSlots * TParticleStack::kWidth) return false;
    // Every float read before any is written: a result may overlap its own arguments.
    float* slot = stack->data + at;
    switch (width) {
      case 4: {
        const float a = values[0], b = values[1], c = values[2], d = values[3];
        slot[0] = a, slot[1] = b, slot[2] = c, slot[3] = d;
        break;
      }
      case 3: {
        const float a = values[0], b = values[1], c = values[2];
        slot[0] = a, slot[1] = b, slot[2] = c;
        break;
      }
      case 2: {
        const float a = values[0], b = values[1];
        slot[0] = a, slot[1] = b;
        break;
      }
      case 1: slot[0] = values[0]; break;
      default: break;
    }
    stack->widths[base] = static_cast<uint8_t>(width);
    stack->offsets[base + 1] = at + width;
    ++base;
    depth = base;
    return true;
  }
};

// A script's float as an int, truncated toward zero; NaN gives 0 and values beyond the
// int range give its ends, so no script value makes the conversion undefined.
int ParticleFloatToInt(float value);

// The generator a state's random operations draw from.
TRandom& ParticleRandom(const TParticleEvalState& state);

// A node takes at most this many arguments.
constexpr int kParticleMaxArgs = 11;

// One compiled step of a statement.
struct TParticleStreamItem {
  std::shared_ptr<TParticleFunction> operation;
  uint8_t argc = 0;
  uint8_t argWidths[kParticleMaxArgs] = {};  // compile-time widths, for ResultWidth only
};
using TParticleStream = std::vector<TParticleStreamItem>;

// Makes a new operation of one class; its address is that class's id.
using TParticleFunctionCreator = std::shared_ptr<TParticleFunction> (*)();

template <class Fn>
inline const void* ParticleClassIdOf(Fn fn) {
  return reinterpret_cast<const void*>(fn);
}

class TParticleFunction {
 public:
  // The base's own class id.
  static const void* ClassId();

  TParticleFunction() = default;
  virtual ~TParticleFunction() = default;
  TParticleFunction(const TParticleFunction&) = delete;
  TParticleFunction& operator=(const TParticleFunction&) = delete;

  virtual const char* GetClassName() const { return "TParticleFunction"; }
  virtual bool IsKindOf(const void* classId) const { return classId == ClassId(); }
  // The width of the vector the operation leaves on the stack for these arguments.
  virtual uint8_t ResultWidth(uint8_t argc, const uint8_t* argWidths) const = 0;
  // Runs the operation on the stack; false stops the stream for this particle in this run.
  virtual bool Execute(TParticleRecord& particle, TParticleEvalState& state) = 0;

  str name;  // stays empty for every operation the system makes
};

// Runs one item with the stack discipline: its arguments are the top `argc` slots, and
// after a success the stack holds what the operation pushed in their place.
bool RunParticleItem(const TParticleStreamItem& item, TParticleRecord& particle, TParticleEvalState& state);
// Runs the items in order until one fails; answers whether all succeeded.
bool RunParticleStream(const TParticleStream& stream, TParticleRecord& particle, TParticleEvalState& state);
