#include "backend/shell/engine.h"

#include "backend/shell/platform_impl.h"
#include "backend/shell/shell_window_manager_adapter.h"
#include "backend/sound/sound_manager.h"
#include "core/app/platform.h"
#include "core/base/task_list.h"
#include "core/render/display_back_end.h"
#include "core/render/renderer.h"
#include "core/render/shell_display.h"
#include "core/script/game_state.h"
#include "core/ui/movie_host.h"
#include "core/ui/screen.h"
#include "core/ui/text_font_cache.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

namespace {

std::unique_ptr<TPlatform> BuildApplication(std::unique_ptr<TPlatformImpl> record) {
  // Asset maps find the picture, animation and model loaders from the start.
  RegisterRenderAssetLoaders();
  return std::make_unique<TPlatform>(std::move(record));
}

}  // namespace

TEngine::TEngine(std::unique_ptr<TPlatformImpl> record, bool fastFrames)
    : application_(BuildApplication(std::move(record))),
      record_(static_cast<TPlatformImpl*>(application_->GetRecord())),
      gameState_([this] {
        TGameState::Shutdown();
        platform::Service<TGameStateHost>::Uninstall(&gameStateHost_);
        platform::Service<TPortalHost>::Uninstall(portalHost_.get());
      }),
      // The application object stays until after the store (its string table and asset
      // manager go later), but it stops being the installed instance before the store goes.
      instance_([this] { TPlatform::ClearInstance(application_.get()); }),
      // The display handler goes with the renderer (its back end): the record stops
      // reaching it first.
      renderer_([this] { record_->SetShellDisplay(nullptr); }),
      renderServices_(*application_),
      fontCache_([] { ClearFontCache(); }),
      soundManager_([this] { AttachSoundManager(nullptr); }),
      // Tasks (scripts among them) go after the windows they drive and before the sound
      // manager their sounds play on.
      taskList_([this] { application_->GetTaskList()->Clear(); }),
      // The window manager has gone (and let go of the script) before the script goes.
      windowScript_(nullptr),
      windowManager_([this] { AttachWindowManager(nullptr); }) {
  application_->AttachEngine(this);
  // The game-state store may exist from here on, with the application.
  platform::Service<TGameStateHost>::Install(&gameStateHost_);
  portalHost_ = std::make_unique<TShellPortalHost>(*record_);
  platform::Service<TPortalHost>::Install(portalHost_.get());
  windowManager_.Set(std::make_unique<TShellWindowManagerAdapter>(fastFrames));
  AttachWindowManager(windowManager_.Get());
  // Text drawn into a texture shows on the screen with the next frame.
  renderServices_.SetRedrawRequest([this] {
    if (TShellWindowManagerAdapter* manager = windowManager_.Get()) manager->RequestRedraw();
  });
  windowScript_.Set(std::make_unique<TWindowScript>());
  // Movies play through the system's movie player (none on Linux: splashes show their image).
  windowScript_.Get()->SetMovieFactory(MovieHostFactory());
  if (TWindowManager* manager = windowManager_.Get()->GetWindowManager()) {
    manager->SetScript(windowScript_.Get());
    manager->SetLabelLookup(application_->HasMainStrings());
  }
}

TEngine::~TEngine() {
  // Not an object's destruction: the pointer thread reads the window manager and the
  // display, so it stops before the first member goes.
  record_->StopPointerThread();
  application_->AttachEngine(nullptr);
}

void TEngine::AttachWindowManager(TShellWindowManagerAdapter* manager) {
  record_->SetShellWindowManager(manager);
  application_->AttachWindowManager(manager ? manager->GetWindowManager() : nullptr);
  gameStateHost_.windowManager = manager;
}

void TEngine::AttachSoundManager(TSoundManager* manager) {
  record_->SetSoundManager(manager);
  application_->AttachSoundManager(manager);
  gameStateHost_.sound = manager;
}

void TEngine::StartRenderer() {
  if (renderer_.Get() != nullptr) return;
  renderer_.Set(std::make_unique<TRenderer>());
  TRenderer* renderer = renderer_.Get();
  if (auto* display = dynamic_cast<TShellDisplay*>(renderer->GetBackEnd())) record_->SetShellDisplay(display);
}

bool TEngine::StartSoundManager() {
  if (soundManager_.Get() == nullptr) {
    auto manager = std::make_unique<TSoundManager>();
    manager->SetMainWindow(record_->MainWindow());
    soundManager_.Set(std::move(manager));
    AttachSoundManager(soundManager_.Get());
  }
  return soundManager_.Get()->Start();
}

void TEngine::SetDisplay(int width, int height, bool fullScreen) {
  if (!screenMade_) {
    screenMade_ = true;
    TWindowManager* manager = application_->GetWindowManager();
    if (manager != nullptr && manager->GetScreen() == nullptr) {
      auto owned = std::make_unique<TScreen>();
      TScreen* screen = owned.get();
      manager->SetScreen(std::move(owned));
      screen->SetSize(width, height);
    }
  }
  renderServices_.SetDisplay(width, height, fullScreen);
}

void TEngine::ShowPointer(bool show) { renderServices_.ShowPointer(show); }
bool TEngine::IsPresentDone() { return renderServices_.IsPresentDone(); }
void TEngine::OnOutOfVideoMemory() { renderServices_.OnOutOfVideoMemory(); }

// Game-state host -----------------------------------------------------------------------------

lua_State* TEngine::GameStateHost::GetScriptState() {
  return windowManager ? windowManager->GetScriptState() : nullptr;
}

float TEngine::GameStateHost::GetMasterVolume() { return sound ? sound->GetMasterVolume() : volumeWithoutSound_; }

void TEngine::GameStateHost::SetMasterVolume(float volume) {
  if (sound) {
    sound->SetMasterVolume(volume);
  } else {
    volumeWithoutSound_ = volume;
  }
}
