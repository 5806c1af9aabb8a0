// The level test bench: a level window (TGame) on the window-script bench with everything a
// level needs: a platform on a manual clock (sprite animations and the level's 20-ms task
// advance only when the test steps), picture loading into memory surfaces, the game's asset
// maps, a game-state store whose changes are recorded, a player profile with its
// preferences in a temporary folder, and the fixture level data of level_data/ served from
// memory under the game's asset names.
//
// Typical use:
//   class MyTest : public gym_test::GymTest {};
//   TEST_F(MyTest, ...) {
//     AddPicture("images/...", 40, 60);       // art the objects under test need, if any
//     TGame& game = StartLevel(1, 1);         // pushes the level script, loads, intro shown
//     StartPlay();                            // the intro's button: play begins
//     Step(20);                               // one 20-ms update
//     Click(x, y);                            // a press and release on the screen
//   }
// Missing art only logs: objects without pictures have no size and take no clicks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/render/animated_texture_xml.h"
#include "core/render/render_services.h"
#include "core/render/renderer.h"
#include "core/script/game_state.h"
#include "core/script/game_state_handler.h"
#include "core/script/game_state_host.h"
#include "core/sound/sound.h"
#include "core/ui/dialog.h"
#include "core/ui/message.h"
#include "core/ui/widget_types.h"
#include "game/asset_source/game_asset_source.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/level/game.h"
#include "game/music/music_playlist.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/image_files.h"

namespace gym_test {

// The folder of this header, where the fixture level data lies: beside the folder of the
// test program, which sits in tests/game/gym/<subfolder>.
inline std::string SupportFolder() { return std::string(FH_TEST_DATA_DIR) + "/../support"; }

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "fixture file missing: " << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A platform record on a clock the test moves; it records the pointer images it is given
// (a long run only counts them: one a mouse move would pile up for hours).
class GymClockRecord : public TPlatformRecord {
 public:
  uint32_t Timer() override { return time; }
  void Sleep(int milliseconds) override { time += static_cast<uint32_t>(milliseconds); }
  void SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag) override {
    ++cursorCallCount;
    if (keepCursorCalls) cursorCalls.push_back({texture, hotX, hotY, flag});
  }

  void SetDisplay(int width, int height, bool fullScreen) override {
    if (onSetDisplay) onSetDisplay(width, height, fullScreen);
  }

  struct CursorCall {
    std::shared_ptr<TTexture> texture;
    int hotX, hotY, flag;
  };
  uint32_t time = 10000;
  std::vector<CursorCall> cursorCalls;
  bool keepCursorCalls = true;
  long cursorCallCount = 0;
  // Where the display setting goes (the software display's bench sets it).
  std::function<void(int, int, bool)> onSetDisplay;
};

// Every game-state change in order, as "key=value" (a long run only counts them).
class RecordingStateHandler : public TGameStateHandler {
 public:
  bool OnStateChange(const char* key, const char* value) override {
    ++changeCount;
    if (keepChanges) changes.push_back(std::string(key) + "=" + value);
    return false;
  }
  std::vector<std::string> changes;
  bool keepChanges = true;
  long changeCount = 0;
};

class SizedSurfaceBackEnd : public test_support::RecordingBackEnd {
 public:
  std::unique_ptr<TTextureData> CreateTextureData() override {
    return std::make_unique<test_support::SizedSurfaceData>();
  }
};

// The level bench on the game's own data in `projectFolder` (a soak, a benchmark), started
// in the program's order: the sound loader is registered, the platform indexes the assets
// folder and reads the game's texts, `beforeProfile` runs (the game's own start-up steps),
// and only then is the profile made (its playlist finds the music). No fixture data is
// served. The folder stays the working folder until the bench has closed its screens.
struct OwnAssets {
  std::string projectFolder;
  std::function<void()> beforeProfile;
};

class GymTest : public game_test::GameTest {
 protected:
  GymTest() : GymTest(nullptr) {}
  explicit GymTest(const OwnAssets& own) : GymTest(&own) {}

 private:
  explicit GymTest(const OwnAssets* own) {
    // Otherwise the program's own assets folder is out of reach: a level sees only what
    // the bench serves, wherever the test runs from.
    work_.WriteFile("assets/readme.txt", "the level bench's assets folder");
    if (own) {
      inProject_.emplace(own->projectFolder);
      RegisterSoundLoader();
    }
    // Pictures keep their sizes: hit tests and layouts depend on them.
    TRenderer::Destroy();
    previousFactory_ = SetDisplayBackEndFactory([] { return std::make_unique<SizedSurfaceBackEnd>(); });
    TRenderer::GetInstance()->PushClipRect(TRect(0, 0, 800, 600));

    auto record = std::make_unique<GymClockRecord>();
    record_ = record.get();
    platform_ = std::make_unique<TPlatform>(std::move(record));
    platform_->AttachWindowManager(manager_.get());
    SetUserFolder(user_.Path().c_str());
    TPlatform::SetConfig("encryptionkey", kDefaultEncryptionKey);
    RegisterRenderAssetLoaders();

    previousStateHost_ = platform::Service<TGameStateHost>::Install(&stateHost_);
    stateHost_.L = script_->GetState();
    // The store owns its handlers and deletes them when it shuts down.
    states_ = new RecordingStateHandler();
    TGameState::AddHandler(states_);

    assetMaps_ = std::make_unique<GameAssetMapsScope>();
    previousSource_ = SetGameAssetSource(TGameAssetSource{&GetGameTexture, &GetGameAnimation, &GetGameSound});
    if (own && own->beforeProfile) own->beforeProfile();
    MakeProfile();
    // The engine's widgets (the pause screen is made of them) and the level window.
    RegisterWidgetTypes(*script_);
    manager_->RegisterWindowType(str("GameWindow"), &TGame::ClassId);
    if (!own) AddFixtureData();
    // As in the game, the window script's coroutine waits for messages (the main loop's
    // place): the screens' button commands run through it.
    Run("return function() while true do WaitForMessage() end end");
    // The bench draws no frames of its own; a test draws the level when it wants to look.
    host_->beginOk = false;
  }

 protected:
  ~GymTest() override {
    if (testing::Test::HasFailure())
      for (const std::string& line : ErrorLines()) std::printf("log: %s\n", line.c_str());
    // The level's windows go first, while every service they reach still exists.
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
    KRMusicManager::Get().Clear();
    KRMusicManager::Get().ReleaseAll();
    DeleteGameProfile();
    SetGameAssetSource(previousSource_);
    assetMaps_.reset();
    TGameState::Shutdown();
    platform::Service<TGameStateHost>::Install(previousStateHost_);
    platform_->AttachWindowManager(nullptr);
    platform_.reset();
    TRenderer::Destroy();
    SetDisplayBackEndFactory(previousFactory_);
    TRenderer::GetInstance()->PushClipRect(TRect(0, 0, 800, 600));
  }

  // The fixture's data, the level scripts and the game's pause and skip screens, under their asset
  // names. A test may replace any of them (AddFile) before it starts a level.
  void AddFixtureData() {
    const std::string data = SupportFolder() + "/level_data/";
    AddFile("scripts/gymdata.lua", ReadWholeFile(data + "gymdata.lua"));
    for (const char* level : {"level1.1.lua", "level1.2.lua", "arcade1.lua"})
      AddFile(std::string("scripts/definitions/levels/") + level, ReadWholeFile(data + level));
    const std::string assets = SupportFolder() + "/../../../../assets/";
    AddFile("scripts/pause.lua", ReadWholeFile(assets + "scripts/pause.lua"));
    AddFile("scripts/skiptutorial.lua", ReadWholeFile(assets + "scripts/skiptutorial.lua"));
    AddFile("scripts/widgets.lua", ReadWholeFile(assets + "scripts/widgets.lua"));
    // The level dialog's buttons: without pictures they would have no size to click.
    for (const char* face : {"but61", "but62", "but63", "but74", "but75", "but76"})
      AddPicture(std::string("images/ui/buttons/") + face, 130, 40);
  }

  // A one-colour picture "<name>.png" of the size; answers the name to load it by.
  std::string AddPicture(const std::string& name, int width, int height) {
    AddFile(name + ".png", test_support::EncodeFlatPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                        0xFFFFFFFFu));
    return name;
  }

  // An animation "<path>" (ending in .xml) with `frames` frames of width x height, each
  // with its registration point at (regx, regy), and its picture strip of one colour
  // (0xAARRGGBB) beside it.
  std::string AddAnimation(const std::string& path, int frames, int width, int height, int regx = 0, int regy = 0,
                           uint32_t colour = 0xFFFFFFFFu) {
    const std::string base = path.substr(0, path.size() - 4);
    const std::string leaf = base.substr(base.find_last_of('/') + 1);
    TAnimationRecord record;
    record.name = leaf.c_str();
    record.imageName = (leaf + ".png").c_str();
    record.imageWidth = width * frames;
    record.imageHeight = height;
    record.frames.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      TAnimationFrame& frame = record.frames[static_cast<size_t>(i)];
      frame.name = str::Format("f%d", i);
      frame.x = width * i;
      frame.w = width;
      frame.h = height;
      frame.regx = regx;
      frame.regy = regy;
    }
    record.script = "function Idle() frames{1} end";
    record.MeasureFrames();
    AddFile(path, WriteAnimationXml(record).c_str());
    AddFile(base + ".png", test_support::EncodeFlatPng(static_cast<uint32_t>(width * frames),
                                                        static_cast<uint32_t>(height), colour));
    return path;
  }

  // Gives every picture and animation the log says could not be loaded a made-up one: an
  // animation of four 64 x 96 frames hanging from (32, 90), a 48 x 48 picture, or an 800 x
  // 600 one for backgrounds. Start a level once, call this, and the next level has art.
  void MakeUpMissingArt() {
    std::vector<std::string> made;
    for (const std::string& line : logCapture_.Messages()) {
      for (const std::string kind : {"cannot load animation '", "cannot load picture '"}) {
        const size_t at = line.find(kind);
        if (at == std::string::npos) continue;
        const size_t start = at + kind.size();
        std::string name = line.substr(start, line.find('\'', start) - start);
        if (name.rfind("assets/", 0) == 0) name = name.substr(7);
        if (std::find(made.begin(), made.end(), name) != made.end()) continue;
        made.push_back(name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
          AddAnimation(name, 4, 64, 96, 32, 90);
        else if (name.find("backgrounds") != std::string::npos)
          AddPicture(name, 800, 600);
        else
          AddPicture(name, 48, 48);
      }
    }
  }

  // One turn of the program's loop after `ms` milliseconds: every clock moves, the sprites'
  // animations run, and the window manager's idle event runs the top screen's tasks (the
  // level's 20-ms update among them).
  void Step(int ms = TGame::kUpdatePeriodMs) {
    record_->time += static_cast<uint32_t>(ms);
    time_.Advance(ms);
    host_->now += static_cast<uint32_t>(ms);
    platform_->GetTaskList()->Run(kIdlePass);
    tasks_.Run(kIdlePass);
    Send(kEventIdle);
  }
  void StepFor(int ms) {
    for (int done = 0; done < ms; done += TGame::kUpdatePeriodMs) Step();
  }
  // Steps until `done` holds, for at most `maxMs`; answers whether it came to hold.
  template <class Done>
  bool StepUntil(Done done, int maxMs = 30000) {
    for (int ms = 0; ms < maxMs; ms += TGame::kUpdatePeriodMs) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // The story level (or, for venue 0, the endless table 1) as the main menu starts it: the
  // player's venue and level are stored, the game data is run and the level script pushed;
  // then the level loads (ten updates) and shows its intro. Answers the level window.
  TGame& StartLevel(int venue = 1, int level = 1, bool endless = false) {
    TGameProfile* profile = GetGameProfile();
    profile->SetCurrentGameMode(endless ? 1 : 0);
    profile->SetPlayerInt("currentMap", venue);
    profile->SetPlayerInt("currentLevel", level);
    EXPECT_TRUE(script_->RunScript("scripts/gymdata.lua"));
    str script;
    if (endless)
      script.Printf("assets/scripts/definitions/levels/arcade%d.lua", venue);
    else
      script.Printf("assets/scripts/definitions/levels/level%d.%d.lua", venue, level);
    manager_->PushDialog(script, "", "", "");
    TGame* game = Game();
    EXPECT_NE(game, nullptr) << "the level script made no GameWindow";
    if (!game) {
      // Nothing sensible can follow: show what the scripts logged and stop.
      for (const std::string& line : logCapture_.Messages()) std::fprintf(stderr, "log: %s\n", line.c_str());
      std::abort();
    }
    for (int i = 0; i < 20 && game->Model().GetState() == kLevelLoading; ++i) Step();
    Step();  // the intro's first update attaches the dialog
    return *game;
  }

  // The level window of the top screen, or null.
  TGame* Game() {
    TModalWindow* top = manager_->GetTopModal();
    TWindow* window = top ? top->FindChild(str("GameWindow"), -1) : nullptr;
    return window && window->IsKindOf(ClassIdOf(&TGame::ClassId)) ? static_cast<TGame*>(window) : nullptr;
  }

  // A level button's message, as the dialog's buttons send it.
  void SendButton(const char* name) {
    TMessage message(kLevelButtonMessage, str(name), nullptr);
    Game()->HandleMessage(&message);
  }

  // Leaves the intro through its button; play begins.
  void StartPlay() {
    SendButton("lets_workout");
    Step();
  }

  // Level 1.1 in play with made-up art for everything it shows: a first start learns what
  // is missing, the second has it.
  TGame& PlayWithArt() {
    StartLevel(1, 1);
    MakeUpMissingArt();
    manager_->PopModal();
    Step();
    TGame& game = StartLevel(1, 1);
    StartPlay();
    return game;
  }

  // The player's number under the key in her profile (the default when there is none).
  int Pref(const char* key, int defaultValue = -1) { return GetGameProfile()->GetPlayerInt(key, defaultValue); }
  void SetPref(const char* key, int value) { GetGameProfile()->SetPlayerInt(key, value); }

  // Every customer leaves the level at once.
  void EmptyTheGym(TGame& game) {
    const TGame::CustomerList customers = game.Model().GetCustomers();
    for (const auto& customer : customers) game.Model().RemoveCustomer(customer);
  }

  // Draws the level window as the window manager does (its scene, then its overlay) inside
  // a frame of the renderer; answers the display calls of that frame.
  std::vector<std::string> DrawLevel(TGame* game = nullptr) {
    if (!game) game = Game();
    auto* backEnd = dynamic_cast<test_support::RecordingBackEnd*>(TRenderer::GetInstance()->GetBackEnd());
    if (backEnd) backEnd->calls.clear();
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->BeginDraw(false)) {
      game->Draw();
      game->PostDraw();
      renderer->EndDraw(false);
    }
    return backEnd ? backEnd->calls : std::vector<std::string>{};
  }

  test_support::LogCapture& Log() { return logCapture_; }
  bool Logged(const std::string& fragment) const {
    for (const std::string& line : logCapture_.Messages())
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  class StateHost : public TGameStateHost {
   public:
    lua_State* GetScriptState() override { return L; }
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
    lua_State* L = nullptr;
  };

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  std::optional<test_support::ScopedWorkingFolder> inProject_;  // on the game's own data
  TDisplayBackEndFactory previousFactory_;
  GymClockRecord* record_ = nullptr;
  std::unique_ptr<TPlatform> platform_;
  StateHost stateHost_;
  TGameStateHost* previousStateHost_ = nullptr;
  RecordingStateHandler* states_ = nullptr;  // owned by the game-state store
  std::unique_ptr<GameAssetMapsScope> assetMaps_;
  TGameAssetSource previousSource_;
};

}  // namespace gym_test
