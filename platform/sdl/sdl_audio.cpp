#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

namespace platform {

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioResult SdlAudio::OpenOutput() {
  if (device_ != 0) return kAudioOk;
  if (!subsystemStarted_) {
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
