#pragma once
// TPlatform: the one global application object. Game code and every engine part reach
// the running system through it: the settings store, the application clock, the asset
// manager, the string table, the platform's task list, the random generator, and through
// its platform record (platform_record.h) the window manager, the sound manager, the
// event pump and the main window's services.
//
// The application runner builds it on top of a platform record and deletes it after the
// game's main function returns. The settings store (settings.h) outlives it in both
// directions: it is usable before construction and is cleared by the shutdown.

#include <cstdint>
#include <memory>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/io/machine_identity.h"

class TAssetManager;
class TPlatformRecord;
class TQzMiniVecDraw;
class TSoundManager;
class TStringTable;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;
struct TEvent;

class TPlatform {
 public:
  // Takes ownership of the record and builds the application object: defaults, the
  // random generator, the window script, "computerid", "::assets/settings.xml", the
  // folders, the file index, the string tables, the version settings.
  explicit TPlatform(std::unique_ptr<TPlatformRecord> record);
  // The shutdown: see Shutdown.
  ~TPlatform();
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  // The object, or null before construction and after the shutdown.
  static TPlatform* GetInstance();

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
  void GetEvent(TEvent& event);
  void PostQuit(int exitCode);
  void OpenBrowser(const str& url);
  bool SetClipboardText(const str& text);
  str GetClipboardText();
  void SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag);

  // On the first call creates the root screen; then sets the display and makes
  // (0, 0, width, height) the renderer's clip rectangle.
  void SetDisplay(int width, int height, bool fullScreen);
  // Shows or hides the pointer; a call that changes nothing does nothing.
  void ShowMouse(bool show);
  // The display back end's answers.
  bool IsPresentDone();
  void OnOutOfVideoMemory();

  // Services.
  TStringTable* GetStringTable() const { return stringTable_.get(); }
  TWindowManager* GetWindowManager() const;
  TAssetManager* GetAssetManager() const { return assetManager_.get(); }
  TSoundManager* GetSoundManager() const;  // null until started
  bool StartSoundManager();
  TTaskList* GetTaskList() const { return taskList_.get(); }
  TTaskList* GetListenerTaskList() const { return listeners_.get(); }
  TPlatformRecord* GetRecord() const { return record_.get(); }
  // The glyph rasterizer: made when the display is first set, null before.
  TQzMiniVecDraw* GetGlyphRasterizer() const { return glyphRasterizer_.get(); }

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
  // The teardown in its fixed order; see the destructor.
  void Shutdown();

  std::unique_ptr<TTaskList> listeners_;
  std::unique_ptr<TPlatformRecord> record_;
  std::unique_ptr<TAssetManager> assetManager_;
  std::unique_ptr<TStringTable> stringTable_;
  std::unique_ptr<TTaskList> taskList_;
  std::unique_ptr<TQzMiniVecDraw> glyphRasterizer_;
  TRandom random_;
  str gameName_;
  str version_;
  bool screenCreated_ = false;
  bool pointerShown_ = true;
};

// Fills the record with a fresh GUID.
void NewGuidWrap(TGuid& guid);
