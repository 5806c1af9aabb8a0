#include "core/sprite/animated_sprite.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/render/animated_texture.h"
#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/base/task_list.h"
#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/script/lua_stack.h"
#include "core/script/script.h"
#include "core/sprite/animation_library.h"

namespace {

// Scripts handed over for deletion, oldest first (a coroutine always before its state).
std::vector<TScript*>& Graveyard() {
  static std::vector<TScript*> scripts;
  return scripts;
}
// Depth of Play's own resumes, during which a sprite's script may be running.
int gPlayDepth = 0;
bool gGraveyardTaskQueued = false;

void FlushGraveyard() {
  std::vector<TScript*> scripts;
  scripts.swap(Graveyard());
  for (TScript* script : scripts) delete script;
}

// A sprite's scripts may be running while the platform task list runs a pass or Play
// resumes; a script deleted then could be the one executing.
bool MayDeleteScriptsNow() {
  if (gPlayDepth > 0) return false;
  TPlatform* platform = TPlatform::GetInstance();
  return !(platform && platform->GetTaskList() && platform->GetTaskList()->IsRunning());
}

// Deletes the graveyard on its second pass: by then the pass that disposed of the scripts
// has ended, and with it every removal from the list it asked for.
class TGraveyardTask : public TTask {
 public:
  ~TGraveyardTask() override {
    gGraveyardTaskQueued = false;
    FlushGraveyard();
  }
  bool Run() override { return ++passes_ < 2; }

 private:
  int passes_ = 0;
};

void DisposeScript(TScript* script) {
  if (!script) return;
  Graveyard().push_back(script);
  if (MayDeleteScriptsNow()) {
    if (!gGraveyardTaskQueued) FlushGraveyard();
    return;
  }
  TPlatform* platform = TPlatform::GetInstance();
  if (!gGraveyardTaskQueued && platform) {
    gGraveyardTaskQueued = true;
    platform->AddScriptTask(new TGraveyardTask);
  }
}

// Takes the task out of the platform task list (at the end of a running pass) and stops it.
void ParkTask(TScript* script) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->RemoveTask(script);
  script->Stop();
}

void AddToTaskList(TScript* script) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->AddScriptTask(script);
}

int ArgumentInt(lua_State* L, int index) {
  const lua_Number value = lua_tonumber(L, index);
  if (!(value > -2147483648.0 && value < 2147483648.0)) return value > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int>(value);
}

// Truncated toward zero, then taken modulo 2^32.
uint32_t ArgumentUInt32(lua_State* L, int index) {
  const lua_Number value = lua_tonumber(L, index);
  if (!(value > -9.2e18 && value < 9.2e18)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(value));
}

}  // namespace

// The natives bound to one sprite: each closure's upvalue is the state's sprite cell.
struct TAnimationNatives {
  static TAnimatedSprite* Sprite(lua_State* L) {
    auto** cell = static_cast<TAnimatedSprite**>(lua_touserdata(L, lua_upvalueindex(1)));
    return cell ? *cell : nullptr;
  }

  static int SetCurrentFrame(lua_State* L) {
    if (TAnimatedSprite* sprite = Sprite(L)) sprite->SetFrame(ArgumentInt(L, 1));
    return 0;
  }
  static int WaitLuaNextFrame(lua_State* L) {
    TAnimatedSprite* sprite = Sprite(L);
    if (sprite && sprite->coroutine_) {
      if (lua_gettop(L) == 1)
        sprite->coroutine_->Schedule(ArgumentInt(L, 1), true, true, false);
      else
        sprite->coroutine_->Stop();
    }
    if (!lua_canyield(L)) return 0;
    return lua_yield(L, 0);
  }
  static int Die(lua_State* L) {
    if (TAnimatedSprite* sprite = Sprite(L)) sprite->StopScript();
    return 0;
  }
  static int Pause(lua_State* L) {
    if (TAnimatedSprite* sprite = Sprite(L)) sprite->Pause(lua_toboolean(L, 1) != 0, ArgumentInt(L, 2));
    return 0;
  }
  static int IsPlaying(lua_State* L) {
    TAnimatedSprite* sprite = Sprite(L);
    lua_pushboolean(L, sprite && sprite->IsPlaying(ArgumentInt(L, 1)) ? 1 : 0);
    return 1;
  }
  static int Load(lua_State* L) {
    TAnimatedSprite* sprite = Sprite(L);
    if (!sprite) return lua_pushboolean(L, 0), 1;
    sprite->animation_ = TAnimatedTexture::Get(GetLuaString(L, 1), GetLuaString(L, 2), GetLuaString(L, 3));
    lua_pushboolean(L, sprite->animation_ ? 1 : 0);
    return 1;
  }
  static int GetScript(lua_State* L) {
    TAnimatedSprite* sprite = Sprite(L);
    PushLuaString(L, sprite && sprite->animation_ ? sprite->animation_->GetScript() : str(""));
    return 1;
  }
  static int SetAlpha(lua_State* L) {
    if (TAnimatedSprite* sprite = Sprite(L)) sprite->spec_.alpha = static_cast<float>(lua_tonumber(L, 1));
    return 0;
  }
  static int SetLayer(lua_State* L) {
    if (TAnimatedSprite* sprite = Sprite(L)) sprite->SetLayer(ArgumentInt(L, 1));
    return 0;
  }
  static int RemoveSprite(lua_State* L) {
    TAnimatedSprite* sprite = Sprite(L);
    if (!sprite || !sprite->GetParent()) return 0;
    // The parent may hold the last reference: the sprite then goes when this ends.
    std::shared_ptr<TSprite> self = sprite->weak_from_this().lock();
    if (self) sprite->GetParent()->RemoveChild(self);
    return 0;
  }
  static int Random(lua_State* L) {
    const uint32_t lo = ArgumentUInt32(L, 1);
    const uint32_t hi = ArgumentUInt32(L, 2);
    // An empty range answers lo rather than dividing by zero.
    uint32_t value = lo;
    if (hi != lo) {
      TPlatform* platform = TPlatform::GetInstance();
      const uint32_t r = platform ? platform->Rand() : 0;
      value = lo + r % (hi - lo);
    }
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
  }
};

TAnimatedSprite* CastToAnimatedSprite(TSprite* sprite) {
  if (!sprite || !sprite->IsKindOf(TAnimatedSprite::ClassId())) return nullptr;
  return static_cast<TAnimatedSprite*>(sprite);
}

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer) {}

TAnimatedSprite::~TAnimatedSprite() {
  StopScript();
  StopScript();
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) { return std::make_shared<TAnimatedSprite>(layer); }

void TAnimatedSprite::SetTexture(const std::shared_ptr<TTexture>& texture) {
  TSprite::SetTexture(texture);
  animation_ = texture && texture->IsKindOf(TAnimatedTexture::ClassId())
                   ? std::static_pointer_cast<TAnimatedTexture>(texture)
                   : nullptr;
}

int TAnimatedSprite::GetFrameCount() const { return animation_ ? animation_->GetNumFrames() : 1; }

void TAnimatedSprite::SetFrame(int index) {
  if (index < -1) return;
  frame_ = index;
  if (animation_ && index < animation_->GetNumFrames()) animation_->SetCurrentFrame(index);
}

void TAnimatedSprite::SelectFrame() {
  if (animation_) animation_->SetCurrentFrame(frame_);
}

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth) {
  SelectFrame();
  TSprite::Draw(parent, depth);
}

bool TAnimatedSprite::HitTest(int x, int y, const TDrawSpec& parent, int alphaThreshold, int depth) {
  SelectFrame();
  return TSprite::HitTest(x, y, parent, alphaThreshold, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawSpec& parent, int depth) {
  const bool borrowOrigin = animation_ && (spec_.flags & TDrawSpec::kOrigin) == 0;
  if (borrowOrigin) {
    SelectFrame();
    int regx = 0, regy = 0;
    animation_->GetFrameRegistration(frame_, &regx, &regy);
    if (spec_.flags & TDrawSpec::kFlipHorizontal) regx = animation_->GetWidth() - regx;
    if (spec_.flags & TDrawSpec::kFlipVertical) regy = animation_->GetHeight() - regy;
    spec_.origin = TVec2{static_cast<float>(regx), static_cast<float>(regy)};
    spec_.flags |= TDrawSpec::kOrigin;
  }
  SelectFrame();
  const TRect rect = TSprite::GetRect(parent, depth);
  if (borrowOrigin) spec_.flags &= ~TDrawSpec::kOrigin;
  return rect;
}

void TAnimatedSprite::StopCoroutine() {
  DisposeScript(parkedCoroutine_);
  parkedCoroutine_ = nullptr;
  if (!coroutine_) return;
  if (script_) {
    // A play may have given its globals a table of its own (setfenv); the state keeps it.
    lua_State* co = coroutine_->GetState();
    lua_State* L = script_->GetState();
    TLuaStackGuard coGuard(co);
    TLuaStackGuard guard(L);
    lua_pushstring(co, "_G");
    lua_rawget(co, LUA_GLOBALSINDEX);
    if (lua_istable(co, -1)) {
      lua_xmove(co, L, 1);
      lua_replace(L, LUA_GLOBALSINDEX);
    }
  }
  ParkTask(coroutine_);
  parkedCoroutine_ = coroutine_;
  coroutine_ = nullptr;
}

void TAnimatedSprite::StopScript() {
  StopCoroutine();
  DisposeScript(parkedScript_);
  parkedScript_ = nullptr;
  if (!script_) return;
  if (nativeCell_) *nativeCell_ = nullptr;
  nativeCell_ = nullptr;
  ParkTask(script_);
  parkedScript_ = script_;
  script_ = nullptr;
}

void TAnimatedSprite::DefineNatives() {
  lua_State* L = script_->GetState();
  TLuaStackGuard guard(L);
  // The cell lives as long as the state: the registry holds it beside the closures.
  nativeCell_ = static_cast<TAnimatedSprite**>(lua_newuserdata(L, sizeof(TAnimatedSprite*)));
  *nativeCell_ = this;
  lua_pushstring(L, "fernhollow.animatedsprite");
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  const struct {
    const char* name;
    lua_CFunction function;
  } natives[] = {
      {"SetCurrentFrame", &TAnimationNatives::SetCurrentFrame},
      {"WaitLuaNextFrame", &TAnimationNatives::WaitLuaNextFrame},
      {"Die", &TAnimationNatives::Die},
      {"Pause", &TAnimationNatives::Pause},
      {"IsPlaying", &TAnimationNatives::IsPlaying},
      {"Load", &TAnimationNatives::Load},
      {"GetScript", &TAnimationNatives::GetScript},
      {"SetAlpha", &TAnimationNatives::SetAlpha},
      {"SetLayer", &TAnimationNatives::SetLayer},
      {"RemoveSprite", &TAnimationNatives::RemoveSprite},
      {"Random", &TAnimationNatives::Random},
  };
  for (const auto& native : natives) {
    lua_pushstring(L, native.name);
    lua_pushvalue(L, -2);  // the cell
    lua_pushcclosure(L, native.function, 1);
    lua_rawset(L, LUA_GLOBALSINDEX);
  }
}

void TAnimatedSprite::LoadScript() {
  StopScript();
  script_ = new TScript(nullptr);
  AddToTaskList(script_);

  lua_State* L = script_->GetState();
  {
    TLuaStackGuard guard(L);
    int status = luaL_loadbuffer(L, kAnimationLibrarySource, std::strlen(kAnimationLibrarySource),
                                 kAnimationLibraryChunk);
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    if (status != 0) DebugLog("TAnimatedSprite::LoadScript: %s", GetLuaString(L, -1).c_str());
  }
  DefineNatives();

  if (animation_) {
    const str folder = animation_->GetFolder();
    TScript::SetLuaPath(str::Format("?;?.lua;scripts/?;scripts/?.lua;%s?;%s?.lua", folder.c_str(), folder.c_str()));
    const str& text = animation_->GetScript();
    script_->DoLuaString(text.c_str(), static_cast<int>(text.length()));
  }
}

void TAnimatedSprite::StartCoroutine() {
  StopCoroutine();
  coroutine_ = script_->CreateThreadScript();
  AddToTaskList(coroutine_);
}

void TAnimatedSprite::Play(const str& name) {
  if (!script_) {
    if (!animation_) return;
    LoadScript();
  }
  StartCoroutine();
  if (name.length() == 0) return;

  // The script may remove this sprite from its parent, which can hold the last reference.
  std::shared_ptr<TSprite> self = weak_from_this().lock();
  lua_State* co = coroutine_->GetState();
  lua_pushstring(co, name.c_str());
  lua_gettable(co, LUA_GLOBALSINDEX);
  ++gPlayDepth;
  const int status = lua_resume(co, 0);
  --gPlayDepth;
  if (status != 0) {
    // Named with what was played, so that a script without the function (a picture made up
    // by a test has none of the game's) reads as what it is.
    DebugLog("TAnimatedSprite::Play: lua_resume error: %s (playing \"%s\" of the animation %s%s)",
             GetLuaString(co, -1).c_str(), name.c_str(), animation_ ? animation_->GetFolder().c_str() : "",
             animation_ ? animation_->GetRecord().name.c_str() : "(none)");
    lua_settop(co, 0);
  }
  if (gPlayDepth == 0 && !gGraveyardTaskQueued && MayDeleteScriptsNow()) FlushGraveyard();
}

TScript* TAnimatedSprite::GetScript() {
  if (coroutine_) return coroutine_;
  if (!script_) LoadScript();
  return script_;
}

void TAnimatedSprite::Pause(bool pause, int depth) {
  if (!coroutine_) return;
  if (script_) {
    if (pause)
      coroutine_->Stop();
    else if (coroutine_->IsYielded())
      // An animation that has ended has nothing to go on with: resuming it would fail.
      coroutine_->Schedule(1, true, true, false);
  }
  if (depth == 0) return;
  const auto children = GetChildren();
  for (const auto& child : children)
    if (TAnimatedSprite* animated = CastToAnimatedSprite(child.get())) animated->Pause(pause, depth - 1);
}

bool TAnimatedSprite::IsPlaying(int depth) {
  if (coroutine_ && coroutine_->IsYielded()) return true;
  if (depth == 0) return false;
  for (const auto& child : GetChildren())
    if (TAnimatedSprite* animated = CastToAnimatedSprite(child.get()); animated && animated->IsPlaying(depth - 1))
      return true;
  return false;
}

bool TAnimatedSprite::HasNoScript(int depth) {
  if (script_) return false;
  if (depth == 0) return true;
  for (const auto& child : GetChildren())
    if (TAnimatedSprite* animated = CastToAnimatedSprite(child.get()); animated && !animated->HasNoScript(depth - 1))
      return false;
  return true;
}
