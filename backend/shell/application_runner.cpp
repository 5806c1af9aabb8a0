#include "backend/shell/application_runner.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "backend/shell/command_line.h"
#include "backend/shell/engine.h"
#include "backend/shell/platform_impl.h"
#include "backend/shell/process_exit.h"
#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/io/file_names.h"
#include "core/online/portal_modes.h"
#include "core/script/dll_game_state.h"
#include "core/script/game_state.h"
#include "platform/api/os.h"
#include "platform/api/shell.h"
#include "platform/api/window_system.h"

namespace {

constexpr const char* kTestHookLibrary = "qzHarness.dll";
constexpr const char* kTestHookSymbol = "TestHook";
constexpr const char* kPluginMarker = ".qzmod";

uintptr_t CallTestHook(const char** commandLine) {
  platform::Shell& shell = platform::shell();
  platform::LibraryHandle library = shell.LoadLibrary(kTestHookLibrary);
  if (library == nullptr) return 0;
  auto hook = reinterpret_cast<TTestHookFunction>(shell.GetSymbol(library, kTestHookSymbol));
  // The library stays loaded: the hook's window may live in it.
  return hook ? hook(commandLine) : 0;
}

void SeedCRandom() {
  const uint32_t now = static_cast<uint32_t>(platform::os().MonotonicMs());
  std::srand((now * 8627u) % 104729u);
}

void StoreOptionPairs(const str& commandLine) {
  for (const auto& [key, value] : OptionPairs(commandLine)) TPlatform::SetConfig(key, value);
}

void LoadPlugins() {
  str name;
  while (FileFindNext("", name, false)) {
    if (name.Find(kPluginMarker) < 0) continue;
    auto* plugin = new TDllGameState();
    if (plugin->Load(name)) {
      TGameState::AddHandler(plugin);
    } else {
      delete plugin;
    }
  }
}

}  // namespace

int RunApplication(uintptr_t instance, uintptr_t /*previousInstance*/, const char* commandLineText, int showCommand,
                   TGameMainFunction gameMain, bool skipSingleInstance) {
  const char* hookedCommandLine = commandLineText ? commandLineText : "";
  const uintptr_t testHookWindow = CallTestHook(&hookedCommandLine);
  const str commandLine(hookedCommandLine ? hookedCommandLine : "");

  const bool hostWindowGiven = HasSwitch(commandLine, switches::kHostWindow);
  if (hostWindowGiven || HasSwitch(commandLine, switches::kMultiple)) skipSingleInstance = true;

  SeedCRandom();

  auto record = std::make_unique<TPlatformImpl>(instance, commandLine, showCommand, skipSingleInstance);

  if (hostWindowGiven) {
    const uintptr_t host = HostWindowArgument(commandLine);
    if (host != 0 && !platform::windowing().IsWindow(host)) {
      // A host that is a program of its own names the channel it handed over instead.
      std::string why;
      std::unique_ptr<platform::HostChannel> channel = platform::shell().AdoptHostChannel(host, &why);
      if (!channel) {
        DebugLog("Error: the host given by -wnd= is neither a window nor a host channel: %s", why.c_str());
        ExitProgram(-1);
      }
      record->SetHostChannel(std::move(channel));
    } else {
      record->SetExternalParent(host);
      record->SetEmbedded(true);
      TPlatform::SetConfig(setting::kActiveX, "1");
      if (host == 0) ExitProgram(-1);
    }
  }
  if (HasSwitch(commandLine, switches::kMsn)) EnterMsnMode();
  if (HasSwitch(commandLine, switches::kZylom)) EnterZylomMode();
  if (HasSwitch(commandLine, switches::kAxTest)) {
    record->SetAxTest(true);
    record->SetEmbedded(true);
  }

  record->ResolveFolders();
  if (!record->IsEmbedded() || record->IsHostedMode()) SetLogFolder(record->UserFolder().c_str());

  const bool fastFrames = record->IsEmbedded() || record->ExternalParent() != 0 || commandLine.Find("-pq=") >= 0;
  // The engine owns everything from here on and tears it down when it goes.
  auto engine = std::make_unique<TEngine>(std::move(record), fastFrames);
  TPlatformImpl* impl = &engine->Record();
  TPlatform* application = &engine->Application();
  // Without its window nothing could reach the game or end it: it is not started then.
  const bool windowMade = application->CreateMainWindow();
  if (impl->IsAxTest()) {
    impl->SetExternalParent(impl->MainWindow());
    TPlatform::SetConfig(setting::kActiveX, "1");
  }
  application->StartSoundManager();
  engine->StartRenderer();

  // The players file lies in the player's own data folder, whichever folder the program is
  // run from: every copy of the game a player runs is one installation, named after the game.
  TPlatform::SetConfig(setting::kInstallKey, impl->GameName());
  TPlatform::SetConfig(setting::kStartupDir, impl->StartupFolder());
  if (HasSwitch(commandLine, switches::kCheat)) TPlatform::SetConfig(setting::kCheatCode, CheatWord(commandLine));
  StoreOptionPairs(commandLine);
  if (impl->IsHostedMode()) EnterMsnMode();

  LoadPlugins();
  if (TGameState* store = TGameState::GetGameState()) {
    store->SetState("cmdline", commandLine);
    store->SetState("commondatadir", impl->CommonFolder());
    store->SetState("userdatadir", impl->UserFolder());
  }

  if (gameMain && windowMade) gameMain(application, commandLine.c_str());

  platform::windowing().PostMessage(testHookWindow, platform::msg::Quit, 0, 0);
  engine.reset();
  return windowMade ? kRunFinished : kRunNoWindow;
}
