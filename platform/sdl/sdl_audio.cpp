#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

namespace platform {

namespace {

// The sound library's error handler: source file, line, function, error number, then a
// printf-style message.
using SoundLibraryErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card, the sound library SDL tries last writes several lines
// of driver errors to the terminal. Whether there is sound is the program's own report
// (one line in its log), so the library's lines are dropped. The library stays loaded: SDL
// opens the same instance, and the handler lives in it.
void SilenceSoundLibraryErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (library == nullptr) return;  // SDL cannot use it either
  using SetHandler = int (*)(SoundLibraryErrorHandler);
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&IgnoreSoundLibraryError);
}

}  // namespace

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioResult SdlAudio::OpenOutput() {
  if (device_ != 0) return kAudioOk;
  if (!subsystemStarted_) {
    SilenceSoundLibraryErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = SDL_GetError();
      return kAudioNoDriver;
    }
    subsystemStarted_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kOutputRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kOutputChannels;
  wanted.samples = 1024;
  wanted.callback = &SdlAudio::Pull;
  wanted.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    error_ = SDL_GetError();
    return kAudioNoDriver;
  }
  SDL_PauseAudioDevice(device_, 0);
  return kAudioOk;
}

void SdlAudio::Pull(void* self, uint8_t* stream, int bytes) {
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * kOutputChannels);
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace platform
