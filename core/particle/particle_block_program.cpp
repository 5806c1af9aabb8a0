#include "core/particle/particle_block_program.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "core/particle/particle_operations.h"

namespace {

// The one-particle stack as the stream leaves it after each item: which floats each slot
// holds, and the literal a slot holds when a float literal pushed it.
struct StackModel {
  int base = 0, depth = 0, argc = 0;
  uint8_t widths[TParticleStack::kSlots + 1] = {};
  int offsets[TParticleStack::kSlots + 2] = {};
  std::optional<float> literal[TParticleStack::kSlots + 1];
  int floatsUsed = 0;

  int Arg(int k) const { return offsets[base + k]; }
  int Width(int k) const { return widths[base + k]; }
  // TParticleEvalState::Push's checks and bookkeeping; false where it would refuse.
  bool Push(int width, std::optional<float> value = std::nullopt) {
    if (base >= TParticleStack::kSlots || width < 0 || width > TParticleStack::kWidth) return false;
    const int at = offsets[base];
    if (at < 0 || at + width > TParticleStack::kSlots * TParticleStack::kWidth) return false;
    widths[base] = static_cast<uint8_t>(width);
    literal[base] = value;
    offsets[base + 1] = at + width;
    floatsUsed = std::max(floatsUsed, at + width);
    ++base;
    depth = base;
    return true;
  }
};

template <class T>
const FPush<T>* AsPush(const TParticleFunction& operation) {
  return typeid(operation) == typeid(FPush<T>) ? static_cast<const FPush<T>*>(&operation) : nullptr;
}

}  // namespace

bool TParticleBlockProgram::Build(const TParticleStream& stream, int floatCount) {
  steps_.clear();
  values_.clear();
  floatCount_ = floatCount;
  StackModel stack;
  std::vector<Step> steps;
  for (const TParticleStreamItem& item : stream) {
    const TParticleFunction* operation = item.operation.get();
    if (!operation) return false;
    // A stream that reaches below its stack keeps the previous item's arguments: nothing
    // a block can reproduce.
    if (stack.depth < item.argc) return false;
    stack.base = stack.depth - item.argc;
    stack.argc = item.argc;
    const int argc = item.argc;
    const std::type_info& type = typeid(*operation);
    Step step;
    step.argc = static_cast<uint8_t>(argc);
    step.out = static_cast<int16_t>(stack.Arg(0));
    step.a = static_cast<int16_t>(stack.Arg(0));
    if (argc >= 1) step.widthA = static_cast<uint8_t>(stack.Width(0));
    if (argc >= 2) {
      step.b = static_cast<int16_t>(stack.Arg(1));
      step.widthB = static_cast<uint8_t>(stack.Width(1));
    }
    int width = -1;  // the result's width; -1 pushes nothing
    std::optional<float> literal;

    auto pushLiteral = [&](const float* values, int count) {
      step.kind = Kind::Push;
      std::copy(values, values + count, step.value);
      width = count;
    };
    if (const auto* push = AsPush<float>(*operation)) {
      pushLiteral(&push->GetValue(), 1);
      literal = push->GetValue();
    } else if (const auto* push2 = AsPush<TVec2>(*operation)) {
      pushLiteral(&push2->GetValue().x, 2);
    } else if (const auto* push3 = AsPush<TVec3>(*operation)) {
      pushLiteral(&push3->GetValue().x, 3);
    } else if (const auto* push4 = AsPush<TVec4>(*operation)) {
      pushLiteral(&push4->GetValue().x, 4);
    } else if (type == typeid(FGetParticleParam)) {
      const auto* member = static_cast<const FGetParticleParam*>(operation);
      step.kind = Kind::Member;
      step.target = member->GetOffset();
      width = std::min<int>(member->GetWidth(), TParticleStack::kWidth);
    } else if (type == typeid(FAssign)) {
      if (argc != 3 || !stack.literal[stack.base + 1]) return false;
      const int at = ParticleFloatToInt(*stack.literal[stack.base + 1]);
      if (at < 0) return false;
      step.kind = Kind::Assign;
      step.target = static_cast<int16_t>(std::min(at, floatCount));
      step.width = static_cast<uint8_t>(std::clamp(std::min(stack.Width(0), floatCount - at), 0, 4));
    } else if (type == typeid(FAdd) || type == typeid(FSub)) {
      if (argc != 2) return false;
      step.kind = type == typeid(FAdd) ? Kind::Add : Kind::Sub;
      width = stack.Width(0);
    } else if (type == typeid(FMul) || type == typeid(FDiv)) {
      if (argc != 2 || stack.Width(1) != 1) return false;
      step.kind = type == typeid(FMul) ? Kind::Mul : Kind::Div;
      width = stack.Width(0);
    } else if (type == typeid(FUnm)) {
      if (argc != 1) return false;
      step.kind = Kind::Unm;
      width = stack.Width(0);
    } else if (type == typeid(FLt) || type == typeid(FLe)) {
      if (argc != 2 || stack.Width(0) != 1 || stack.Width(1) != 1) return false;
      step.kind = type == typeid(FLt) ? Kind::Lt : Kind::Le;
      width = 1;
    } else if (type == typeid(FDistance)) {
      if (argc != 2) return false;
      step.kind = Kind::Distance;
      width = 1;
    } else if (type == typeid(FTimeScale)) {
      if (argc != 1) return false;
      step.kind = Kind::TimeScale;
      width = stack.Width(0);
    } else if (type == typeid(FAge)) {
      if (argc != 0) return false;
      step.kind = Kind::Age;
      width = 1;
    } else if (type == typeid(FExpire)) {
      if (argc != 1 || stack.Width(0) != 1) return false;
      step.kind = Kind::Expire;
      width = 1;
    } else if (type == typeid(F2dRotation)) {
      if (argc != 1 || stack.Width(0) != 1) return false;
      step.kind = Kind::Rotation;
      width = 2;
    } else if (type == typeid(FFade)) {
      // Only keyframes laid out as written: the time, then values and durations taking
      // turns, ending on a value. The walk then reads nothing but its own arguments.
      if (argc < 2 || argc % 2 != 0 || stack.Width(0) != 1) return false;
      const int valueWidth = stack.Width(1);
      for (int k = 1; k < argc; ++k) {
        if (stack.Width(k) != (k % 2 == 1 ? valueWidth : 1)) return false;
      }
      step.kind = Kind::Fade;
      width = valueWidth;
    } else {
      return false;
    }
    if (width >= 0) {
      step.width = static_cast<uint8_t>(width);
      if (!stack.Push(width, literal)) return false;
    }
    stack.depth = stack.base;  // as the runner leaves it after a success
    steps.push_back(step);
  }
  if (steps.empty()) return false;
  steps_ = std::move(steps);
  values_.assign(static_cast<size_t>(std::max(stack.floatsUsed, 1)) * kBlock, 0.0f);
  return true;
}

void TParticleBlockProgram::Run(float* const* particles, int count, int milliseconds, bool* alive) {
  count = std::clamp(count, 0, kBlock);
  std::fill(alive, alive + count, true);
  const float ms = static_cast<float>(milliseconds);
  for (const Step& step : steps_) RunStep(step, particles, count, ms, alive);
}

void TParticleBlockProgram::RunStep(const Step& step, float* const* particles, int count, float ms, bool* alive) {
  const int width = step.width;
  // Each case computes exactly what the operation computes for one particle, with the
  // same float operations in the same order.
  switch (step.kind) {
    case Kind::Push:
      for (int i = 0; i < width; ++i) std::fill(At(step.out + i), At(step.out + i) + count, step.value[i]);
      break;
    case Kind::Member:
      for (int i = 0; i < width; ++i) {
        float* out = At(step.out + i);
        const int at = step.target + i;
        if (at >= 0 && at < floatCount_) {
          for (int l = 0; l < count; ++l) out[l] = particles[l][at];
        } else {
          std::fill(out, out + count, 0.0f);
        }
      }
      break;
    case Kind::Assign:
      for (int i = 0; i < width; ++i) {
        const float* value = At(step.a + i);
        for (int l = 0; l < count; ++l) particles[l][step.target + i] = value[l];
      }
      break;
    case Kind::Add:
    case Kind::Sub:
      for (int i = 0; i < width; ++i) {
        float* out = At(step.out + i);
        // An argument narrower than the first reads as zeros past its width.
        if (i < step.widthB) {
          const float* b = At(step.b + i);
          if (step.kind == Kind::Add) {
            for (int l = 0; l < count; ++l) out[l] = out[l] + b[l];
          } else {
            for (int l = 0; l < count; ++l) out[l] = out[l] - b[l];
          }
        } else {
          const float zero = 0.0f;
          if (step.kind == Kind::Add) {
            for (int l = 0; l < count; ++l) out[l] = out[l] + zero;
          } else {
            for (int l = 0; l < count; ++l) out[l] = out[l] - zero;
          }
        }
      }
      break;
    case Kind::Mul:
    case Kind::Div: {
      // The scalar lies after the vector, so writing the vector leaves it as it was.
      const float* b = At(step.b);
      for (int i = 0; i < width; ++i) {
        float* out = At(step.out + i);
        if (step.kind == Kind::Mul) {
          for (int l = 0; l < count; ++l) out[l] = out[l] * b[l];
        } else {
          for (int l = 0; l < count; ++l) out[l] = out[l] / b[l];
        }
      }
      break;
    }
    case Kind::Unm:
      for (int i = 0; i < width; ++i) {
        float* out = At(step.out + i);
        for (int l = 0; l < count; ++l) out[l] = -out[l];
      }
      break;
    case Kind::Lt:
    case Kind::Le: {
      float* out = At(step.out);
      const float* b = At(step.b);
      if (step.kind == Kind::Lt) {
        for (int l = 0; l < count; ++l) out[l] = out[l] < b[l] ? 1.0f : 0.0f;
      } else {
        for (int l = 0; l < count; ++l) out[l] = out[l] <= b[l] ? 1.0f : 0.0f;
      }
      break;
    }
    case Kind::Distance:
      for (int l = 0; l < count; ++l) {
        float sum = 0.0f;
        for (int i = 0; i < step.widthA; ++i) {
          const float d = At(step.a + i)[l] - (i < step.widthB ? At(step.b + i)[l] : 0.0f);
          sum += d * d;
        }
        At(step.out)[l] = std::sqrt(sum);
      }
      break;
    case Kind::TimeScale:
      for (int i = 0; i < width; ++i) {
        float* out = At(step.out + i);
        for (int l = 0; l < count; ++l) out[l] = ms * out[l] / 1000.0f;
      }
      break;
    case Kind::Age:
      std::fill(At(step.out), At(step.out) + count, ms);
      break;
    case Kind::Expire: {
      float* out = At(step.out);
      for (int l = 0; l < count; ++l) {
        const bool expire = out[l] != 0.0f;
        if (expire) alive[l] = false;
        out[l] = expire ? 1.0f : 0.0f;
      }
      break;
    }
    case Kind::Rotation: {
      float* c = At(step.out);
      float* s = At(step.out + 1);
      for (int l = 0; l < count; ++l) {
        const float angle = c[l];
        c[l] = std::cos(angle);
        s[l] = std::sin(angle);
      }
      break;
    }
    case Kind::Fade: {
      const int n = step.argc;
      const int first = step.b;  // the first value
      for (int l = 0; l < count; ++l) {
        auto value = [&](int f) { return At(f)[l]; };
        float t = std::max(value(step.a), 0.0f);
        int at = first;
        float duration = 0.0f;
        int i = 1;
        for (; i + 1 < n; i += 2) {
          duration = value(at + width);
          if (t < duration) break;
          t -= duration;
          at += width + 1;
        }
        float result[4];
        if (i <= n - 3) {
          const int next = at + width + 1;
          for (int c = 0; c < width; ++c) result[c] = value(at + c) + (t / duration) * (value(next + c) - value(at + c));
        } else {
          for (int c = 0; c < width; ++c) result[c] = value(at + c);
        }
        for (int c = 0; c < width; ++c) At(step.out + c)[l] = result[c];
      }
      break;
    }
  }
}
