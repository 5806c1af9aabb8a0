#include "core/ui/movie_host.h"

#include <cstring>
#include <string>

#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/io/string_table.h"
#include "core/render/display_back_end.h"
#include "core/render/renderer.h"
#include "core/ui/screen.h"
#include "core/ui/window_manager.h"
#include "platform/api/movie_player.h"
#include "platform/api/os.h"
#include "platform/api/window_messages.h"
#include "platform/api/window_system.h"

namespace {

constexpr const char* kPlayerIdStem = "ShockwaveFlash.ShockwaveFlash.";
constexpr const char* kBlockerClass = "FernhollowMovieBlocker";
constexpr const char* kTextPrefix = "FLASH_";
constexpr size_t kMaxPath = 260;

TMovieHost* gShowing = nullptr;

// The blocker only lies there: it takes the clicks that miss the movie.
intptr_t BlockerWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return platform::windowing().DefWindowProc(window, message, wParam, lParam);
}

bool IsDisplayBroken() { return TPlatform::GetConfig("dxbroken", "0").ToInt() != 0; }

platform::WindowHandle MainWindow() {
  TPlatform* application = TPlatform::GetInstance();
  TPlatformRecord* record = application ? application->GetRecord() : nullptr;
  return record ? record->MainWindow() : 0;
}

TWindowManager* WindowManager() {
  TPlatform* application = TPlatform::GetInstance();
  return application ? application->GetWindowManager() : nullptr;
}

TDisplayBackEnd* DisplayBackEnd() { return TRenderer::Exists() ? TRenderer::GetInstance()->GetBackEnd() : nullptr; }

void ShowMouse(bool show) {
  if (TPlatform* application = TPlatform::GetInstance()) application->ShowMouse(show);
}

// Right clicks would open the player's own menu: they never reach it.
bool IsRightClick(uint32_t message) {
  return message == platform::msg::RButtonDown || message == platform::msg::RButtonUp;
}

}  // namespace

TMoviePlayerChoice ChooseMoviePlayer(bool play, const str& majorVersionSetting) {
  TMoviePlayerChoice choice;
  choice.minimumVersion = play ? 6 : 4;
  str ending = play ? "6" : "4";
  if (majorVersionSetting.length() > 0 && majorVersionSetting.ToInt() > choice.minimumVersion) {
    choice.minimumVersion = majorVersionSetting.ToInt();
    ending = majorVersionSetting;
  }
  choice.playerId = str(kPlayerIdStem) + ending;
  return choice;
}

std::vector<str> SplitTextVariableNames(const str& answer) {
  std::vector<str> names;
  const char* text = answer.c_str();
  while (const char* end = std::strchr(text, ';')) {
    names.emplace_back(text, static_cast<int>(end - text));
    text = end + 1;
  }
  return names;
}

TScriptMovieFactory MovieHostFactory() {
  return [](const str& name, bool play, bool blockInput) -> std::unique_ptr<TScriptMovie> {
    auto movie = std::make_unique<TMovieHost>(name);
    if (!movie->Create(false, play, blockInput)) return nullptr;
    return movie;
  };
}

TMovieHost::TMovieHost(const str& movieName) : movieName_(movieName) {
  TPlatform* application = TPlatform::GetInstance();
  pointerWasShown_ = application ? application->IsMouseShown() : true;
}

TMovieHost::~TMovieHost() { Close(); }

TMovieHost* TMovieHost::Showing() { return gShowing; }

bool TMovieHost::Create(bool loop, bool play, bool blockInput) {
  if (IsShowing() || IsDisplayBroken()) return false;
  ShowMouse(false);
  platform::WindowSystem& windows = platform::windowing();
  const platform::WindowHandle main = MainWindow();
  if (blockInput && main != 0) windows.SetClassCursor(main, platform::kArrowCursor);

  platform::MoviePlayers* players = platform::moviePlayers();
  if (players == nullptr || !players->IsAvailable() || main == 0) {
    ShowMouse(pointerWasShown_);
    return false;
  }
  platform::WindowClass blocker;
  blocker.name = kBlockerClass;
  blocker.proc = BlockerWindowProc;
  blocker.cursor = platform::kArrowCursor;
  windows.RegisterWindowClass(blocker);  // false once the class exists, which is fine

  const TMoviePlayerChoice choice = ChooseMoviePlayer(play, TPlatform::GetConfig("flashmajorversion", ""));
  platform::Rect client;
  windows.GetClientRect(main, client);
  if (blockInput) {
    platform::WindowDesc desc;
    desc.className = kBlockerClass;
    desc.width = client.Width();
    desc.height = client.Height();
    desc.style = platform::style::Child | platform::style::Visible;
    desc.parent = main;
    blocker_ = windows.CreateWindow(desc);
  }
  player_ = players->Create(choice.playerId.c_str(), main, client);
  const bool ready = player_ && player_->MajorVersion() >= choice.minimumVersion && LoadMovie(loop, play);
  if (!ready) {
    DestroyWindows();
    ShowMouse(pointerWasShown_);
    return false;
  }

  gShowing = this;
  TWindowManager* manager = WindowManager();
  if (manager) manager->SetMovieShowing(true);
  if (blockInput) {
    inputBlocked_ = true;
    if (manager) manager->SetInputBlocked(true);
    player_->SetMessageFilter(IsRightClick);
  }
  // Full screen, the movie shows only over the desktop's own surface.
  if (TDisplayBackEnd* display = DisplayBackEnd()) display->FlipToGdi();
  // The display may have broken meanwhile: the movie goes again.
  if (IsDisplayBroken()) Close();
  return true;
}

bool TMovieHost::LoadMovie(bool loop, bool play) {
  platform::Os& os = platform::os();
  const std::string inAssets = ("assets/" + movieName_).c_str();
  std::string path = os.AbsolutePath(inAssets.substr(0, kMaxPath));
  if (path.empty() || !os.PathExists(path)) path = os.AbsolutePath(movieName_.c_str());
  if (path.empty() || !os.PathExists(path)) return false;
  if (!player_->SetMovie(path) || !player_->SetLoop(loop)) return false;
  if (!play) return true;  // loaded, not started
  player_->Stop();
  SetMovieTexts();
  return player_->Play();
}

void TMovieHost::SetMovieTexts() {
  TPlatform* application = TPlatform::GetInstance();
  TStringTable* strings = application ? application->GetStringTable() : nullptr;
  if (!strings) return;
  std::string answer;
  if (player_->GetVariable("textvarnames", &answer)) {
    for (const str& name : SplitTextVariableNames(answer.c_str()))
      player_->SetVariable(name.c_str(), strings->GetString(name).c_str());
  }
  const size_t prefix = std::strlen(kTextPrefix);
  for (const auto& [label, text] : strings->Texts()) {
    if (std::strncmp(label.c_str(), kTextPrefix, prefix) != 0) continue;
    player_->SetVariable(label.c_str() + prefix, strings->GetString(label).c_str());
  }
}

bool TMovieHost::IsPlaying() { return player_ && player_->IsPlaying(); }

void TMovieHost::Close() {
  if (!IsShowing()) return;
  if (gShowing == this) gShowing = nullptr;
  TWindowManager* manager = WindowManager();
  DestroyWindows();
  if (manager) manager->SetMovieShowing(false);
  if (const platform::WindowHandle main = MainWindow()) platform::windowing().SetFocus(main);

  TDisplayBackEnd* display = DisplayBackEnd();
  if (display) display->ResetPointer();
  DrawBackgroundFrame();
  if (display) display->ResetPointer();

  if (inputBlocked_) {
    inputBlocked_ = false;
    if (manager) manager->SetInputBlocked(false);
  }
  ShowMouse(pointerWasShown_);
}

void TMovieHost::DestroyWindows() {
  if (player_) player_->SetMessageFilter(nullptr);
  player_.reset();
  if (blocker_ != 0) platform::windowing().DestroyWindow(blocker_);
  blocker_ = 0;
}

// The movie leaves its last picture in the window: one frame of the screen's background
// covers it until the game draws again.
void TMovieHost::DrawBackgroundFrame() {
  TWindowManager* manager = WindowManager();
  auto* screen = manager ? dynamic_cast<TScreen*>(manager->GetScreen()) : nullptr;
  if (!screen || !TRenderer::Exists()) return;
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer->BeginDraw(false)) return;
  {
    TRenderer::Begin2dScope block;
    if (block.Begin()) renderer->FillRect(screen->GetRect(), screen->GetBackground(), nullptr);
  }
  renderer->EndDraw(true);
}
