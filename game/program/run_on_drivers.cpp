// Runs a main function on the real drivers: the Linux services, SDL's window, display and
// sound, HTTP on libcurl, and no movie player.
#include <cstdio>
#include <string>

#include "backend/display/display_handler.h"
#include "backend/http/simple_http.h"
#include "backend/shell/shell_display_host.h"
#include "backend/shell/application_runner.h"
#include "core/app/platform.h"
#include "core/sound/sound.h"
#include "core/ui/text_overlay.h"
#include "game/program/run_on_drivers.h"
#include "platform/api/window_styles.h"
#include "platform/curl/curl_http.h"
#include "platform/linux/linux_file_mapping.h"
#include "platform/linux/linux_os.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/no_movie_players.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_window_system.h"

namespace {

// The one line a player sees when the game cannot show itself, and how to run it anyway.
void NoWindow(const char* program, const std::string& reason) {
  std::fprintf(stderr,
               "%s: cannot open its window: %s. To run it without a screen, use a virtual "
               "display: xvfb-run -a -s \"-screen 0 1024x768x24\" %s\n",
               program, reason.c_str(), program);
}

}  // namespace

int RunOnDrivers(const char* program, int argc, char** argv, GameMainFunction gameMain) {
  platform::InstallLinuxOs();
  platform::InstallLinuxFileMapper();
  platform::InstallLinuxShell();
  // Hiscore requests go over libcurl, each on a worker of the engine's HTTP client.
  platform::InstallCurlHttp();
  TSimpleHttp::InstallFactory();
  platform::SdlWindowSystem windows;
  if (!windows.Ok()) {
    NoWindow(program, windows.Error());
    return kRunNoWindow;
  }
  platform::Service<platform::WindowSystem>::ScopedInstall windowing(&windows);

  // Frames are drawn by the software device and shown in the window by SDL.
  platform::SdlDisplay display(windows);
  platform::Service<platform::DisplaySystem>::ScopedInstall displays(&display);
  TShellDisplayHost displayHost(
      [&display](platform::WindowHandle window, bool fullScreen) { display.ShowInWindow(window, fullScreen); });
  SetDisplayHost(&displayHost);
  TDisplayHandler::InstallFactory();
  // No player for the game's movies exists here: every movie takes its caller's fallback.
  platform::NoMoviePlayers moviePlayers;
  platform::Service<platform::MoviePlayers>::ScopedInstall movies(&moviePlayers);
  // Sounds are mixed in software and played by SDL; without an output the game runs silent.
  platform::SdlAudio audio;
  platform::Service<platform::AudioSystem>::ScopedInstall audioOut(&audio);
  RegisterSoundLoader();
  // The statistics overlay (Alt+F1) lays its text out as markup.
  RegisterTextOverlay();

  // The engine reads its switches from one line, as the system handed it over.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }

  const int status = RunApplication(0, 0, commandLine.c_str(), platform::show::Normal, gameMain, false);
  SetDisplayHost(nullptr);
  if (status == kRunNoWindow) NoWindow(program, windows.Error().empty() ? "the window system refused it" : windows.Error());
  return status;
}
