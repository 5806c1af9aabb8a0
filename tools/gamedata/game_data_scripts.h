#pragma once
// The game's data scripts (assets/scripts/data.lua, the level scripts, the effect scripts) run
// outside the game, in the game's script language: ReadFile reads from the assets folder, and
// the window functions a level screen calls only keep what they are given, so a level's
// screen can be read back as tables (MakeDialog leaves it in the global gScreen, and every
// window table carries its type in "windowType"). The gym's kinds table is the global
// "GymKinds" (game_kinds.h).

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

struct lua_State;

class GameDataScripts {
 public:
  explicit GameDataScripts(std::filesystem::path assets);
  ~GameDataScripts();
  GameDataScripts(const GameDataScripts&) = delete;
  GameDataScripts& operator=(const GameDataScripts&) = delete;

  lua_State* L() const { return L_; }

  // Runs source text; answers the error message, or "" when it ran.
  std::string Run(const std::string& source, const std::string& chunkName);
  // Runs assets/<name> as the game's ReadFile does.
  std::string RunAsset(const std::string& name);
  // Runs a file from anywhere.
  std::string RunFile(const std::filesystem::path& path);

  // Calls a global function with number arguments; answers the strings of the list it
  // returns, or its error as one line beginning "error: ".
  std::vector<std::string> Call(const char* function, std::initializer_list<double> arguments = {});
  // The strings of a global list.
  std::vector<std::string> StringList(const char* global);

  // The script path of a level: level 0 is the venue's endless level.
  static std::string LevelScript(int venue, int level);

 private:
  static int ReadAssetFile(lua_State* L);

  lua_State* L_;
  std::filesystem::path assets_;
};

// The whole of a text file ("" when it cannot be read).
std::string ReadTextFile(const std::filesystem::path& path);
