#pragma once
// TPlatformImpl: the system half of the application object (see core/app/platform_record.h).
// One record, built by the runner before TPlatform, that holds the single-instance lock, the
// version strings, the application clock's start and the window's state flags, which the
// event pump turns into events. It is made of focused parts:
//   main_window.h        the main window: class, making, title, clipboard, end
//   shell_folders.h      the executable's, start-up, per-user, common and desktop folders
//   event_translation.h  one window message to one engine event
//   pointer_thread.h     the pointer thread and the services it reads
// and its own code over three files: platform_impl.cpp (construction, display, services),
// window_procedure.cpp (the window's messages) and event_pump.cpp (GetEvent).
//
// The program runs as a top-level window of its own or, given a host window ("-wnd="), as a
// child inside it (embedded). In the hosted mode ("-pq=") a portal page owns the game: full
// screen requests go to the host window and the loss of the host ends the program. A host
// that is a program of its own (a portal page's player) hands over a channel instead of a
// window: "-wnd=" then names the channel, and the game keeps its own top-level window.
//
// The display, the sound manager and the window manager belong to the engine (engine.h);
// the record only keeps plain pointers to them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/shell/event_translation.h"
#include "backend/shell/main_window.h"
#include "backend/shell/pointer_thread.h"
#include "backend/shell/shell_folders.h"
#include "core/render/shell_display.h"
#include "core/sound/sound_manager_interface.h"
#include "core/ui/shell_window_manager.h"
#include "backend/shell/version_info.h"
#include "core/app/platform_record.h"
#include "core/base/str.h"
#include "platform/api/host_channel.h"
#include "platform/api/shell.h"
#include "platform/api/window_system.h"

class TPlatformImpl : public TPlatformRecord {
 public:
  // The pointer thread's pace.
  static constexpr int kPointerFollowMs = TPointerThread::kFollowMs;
  static constexpr int kPointerIdleMs = TPointerThread::kIdleMs;
  // Wakes the event pump while the window is idle.
  static constexpr uint32_t kWakeTimerMs = 250;
  static constexpr uintptr_t kWakeTimerId = 1;
  // The main window as created, before the display sizes it.
  static constexpr int kInitialWidth = TMainWindow::kInitialWidth;
  static constexpr int kInitialHeight = TMainWindow::kInitialHeight;

  // Takes the single-instance lock unless told to skip it: when another instance runs, it
  // is asked to come to the front and this program ends with code 0. The instance handle
  // and show command of the program's entry have no use here: the display shows the window.
  TPlatformImpl(uintptr_t instance, const str& commandLine, int showCommand, bool skipSingleInstance,
                const TVersionInfo& version = ProgramVersionInfo());
  ~TPlatformImpl() override;

  // Start-up state the runner sets ------------------------------------------------------
  void SetExternalParent(platform::WindowHandle parent) { externalParent_ = parent; }
  platform::WindowHandle ExternalParent() const { return externalParent_; }
  void SetEmbedded(bool on) { embedded_ = on; }
  bool IsEmbedded() const { return embedded_; }
  void SetAxTest(bool on) { axTest_ = on; }
  bool IsAxTest() const { return axTest_; }
  // The per-user, common and desktop folders from the game name, then "-wd=".
  void ResolveFolders();
  bool IsHostedMode() const;
  // The channel to a hosting program, when "-wnd=" named one rather than a window. Events
  // from it reach the game-state store as "windowmessage" on every call of the event pump.
  void SetHostChannel(std::unique_ptr<platform::HostChannel> channel) { hostChannel_ = std::move(channel); }
  platform::HostChannel* GetHostChannel() const { return hostChannel_.get(); }

  // The portal host link's needs ---------------------------------------------------------
  // One record of a message to the host: over the host channel, else posted to the host
  // window as a user message. Dropped when there is no host.
  void PostToHost(uint32_t first, uint32_t second);
  // True when a host was given and has gone (its window destroyed or its channel hung up).
  bool HostGone();
  // True when a host was given and is still there.
  bool HasHost() { return (hostChannel_ || externalParent_ != 0) && !HostGone(); }
  // The game's pointer hidden and the system's arrow shown, while the host holds the game.
  void ShowHostPointer();
  // The game's remembered pointer picture back, shown and applied.
  void RestoreGamePointer();

  // Services beside the shell; each may be absent (null) -----------------------------------
  // None is owned: the engine that the runner builds owns them and sets null here before it
  // deletes one. The pointer thread pauses while the display or the window manager changes.
  void SetShellDisplay(TShellDisplay* display);
  TShellDisplay* GetShellDisplay() const { return pointerThread_.Display(); }
  void SetSoundManager(TSoundManagerInterface* sound) { sound_ = sound; }
  void SetShellWindowManager(TShellWindowManager* manager);
  TShellWindowManager* GetShellWindowManager() const { return windowManager_; }
  // The display back end asks for a rebuild of render targets (event 17).
  void NotifyDisplayReset() { displayResetPending_ = true; }
  // Stops the pointer thread for good: it reads the window manager and the display, so the
  // engine's teardown stops it before either goes.
  void StopPointerThread();

  // Facts ---------------------------------------------------------------------------------
  platform::WindowHandle MainWindow() const override { return window_.Handle(); }
  const str& ClassName() const { return className_; }
  const str& MutexName() const { return mutexName_; }
  const str& ExecutableFolder() const { return folders_.ExecutableFolder(); }
  const str& StartupFolder() const { return folders_.StartupFolder(); }
  const str& CommandLine() const { return commandLine_; }
  const str& GameName() const { return gameName_; }
  bool IsUtf8Mode() const { return utf8Mode_; }
  // (scale x, embedded): the view scale of an embedded window, 1 otherwise.
  float GetViewScale(bool* embedded) const override;
  bool IsActive() const { return active_; }
  bool IsApplicationActive() const { return applicationActive_; }
  bool IsMinimised() const { return minimised_; }
  bool IsPointerVisible() const { return pointerVisible_; }
  bool IsPointerThreadRunning() const { return pointerThread_.IsRunning(); }
  int PointerThreadTurns() const { return pointerThread_.TurnCount(); }
  // One turn of the pointer thread; answers the sleep before the next.
  int PointerTurn() { return pointerThread_.Turn(); }

  // The window procedure of the main window.
  intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  // TPlatformRecord ----------------------------------------------------------------------
  uint32_t Timer() override;
  str UserFolder() override { return folders_.UserFolder(); }
  str CommonFolder() override { return folders_.CommonFolder(); }
  str DesktopFolder() override { return folders_.DesktopFolder(); }
  str FileVersion() override { return version_; }
  str ProductName() override { return productName_; }
  str InternalName() override { return buildTag_; }
  void OnSetting(const str& key, const str& value) override;
  bool CreateMainWindow() override;
  void SetWindowTitle(const str& utf8Title) override;
  bool IsForeground() override;
  bool SetFullScreen(bool on) override;
  bool IsFullScreen() override;
  bool WindowFitsDesktop() override;
  void SetDisplay(int width, int height, bool fullScreen) override;
  void OnPointerShown(bool shown) override { pointerVisible_ = shown; }
  void SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag) override;
  void GetEvent(TEvent& event) override;
  void PostQuit(int exitCode) override;
  void OpenBrowser(const str& url) override;
  bool SetClipboardText(const str& text) override;
  str GetClipboardText() override;

 private:
  // The built-in pointer picture as a simple texture; null when it cannot be loaded.
  std::shared_ptr<TTexture> SystemPointerTexture();

  // Window procedure helpers (window_procedure.cpp).
  void SetActive(bool active, bool forced);
  void SetApplicationActive(bool active);
  void OnWindowPosChanging(platform::WindowPos& request);
  void OnWindowPosChanged(const platform::WindowPos& placed);
  // Keeps a full-screen window in front (the idle pump's turn).
  void KeepInFront();

  // What the event translator asks of the record.
  class TranslatorContext : public TEventTranslator::Context {
   public:
    explicit TranslatorContext(TPlatformImpl& record) : record_(record) {}
    platform::WindowHandle MainWindow() override { return record_.window_.Handle(); }
    bool HasExternalParent() override { return record_.externalParent_ != 0; }
    bool IsEmbedded() override { return record_.embedded_; }
    bool IsUtf8Mode() override { return record_.utf8Mode_; }
    uint32_t Now() override { return record_.Timer(); }
    TPointerPosition PointerPosition() override { return record_.PointerPosition(); }
    bool IsInputBlocked() override;
    bool IsMovieShowing() override { return record_.MovieShowing(); }
    bool ToggleFullScreen() override;
    bool IsDisplayFullScreen() override { return record_.DisplayFullScreen(); }

   private:
    TPlatformImpl& record_;
  };

  // Event pump helpers (event_pump.cpp).
  void IdleTurn();
  // Hands what the host channel holds to the game-state store.
  void ReceiveHostEvents(class TGameState* store);
  // In the second portal mode and the hosted mode the game ends with its host.
  bool HostLossEndsGame();
  void StopDisplayWhenInactive();

  // Services with the answers that stand in while a service is missing.
  bool DisplayReady();
  bool DisplayFullScreen();
  TPointerPosition PointerPosition();
  bool MovieShowing();
  void SoundSetActive(bool active);

  // Construction and start-up state.
  str commandLine_;
  bool embedded_ = false;
  bool axTest_ = false;
  float viewScaleX_ = 1.0f;
  float viewScaleY_ = 1.0f;
  bool pointerVisible_ = true;
  std::shared_ptr<TTexture> pointerTexture_;
  int pointerHotX_ = 0;
  int pointerHotY_ = 0;
  // The built-in pointer, loaded on its first use; tried once.
  std::shared_ptr<TTexture> systemPointerTexture_;
  bool systemPointerTried_ = false;

  // The window's state flags, set by the window procedure (and the display), consumed one
  // per call by the event pump.
  bool displayResetPending_ = false;
  bool active_ = true;
  bool activationChanged_ = false;
  bool closeRequested_ = false;
  bool applicationActive_ = true;
  bool applicationActivationChanged_ = false;
  bool minimised_ = false;
  bool redrawPending_ = false;
  bool minimisedByPlacement_ = false;

  TShellFolders folders_;

  uint32_t startTime_ = 0;
  int32_t timeOffset_ = 0;

  bool pointerLeftPending_ = false;

  // The event pump's own state.
  bool firstEventDone_ = false;
  TranslatorContext translatorContext_{*this};
  TEventTranslator translator_{translatorContext_};

  TMainWindow window_;
  platform::WindowHandle externalParent_ = 0;
  std::unique_ptr<platform::HostChannel> hostChannel_;
  bool fullScreenRequestedFromHost_ = false;
  bool displaySetOnce_ = false;
  int displayWidth_ = 0;
  int displayHeight_ = 0;

  str gameName_;
  str version_;
  str productName_;
  str buildTag_;
  bool utf8Mode_ = false;
  str className_;
  str mutexName_;
  std::unique_ptr<platform::InstanceLock> instanceLock_;

  TSoundManagerInterface* sound_ = nullptr;
  TShellWindowManager* windowManager_ = nullptr;  // the main thread's view; the pointer thread has its own
  TPointerThread pointerThread_;
};
