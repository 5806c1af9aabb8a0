#include "core/particle/particle_operations.h"

#include <algorithm>
#include <cmath>

#include "core/base/log.h"
#include "core/base/random.h"

namespace {

constexpr int kMaxWidth = TParticleStack::kWidth;

// Component i of an argument, 0 past its width: arguments of different widths are not
// what scripts may write, and must not read another slot's floats.
float Component(const TParticleEvalState& s, int k, int i) { return i < s.Width(k) ? s.Arg(k)[i] : 0.0f; }

uint8_t ArgWidth(uint8_t argc, const uint8_t* widths, int k) {
  return (k < argc && k < kParticleMaxArgs && widths) ? widths[k] : 0;
}

// A float of the particle addressed by a script: index (base AND 255) + key - 1. Answers
// -1 after reporting when it lies outside the particle.
int ParticleIndex(const TParticleRecord& particle, float base, float key) {
  const int keyValue = ParticleFloatToInt(key);
  const long long index = (ParticleFloatToInt(base) & 255) + static_cast<long long>(keyValue) - 1;
  if (index < 0 || index >= particle.FloatCount()) {
    const str message = str::Format("Out of range parameter index [%d]", keyValue);
    ReportFailure(message.c_str());
    return -1;
  }
  return static_cast<int>(index);
}

}  // namespace

// Literals and members --------------------------------------------------------------------

template <class T>
bool FPush<T>::Execute(TParticleRecord&, TParticleEvalState& state) {
  return state.Push(reinterpret_cast<const float*>(&value_), kWidth);
}
template class FPush<float>;
template class FPush<TVec2>;
template class FPush<TVec3>;
template class FPush<TVec4>;

std::shared_ptr<FGetParticleParam> FGetParticleParam::FromHandle(uint32_t handle) {
  return std::make_shared<FGetParticleParam>(static_cast<int16_t>(handle & 0xFFFF),
                                             static_cast<uint8_t>(handle >> 16));
}

bool FGetParticleParam::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  const int width = std::min<int>(width_, kMaxWidth);
  // A member that does not lie inside the particle reads as zeros.
  float values[kMaxWidth] = {};
  for (int i = 0; i < width; ++i) {
    const int at = offset_ + i;
    if (at >= 0 && at < particle.FloatCount()) values[i] = particle.data[at];
  }
  return state.Push(values, width);
}

// Assignment and indexing -------------------------------------------------------------------

uint8_t FAssign::ResultWidth(uint8_t, const uint8_t*) const { return 0; }

bool FAssign::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  if (state.argc != 3) return false;
  const int at = ParticleFloatToInt(state.Arg(1)[0]);
  if (at < 0) return false;
  // The value's width is copied whatever the member's size, but never past the particle.
  const int count = std::min(state.Width(0), particle.FloatCount() - at);
  for (int i = 0; i < count; ++i) particle.data[at + i] = state.Arg(0)[i];
  return true;
}

uint8_t FIndex::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FIndex::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  if (state.argc != 2 || state.Width(0) != 1 || state.Width(1) != 1) return false;
  const int index = ParticleIndex(particle, state.Arg(0)[0], state.Arg(1)[0]);
  if (index < 0) return false;
  const float value = particle.data[index];
  return state.Push(&value, 1);
}

uint8_t FNewIndex::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FNewIndex::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  if (state.argc != 3 || state.Width(0) != 1 || state.Width(1) != 1 || state.Width(2) != 1) return false;
  if (state.Arg(0)[0] < 0) return false;
  const int index = ParticleIndex(particle, state.Arg(0)[0], state.Arg(1)[0]);
  if (index < 0) return false;
  const float value = state.Arg(2)[0];
  particle.data[index] = value;
  return state.Push(&value, 1);
}

// Arithmetic ---------------------------------------------------------------------------------

uint8_t FAdd::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FAdd::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2) return false;
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) result[i] = state.Arg(0)[i] + Component(state, 1, i);
  return state.Push(result, width);
}

uint8_t FSub::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FSub::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2) return false;
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) result[i] = state.Arg(0)[i] - Component(state, 1, i);
  return state.Push(result, width);
}

uint8_t FMul::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FMul::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2 || state.Width(1) != 1) return false;
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) result[i] = state.Arg(0)[i] * state.Arg(1)[0];
  return state.Push(result, width);
}

uint8_t FDiv::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FDiv::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2 || state.Width(1) != 1) return false;
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) result[i] = state.Arg(0)[i] / state.Arg(1)[0];
  return state.Push(result, width);
}

uint8_t FUnm::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FUnm::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 1) return false;
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) result[i] = -state.Arg(0)[i];
  return state.Push(result, width);
}

uint8_t FLt::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FLt::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2 || state.Width(0) != 1 || state.Width(1) != 1) return false;
  const float result = state.Arg(0)[0] < state.Arg(1)[0] ? 1.0f : 0.0f;
  return state.Push(&result, 1);
}

uint8_t FLe::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FLe::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2 || state.Width(0) != 1 || state.Width(1) != 1) return false;
  const float result = state.Arg(0)[0] <= state.Arg(1)[0] ? 1.0f : 0.0f;
  return state.Push(&result, 1);
}

uint8_t FDistance::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FDistance::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2) return false;
  float sum = 0.0f;
  for (int i = 0; i < state.Width(0); ++i) {
    const float d = state.Arg(0)[i] - Component(state, 1, i);
    sum += d * d;
  }
  const float result = std::sqrt(sum);
  return state.Push(&result, 1);
}

// Time and life ------------------------------------------------------------------------------

uint8_t FTimeScale::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FTimeScale::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  if (state.argc != 1) return false;
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) result[i] = static_cast<float>(particle.milliseconds) * state.Arg(0)[i] / 1000.0f;
  return state.Push(result, width);
}

uint8_t FAge::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FAge::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  if (state.argc != 0) return false;
  const float result = static_cast<float>(particle.milliseconds);
  return state.Push(&result, 1);
}

uint8_t FExpire::ResultWidth(uint8_t, const uint8_t*) const { return 1; }

bool FExpire::Execute(TParticleRecord& particle, TParticleEvalState& state) {
  if (state.argc != 1 || state.Width(0) != 1) return false;
  const bool expire = state.Arg(0)[0] != 0.0f;
  if (expire) particle.alive = false;
  const float result = expire ? 1.0f : 0.0f;
  return state.Push(&result, 1);
}

// Vectors and colours --------------------------------------------------------------------------

uint8_t FVec::ResultWidth(uint8_t argc, const uint8_t*) const { return argc; }

bool FVec::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc < 1 || state.argc > 4) return false;
  // The arguments' floats laid end to end, as many as there are arguments.
  float result[kMaxWidth];
  std::copy(state.Arg(0), state.Arg(0) + state.argc, result);
  return state.Push(result, state.argc);
}

uint8_t FAlpha::ResultWidth(uint8_t, const uint8_t*) const { return 4; }

bool FAlpha::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc < 1 || state.Width(0) < 3) return false;
  // The alpha is the float right after the colour: the next argument's first.
  const float* colour = state.Arg(0);
  const float result[4] = {colour[0], colour[1], colour[2], colour[state.Width(0)]};
  return state.Push(result, 4);
}

uint8_t F2dRotation::ResultWidth(uint8_t, const uint8_t*) const { return 2; }

bool F2dRotation::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 1 || state.Width(0) != 1) return false;
  const float angle = state.Arg(0)[0];
  const float result[2] = {std::cos(angle), std::sin(angle)};
  return state.Push(result, 2);
}

// Chance ----------------------------------------------------------------------------------------

uint8_t FRange::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FRange::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 2 || state.Width(0) != state.Width(1)) return false;
  TRandom& random = ParticleRandom(state);
  float result[kMaxWidth];
  const int width = state.Width(0);
  for (int i = 0; i < width; ++i) {
    const float r = random.RandomFloat();
    result[i] = state.Arg(0)[i] + r * (state.Arg(1)[i] - state.Arg(0)[i]);
  }
  return state.Push(result, width);
}

uint8_t FPick::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 0); }

bool FPick::Execute(TParticleRecord&, TParticleEvalState& state) {
  // Nothing to pick from nothing.
  if (state.argc < 1) return false;
  const double value = ParticleRandom(state).NextDouble();
  const int index = std::min(static_cast<int>(value * state.argc), state.argc - 1);
  float result[kMaxWidth];
  const int width = state.Width(index);
  std::copy(state.Arg(index), state.Arg(index) + width, result);
  return state.Push(result, width);
}

uint8_t F2dRadius::ResultWidth(uint8_t, const uint8_t*) const { return 2; }

bool F2dRadius::Execute(TParticleRecord&, TParticleEvalState& state) {
  // The optional second argument is accepted for the scripts that pass it; it changes nothing.
  if (state.argc < 1 || state.argc > 2 || state.Width(0) != 1) return false;
  if (state.argc == 2 && state.Width(1) != 2) return false;
  const float radius = state.Arg(0)[0];
  const float u = ParticleRandom(state).RandomFloat();
  const float q = u * 2.0f * 3.1415927f;
  const float result[2] = {radius * std::cos(q), radius * std::sin(q)};
  return state.Push(result, 2);
}

// Keyframes and cycles ----------------------------------------------------------------------------

uint8_t FFade::ResultWidth(uint8_t argc, const uint8_t* w) const { return ArgWidth(argc, w, 1); }

bool FFade::Execute(TParticleRecord&, TParticleEvalState& state) {
  const int n = state.argc;
  if (n < 2) return false;
  const int width = state.Width(1);
  if (width > kMaxWidth) return false;
  float t = std::max(state.Arg(0)[0], 0.0f);
  // Values and durations alternate: each value is `width` floats, followed by the one float
  // of the duration after it. The walk must stay inside the stack.
  const float* end = state.stack->data + TParticleStack::kFloats;
  const float* value = state.Arg(1);
  float duration = 0.0f;
  int i = 1;
  for (; i + 1 < n; i += 2) {
    if (value + 2 * width + 1 > end) return false;
    duration = value[width];
    if (t < duration) break;
    t -= duration;
    value += width + 1;
  }
  float result[kMaxWidth];
  if (i <= n - 3) {
    const float* next = value + width + 1;
    for (int c = 0; c < width; ++c) result[c] = value[c] + (t / duration) * (next[c] - value[c]);
  } else {
    std::copy(value, value + width, result);
  }
  return state.Push(result, width);
}

float FOpenCycle::Fraction(uint32_t c, float n) const { return static_cast<float>(c) / n; }

float FClosedCycle::Fraction(uint32_t c, float n) const {
  // One step has no way to go: it stays at the start instead of dividing by zero.
  if (n - 1.0f <= 0.0f) return 0.0f;
  return static_cast<float>(c) / (n - 1.0f);
}

bool FOpenCycle::Execute(TParticleRecord&, TParticleEvalState& state) {
  if (state.argc != 3 || state.Width(0) != state.Width(1)) return false;
  const float from = state.Arg(0)[0];
  const float to = state.Arg(1)[0];
  const float steps = state.Arg(2)[0];
  const float fraction = steps > 0.0f ? Fraction(counter_, steps) : 0.0f;
  const float result = from + fraction * (to - from);
  ++counter_;
  if (steps <= static_cast<float>(counter_)) counter_ = 0;
  return state.Push(&result, 1);
}

// Debugging ---------------------------------------------------------------------------------------

uint8_t FDebug::ResultWidth(uint8_t, const uint8_t*) const { return 0; }

bool FDebug::Execute(TParticleRecord&, TParticleEvalState& state) {
  str text;
  for (int k = 0; k < state.argc; ++k) {
    text += "(";
    for (int i = 0; i < state.Width(k); ++i) {
      if (i > 0) text += ",";
      text += str::Format("%f", static_cast<double>(state.Arg(k)[i]));
    }
    text += ") ";
  }
  DebugLog("Particle Values: %s", text.c_str());
  // Pushes nothing: the arguments leave the stack.
  return true;
}
