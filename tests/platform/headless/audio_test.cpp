#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/headless_audio.h"

namespace {

using platform::AudioBuffer;
using platform::HeadlessAudio;

class HeadlessAudioTest : public testing::Test {
 protected:
  HeadlessAudioTest() { EXPECT_EQ(audio_.CreateDevice(&device_), platform::kAudioOk); }

  // A buffer of `frames` frames filled with `value` in every sample.
  std::unique_ptr<AudioBuffer> Buffer(uint32_t rate, uint16_t channels, uint32_t frames, int16_t value) {
    std::unique_ptr<AudioBuffer> buffer;
    const platform::PcmFormat format = platform::MakePcmFormat(rate, channels, 16);
    EXPECT_EQ(device_->CreateBuffer(format, frames * format.blockAlign, 0, &buffer), platform::kAudioOk);
    void* region = nullptr;
    uint32_t bytes = 0;
    EXPECT_EQ(buffer->Lock(0, buffer->Size(), &region, &bytes), platform::kAudioOk);
    auto* samples = static_cast<int16_t*>(region);
    for (uint32_t i = 0; i < bytes / 2; ++i) samples[i] = value;
    EXPECT_EQ(buffer->Unlock(region, bytes), platform::kAudioOk);
    return buffer;
  }

  static std::pair<uint32_t, uint32_t> Cursors(AudioBuffer& buffer) {
    uint32_t play = 0, write = 0;
    buffer.GetCurrentPosition(&play, &write);
    return {play, write};
  }

  HeadlessAudio audio_;
  std::unique_ptr<platform::AudioDevice> device_;
};

TEST_F(HeadlessAudioTest, CursorsMoveWithMixedTimeAndWrapWhileLooping) {
  auto buffer = Buffer(44100, 1, 1000, 1);
  EXPECT_EQ(Cursors(*buffer), std::make_pair(0u, 0u));  // stopped: together
  buffer->Play(true);
  audio_.AdvanceFrames(100);
  const uint32_t lead = 662 * 2;  // 15 ms at 44,100 Hz, 16-bit mono
  EXPECT_EQ(Cursors(*buffer), std::make_pair(200u, (200u + lead) % 2000u));
  audio_.AdvanceFrames(1000);
  EXPECT_EQ(Cursors(*buffer).first, 200u);
  buffer->Stop();
  EXPECT_EQ(Cursors(*buffer), std::make_pair(200u, 200u));
}

TEST_F(HeadlessAudioTest, ABufferPlayedOnceStopsAtItsEndWithCursorsTogether) {
  auto buffer = Buffer(44100, 2, 300, 500);
  buffer->Play(false);
  audio_.AdvanceFrames(299);
  uint32_t status = 0;
  buffer->GetStatus(&status);
  EXPECT_EQ(status, platform::kBufferPlaying);
  audio_.AdvanceFrames(5);
  buffer->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(Cursors(*buffer), std::make_pair(0u, 0u));
  // What came out: the buffer's 300 frames, then silence.
  const std::vector<int16_t>& mixed = audio_.Mixed();
  ASSERT_EQ(mixed.size(), 304u * 2);
  EXPECT_EQ(mixed[2 * 299], 500);
  EXPECT_EQ(mixed[2 * 300], 0);
}

TEST_F(HeadlessAudioTest, MixingSumsVolumesChannelsAndRates) {
  struct Case {
    uint32_t rate;
    uint16_t channels;
    int16_t value;
    int32_t volume;
    int16_t expected;
  };
  const Case cases[] = {
      {44100, 1, 1000, 0, 1000},       // mono reaches both sides
      {44100, 2, 1000, -2000, 100},    // -20 dB is a tenth
      {44100, 2, 1000, -10000, 0},     // silence
      {22050, 1, 1000, 0, 1000},       // resampled
  };
  for (const Case& c : cases) {
    auto buffer = Buffer(c.rate, c.channels, 4410, c.value);
    buffer->SetVolume(c.volume);
    buffer->Play(true);
    audio_.ClearMixed();
    audio_.AdvanceFrames(10);
    EXPECT_EQ(audio_.Mixed()[0], c.expected) << c.rate << " " << c.volume;
    EXPECT_EQ(audio_.Mixed()[1], c.expected) << c.rate << " " << c.volume;
  }
  // The 22,050 Hz buffer moved half as far as the output.
  auto slow = Buffer(22050, 1, 4410, 0);
  slow->Play(true);
  audio_.AdvanceFrames(100);
  EXPECT_EQ(Cursors(*slow).first, 100u);  // 50 frames of 2 bytes
}

TEST_F(HeadlessAudioTest, LoudBuffersClipInsteadOfWrapping) {
  auto a = Buffer(44100, 2, 100, 30000);
  auto b = Buffer(44100, 2, 100, 30000);
  auto c = Buffer(44100, 2, 100, -30000);
  a->Play(true);
  b->Play(true);
  audio_.AdvanceFrames(1);
  EXPECT_EQ(audio_.Mixed()[0], 32767);
  a->Stop();
  b->Stop();
  c->Play(true);
  audio_.ClearMixed();
  audio_.AdvanceFrames(1);
  EXPECT_EQ(audio_.Mixed()[0], -30000);
}

TEST_F(HeadlessAudioTest, LockingRulesAndLoss) {
  auto buffer = Buffer(44100, 2, 100, 0);
  void* region = nullptr;
  uint32_t bytes = 0;
  EXPECT_EQ(buffer->Lock(300, 101, &region, &bytes), platform::kAudioInvalidArgument);  // past the end
  ASSERT_EQ(buffer->Lock(0, 200, &region, &bytes), platform::kAudioOk);
  void* again = nullptr;
  EXPECT_EQ(buffer->Lock(200, 200, &again, &bytes), platform::kAudioAlreadyLocked);
  // Written sound is heard only after the unlock.
  std::memset(region, 0x10, 200);
  buffer->Play(true);
  audio_.AdvanceFrames(1);
  EXPECT_EQ(audio_.Mixed()[0], 0);
  buffer->Unlock(region, 200);
  buffer->Stop();
  audio_.ClearMixed();
  EXPECT_EQ(Cursors(*buffer).first, 4u);
  buffer->Play(true);
  audio_.AdvanceFrames(1);
  EXPECT_EQ(audio_.Mixed()[0], 0x1010);

  audio_.LoseBuffers();
  uint32_t status = 0;
  buffer->GetStatus(&status);
  EXPECT_EQ(status, platform::kBufferLost);
  EXPECT_EQ(buffer->Lock(0, 4, &region, &bytes), platform::kAudioBufferLost);
  EXPECT_EQ(buffer->Play(true), platform::kAudioBufferLost);
  EXPECT_EQ(buffer->Restore(), platform::kAudioOk);
  EXPECT_EQ(buffer->Play(true), platform::kAudioOk);
}

TEST_F(HeadlessAudioTest, BadFormatsAndInjectedFaultsAreRefused) {
  std::unique_ptr<AudioBuffer> buffer;
  platform::PcmFormat odd = platform::MakePcmFormat(44100, 2, 12);
  EXPECT_EQ(device_->CreateBuffer(odd, 400, 0, &buffer), platform::kAudioInvalidArgument);
  EXPECT_EQ(device_->CreateBuffer(platform::MakePcmFormat(0, 2, 16), 400, 0, &buffer), platform::kAudioInvalidArgument);
  audio_.InjectFault(platform::soft::AudioFaultSite::CreateBuffer, platform::kAudioOutOfMemory);
  EXPECT_EQ(device_->CreateBuffer(platform::MakePcmFormat(44100, 2, 16), 400, 0, &buffer), platform::kAudioOutOfMemory);
  EXPECT_EQ(device_->CreateBuffer(platform::MakePcmFormat(44100, 2, 16), 400, 0, &buffer), platform::kAudioOk);
  EXPECT_EQ(audio_.BufferCount(), 1u);
  buffer.reset();
  EXPECT_EQ(audio_.BufferCount(), 0u);
}

}  // namespace
