// Random particle effects: the input is read as a program of effect statements (members of
// any width, pools of any size, Init and Anim statements over random expression trees of
// members, literals, operators and operations with any number of operands, known or not),
// written out as script text and run by a particle system over several updates with
// emission. Whatever the script says, no particle may be read or written outside its block
// and no stream may leave its stack: the renderer below reads every live particle whole.
// Statements may also run from the handles' __gc handlers, while the system closes its state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/particle/lua_particle_system.h"
#include "core/particle/particle_renderer.h"
#include "platform/headless/headless_os.h"

namespace {

void InstallServicesOnce() {
  static bool installed = [] {
    platform::Service<platform::Os>::Install(new platform::HeadlessOs());
    return true;
  }();
  (void)installed;
}

// Reads the input a byte at a time; past its end every byte is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  int Pick(int n) { return Next() % n; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const char* const kMembers[] = {"pPosition", "pUp", "pScale", "pColor", "pFrame", "m0", "m1", "m2", "m3"};
const char* const kOperations[] = {
    "fTimeScale", "fAge",     "fPick",      "fFade",   "fOpenCycle", "fClosedCycle", "fAlpha",  "fDebug",
    "fDistance",  "f2dRadius", "f2dRotation", "fVec",  "fRange",     "fExpire",      "fLess",   "fLessEqual",
    "fGreater",   "fGreaterEqual", "fNoSuchOperation"};
const char* const kNodes[] = {"assign", "newindex", "index", "add", "unm", "lt", "nosuch"};

std::string Number(Bytes& in) {
  static const char* const kSpecial[] = {"0", "1", "-1", "0.5", "255", "256", "-32769", "1e30", "(0/0)", "(1/0)"};
  const int kind = in.Pick(4);
  if (kind == 0) return kSpecial[in.Pick(10)];
  return std::to_string(static_cast<int>(in.Next()) - 64);
}

std::string Expression(Bytes& in, int depth) {
  const int kind = depth > 5 ? in.Pick(3) : in.Pick(12);
  switch (kind) {
    case 0: return Number(in);
    case 1: return kMembers[in.Pick(9)];
    case 2: {
      static const char* const kLiterals[] = {"Value", "Vec2", "Vec3", "Color"};
      const int n = in.Pick(4);
      std::string text = std::string(kLiterals[n]) + "(";
      for (int i = 0; i <= n; ++i) text += (i ? "," : "") + Number(in);
      return text + ")";
    }
    case 3: {
      static const char* const kOperators[] = {" + ", " - ", " * ", " / "};
      return "(" + Expression(in, depth + 1) + kOperators[in.Pick(4)] + Expression(in, depth + 1) + ")";
    }
    case 4: return "(-" + Expression(in, depth + 1) + ")";
    case 5: return std::string(kMembers[in.Pick(9)]) + "[" + Number(in) + "]";
    case 6:
    case 7: {
      std::string text = std::string(kOperations[in.Pick(19)]) + "(";
      const int n = in.Pick(13);
      for (int i = 0; i < n; ++i) text += (i ? ", " : "") + Expression(in, depth + 1);
      return text + ")";
    }
    case 8: {
      std::string text = "{";
      const int n = in.Pick(6);
      for (int i = 0; i < n; ++i) text += (i ? ", " : "") + Expression(in, depth + 1);
      return text + "}";
    }
    case 9: {
      std::string text = std::string("CreateValue('") + kNodes[in.Pick(7)] + "', {";
      const int n = in.Pick(5);
      for (int i = 0; i < n; ++i) text += (i ? ", " : "") + Expression(in, depth + 1);
      return text + "})";
    }
    case 10: return in.Pick(2) ? "nil" : "'text'";
    default: return kMembers[in.Pick(9)];
  }
}

std::string Statement(Bytes& in, bool inHandler = false) {
  switch (in.Pick(17)) {
    case 0: return "m" + std::to_string(in.Pick(4)) + " = Allocate(" + Number(in) + ")";
    case 1: return "SetNumParticles(" + std::to_string(in.Next()) + ")";
    case 2: return std::string(kMembers[in.Pick(9)]) + ":Init(" + Expression(in, 0) + ")";
    case 3: return std::string(kMembers[in.Pick(9)]) + ":Anim(" + Expression(in, 0) + ")";
    case 4: return "Init(" + Expression(in, 0) + ")";
    case 5: return "Anim(" + Expression(in, 0) + ")";
    case 6: return "CreateParticles(" + Number(in) + ")";
    case 7: return "SetBlendMode(" + Number(in) + ")";
    case 8: return "Spawn(" + std::to_string(in.Pick(8)) + ")";
    case 9: return "SetUpGravity(" + Number(in) + ")";
    // Code compiled without a statement, left pending until the next one takes it.
    case 10: return "CompileParam(" + Expression(in, 0) + ")";
    case 11: return in.Pick(2) ? "AccumulateInitStream()" : "AccumulateAnimStream()";
    case 12: return "r = RandomRange(" + Number(in) + ", " + Number(in) + ") + RandomFloat()";
    // A node that holds itself.
    case 13: return "local t = {" + Expression(in, 0) + "}; t[2] = t; Init(t)";
    case 14: return "o, w = GetParticleMemberParts(" + std::string(kMembers[in.Pick(9)]) + ")";
    // A statement run by every member handle's collection, down to the system's end.
    case 15:
      if (!inHandler) return "ParticleMemberMT.__gc = function(h) " + Statement(in, true) + " end";
      return "Spawn(1)";
    default: return "SetRendererOption" + std::to_string(1 + in.Pick(4)) + "('blendmode', " + Number(in) + ")";
  }
}

// Reads every float of every live particle, so a block outside the pool shows at once.
class ReadingRenderer : public TParticleRenderer {
 public:
  explicit ReadingRenderer(const TLuaParticleSystem** system) : system_(system) {}
  void Draw(const TVec3&, float, const TParticleCollection::BlockList& live, int) override {
    const int floats = (*system_)->GetFloatsPerParticle();
    float sum = 0;
    for (const float* p : live)
      for (int i = 0; i < floats; ++i) sum += p[i];
    sum_ = sum;
  }
  void SetTexture(const std::shared_ptr<TTexture>&) override {}
  void SetOption(const str&, const float*) override {}
  const float* GetDefaults() const override { return defaults_; }
  int GetDefaultCount() const override { return 10; }
  str GetInitScript() const override {
    return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
           "pFrame = Allocate(1);\n";
  }
  volatile float sum_ = 0;

 private:
  const TLuaParticleSystem** system_;
  float defaults_[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallServicesOnce();
  Bytes in(data, size);
  std::string script = "function Create() end\nfunction Update(s) CreateParticles(s * 100) end\n";
  for (int i = 0; i < 40 && in.More(); ++i) script += Statement(in) + "\n";

  const TLuaParticleSystem* current = nullptr;
  ReadingRenderer renderer(&current);
  TLuaParticleSystem system(&renderer);
  current = &system;
  system.Load(script.c_str());
  for (int frame = 0; frame < 4; ++frame) {
    system.Update(frame * 40);
    system.Draw(TVec3(0, 0, 0));
  }
  return 0;
}
