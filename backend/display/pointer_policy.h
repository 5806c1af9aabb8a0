#pragma once
// When the software pointer may be drawn onto the screen, and which of its two pictures is
// drawn. The pointer has a colour-keyed picture (the game's pointers) and may have an
// alpha picture on top; a pointer is only drawn once a colour-keyed picture exists.
//
// Draws into the back buffer (just before a frame is presented) always go ahead; draws
// straight onto the screen follow the rules of ShouldDrawOnScreen.

#include <cstdint>

struct TPointerDrawQuery {
  bool periodic = false;         // the pointer thread's call, without a position of its own
  bool positionKnown = false;    // a position was passed before (or with) this call
  int32_t now = 0;               // application ms
  int32_t lastDrawTime = 0;      // application ms of the last draw
  int x = 0, y = 0;              // the position in the window
  int windowX = 0, windowY = 0;  // the window's top-left corner on the desktop
  int desktopWidth = 0, desktopHeight = 0;
  bool available = true;         // the pointer's surfaces could be made
  bool fullScreen = false;
  bool hostedPage = false;       // the "-pq=" host mode
};

enum class TPointerDecision {
  kSkip,    // nothing to draw now
  kDraw,
  kRedraw,  // the pointer cannot be drawn there: the window manager redraws the frame instead
};

class TPointerPolicy {
 public:
  // The least time between two periodic draws.
  static constexpr int32_t kPaceMs = 16;

  // A colour-keyed picture of the given size was set (0 x 0: none).
  void SetColorKeyedImage(int width, int height, int hotX, int hotY);
  // An alpha picture was set (0 x 0: the alpha picture is taken away).
  void SetAlphaImage(int width, int height, int hotX, int hotY);

  bool IsAlphaActive() const { return alphaActive_; }
  // The drawn pointer's size; 0 x 0 while nothing is drawn.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The offset from the position to the pointer's top-left corner (the negated hot spot).
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }

  // Whether a draw straight onto the screen may happen now.
  TPointerDecision ShouldDrawOnScreen(const TPointerDrawQuery& query) const;

 private:
  struct Image {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    bool Exists() const { return width > 0 && height > 0; }
  };
  void Activate(const Image& image);

  Image colorKeyed_, alpha_;
  bool alphaActive_ = false;
  int width_ = 0, height_ = 0, offsetX_ = 0, offsetY_ = 0;
};
