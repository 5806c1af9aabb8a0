#pragma once
// TUpdateGameLevelTask: the 20-ms task that runs a level's frame update. It lives in the task
// list of the level's own modal window, so it stands still while another modal window (the
// pause screen, a dialog) lies above it, and it goes with that window, before the level.

#include <memory>

#include "core/base/anim_task.h"

class TGame;

class TUpdateGameLevelTask : public TAnimTask {
 public:
  // `alive` expires when the level goes; the task then ends itself.
  TUpdateGameLevelTask(TGame* game, std::weak_ptr<void> alive, TClock* clock);
  // Runs the level's frame update, asks for a redraw and re-arms 20 ms ahead.
  bool Fire() override;

 private:
  TGame* game_;
  std::weak_ptr<void> alive_;
};
