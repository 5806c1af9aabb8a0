#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/sdl_audio.h"

namespace {

// SDL reads its audio driver's name from the environment when the audio part starts.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~ScopedAudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudio, OpensTheOutputOnceAndPlaysBuffersThroughIt) {
  ScopedAudioDriver driver("dummy");
  platform::SdlAudio audio;
  std::unique_ptr<platform::AudioDevice> device;
  ASSERT_EQ(audio.CreateDevice(&device), platform::kAudioOk) << audio.Error();
  std::unique_ptr<platform::AudioDevice> second;
  EXPECT_EQ(audio.CreateDevice(&second), platform::kAudioOk);
  std::unique_ptr<platform::AudioBuffer> buffer;
  ASSERT_EQ(device->CreateBuffer(platform::MakePcmFormat(22050, 1, 16), 4410, 0, &buffer), platform::kAudioOk);
  EXPECT_EQ(buffer->Play(true), platform::kAudioOk);
  EXPECT_EQ(audio.PlayingCount(), 1u);
  buffer.reset();  // released while the output runs
  EXPECT_EQ(audio.BufferCount(), 0u);
}

TEST(SdlAudio, AnOutputThatCannotOpenMeansNoDevice) {
  ScopedAudioDriver driver("no-such-driver");
  platform::SdlAudio audio;
  std::unique_ptr<platform::AudioDevice> device;
  EXPECT_EQ(audio.CreateDevice(&device), platform::kAudioNoDriver);
  EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(audio.Error().empty());
}

}  // namespace
