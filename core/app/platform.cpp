#include "core/app/platform.h"

#include <cstdlib>

#include "core/app/engine_services.h"
#include "core/app/event.h"
#include "core/app/platform_record.h"
#include "core/app/settings.h"
#include "core/asset/asset_manager.h"
#include "core/base/app_time.h"
#include "core/base/log.h"
#include "core/base/task_list.h"
#include "core/io/file_index.h"
#include "core/io/file_names.h"
#include "core/io/string_table.h"
#include "core/io/xml_node.h"
#include "platform/api/os.h"
#include "platform/api/service.h"

namespace {

using Instance = platform::Service<TPlatform>;

constexpr const char* kDefaultGameName = "Fernhollow Application";
constexpr const char* kDefaultMemoryMax = "100000000";

}  // namespace

TPlatform* TPlatform::GetInstance() { return Instance::Get(); }

void TPlatform::ClearInstance(TPlatform* platform) {
  Instance::Uninstall(platform);
  SetAppTimeSource(nullptr);
}

uint32_t TPlatform::Timer() {
  TPlatform* instance = Instance::Get();
  if (instance != nullptr && instance->record_) return instance->record_->Timer();
  return static_cast<uint32_t>(platform::os().MonotonicMs());
}

void TPlatform::Sleep(int milliseconds) {
  TPlatform* instance = Instance::Get();
  if (instance != nullptr && instance->record_) {
    instance->record_->Sleep(milliseconds);
  } else {
    platform::os().SleepMs(milliseconds);
  }
}

// Construction -----------------------------------------------------------------------------

TPlatform::TPlatform(std::unique_ptr<TPlatformRecord> record) {
  // From here on every setting written also reaches the record and the log.
  listeners_ = std::make_unique<TTaskList>();
  Instance::Install(this);

  SetConfig(setting::kMemoryMax, kDefaultMemoryMax);
  SetConfig(setting::kTextureMemoryMax, kDefaultMemoryMax);
  // The window took its text mode from "utf8mode" before the settings file is read.
  SetConfig(setting::kUtf8ModeInit, GetConfig(setting::kUtf8Mode, ""));

  record_ = record ? std::move(record) : std::make_unique<TPlatformRecord>();
  assetManager_ = std::make_unique<TAssetManager>();
  platform::Service<TAssetManager>::Install(assetManager_.get());
  stringTable_ = std::make_unique<TStringTable>();
  taskList_ = std::make_unique<TTaskList>();
  SetAppTimeSource([] { return static_cast<int32_t>(TPlatform::Timer()); });
  gameName_ = GetConfig(setting::kGameName, "");
  if (gameName_.length() == 0) gameName_ = record_->ProductName();
  if (gameName_.length() == 0) gameName_ = kDefaultGameName;
  version_ = record_->FileVersion();

  SeedRandom();
  SetConfig(setting::kComputerId, GetComputerId());
  LoadSettingsFile();

  SetUserFolder(record_->UserFolder());
  SetCommonFolder(record_->CommonFolder());
  SetDesktopFolder(record_->DesktopFolder());
  BuildFileIndex(GetSettingBool(setting::kFirstPeek));
  LoadStringTables();

  SetConfig(setting::kBuildTag, record_->InternalName());
  DebugLog("%s, version %s.", gameName_.c_str(), version_.c_str());
  SetConfig(setting::kGameName, gameName_);
  SetConfig(setting::kVersion, version_);
}

void TPlatform::SeedRandom() {
  // Four key words, each from three successive values of the C generator (which the
  // runner has seeded), computed modulo 2^32.
  uint32_t key[4];
  for (uint32_t& word : key) {
    const uint32_t r1 = static_cast<uint32_t>(std::rand());
    const uint32_t r2 = static_cast<uint32_t>(std::rand());
    const uint32_t r3 = static_cast<uint32_t>(std::rand());
    word = r2 * (r1 * 8u) + (r3 >> 3);
  }
  random_.SeedArray(key, 4);
}

void TPlatform::LoadSettingsFile() {
  // A missing or unreadable file adds nothing; the reader reports what it could not read.
  TXmlNode document;
  document.LoadFile("::assets/settings.xml");
  TXmlNode* settings = document.FindChild("settings");
  if (settings == nullptr) return;
  for (size_t i = 0; i < settings->ChildCount(); ++i) {
    const TXmlNode* child = settings->ChildAt(i);
    if (child->GetName().length() == 0) continue;
    SetConfig(child->GetName(), child->GetText());
  }
}

void TPlatform::LoadStringTables() {
  mainStringsLoaded_ = stringTable_->Load("strings.xml");
  LoadFolderStringFiles(*stringTable_, "user:");
  LoadFolderStringFiles(*stringTable_, "common:");
}

// Settings hook ----------------------------------------------------------------------------

void TPlatform::OnSetting(const str& key, const str& value) {
  if (key == setting::kMemoryMax) {
    const str memoryMax = str::Format("__MEMORYMAX__=%d", std::atoi(value.c_str()));
    SetLogFolder(memoryMax.c_str());
  }
  if (record_) record_->OnSetting(key, value);
}

// Shutdown ---------------------------------------------------------------------------------

TPlatform::~TPlatform() {
  // The engine around the object has gone already (and emptied the task list in its
  // place); what is left is this layer's own.
  taskList_->Clear();
  ClearInstance(this);
  stringTable_.reset();
  platform::Service<TAssetManager>::Uninstall(assetManager_.get());
  assetManager_.reset();
  record_.reset();
  ClearSettings();
  FileNameMap().Clear();
  listeners_.reset();
}

// Forwarding -------------------------------------------------------------------------------

bool TPlatform::CreateMainWindow() { return record_->CreateMainWindow(); }
void TPlatform::SetWindowTitle(const str& utf8Title) { record_->SetWindowTitle(utf8Title); }
bool TPlatform::IsForeground() { return record_->IsForeground(); }
bool TPlatform::SetFullScreen(bool on) { return record_->SetFullScreen(on); }
bool TPlatform::IsFullScreen() { return record_->IsFullScreen(); }
bool TPlatform::WindowFitsDesktop() { return record_->WindowFitsDesktop(); }
void TPlatform::GetEvent(TEvent& event) { record_->GetEvent(event); }
void TPlatform::PostQuit(int exitCode) { record_->PostQuit(exitCode); }
void TPlatform::OpenBrowser(const str& url) { record_->OpenBrowser(url); }
bool TPlatform::SetClipboardText(const str& text) { return record_->SetClipboardText(text); }
str TPlatform::GetClipboardText() { return record_->GetClipboardText(); }

void TPlatform::SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag) {
  record_->SetCursorTexture(texture, hotX, hotY, flag);
}

void TPlatform::SetDisplay(int width, int height, bool fullScreen) {
  if (engine_) {
    engine_->SetDisplay(width, height, fullScreen);
  } else {
    record_->SetDisplay(width, height, fullScreen);
  }
}

void TPlatform::ShowMouse(bool show) {
  if (show == pointerShown_) return;
  pointerShown_ = show;
  record_->OnPointerShown(show);
  if (engine_) engine_->ShowPointer(show);
}

bool TPlatform::IsPresentDone() { return engine_ ? engine_->IsPresentDone() : false; }
void TPlatform::OnOutOfVideoMemory() {
  if (engine_) engine_->OnOutOfVideoMemory();
}

bool TPlatform::StartSoundManager() { return engine_ ? engine_->StartSoundManager() : false; }

void TPlatform::AddScriptTask(TTask* task) { taskList_->Add(task); }
bool TPlatform::RemoveTask(TTask* task) { return taskList_->Remove(task); }
void TPlatform::AddMouseTextureListener(TTask* task) { listeners_->Add(task); }

uint32_t TPlatform::Rand() { return random_.NextUInt32(); }

void NewGuidWrap(TGuid& guid) { CreateGuid(guid); }
