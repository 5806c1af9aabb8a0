#pragma once
// TPlatform: the one global application object. Game code and every engine part reach
// the running system through it: the settings store, the application clock, the asset
// manager, the string table, the platform's task list, the random generator, through its
// platform record (platform_record.h) the event pump and the main window's services, and
// the engine's window manager, sound manager and glyph rasterizer.
//
// It owns only what lives at its own layer or below (the record, the asset manager, the
// string table, the task lists). The engine's objects belong to whoever built the engine
// (the application runner), which attaches them here without handing over ownership and
// takes the display work through TEngineServices (engine_services.h). The settings store
// (settings.h) outlives the object in both directions: it is usable before construction
// and is cleared when the object goes.

#include <cstdint>
#include <memory>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/io/machine_identity.h"

class TAssetManager;
class TEngineServices;
class TPlatformRecord;
class TQzMiniVecDraw;
class TSoundManagerInterface;
class TStringTable;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;
struct TEvent;

class TPlatform {
 public:
  // Takes ownership of the record and builds the application object: defaults, the
  // random generator, "computerid", "::assets/settings.xml", the folders, the file index,
  // the string tables, the version settings. It is the installed instance from its first
  // step on, so settings written while it is built reach the record and the log.
  explicit TPlatform(std::unique_ptr<TPlatformRecord> record);
  // Uninstalls the instance, then deletes the string table, the asset manager and the
  // record, clears the settings and the file names, and deletes the listener tasks.
  ~TPlatform();
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  // The object, or null before construction and after the shutdown.
  static TPlatform* GetInstance();
  // Clears the instance early: the engine's teardown does it before the game-state store
  // goes, while this object still holds what the store's handlers may read.
  static void ClearInstance(TPlatform* platform);

  // The settings store (settings.h); usable at any time.
  static void SetConfig(const str& key, const str& value);
  static str GetConfig(const str& key, const str& defaultValue);

  // Application time in milliseconds: the record's clock while the object exists, the
  // system's monotonic clock otherwise. The script language calls it GetTimer.
  static uint32_t Timer();
  // Suspends the calling thread.
  static void Sleep(int milliseconds);

  str GetGameName() const { return gameName_; }
  str GetVersionString() const { return version_; }

  // Main window and events (the record's).
  bool CreateMainWindow();
  void SetWindowTitle(const str& utf8Title);
  bool IsForeground();
  bool SetFullScreen(bool on);
  bool IsFullScreen();
  // Whether a window of the game's size fits inside the desktop: when it does not, full
  // screen cannot switch to a window.
  bool WindowFitsDesktop();
  void GetEvent(TEvent& event);
  void PostQuit(int exitCode);
  void OpenBrowser(const str& url);
  bool SetClipboardText(const str& text);
  str GetClipboardText();
  void SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag);

  // Display work goes to the attached engine (TEngineServices::SetDisplay); without one
  // only the record sets its display.
  void SetDisplay(int width, int height, bool fullScreen);
  // Shows or hides the pointer; a call that changes nothing does nothing.
  void ShowMouse(bool show);
  bool IsMouseShown() const { return pointerShown_; }
  // The display's answers, through the engine; false without one.
  bool IsPresentDone();
  // Forwarded once to the engine's display.
  void OnOutOfVideoMemory();

  // Services.
  TStringTable* GetStringTable() const { return stringTable_.get(); }
  TWindowManager* GetWindowManager() const { return windowManager_; }
  TAssetManager* GetAssetManager() const { return assetManager_.get(); }
  TSoundManagerInterface* GetSoundManager() const { return soundManager_; }  // null until started
  // Through the engine; false without one.
  bool StartSoundManager();
  TTaskList* GetTaskList() const { return taskList_.get(); }
  TTaskList* GetListenerTaskList() const { return listeners_.get(); }
  TPlatformRecord* GetRecord() const { return record_.get(); }
  // The glyph rasterizer: made when the display is first set, null before.
  TQzMiniVecDraw* GetGlyphRasterizer() const { return glyphRasterizer_; }
  // Whether "strings.xml" loaded: window labels are then looked up in the string table.
  bool HasMainStrings() const { return mainStringsLoaded_; }

  // The engine around the object. Nothing attached here is owned; whoever attaches a part
  // attaches null before deleting it.
  void AttachEngine(TEngineServices* engine) { engine_ = engine; }
  void AttachWindowManager(TWindowManager* manager) { windowManager_ = manager; }
  void AttachSoundManager(TSoundManagerInterface* manager) { soundManager_ = manager; }
  void AttachGlyphRasterizer(TQzMiniVecDraw* rasterizer) { glyphRasterizer_ = rasterizer; }

  // The platform task list takes ownership; RemoveTask hands a task back undeleted.
  void AddScriptTask(TTask* task);
  bool RemoveTask(TTask* task);
  // Pointer-image listeners, run by the display back end after each present.
  void AddMouseTextureListener(TTask* task);

  // The next value of the application's MT19937 generator.
  uint32_t Rand();

  // The settings store's hook while the object exists: "memorymax" reaches the log,
  // every pair reaches the record.
  void OnSetting(const str& key, const str& value);

 private:
  void SeedRandom();
  void LoadSettingsFile();
  void LoadStringTables();

  std::unique_ptr<TTaskList> listeners_;
  std::unique_ptr<TPlatformRecord> record_;
  std::unique_ptr<TAssetManager> assetManager_;
  std::unique_ptr<TStringTable> stringTable_;
  std::unique_ptr<TTaskList> taskList_;
  TRandom random_;
  str gameName_;
  str version_;
  bool pointerShown_ = true;
  bool mainStringsLoaded_ = false;

  TEngineServices* engine_ = nullptr;
  TWindowManager* windowManager_ = nullptr;
  TSoundManagerInterface* soundManager_ = nullptr;
  TQzMiniVecDraw* glyphRasterizer_ = nullptr;
};

// Fills the record with a fresh GUID.
void NewGuidWrap(TGuid& guid);
