#include "core/particle/lua_particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/base/random.h"
#include "core/io/file_names.h"
#include "core/io/machine_identity.h"
#include "core/lua/lauxlib.h"
#include "core/lua/standard_libs.h"
#include "core/render/animated_texture.h"
#include "core/render/texture.h"
#include "core/script/lua_stack.h"
#include "core/script/script.h"
#include "core/script/script_code.h"
#include "core/particle/particle_2d_renderer.h"
#include "core/particle/particle_compiler.h"
#include "core/particle/particle_library.h"
#include "core/particle/particle_operations.h"
#include "core/particle/particle_renderer.h"

namespace {

constexpr const char* kRendererInitChunk = "TLuaParticleSystem ParticleRenderer init string";

// The generator all systems share, and how many systems there are.
struct SharedGenerator {
  std::unique_ptr<TRandom> random;
  int systems = 0;
};
SharedGenerator& Shared() {
  static SharedGenerator shared;
  return shared;
}

void Enlist() {
  SharedGenerator& shared = Shared();
  if (!shared.random) {
    shared.random = std::make_unique<TRandom>();
    TGuid guid;
    NewGuidWrap(guid);
    shared.random->SeedArray(guid.data, 4);
  }
  ++shared.systems;
}

void Discharge() {
  SharedGenerator& shared = Shared();
  if (--shared.systems == 0) shared.random.reset();
}

// Natives ---------------------------------------------------------------------------------
// Each native is a closure over the system's address (upvalue 1).

TLuaParticleSystem& Self(lua_State* L) {
  return *static_cast<TLuaParticleSystem*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// A script number as an int, truncated toward zero from the full number (a float would
// round large counts and ranges first); NaN gives 0 and numbers beyond the int range give
// its ends.
int ArgInt(lua_State* L, int index) {
  const lua_Number value = lua_tonumber(L, index);
  if (!(value == value)) return 0;
  if (value >= static_cast<lua_Number>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<lua_Number>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

template <int kCount>
int SetRendererOption(lua_State* L) {
  float values[4] = {};
  for (int i = 0; i < kCount; ++i) values[i] = static_cast<float>(lua_tonumber(L, i + 2));
  Self(L).GetRenderer().SetOption(GetLuaString(L, 1), values);
  return 0;
}

int SetNumParticlesNative(lua_State* L) {
  Self(L).SetNumParticles(ArgInt(L, 1));
  return 0;
}

int SetTextureNative(lua_State* L) {
  Self(L).SetTextureByName(GetLuaString(L, 1));
  return 0;
}

int CreateParticlesNative(lua_State* L) {
  Self(L).CreateParticles(static_cast<float>(lua_tonumber(L, 1)));
  return 0;
}

int AllocateNative(lua_State* L) {
  const int64_t handle = Self(L).Allocate(ArgInt(L, 1));
  if (handle < 0) return 0;
  lua_pushpointerbox(L, reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
  lua_getglobal(L, "ParticleMemberMT");
  if (lua_istable(L, -1))
    lua_setmetatable(L, -2);
  else
    lua_pop(L, 1);
  return 1;
}

int RandomRangeNative(lua_State* L) {
  const int a = ArgInt(L, 1), b = ArgInt(L, 2);
  TRandom* random = TLuaParticleSystem::GetSharedRandom();
  // The generator's range is defined for any pair (a above b stays between b + 1 and a), and
  // every call draws from it, so an effect's sequence does not depend on its arguments.
  lua_pushnumber(L, random ? random->RandomRange(a, b) : a);
  return 1;
}

int RandomFloatNative(lua_State* L) {
  TRandom* random = TLuaParticleSystem::GetSharedRandom();
  lua_pushnumber(L, random ? random->RandomFloat() : 0.0f);
  return 1;
}

int CompileParamNative(lua_State* L) {
  lua_settop(L, 1);
  const int width = CompileParticleParam(L, 1, Self(L));
  if (width == kParticleNoResult) return 0;
  lua_pushnumber(L, width);
  return 1;
}

int GetParticleMemberPartsNative(lua_State* L) {
  const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lua_touserdata(L, 1)));
  lua_pushnumber(L, static_cast<int16_t>(handle & 0xFFFF));
  lua_pushnumber(L, handle >> 16);
  return 2;
}

int AccumulateInitStreamNative(lua_State* L) {
  Self(L).AccumulateInitStream();
  return 0;
}

int AccumulateAnimStreamNative(lua_State* L) {
  Self(L).AccumulateAnimStream();
  return 0;
}

int DoneNative(lua_State* L) {
  Self(L).SetDone();
  return 0;
}

}  // namespace

// The system ----------------------------------------------------------------------------------

TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer)
    : renderer_(renderer), collection_(std::make_unique<TParticleCollection>()) {
  if (!renderer_) {
    ownedRenderer_ = std::make_unique<T2dParticleRenderer>();
    renderer_ = ownedRenderer_.get();
  }
  Enlist();
  ResetScript();
}

TLuaParticleSystem::~TLuaParticleSystem() {
  Discharge();
  script_.reset();
  state_ = nullptr;
  collection_->Clear();
  pool_.reset();
}

lua_State* TLuaParticleSystem::GetState() const { return state_; }

TRandom* TLuaParticleSystem::GetSharedRandom() { return Shared().random.get(); }

void TLuaParticleSystem::ResetScript() {
  script_.reset();
  pending_.clear();
  initStream_.clear();
  animStream_.clear();
  ++animStreamVersion_;
  memberWidths_.clear();
  memberOffsets_.assign(1, 0);
  collection_->Clear();
  pool_.reset();

  script_ = std::make_unique<TScript>();
  state_ = script_->GetState();
  lua_State* L = state_;
  {
    TLuaStackGuard guard(L);
    luaopen_math(L);
  }
  floatsPerParticle_ = 0;

  registry_.clear();
  registry_["assign"] = &FAssign::Create;
  registry_["lt"] = &FLt::Create;
  registry_["le"] = &FLe::Create;
  registry_["add"] = &FAdd::Create;
  registry_["unm"] = &FUnm::Create;
  registry_["mul"] = &FMul::Create;
  registry_["div"] = &FDiv::Create;
  registry_["sub"] = &FSub::Create;
  registry_["index"] = &FIndex::Create;
  registry_["newindex"] = &FNewIndex::Create;
  RegisterFunction("fTimeScale", &FTimeScale::Create);
  RegisterFunction("fAge", &FAge::Create);
  RegisterFunction("fPick", &FPick::Create);
  RegisterFunction("fFade", &FFade::Create);
  RegisterFunction("fOpenCycle", &FOpenCycle::Create);
  RegisterFunction("fClosedCycle", &FClosedCycle::Create);
  RegisterFunction("fAlpha", &FAlpha::Create);
  RegisterFunction("fDebug", &FDebug::Create);
  RegisterFunction("fDistance", &FDistance::Create);
  RegisterFunction("f2dRadius", &F2dRadius::Create);
  RegisterFunction("f2dRotation", &F2dRotation::Create);
  RegisterFunction("fVec", &FVec::Create);
  RegisterFunction("fRange", &FRange::Create);
  RegisterFunction("fExpire", &FExpire::Create);
  RegisterFunction("fLess", &FLt::Create);
  RegisterFunction("fLessEqual", &FLe::Create);

  {
    TLuaStackGuard guard(L);
    lua_newtable(L);
    lua_setglobal(L, "ParticleMemberMT");
  }
  DefineNatives();
  RunChunk(reinterpret_cast<const char*>(kParticleLibraryChunk), kParticleLibraryChunkSize, kParticleLibraryChunkName);
  const str members = renderer_->GetInitScript();
  RunChunk(members.c_str(), static_cast<size_t>(members.length()), kRendererInitChunk);
}

void TLuaParticleSystem::DefineNatives() {
  lua_State* L = script_->GetState();
  TLuaStackGuard guard(L);
  const struct {
    const char* name;
    lua_CFunction function;
  } natives[] = {
      {"SetRendererOption1", &SetRendererOption<1>},
      {"SetRendererOption2", &SetRendererOption<2>},
      {"SetRendererOption3", &SetRendererOption<3>},
      {"SetRendererOption4", &SetRendererOption<4>},
      {"SetNumParticles", &SetNumParticlesNative},
      {"_SetTexture", &SetTextureNative},
      {"CreateParticles", &CreateParticlesNative},
      {"Allocate", &AllocateNative},
      {"RandomRange", &RandomRangeNative},
      {"RandomFloat", &RandomFloatNative},
      {"CompileParam", &CompileParamNative},
      {"GetParticleMemberParts", &GetParticleMemberPartsNative},
      {"AccumulateInitStream", &AccumulateInitStreamNative},
      {"AccumulateAnimStream", &AccumulateAnimStreamNative},
      {"Done", &DoneNative},
  };
  for (const auto& native : natives) {
    lua_pushstring(L, native.name);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, native.function, 1);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
}

bool TLuaParticleSystem::RunChunk(const char* bytes, size_t size, const char* chunkName) {
  lua_State* L = script_->GetState();
  const int height = lua_gettop(L);
  if (luaL_loadbuffer(L, bytes, size, chunkName) != 0) {
    DebugLog("Particle system: cannot load %s: %s", chunkName, GetLuaString(L, -1).c_str());
    LuaStackRestore(L, height);
    return false;
  }
  const int status = script_->RunFunction(0, 0);
  LuaStackRestore(L, height);
  return status == 0;
}

void TLuaParticleSystem::RegisterFunction(const str& name, TParticleFunctionCreator creator) {
  registry_[name.c_str()] = creator;
  // The names are the engine's own; none holds a quote.
  const str text = str::Format("function %s(...) return CreateValue('%s',arg); end", name.c_str(), name.c_str());
  script_->DoLuaString(text.c_str());
}

std::shared_ptr<TParticleFunction> TLuaParticleSystem::CreateFunction(const str& name) {
  const auto found = registry_.find(name.c_str());
  if (found != registry_.end()) return found->second();
  // Reported through the script's own handler, with the name passed as a value so no
  // character of it can change what runs.
  // When the script has taken its handler away, or the handler fails, the log still says so.
  const str message = str::Format("Type not found: %s", name.c_str());
  lua_State* L = state_;
  TLuaStackGuard guard(L);
  lua_getglobal(L, "_ALERT");
  bool reported = false;
  if (lua_isfunction(L, -1)) {
    PushLuaString(L, message);
    reported = lua_pcall(L, 1, 0, 0) == 0;
  }
  if (!reported) DebugLog("%s", message.c_str());
  return nullptr;
}

bool TLuaParticleSystem::Load(const str& name) {
  creationAccumulator_ = 0.0f;
  const std::string fileName = name.c_str();
  if (fileName.find(".lua") == std::string::npos) {
    script_->DoLuaString(name.c_str());
  } else {
    if (!FileExists(name)) return false;
    const size_t slash = fileName.rfind('/');
    folder_ = slash == std::string::npos ? str() : str(fileName.substr(0, slash + 1).c_str());
    str errorText;
    scriptCode_ = TScriptCode::Compile(name, folder_ + "?;assets/?;assets/fx/?", &errorText);
    if (!scriptCode_) {
      DebugLog("Particle effect %s does not compile: %s", name.c_str(), errorText.c_str());
      return false;
    }
    RunChunk(scriptCode_->Bytes().data(), scriptCode_->Size(), name.c_str());
  }
  done_ = false;
  return true;
}

void TLuaParticleSystem::Accumulate(TParticleStream& stream) {
  stream.insert(stream.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void TLuaParticleSystem::AccumulateInitStream() { Accumulate(initStream_); }
void TLuaParticleSystem::AccumulateAnimStream() {
  Accumulate(animStream_);
  ++animStreamVersion_;
}

int64_t TLuaParticleSystem::Allocate(int width) {
  const uint8_t bytes = static_cast<uint8_t>(width);
  // Particles are laid out in their blocks when the pool is made; a member added later
  // would reach past every block.
  if (collection_->GetCapacity() > 0) {
    DebugLog("Particle member refused: Allocate(%d) after SetNumParticles", width);
    return -1;
  }
  if (floatsPerParticle_ + bytes > kMaxFloatsPerParticle || static_cast<int>(memberWidths_.size()) >= kMaxMembers) {
    DebugLog("Particle member refused: Allocate(%d) would exceed %d floats or %d members per particle", width,
             kMaxFloatsPerParticle, kMaxMembers);
    return -1;
  }
  const int offset = floatsPerParticle_;
  floatsPerParticle_ += bytes;
  memberWidths_.push_back(bytes);
  memberOffsets_.push_back(floatsPerParticle_);
  return static_cast<int64_t>(offset) | static_cast<int64_t>(bytes) << 16;
}

void TLuaParticleSystem::SetNumParticles(int count) {
  collection_->Clear();
  pool_.reset();
  if (count <= 0) return;
  const size_t floats = static_cast<size_t>(count) * static_cast<size_t>(floatsPerParticle_);
  if (static_cast<size_t>(count) * static_cast<size_t>(std::max(floatsPerParticle_, 1)) > kMaxPoolFloats) {
    DebugLog("SetNumParticles(%d): a pool of %d particles of %d floats is too large; the effect has no particles",
             count, count, floatsPerParticle_);
    return;
  }
  pool_.reset(new (std::nothrow) float[floats == 0 ? 1 : floats]());
  if (!pool_) {
    DebugLog("SetNumParticles(%d): out of memory; the effect has no particles", count);
    return;
  }
  collection_->Init(count, floatsPerParticle_, pool_.get());
}

void TLuaParticleSystem::SetTextureByName(const str& name) {
  const std::string path = std::string(folder_.c_str()) + name.c_str();
  const size_t xml = path.find(".xml");
  std::shared_ptr<TTexture> texture;
  if (xml != std::string::npos && xml + 4 == path.size())
    texture = TAnimatedTexture::Get(str(path.c_str()), "", "");
  else
    texture = TTexture::Get(str(path.c_str()), 0);
  renderer_->SetTexture(texture);
}

TParticleRecord TLuaParticleSystem::MakeRecord(int milliseconds) const {
  TParticleRecord record;
  record.memberWidths = memberWidths_.data();
  record.memberOffsets = memberOffsets_.data();
  record.memberCount = static_cast<uint8_t>(memberWidths_.size());
  record.milliseconds = milliseconds;
  return record;
}

void TLuaParticleSystem::CreateParticles(float count) {
  if (collection_->GetCapacity() == 0) return;
  // A count that is not a number would stay in the accumulator for good.
  if (!std::isfinite(count)) return;
  creationAccumulator_ += count;

  TParticleStack stack;
  stack.Clear();
  TParticleEvalState state;
  state.system = this;
  state.stack = &stack;
  state.random = GetSharedRandom();
  TParticleRecord record = MakeRecord(0);
  const int defaults = std::min(renderer_->GetDefaultCount(), floatsPerParticle_);

  while (creationAccumulator_ > 0.0f) {
    creationAccumulator_ -= 1.0f;
    float* block = collection_->Spawn();
    if (!block) break;
    std::fill(block, block + floatsPerParticle_, 0.0f);
    std::copy(renderer_->GetDefaults(), renderer_->GetDefaults() + defaults, block);
    record.data = block;
    record.alive = true;
    state.Reset();
    RunParticleStream(initStream_, record, state);
  }
}

void TLuaParticleSystem::Update(int milliseconds) {
  lua_State* L = script_->GetState();
  {
    // The script's Update receives the seconds a formatted "Update(%f);" would pass: for
    // a whole number of milliseconds the quotient is the same number.
    const int height = lua_gettop(L);
    lua_getglobal(L, "Update");
    lua_pushnumber(L, milliseconds / 1000.0);
    script_->RunFunction(1, 0);
    LuaStackRestore(L, height);
  }
  if (collection_->GetLiveCount() == 0) return;

  TParticleCollection::BlockList& live = collection_->GetLiveList();
  const int floatCount = memberOffsets_.back();
  if (animProgramVersion_ != animStreamVersion_ || animProgramFloats_ != floatCount) {
    animProgram_.Build(animStream_, floatCount);
    animProgramVersion_ = animStreamVersion_;
    animProgramFloats_ = floatCount;
  }
  if (!animProgram_.IsEmpty()) {
    // A block at a time; the expired ones are then freed in list order, as the particle
    // by particle run frees them.
    float* blocks[TParticleBlockProgram::kBlock];
    bool alive[TParticleBlockProgram::kBlock];
    for (auto particle = live.begin(); particle != live.end();) {
      const auto first = particle;
      int count = 0;
      // The blocks are asked for as they are gathered: the program then finds them on
      // their way in rather than missing them one after another.
      for (; count < TParticleBlockProgram::kBlock && particle != live.end(); ++particle) {
        float* block = *particle;
        __builtin_prefetch(block);
        __builtin_prefetch(block + std::max(floatCount, 1) - 1);
        blocks[count++] = block;
      }
      animProgram_.Run(blocks, count, milliseconds, alive);
      auto entry = first;
      for (int i = 0; i < count; ++i) entry = alive[i] ? std::next(entry) : collection_->Kill(entry);
    }
    return;
  }

  TParticleStack stack;
  stack.Clear();
  TParticleEvalState state;
  state.system = this;
  state.stack = &stack;
  state.random = GetSharedRandom();
  TParticleRecord record = MakeRecord(milliseconds);
  for (auto particle = live.begin(); particle != live.end();) {
    record.data = *particle;
    record.alive = true;
    state.Reset();
    RunParticleStream(animStream_, record, state);
    particle = record.alive ? std::next(particle) : collection_->Kill(particle);
  }
}

void TLuaParticleSystem::Draw(const TVec3& position) {
  if (collection_->GetLiveCount() > 0)
    renderer_->Draw(position, alpha_, collection_->GetLiveList(), collection_->GetCapacity());
}

void TLuaParticleSystem::SetAlpha(float alpha) {
  // NaN becomes 0 too.
  alpha_ = alpha > 0.0f ? (alpha < 1.0f ? alpha : 1.0f) : 0.0f;
}
