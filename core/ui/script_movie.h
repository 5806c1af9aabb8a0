#pragma once
// What the window script needs of a movie: whether it still plays, and closing it. The
// movie host implements this; the runner hands the window script a factory that starts
// one. Without a factory (or when the factory answers null) no movie plays, and the
// script's splash screens show their still image instead.

#include <functional>
#include <memory>

#include "core/base/str.h"

class TScriptMovie {
 public:
  virtual ~TScriptMovie() = default;
  virtual bool IsPlaying() = 0;
  // Stops the movie and takes its window down; the object is deleted right after.
  virtual void Close() = 0;
};

// Starts the named movie (not looping); `play` starts it playing at once, `blockInput`
// keeps input from the game while it shows. Null when it cannot play.
using TScriptMovieFactory =
    std::function<std::unique_ptr<TScriptMovie>(const str& name, bool play, bool blockInput)>;
