#pragma once
// TEngine: the one owner of the running engine. The runner builds one around the platform
// record; it holds the engine's objects as members in the order they depend on each other,
// so they are destroyed in the reverse order by construction:
//
//   application object (with the record, the asset manager, the string table, the task lists)
//   game-state store (made on first use once its host is installed; deleted here)
//   the application object's instance (cleared as a teardown step)
//   renderer with its display handler
//   glyph rasterizer (in the render services)
//   sound manager
//   the platform task list (emptied as a teardown step)
//   window script (its windows' buttons hold its functions, so it outlives them)
//   window manager with its root screen
//
// The teardown therefore runs: pointer thread stopped, window manager, window script, task
// list emptied,
// sound manager, glyph rasterizer, renderer, instance cleared, game-state store, then the
// application object (string table, asset manager, record, settings and file names).
//
// The application object and the record keep plain pointers to the parts they hand out or
// call; each part is detached from them just before it is deleted.

#include <functional>
#include <memory>

#include "core/app/engine_services.h"
#include "core/render/render_services.h"
#include "backend/shell/shell_portal_host.h"
#include "core/script/game_state_host.h"

class TPlatform;
class TPlatformImpl;
class TRenderer;
class TShellWindowManagerAdapter;
class TSoundManager;
class TSoundManagerInterface;
class TShellWindowManager;
class TWindowScript;

class TEngine : public TEngineServices {
 public:
  // Registers the render module's asset loaders, builds the application object on the
  // record, installs the game-state store's host, makes the window manager and installs
  // the window script in it.
  // `fastFrames`: frames are paced for the foreground even in the background.
  TEngine(std::unique_ptr<TPlatformImpl> record, bool fastFrames);
  // Stops the pointer thread, then the members go in reverse order.
  ~TEngine() override;
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  TPlatform& Application() const { return *application_; }
  TPlatformImpl& Record() const { return *record_; }

  // Makes the renderer with its display back end; a back end that is also the shell's
  // display reaches the record.
  void StartRenderer();

  // TEngineServices.
  bool StartSoundManager() override;
  // The first call makes the root screen and installs it into the window manager; then the
  // render services set the display.
  void SetDisplay(int width, int height, bool fullScreen) override;
  void ShowPointer(bool show) override;
  bool IsPresentDone() override;
  void OnOutOfVideoMemory() override;

 private:
  // A step of the teardown that is not an object's destruction, run at its place in the
  // member order.
  class TeardownStep {
   public:
    explicit TeardownStep(std::function<void()> step) : step_(std::move(step)) {}
    ~TeardownStep() {
      if (step_) step_();
    }
    TeardownStep(const TeardownStep&) = delete;
    TeardownStep& operator=(const TeardownStep&) = delete;

   private:
    std::function<void()> step_;
  };

  // One object the engine owns. `detach` runs just before the object is deleted, so the
  // plain pointers others keep to it are cleared first.
  template <class T>
  class Part {
   public:
    explicit Part(std::function<void()> detach) : detach_(std::move(detach)) {}
    ~Part() {
      if (object_ && detach_) detach_();
      object_.reset();
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    void Set(std::unique_ptr<T> object) { object_ = std::move(object); }
    T* Get() const { return object_.get(); }

   private:
    std::function<void()> detach_;
    std::unique_ptr<T> object_;
  };

  // The game-state store's host: the window manager's script state and the sound
  // manager's master volume, while they exist.
  class GameStateHost : public TGameStateHost {
   public:
    lua_State* GetScriptState() override;
    float GetMasterVolume() override;
    void SetMasterVolume(float volume) override;

    TShellWindowManager* windowManager = nullptr;
    TSoundManagerInterface* sound = nullptr;

   private:
    float volumeWithoutSound_ = 1.0f;
  };

  void AttachWindowManager(TShellWindowManagerAdapter* manager);
  void AttachSoundManager(TSoundManager* manager);

  std::unique_ptr<TPlatform> application_;
  TPlatformImpl* record_ = nullptr;  // the application object's
  GameStateHost gameStateHost_;
  // The portal host link's handlers live in the store and reach the record through it.
  std::unique_ptr<TShellPortalHost> portalHost_;
  TeardownStep gameState_;
  TeardownStep instance_;
  Part<TRenderer> renderer_;
  TRenderServices renderServices_;
  // Text blocks keep plain pointers to cached fonts: the cache empties after the windows
  // and tasks that hold text are gone.
  TeardownStep fontCache_;
  Part<TSoundManager> soundManager_;
  TeardownStep taskList_;
  Part<TWindowScript> windowScript_;
  Part<TShellWindowManagerAdapter> windowManager_;
  bool screenMade_ = false;
};
