#pragma once
// TMainMenu ("MainMenu"): the menu screen's window. The menu script draws the buttons; this
// window plays the menu music while it exists (paused while a level it started plays over
// it, so the level's own songs play alone), greets the current player, hides the more-games
// button without a cross-sell file and gives the script its functions, among them
// PlayButton, which starts the player's level. Back from a level that finished the story,
// it says on a card that the story is done.

#include <memory>

#include "core/script/script_binding.h"
#include "core/ui/window.h"

class TSound;
class TSoundInstance;

class TMainMenu : public TWindow {
 public:
  static std::unique_ptr<TWindow> ClassId();

  TMainMenu();
  ~TMainMenu() override;

  const char* GetClassName() const override { return "TMainMenu"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TMainMenu::ClassId) || TWindow::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  void FinishInit(TWindowStyle& style) override;
  bool OnAnimate() override;
  bool OnMouseDown(const TWindowPoint&) override { return true; }
  bool OnKeyDown(char, int) override { return false; }

  // Script functions.
  void SetWelcomeName();
  int GetCurrentVenue();
  int GetCurrentLevel();
  int IsFirstTime();
  void SetComicOff();
  str GetUser(int which);
  int GetCurrentUser();
  void HideMainMenu();
  void PlayButton();

  // The level script PlayButton pushed last (for tests and the log).
  const str& GetStartedScript() const { return startedScript_; }
  // The playing menu song (for tests).
  const std::shared_ptr<TSoundInstance>& GetMusicInstance() const { return musicInstance_; }

  // The card that tells the player something over the menu: its title and text are labels.
  static constexpr const char* kNoticeScript = "scripts/notice.lua";

  // Whether the current player went on from the last story day, which nothing follows.
  static bool IsStoryDone();

 private:
  std::shared_ptr<TSound> music_;
  std::shared_ptr<TSoundInstance> musicInstance_;
  int player_ = -1;
  int venue_ = 1;
  int level_ = 1;
  bool endless_ = false;
  // Set while a level started from here plays: the menu song waits until the menu is the
  // top screen again.
  bool musicPausedForLevel_ = false;
  str startedScript_;
  TScriptBinding<TMainMenu> scriptFunctions_;
};
