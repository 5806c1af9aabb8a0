// The engine the runner builds: the order it tears the running system down in, the root
// screen of the first display setting, the sound manager it makes on the first start, the way
// a sound's out-of-video-memory report finds the display, and the game-state store's host over
// its parts.
#include "backend/shell/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/shell/platform_impl.h"
#include "backend/sound/sound_manager.h"
#include "backend/sound/sound_report.h"
#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/asset/asset_manager.h"
#include "core/base/task.h"
#include "core/base/task_list.h"
#include "core/io/file_names.h"
#include "core/render/glyph_rasterizer.h"
#include "core/render/renderer.h"
#include "core/script/game_state.h"
#include "core/sound/sound_back_end.h"
#include "core/sound/sound_spooler.h"
#include "core/ui/modal_window.h"
#include "core/ui/text_font_cache.h"
#include "core/ui/window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "core/script/lua_function.h"
#include "platform/headless/headless_audio.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/core/render/recording_back_end.h"

namespace shell_test {
namespace {

using Calls = std::vector<std::string>;

// The teardown as the observers below saw it, each step with what was still there.
Calls gTeardown;

const char* YesNo(bool on) { return on ? "yes" : "no"; }

// The state of the parts that cannot watch their own end, seen from the step that notes it.
std::string Snapshot(TPlatformImpl* record) {
  TPlatform* application = TPlatform::GetInstance();
  std::string text;
  if (record) text += std::string(" pointer thread ") + YesNo(record->IsPointerThreadRunning());
  text += std::string(" sound ") + YesNo(GetSoundBackEnd() != nullptr);
  text += std::string(" rasterizer ") + YesNo(application && application->GetGlyphRasterizer());
  text += std::string(" renderer ") + YesNo(TRenderer::Exists());
  text += std::string(" fonts ") + YesNo(FontCacheSize() > 0);
  text += std::string(" instance ") + YesNo(application != nullptr);
  text += std::string(" assets ") + YesNo(GetAssetManager() != nullptr);
  text += std::string(" settings ") + YesNo(TPlatform::GetConfig("gamename", "").length() > 0);
  return text;
}

TPlatformImpl* gRecord = nullptr;

class NotingWindow : public TWindow {
 public:
  ~NotingWindow() override { gTeardown.push_back("window:" + Snapshot(gRecord)); }
};

class NotingTask : public TTask {
 public:
  ~NotingTask() override { gTeardown.push_back("task:" + Snapshot(nullptr)); }
  bool Run() override { return true; }
};

class NotingBackEnd : public test_support::RecordingBackEnd {
 public:
  ~NotingBackEnd() override { gTeardown.push_back("renderer:" + Snapshot(nullptr)); }
};

// Streams go with the sound manager that holds them, and their spooler with them.
class NotingSpooler : public TStreamSpooler {
 public:
  bool Read(uint32_t, uint8_t*, uint32_t* bytesRead, bool) override { return *bytesRead = 0, false; }
  void Seek(double) override {}
  double Length() override { return 0.0; }
  void Release() override {
    gTeardown.push_back("sound:" + Snapshot(nullptr));
    delete this;
  }
};

class NotingHandler : public TGameStateHandler {
 public:
  ~NotingHandler() override { gTeardown.push_back("game state:" + Snapshot(nullptr)); }
  bool OnStateChange(const char*, const char*) override { return false; }
};

class NotingRecord : public TPlatformImpl {
 public:
  NotingRecord() : TPlatformImpl(0, str(""), 1, true) {}
  ~NotingRecord() override { gTeardown.push_back("record:" + Snapshot(nullptr)); }
};

class EngineTest : public ShellEnvironment {
 protected:
  void SetUp() override {
    ShellEnvironment::SetUp();
    previousAudio_ = platform::Service<platform::AudioSystem>::Install(&audio_);
    previousFactory_ = SetDisplayBackEndFactory([] { return std::make_unique<NotingBackEnd>(); });
    gTeardown.clear();
    TPlatform::SetConfig("gamename", "Zint Engine");
  }
  void TearDown() override {
    engine_.reset();
    TRenderer::Destroy();
    SetDisplayBackEndFactory(previousFactory_);
    platform::Service<platform::AudioSystem>::Install(previousAudio_);
    ClearSettings();
    ShellEnvironment::TearDown();
  }

  TEngine& Start(std::unique_ptr<TPlatformImpl> record = nullptr) {
    if (!record) record = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
    engine_ = std::make_unique<TEngine>(std::move(record), false);
    EXPECT_TRUE(engine_->Application().CreateMainWindow());
    return *engine_;
  }

  platform::HeadlessAudio audio_;
  platform::AudioSystem* previousAudio_ = nullptr;
  TDisplayBackEndFactory previousFactory_;
  std::unique_ptr<TEngine> engine_;
};

TEST_F(EngineTest, TheTeardownRunsInTheFixedOrderByConstruction) {
  auto record = std::make_unique<NotingRecord>();
  gRecord = record.get();
  TEngine& engine = Start(std::move(record));
  TPlatform& application = engine.Application();
  application.StartSoundManager();
  engine.StartRenderer();
  application.SetDisplay(800, 600, false);
  ASSERT_TRUE(engine.Record().IsPointerThreadRunning());
  application.GetWindowManager()->GetScreen()->AddChild(std::make_unique<NotingWindow>(), false);
  application.AddScriptTask(new NotingTask());
  ASSERT_NE(GetSoundBackEnd()->CreateStream(TSpoolerPtr(new NotingSpooler()), false, 0, nullptr), nullptr);
  TGameState::AddHandler(new NotingHandler());
  ASSERT_NE(TGameState::GetGameState(), nullptr);
  ASSERT_NE(GetFont(str("__DEFAULT")), nullptr);

  engine_.reset();
  gRecord = nullptr;

  // The pointer thread stops first; the window manager goes while every other part is there;
  // tasks before the sound manager, which goes before the glyph rasterizer, then the renderer;
  // the instance is cleared before the game-state store goes; the asset manager before the
  // record; the settings outlive the record. The font cache empties once no window, task or
  // sound holds text.
  const Calls expected = {
      "window: pointer thread no sound yes rasterizer yes renderer yes fonts yes instance yes assets yes settings yes",
      "task: sound yes rasterizer yes renderer yes fonts yes instance yes assets yes settings yes",
      "sound: sound yes rasterizer yes renderer yes fonts yes instance yes assets yes settings yes",
      "renderer: sound no rasterizer no renderer yes fonts no instance yes assets yes settings yes",
      "game state: sound no rasterizer no renderer no fonts no instance no assets yes settings yes",
      "record: sound no rasterizer no renderer no fonts no instance no assets no settings yes",
  };
  EXPECT_EQ(gTeardown, expected);
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  EXPECT_EQ(TGameState::GetGameState(), nullptr);
  EXPECT_EQ(GetGameStateHost(), nullptr);
  EXPECT_EQ(TPlatform::GetConfig("gamename", "cleared"), str("cleared"));
  EXPECT_EQ(FileNameMap().Size(), 0u);
}

TEST_F(EngineTest, TheFirstDisplaySettingMakesTheScreenOnceAtTheDisplaysSize) {
  TPlatform& application = Start().Application();
  TWindowManager* manager = application.GetWindowManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetScreen(), nullptr);

  application.SetDisplay(640, 480, false);
  TWindow* screen = manager->GetScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetName(), str("_screen_"));
  EXPECT_EQ(screen->GetWidth(), 640);
  EXPECT_EQ(screen->GetHeight(), 480);
  EXPECT_EQ(static_cast<TWindow*>(manager->GetTopModal()), screen);
  EXPECT_NE(application.GetGlyphRasterizer(), nullptr);

  application.SetDisplay(800, 600, false);
  EXPECT_EQ(manager->GetScreen(), screen);
  EXPECT_EQ(manager->ModalDepth(), 1u);
}

TEST_F(EngineTest, ASoundOutOfVideoMemoryReachesTheDisplayOnce) {
  TEngine& engine = Start();
  engine.StartRenderer();
  auto* backEnd = dynamic_cast<test_support::RecordingBackEnd*>(TRenderer::GetInstance()->GetBackEnd());
  ASSERT_NE(backEnd, nullptr);
  backEnd->calls.clear();
  ReportSoundError(platform::kAudioOutOfVideoMemory, "soundtest", "the sound is not played");
  ReportSoundError(platform::kAudioBufferLost, "soundtest", "the sound is not played");  // other failures stay in the sound layer
  EXPECT_EQ(backEnd->calls, (Calls{"OnOutOfVideoMemory()"}));
}

// A window that holds a script function, as buttons do.
class FunctionHoldingWindow : public TWindow {
 public:
  explicit FunctionHoldingWindow(lua_State* L) {
    lua_getglobal(L, "PushModal");
    function_ = std::make_unique<TLuaFunction>(L);
  }

 private:
  std::unique_ptr<TLuaFunction> function_;
};

TEST_F(EngineTest, TheWindowScriptIsInstalledInTheWindowManagerAndOutlivesItsWindows) {
  TPlatform& application = Start().Application();
  application.SetDisplay(800, 600, false);
  TWindowManager* manager = application.GetWindowManager();
  TWindowScript* script = manager->GetScript();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetCurrentWindow(), manager->GetScreen());
  EXPECT_EQ(GetGameStateHost()->GetScriptState(), script->GetState());
  EXPECT_FALSE(manager->GetLabelLookup()) << "no main string table in this test";
  EXPECT_EQ(script->DoLuaString("assert( type( GetState ) == 'function' and type( DoModal ) == 'function' )"), 0);

  // Deleting the window at the teardown releases the function into a state that still exists.
  manager->GetScreen()->AddChild(std::make_unique<FunctionHoldingWindow>(script->GetState()), false);
  engine_.reset();
}

TEST_F(EngineTest, TheFirstSoundStartMakesTheManagerAndTheVolumeReachesIt) {
  TPlatform& application = Start().Application();
  EXPECT_EQ(application.GetSoundManager(), nullptr);
  ASSERT_TRUE(application.StartSoundManager());
  TSoundManagerInterface* manager = application.GetSoundManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetSoundBackEnd(), dynamic_cast<TSoundBackEnd*>(manager));
  EXPECT_TRUE(application.StartSoundManager());
  EXPECT_EQ(application.GetSoundManager(), manager);

  GetGameStateHost()->SetMasterVolume(0.0f);  // the game state's "mute"
  EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(GetGameStateHost()->GetMasterVolume(), 0.0f);

  engine_.reset();
  EXPECT_EQ(GetSoundBackEnd(), nullptr);
}

TEST_F(EngineTest, WithoutAnOutputTheManagerStaysAndPlaysSilently) {
  platform::Service<platform::AudioSystem>::Install(nullptr);
  TPlatform& application = Start().Application();
  EXPECT_FALSE(application.StartSoundManager());
  EXPECT_NE(application.GetSoundManager(), nullptr);
  // A later output is found by a later start; the sound thread is not started twice.
  platform::Service<platform::AudioSystem>::Install(&audio_);
  EXPECT_TRUE(application.StartSoundManager());
}

TEST_F(EngineTest, MutingTheGameGoesThroughTheSoundManagersMasterVolume) {
  TPlatform& application = Start().Application();
  TGameState* store = TGameState::GetGameState();
  ASSERT_NE(store, nullptr);
  // Without a sound manager the host keeps the volume itself.
  store->SetState("mute", "1");
  EXPECT_FLOAT_EQ(GetGameStateHost()->GetMasterVolume(), 0.0f);
  store->SetState("mute", "0");
  EXPECT_FLOAT_EQ(GetGameStateHost()->GetMasterVolume(), 1.0f);

  application.StartSoundManager();
  application.GetSoundManager()->SetMasterVolume(0.8f);
  store->SetState("mute", "1");
  EXPECT_FLOAT_EQ(application.GetSoundManager()->GetMasterVolume(), 0.0f);
  store->SetState("mute", "0");
  EXPECT_FLOAT_EQ(application.GetSoundManager()->GetMasterVolume(), 0.8f);
}

// Text the rasterizer draws into a texture shows with the next frame: finishing a target asks
// the engine's window manager for a redraw, even in a still scene that wanted none.
TEST_F(EngineTest, DrawingTextIntoATextureAsksTheWindowManagerForARedraw) {
  TEngine& engine = Start();
  engine.StartRenderer();
  TPlatform& application = engine.Application();
  application.SetDisplay(800, 600, false);
  TWindowManager* manager = application.GetWindowManager();
  Clock().AdvanceMs(1000);
  TEvent idle;
  idle.type = kEventIdle;
  manager->HandleEvent(idle);  // a frame takes the redraw the new screen asked for
  ASSERT_FALSE(manager->IsRedrawRequested());

  TQzMiniVecDraw* rasterizer = application.GetGlyphRasterizer();
  ASSERT_NE(rasterizer, nullptr);
  std::vector<uint32_t> pixels(16 * 16, 0);
  TGlyphTarget target{pixels.data(), 16, 16, 16 * 4};
  rasterizer->Begin(2, 2, &target);
  EXPECT_FALSE(manager->IsRedrawRequested());
  rasterizer->Flush();
  EXPECT_TRUE(manager->IsRedrawRequested());
}

}  // namespace
}  // namespace shell_test
