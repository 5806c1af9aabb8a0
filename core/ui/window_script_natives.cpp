// The native functions of the window script: the window system's services as the window
// library and the screens' scripts call them. Each is a closure over the script object.
// Functions that look a window up by name search the top modal window's subtree (or the
// current window's, where they say so); a name that finds nothing does nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/base/app_time.h"
#include "core/base/log.h"
#include "core/base/rect.h"
#include "core/io/file_names.h"
#include "core/lua/lauxlib.h"
#include "core/render/renderer.h"
#include "core/script/lua_function.h"
#include "core/script/lua_stack.h"
#include "core/script/lua_table.h"
#include "core/ui/lua_message.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/script_widgets.h"
#include "core/ui/window.h"
#include "core/ui/window_layout.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"
#include "core/ui/window_services.h"
#include "core/ui/window_style.h"

namespace {

TWindowScript& Self(lua_State* L) { return *static_cast<TWindowScript*>(lua_touserdata(L, lua_upvalueindex(1))); }

TWindowManager* Manager() { return GetInstalledWindowManager(); }

TModalWindow* TopModal() {
  TWindowManager* manager = Manager();
  return manager ? manager->GetTopModal() : nullptr;
}

str StringArg(lua_State* L, int index) { return GetLuaString(L, index); }

// The named window in the top modal window's subtree.
TWindow* FindInTopModal(const str& name) {
  TModalWindow* top = TopModal();
  return top ? top->FindChild(name, -1) : nullptr;
}

// The first window of that name from the top modal window down the modal stack.
TWindow* FindDownTheStack(const str& name) {
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (!CastToModalWindow(w)) continue;
    if (TWindow* found = w->FindChild(name, -1)) return found;
  }
  return nullptr;
}

// True when the window is a modal window or holds one: such windows leave the tree only by
// being popped.
bool HoldsModalWindow(TWindow* window) {
  if (window->GetFlags() & kWindowModalRoot) return true;
  for (TWindow* child : window->GetChildren())
    if (HoldsModalWindow(child)) return true;
  return false;
}

int PushBool(lua_State* L, bool value) {
  lua_pushboolean(L, value ? 1 : 0);
  return 1;
}

}  // namespace

struct WindowScriptNatives {
  // Pushes the argument on the script's own engine thread and answers that thread. Handles
  // that outlive the call (a button's command, a posted message, the functions a window
  // keeps from its table) are made there: the calling thread may be a coroutine the script
  // created, which the collector frees once it has ended.
  static lua_State* PushForKeeping(lua_State* L, int index) {
    lua_State* keeper = Self(L).worker_;
    lua_pushvalue(L, index);
    if (L != keeper) lua_xmove(L, keeper, 1);
    return keeper;
  }

  // Building windows -------------------------------------------------------------------------

  static int GenericCreate(lua_State* L) {
    TWindowScript& self = Self(L);
    if (!lua_istable(L, 1)) {
      DebugLog("ERROR: GenericCreate needs a window table, not a %s", lua_typename(L, lua_type(L, 1)));
      return PushBool(L, false);
    }
    TLuaTable spec(PushForKeeping(L, 1));
    TWindowStyle style(spec);
    const str typeName = style.GetString("typename", str(""));
    TWindowCreator creator = self.FindWindowType(typeName);
    if (!creator) {
      DebugLog("ERROR: Unknown window type '%s'", typeName.c_str());
      return PushBool(L, false);
    }
    std::unique_ptr<TWindow> window = creator();
    return PushBool(L, window && self.CreateWindow(std::move(window), spec));
  }

  static int PostCreate(lua_State* L) {
    TWindow* window = Self(L).GetCurrentWindow();
    if (!window || !lua_istable(L, 1)) return 0;
    TLuaTable spec(PushForKeeping(L, 1));
    TWindowStyle style(spec);
    window->FinishInit(style);
    return 0;
  }

  static int PopWindow(lua_State* L) {
    Self(L).PopCurrentWindow();
    return 0;
  }

  static int SetWindowName(lua_State* L) {
    if (TWindow* window = Self(L).GetCurrentWindow()) window->SetName(StringArg(L, 1));
    return 0;
  }

  static int DoFitToChildren(lua_State* L) {
    if (TWindow* window = Self(L).GetCurrentWindow()) window->FitToChildren();
    return 0;
  }

  static int DestroyWindow(lua_State* L) {
    TWindow* current = Self(L).GetCurrentWindow();
    TWindow* window = current ? current->FindChild(StringArg(L, 1), -1) : nullptr;
    if (!window || !window->GetParent()) return 0;
    if (HoldsModalWindow(window)) {
      DebugLog("ERROR: DestroyWindow('%s'): modal windows close with PopModal", window->GetName().c_str());
      return 0;
    }
    if (TWindowServices* services = GetWindowServices())
      services->AddToDeleteList(window->GetParent()->RemoveChild(window));
    return 0;
  }

  static int DoSelectLayer(lua_State* L) {
    if (auto* layered = dynamic_cast<TScriptLayered*>(Self(L).GetCurrentWindow()))
      layered->SetLayer(static_cast<int>(lua_tonumber(L, 1)));
    return 0;
  }

  // Reads a script file for the library: the compiled chunk, or nil after a logged line.
  static int LoadScreen(lua_State* L) {
    const str fileName = str("assets/") + StringArg(L, 1);
    if (!FileExists(fileName)) {
      DebugLog("ERROR: Window script '%s' not found", fileName.c_str());
      return 0;
    }
    if (luaL_loadfile(L, fileName.c_str()) != 0) {
      DebugLog("ERROR: Window script %s", GetLuaString(L, -1).c_str());
      return 0;
    }
    return 1;
  }

  // Runs a chunk that builds windows, protected: answers true and the chunk's results, or
  // false after the error went to "_ALERT" and what the chunk had built was undone (so
  // later windows do not land inside half-built ones).
  static int RunScreen(lua_State* L) {
    TWindowScript& self = Self(L);
    if (!lua_isfunction(L, 1)) return PushBool(L, false);
    lua_settop(L, 1);
    const TWindowScript::TBuildMark mark = self.MarkBuild();
    lua_pushstring(L, "_ALERT");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_insert(L, 1);
    if (lua_pcall(L, 0, LUA_MULTRET, 1) != 0) {
      self.UndoBuild(mark);
      return PushBool(L, false);
    }
    lua_pushboolean(L, 1);
    lua_replace(L, 1);
    return lua_gettop(L);
  }

  // Labels, buttons and images ------------------------------------------------------------------

  static int GetLabel(lua_State* L) {
    const str name = StringArg(L, 1);
    if (!TopModal()) return lua_pushstring(L, ""), 1;
    TWindow* window = FindInTopModal(name);
    if (!window) return PushLuaString(L, name + "_is_not_found"), 1;
    if (auto* labelled = dynamic_cast<TScriptLabelled*>(window)) return PushLuaString(L, labelled->GetScriptLabel()), 1;
    PushLuaString(L, name + "_is_not_a_TText_window_or_TButton");
    return 1;
  }

  static int SetLabel(lua_State* L) {
    if (auto* labelled = dynamic_cast<TScriptLabelled*>(FindInTopModal(StringArg(L, 1))))
      labelled->SetScriptLabel(StringArg(L, 2));
    return 0;
  }

  static int SetCommand(lua_State* L) {
    auto* button = dynamic_cast<TScriptButton*>(FindInTopModal(StringArg(L, 1)));
    if (!button) return 0;
    if (!lua_isfunction(L, 2)) {
      DebugLog("ERROR: SetCommand('%s') needs a function, not a %s", StringArg(L, 1).c_str(),
               lua_typename(L, lua_type(L, 2)));
      return 0;
    }
    button->SetScriptAction(std::make_unique<TLuaFunction>(PushForKeeping(L, 2)));
    return 0;
  }

  static int GetButtonToggleState(lua_State* L) {
    auto* button = dynamic_cast<TScriptButton*>(FindDownTheStack(StringArg(L, 1)));
    return PushBool(L, button && button->GetToggleState());
  }

  static int SetButtonToggleState(lua_State* L) {
    const str name = StringArg(L, 1);
    const bool checked = lua_toboolean(L, 2) != 0;
    for (TWindow* w = TopModal(); w; w = w->GetParent()) {
      if (!CastToModalWindow(w)) continue;
      if (auto* button = dynamic_cast<TScriptButton*>(w->FindChild(name, -1))) button->SetToggleState(checked);
    }
    return 0;
  }

  static int EnableWindow(lua_State* L) {
    TWindow* window = FindDownTheStack(StringArg(L, 1));
    if (!window) return PushBool(L, false);
    const bool show = lua_toboolean(L, 2) != 0;
    const uint32_t flags = window->GetFlags() & kWindowSettableFlags;
    window->SetFlags(show ? (flags | kWindowVisible) : (flags & ~kWindowVisible));
    if (!show)
      if (auto* button = dynamic_cast<TScriptButton*>(window)) button->OnHidden();
    RequestRedraw();
    return PushBool(L, true);
  }

  static int SetBitmap(lua_State* L) {
    if (auto* image = dynamic_cast<TScriptImage*>(FindInTopModal(StringArg(L, 1))))
      image->SetScriptImage(StringArg(L, 2), static_cast<float>(lua_tonumber(L, 3)));
    return 0;
  }

  static int ImageLoaded(lua_State* L) {
    auto* image = dynamic_cast<TScriptImage*>(FindInTopModal(StringArg(L, 1)));
    return PushBool(L, image && image->HasTexture());
  }

  static int SetPosition(lua_State* L) {
    TWindow* window = FindInTopModal(StringArg(L, 1));
    if (!window) return 0;
    TLayoutCodes codes;
    codes.x = native_truncate(lua_tonumber(L, 2));
    codes.y = native_truncate(lua_tonumber(L, 3));
    codes.w = window->GetWidth();
    codes.h = window->GetHeight();
    TWindow* parent = window->GetParent();
    const TLayoutPlacement place = ResolveLayout(codes, parent != nullptr, parent ? parent->GetWidth() : 0,
                                                 parent ? parent->GetHeight() : 0);
    if (place.placed) window->SetPosition(place.left, place.top);
    return 0;
  }

  static int RegisterHotkey(lua_State* L) {
    const str key = StringArg(L, 1);
    if (key.length() == 0) return 0;
    if (TModalWindow* top = TopModal()) top->SetHotKey(key, StringArg(L, 2));
    return 0;
  }

  // "&Play" -> "Play", "@P".
  static int StripKeyFromLabel(lua_State* L) {
    const std::string label(StringArg(L, 1).c_str());
    const size_t amp = label.find('&');
    if (amp == std::string::npos) {
      PushLuaString(L, str(label.c_str()));
      lua_pushstring(L, "");
      return 2;
    }
    const std::string stripped = label.substr(0, amp) + label.substr(amp + 1);
    const unsigned char next = amp + 1 < label.size() ? static_cast<unsigned char>(label[amp + 1]) : 0;
    std::string key;
    if (next != 0 && next < 0x80) key = std::string("@") + static_cast<char>(next);
    PushLuaString(L, str(stripped.c_str()));
    PushLuaString(L, str(key.c_str()));
    return 2;
  }

  // The text with the first occurrence of the key's character (any case) underlined.
  static int TagHotKey(lua_State* L) {
    const str key = StringArg(L, 1);
    const str text = StringArg(L, 2);
    if (key.length() == 0) return PushLuaString(L, text), 1;
    const char ch[2] = {key.c_str()[key.length() - 1], 0};
    const int at = text.Find(ch, 1);
    if (at < 0) return PushLuaString(L, text), 1;
    const std::string raw(text.c_str());
    const std::string tagged = raw.substr(0, at) + "<u>" + raw[at] + "</u>" + raw.substr(at + 1);
    PushLuaString(L, str(tagged.c_str()));
    return 1;
  }

  static int RealSetFocus(lua_State* L) {
    TWindow* current = Self(L).GetCurrentWindow();
    TWindow* window = current ? current->FindChild(StringArg(L, 1), -1) : nullptr;
    if (TWindowServices* services = GetWindowServices()) services->SetFocusWindow(window);
    return 0;
  }

  // Modal windows ----------------------------------------------------------------------------

  static int PushModal(lua_State* L) {
    TWindowManager* manager = Manager();
    if (!manager) return lua_pushstring(L, ""), 1;
    auto modal = std::make_unique<TModalWindow>();
    modal->SetName(StringArg(L, 1));
    const str id = modal->GetIdString();
    manager->PushModal(std::move(modal));
    PushLuaString(L, id);
    return 1;
  }

  static int DoPopModal(lua_State* L) {
    if (TWindowManager* manager = Manager()) manager->PopModalsTo(StringArg(L, 1));
    return 0;
  }

  // True while the modal window with that id string is on the stack.
  static int IsModalOpen(lua_State* L) {
    const str id = StringArg(L, 1);
    bool open = false;
    for (TWindow* w = TopModal(); w && !open; w = w->GetParent())
      open = CastToModalWindow(w) && w->GetIdString() == id;
    lua_pushboolean(L, open);
    return 1;
  }

  static int ClearModalChildren(lua_State*) {
    TModalWindow* top = TopModal();
    TWindowServices* services = GetWindowServices();
    if (!top || !services) return 0;
    top->ClearTasks();
    for (TWindow* child : top->GetChildren()) services->AddToDeleteList(top->RemoveChild(child));
    top->SetPosition(0, 0);
    top->SetSize(0, 0);
    return 0;
  }

  static int GetWindowDepth(lua_State* L) {
    int depth = 0;
    for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
    lua_pushnumber(L, depth);
    return 1;
  }

  // Messages ------------------------------------------------------------------------------

  // Yields the coroutine until a message comes (message [, command]) or the timeout passes
  // (nothing).
  static int HandleGetMessage(lua_State* L) {
    TWindowScript& self = Self(L);
    if (L != self.GetState() || !lua_canyield(L))
      return luaL_error(L, "HandleGetMessage waits only in the window script's coroutine");
    if (lua_gettop(L) >= 1 && !lua_isnil(L, 1))
      self.Schedule(native_truncate(lua_tonumber(L, 1)), true, true, false);
    else
      self.Stop();
    self.waitState_ = TWindowScript::kWaitForMessage;
    lua_settop(L, 0);
    lua_pushstring(L, "gYieldResult");
    lua_rawget(L, LUA_GLOBALSINDEX);
    return lua_yield(L, 1);
  }

  static int CreateNamedMessage(lua_State* L) {
    PushLuaMessage(L, std::make_unique<TMessage>(native_truncate(lua_tonumber(L, 1)), StringArg(L, 2), nullptr));
    return 1;
  }

  static int CreateCloseMessage(lua_State* L) {
    TWindow* current = Self(L).GetCurrentWindow();
    PushLuaMessage(L, std::make_unique<TMessage>(kCloseWindow, current ? current->GetIdString() : str(""), nullptr));
    return 1;
  }

  static int PostMessage(lua_State* L) {
    TWindowManager* manager = Manager();
    if (!manager || !ToMessage(L, 1)) {
      if (manager) DebugLog("ERROR: PostMessage needs a message, not a %s", lua_typename(L, lua_type(L, 1)));
      return 0;
    }
    manager->PostMessage(std::make_unique<TLuaMessageWrapper>(PushForKeeping(L, 1)));
    return 0;
  }

  static int PostMessageToParent(lua_State* L) {
    TModalWindow* top = TopModal();
    TWindowManager* manager = Manager();
    if (!manager || !ToMessage(L, 1)) return 0;
    TWindow* parent = top ? top->GetParent() : nullptr;
    if (!parent) {
      DebugLog("ERROR: PostMessageToParent: no modal window below the top one");
      return 0;
    }
    auto wrapper = std::make_unique<TLuaMessageWrapper>(PushForKeeping(L, 1));
    wrapper->SetTarget(parent);
    manager->PostMessage(std::move(wrapper));
    return 0;
  }

  // Application services -------------------------------------------------------------------

  static int GetString(lua_State* L) {
    const str label = StringArg(L, 1);
    if (label.c_str()[0] == '#') return PushLuaString(L, label.Substr(1)), 1;
    const str arguments[5] = {StringArg(L, 2), StringArg(L, 3), StringArg(L, 4), StringArg(L, 5), StringArg(L, 6)};
    PushLuaString(L, Self(L).GetHost().LookUpString(label, arguments));
    return 1;
  }

  static int GetTimer(lua_State* L) {
    lua_pushnumber(L, static_cast<uint32_t>(AppTimeMs()));
    return 1;
  }

  static int GetConfig(lua_State* L) {
    PushLuaString(L, TPlatform::GetConfig(StringArg(L, 1), StringArg(L, 2)));
    return 1;
  }

  static int IsEnabled(lua_State* L) { return PushBool(L, GetSettingBool(StringArg(L, 1))); }

  static int StringToClipboard(lua_State* L) { return PushBool(L, Self(L).GetHost().SetClipboardText(StringArg(L, 1))); }

  static int UpdateWindow(lua_State*) {
    RequestRedraw();
    return 0;
  }

  // Fills a rectangle {left, top, right, bottom} with a colour {r, g, b, a} at once, inside
  // the screen; for use while a frame is drawn.
  static int FillRect(lua_State* L) {
    if (!TRenderer::Exists() || !lua_istable(L, 1)) return 0;
    int32_t edges[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      lua_rawgeti(L, 1, i + 1);
      edges[i] = native_truncate(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    TRect rect(std::min(edges[0], edges[2]), std::min(edges[1], edges[3]), std::max(edges[0], edges[2]),
               std::max(edges[1], edges[3]));
    TWindowServices* services = GetWindowServices();
    if (TWindow* screen = services ? services->GetScreen() : nullptr) rect.SetIntersection(rect, screen->GetScreenRect());
    float channel[4] = {0, 0, 0, 0};
    if (lua_istable(L, 2)) {
      for (int i = 0; i < 4; ++i) {
        lua_rawgeti(L, 2, i + 1);
        channel[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
      }
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->PushClipRect(rect);
    renderer->FillRect(rect, TColor(channel[0], channel[1], channel[2], channel[3]), nullptr);
    renderer->PopClipRect();
    return 0;
  }

  static int StartMovie(lua_State* L) {
    return PushBool(L, Self(L).StartMovie(StringArg(L, 1), lua_toboolean(L, 2) != 0, lua_toboolean(L, 3) != 0));
  }
  static int IsMoviePlaying(lua_State* L) { return PushBool(L, Self(L).IsMoviePlaying()); }
  static int StopMovie(lua_State* L) {
    Self(L).StopMovie();
    return 0;
  }

  // Truncates toward zero into the int range (NaN gives 0).
  static int32_t native_truncate(lua_Number value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
  }
};

void TWindowScript::RegisterNatives() {
  struct Entry {
    const char* name;
    lua_CFunction function;
  };
  using N = WindowScriptNatives;
  const Entry entries[] = {
      {"PostCreate", &N::PostCreate},
      {"GetLabel", &N::GetLabel},
      {"_RegisterHotkey", &N::RegisterHotkey},
      {"SetLabel", &N::SetLabel},
      {"TagHotKey", &N::TagHotKey},
      {"_SetBitmap", &N::SetBitmap},
      {"SetPosition", &N::SetPosition},
      {"SetCommand", &N::SetCommand},
      {"StripKeyFromLabel", &N::StripKeyFromLabel},
      {"SetWindowName", &N::SetWindowName},
      {"FillRect", &N::FillRect},
      {"GetTimer", &N::GetTimer},
      {"GetConfig", &N::GetConfig},
      {"IsEnabled", &N::IsEnabled},
      {"DoSelectLayer", &N::DoSelectLayer},
      {"EnableWindow", &N::EnableWindow},
      {"GetButtonToggleState", &N::GetButtonToggleState},
      {"SetButtonToggleState", &N::SetButtonToggleState},
      {"PopWindow", &N::PopWindow},
      {"RealSetFocus", &N::RealSetFocus},
      {"StringToClipboard", &N::StringToClipboard},
      {"UpdateWindow", &N::UpdateWindow},
      {"PushModal", &N::PushModal},
      {"ClearModalChildren", &N::ClearModalChildren},
      {"GetWindowDepth", &N::GetWindowDepth},
      {"DoPopModal", &N::DoPopModal},
      {"_IsModalOpen", &N::IsModalOpen},
      {"HandleGetMessage", &N::HandleGetMessage},
      {"GenericCreate", &N::GenericCreate},
      {"CreateNamedMessage", &N::CreateNamedMessage},
      {"CreateCloseMessage", &N::CreateCloseMessage},
      {"PostMessage", &N::PostMessage},
      {"PostMessageToParent", &N::PostMessageToParent},
      {"_GetString", &N::GetString},
      {"StartMovie", &N::StartMovie},
      {"IsMoviePlaying", &N::IsMoviePlaying},
      {"StopMovie", &N::StopMovie},
      {"ImageLoaded", &N::ImageLoaded},
      {"DestroyWindow", &N::DestroyWindow},
      {"DoFitToChildren", &N::DoFitToChildren},
      {"_LoadScreen", &N::LoadScreen},
      {"_RunScreen", &N::RunScreen},
  };
  lua_State* L = GetState();
  TLuaStackGuard guard(L);
  for (const Entry& entry : entries) {
    lua_pushstring(L, entry.name);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, entry.function, 1);
    lua_rawset(L, LUA_GLOBALSINDEX);
  }
}
