#pragma once
// TEngineServices: the work the application object forwards to the engine built around it.
// The engine's objects (window manager, sound manager, renderer, display) live in layers
// above this one, so the application object never makes or deletes them: whoever builds the
// engine (the runner; a test its own stand-in) implements this and attaches it.

class TEngineServices {
 public:
  virtual ~TEngineServices() = default;

  // Makes the sound manager on the first call and starts it; later calls start it again.
  // Answers the start's result.
  virtual bool StartSoundManager() = 0;

  // Sets the display mode. The first call also prepares what needs a display: the root
  // screen and the glyph rasterizer. Each call makes (0, 0, width, height) the renderer's
  // clip rectangle.
  virtual void SetDisplay(int width, int height, bool fullScreen) = 0;
  // The display's software pointer is shown or hidden.
  virtual void ShowPointer(bool show) = 0;
  // The last frame's flip or blit has finished.
  virtual bool IsPresentDone() = 0;
  // A texture or sound ran out of video memory: the display goes to low-memory video.
  virtual void OnOutOfVideoMemory() = 0;
};
