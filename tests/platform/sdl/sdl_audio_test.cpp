#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

// Everything written to the process's standard error while it lives goes to a file.
class CapturedStandardError {
 public:
  CapturedStandardError() {
    std::fflush(stderr);
    saved_ = dup(2);
    std::FILE* file = std::freopen(path_.c_str(), "w", stderr);
    (void)file;
  }
  ~CapturedStandardError() { Release(); }
  std::string Release() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    text_ = all.str();
    std::remove(path_.c_str());
    return text_;
  }

 private:
  std::string path_ = "/tmp/sdl_audio_stderr_" + std::to_string(getpid());
  int saved_ = -1;
  std::string text_;
};

// A machine without a sound card: the sound library's driver errors never reach the
// terminal; the answer alone says there is no device.
TEST(SdlAudio, AMachineWithoutASoundCardStaysQuiet) {
  ScopedAudioDriver driver("alsa");
  platform::SdlAudio audio;
  std::unique_ptr<platform::AudioDevice> device;
  CapturedStandardError captured;
  const platform::AudioResult result = audio.CreateDevice(&device);
  const std::string written = captured.Release();
  if (result == platform::kAudioOk) GTEST_SKIP() << "this machine has a sound card";
  EXPECT_EQ(result, platform::kAudioNoDriver);
  EXPECT_EQ(written, "");
}

}  // namespace
