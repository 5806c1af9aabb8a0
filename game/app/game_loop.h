#pragma once
// TGameLoop: one turn of the game's event loop per platform event. It keeps the game
// state's "mute" in step, runs the quit verification on a close request, stores full-screen
// toggles, lets the level pause when the game loses activation, and hands every event but
// the quit to the window manager, which delivers each press and release once: to the window
// under the pointer, or to the windows holding the capture. When the players file could not
// be saved, it tells the player on a card over the top screen, once for each streak of
// failed saves; and when a file of the player's folder could not be read and was moved
// aside, it says so on a card, once for each file.

#include "core/app/event.h"

class TGameProfile;
class TWindowManager;

class TGameLoop {
 public:
  static constexpr const char* kQuitVerifyScript = "scripts/quitverify.lua";
  // The card that says the players file could not be saved (the notice card's name).
  static constexpr const char* kSaveFailedNotice = "savefailed";
  // The card that says a damaged file was moved aside.
  static constexpr const char* kSetAsideNotice = "setaside";

  // Either may be null (nothing then reaches it).
  TGameLoop(TWindowManager* windows, TGameProfile* profile) : windows_(windows), profile_(profile) {}

  // False for the quit event: the loop ends.
  bool Turn(const TEvent& event);
  // The start-up benchmark: the loop also ends once the first menu frame is drawn.
  void EndAtFirstMenuFrame() { endAtMenu_ = true; }

 private:
  TWindowManager* windows_;
  TGameProfile* profile_;
  // After the turn's event, so a script that saved and then closed its own window is done.
  void TellSaveFailure();
  void TellSetAsideFiles();

  bool endAtMenu_ = false;
};
