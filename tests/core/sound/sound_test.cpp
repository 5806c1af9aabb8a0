#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/sound/sound.h"
#include "core/sound/sound_back_end.h"
#include "core/sound/sound_data.h"
#include "core/sound/sound_spooler.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/asset/asset_map.h"
#include "core/io/file_names.h"
#include "tests/core/sound/ogg_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_sounds::EncodeTone;
using test_sounds::EncodeToneSeconds;
using test_support::LogCapture;
using test_support::TempFolder;

// Sound files known by name, and an installed asset manager.
class SoundAssetTest : public testing::Test {
 protected:
  ~SoundAssetTest() override {
    for (const std::string& name : names_) FileNameMap().Remove(str(name.c_str()));
  }

  void Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.WriteFile(name, bytes);
    FileNameMap().Set(str(name.c_str()), str(path.c_str()));
    names_.push_back(name);
  }

  TempFolder folder_;
  std::vector<std::string> names_;
  TAssetManager manager_;
  platform::Service<TAssetManager>::ScopedInstall installedManager_{&manager_};
};

TEST_F(SoundAssetTest, GroupOptionOverridesTheDefaultAndShapesTheKey) {
  Write("click.ogg", EncodeToneSeconds(22050, 1, 0.2));
  std::shared_ptr<TSound> sound = TSound::Get("click.ogg?group=7", true, TSound::kEffectsGroup);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->GetData()->GetGroup(), 7);
  EXPECT_EQ(sound->GetData()->GetFileName(), str("click.ogg"));
  EXPECT_EQ(manager_.GetAsset("click.ogg;1;7"), sound);
  // The same request finds the live asset; the default group alone makes another key.
  EXPECT_EQ(TSound::Get("click.ogg?group=7", true, 3), sound);
  std::shared_ptr<TSound> plain = TSound::Get("click.ogg", true, TSound::kEffectsGroup);
  ASSERT_TRUE(plain);
  EXPECT_NE(plain, sound);
  EXPECT_EQ(plain->GetData()->GetGroup(), TSound::kEffectsGroup);
}

TEST_F(SoundAssetTest, PreloadFlagMakesSeparateAssets) {
  Write("music.ogg", EncodeToneSeconds(22050, 1, 0.5));
  std::shared_ptr<TSound> preloaded = TSound::Get("music.ogg", true, TSound::kMusicGroup);
  std::shared_ptr<TSound> streamed = TSound::Get("music.ogg", false, TSound::kMusicGroup);
  ASSERT_TRUE(preloaded && streamed);
  EXPECT_NE(preloaded, streamed);
  EXPECT_TRUE(preloaded->GetData()->IsDecoded());
  EXPECT_FALSE(streamed->GetData()->IsDecoded());
  EXPECT_TRUE(streamed->GetData()->HasDecoder());
}

TEST_F(SoundAssetTest, OnlyShortPreloadedSoundsAreDecodedIntoMemory) {
  struct Case {
    double seconds;
    bool preload;
    bool decoded;
  };
  const Case cases[] = {{0.5, true, true}, {2.0, true, true}, {2.01, true, false}, {0.5, false, false}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "tone" + std::to_string(n++) + ".ogg";
    Write(name, EncodeToneSeconds(8000, 1, c.seconds));
    std::shared_ptr<TSound> sound = TSound::Get(str(name.c_str()), c.preload, 0);
    ASSERT_TRUE(sound) << name;
    EXPECT_NEAR(sound->GetData()->GetDuration(), c.seconds, 1e-9) << name;
    EXPECT_EQ(sound->GetData()->IsDecoded(), c.decoded) << name;
    EXPECT_EQ(sound->GetData()->HasDecoder(), !c.decoded) << name;
  }
}

TEST_F(SoundAssetTest, DecodedBufferHoldsTheSoundAndATenthOfASecondOfSilence) {
  Write("half.ogg", EncodeToneSeconds(22050, 1, 0.5));
  std::shared_ptr<TSound> sound = TSound::Get("half.ogg", true, 0);
  ASSERT_TRUE(sound);
  const TSoundData& data = *sound->GetData();
  EXPECT_EQ(data.GetSampleRate(), 22050);
  EXPECT_EQ(data.GetChannels(), 1);
  EXPECT_EQ(data.GetPcmBufferSize(), 26460);
  EXPECT_EQ(data.GetDecodedSize(), 22050);  // 0.5 s of 16-bit mono
  // The tone is there, the padding is silent.
  int16_t loudest = 0;
  for (int i = 0; i < 11025; ++i) {
    int16_t s;
    std::memcpy(&s, data.GetPcm() + 2 * i, 2);
    loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
  }
  EXPECT_GT(loudest, 8000);
  for (int i = data.GetDecodedSize(); i < data.GetPcmBufferSize() + 4; ++i) EXPECT_EQ(data.GetPcm()[i], 0);
}

TEST_F(SoundAssetTest, MissingBrokenAndForeignFilesGiveNothingWithOneReason) {
  Write("noise.ogg", std::string(4000, 'x'));
  Write("empty.ogg", "");
  Write("beep.wav", EncodeToneSeconds(8000, 1, 0.1));
  struct Case {
    const char* name;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"absent.ogg", {"TSound::Get: OGG file not found: absent.ogg"}},
      {"noise.ogg", {"OGG file could not be opened", "TSound::Get: Error loading noise.ogg"}},
      {"empty.ogg", {"OGG file could not be opened", "TSound::Get: Error loading empty.ogg"}},
      {"beep.wav", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    for (bool preload : {true, false}) {
      LogCapture log;
      EXPECT_FALSE(TSound::Get(c.name, preload, 0)) << c.name;
      EXPECT_EQ(log.Messages(), c.log) << c.name;
    }
  }
}

TEST_F(SoundAssetTest, TruncatedFilesLoadWhatTheyHoldOrFailCleanly) {
  const std::string whole = EncodeToneSeconds(22050, 2, 1.5);
  for (size_t keep : {size_t{30}, size_t{200}, whole.size() / 3, whole.size() / 2, whole.size() - 7}) {
    Write("cut.ogg", whole.substr(0, keep));
    for (bool preload : {true, false}) {
      LogCapture log;
      std::shared_ptr<TSound> sound = TSound::Get("cut.ogg", preload, 0);
      if (!sound) {
        EXPECT_TRUE(log.Contains("TSound::Get: Error loading cut.ogg")) << keep;
        continue;
      }
      // Whatever was kept reads to its end without trouble.
      TMemSpooler spooler(sound->GetData());
      std::vector<uint8_t> chunk(8192);
      uint32_t read = 0;
      int reads = 0;
      while (spooler.Read(static_cast<uint32_t>(chunk.size()), chunk.data(), &read, false) && reads < 1000) ++reads;
      EXPECT_LT(reads, 1000) << keep;
    }
    manager_.ReleaseAll();
  }
}

TEST_F(SoundAssetTest, PlayingWithoutASoundManagerIsRefused) {
  Write("a.ogg", EncodeToneSeconds(8000, 1, 0.2));
  ASSERT_EQ(GetSoundBackEnd(), nullptr);
  std::shared_ptr<TSound> sound = TSound::Get("a.ogg", true, 0);
  ASSERT_TRUE(sound);
  LogCapture log;
  EXPECT_FALSE(sound->Play(false));
  EXPECT_EQ(log.Messages(),
            std::vector<std::string>{"No Sound Manager: the sound is not played; the game runs without sound"});
  EXPECT_FALSE(sound->StopAll());
}

// Spoolers over decoded data and over an open decoder.
class SpoolerTest : public SoundAssetTest {
 protected:
  std::shared_ptr<TSoundData> Load(const std::string& name, double seconds, bool preload) {
    Write(name, EncodeToneSeconds(8000, 1, seconds));
    sounds_.push_back(TSound::Get(str(name.c_str()), preload, 0));
    return sounds_.back() ? sounds_.back()->GetData() : nullptr;
  }
  std::vector<std::shared_ptr<TSound>> sounds_;
};

TEST_F(SpoolerTest, ReadingPastTheEndZeroFillsOrWrapsWhenLooping) {
  for (bool preload : {true, false}) {
    std::shared_ptr<TSoundData> data = Load(preload ? "p.ogg" : "s.ogg", 0.25, preload);
    ASSERT_TRUE(data);
    const uint32_t soundBytes = preload ? static_cast<uint32_t>(data->GetDecodedSize()) : 4000;  // 2000 frames
    std::vector<uint8_t> out(soundBytes + 3000, 0xEE);
    uint32_t read = 0;

    TMemSpooler once(data);
    EXPECT_FALSE(once.Read(static_cast<uint32_t>(out.size()), out.data(), &read, false));
    EXPECT_EQ(read, soundBytes);
    for (size_t i = soundBytes; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;

    TMemSpooler looping(data);
    std::vector<uint8_t> first(soundBytes);
    looping.Read(soundBytes, first.data(), &read, false);
    looping.Rewind();
    EXPECT_TRUE(looping.Read(static_cast<uint32_t>(out.size()), out.data(), &read, true));
    EXPECT_EQ(read, out.size());
    // The wrap starts the sound again right after its end.
    EXPECT_EQ(std::memcmp(out.data() + soundBytes, first.data(), 3000), 0) << "preload " << preload;
  }
}

TEST_F(SpoolerTest, ALoopShorterThanTheRequestRepeatsToFillIt) {
  std::shared_ptr<TSoundData> data = Load("short.ogg", 0.05, true);
  ASSERT_TRUE(data);
  TMemSpooler spooler(data);
  std::vector<uint8_t> out(static_cast<size_t>(data->GetDecodedSize()) * 5 + 10);
  uint32_t read = 0;
  EXPECT_TRUE(spooler.Read(static_cast<uint32_t>(out.size()), out.data(), &read, true));
  EXPECT_EQ(read, out.size());
}

TEST_F(SpoolerTest, SeekAndLength) {
  std::shared_ptr<TSoundData> decoded = Load("d.ogg", 1.0, true);
  ASSERT_TRUE(decoded);
  TMemSpooler pcm(decoded);
  EXPECT_DOUBLE_EQ(pcm.Length(), 1.0);
  pcm.Seek(0.25);
  EXPECT_EQ(pcm.GetPosition(), 2000 * 2);  // 0.25 s x 8000 Hz, 16-bit mono

  std::shared_ptr<TSoundData> streamed = Load("e.ogg", 1.0, false);
  ASSERT_TRUE(streamed);
  TMemSpooler decoder(streamed);
  decoder.Seek(0.5);
  EXPECT_EQ(decoder.GetPosition(), 4000);  // a sample position
}

TEST_F(SpoolerTest, SpoolersSharingADecoderKeepTheirOwnPositions) {
  std::shared_ptr<TSoundData> data = Load("m.ogg", 1.0, false);
  ASSERT_TRUE(data);
  TMemSpooler a(data);
  TMemSpooler b(data);
  std::vector<uint8_t> aFirst(1000), aSecond(1000), bFirst(1000);
  uint32_t read = 0;
  ASSERT_TRUE(a.Read(1000, aFirst.data(), &read, false));
  ASSERT_TRUE(a.Read(1000, aSecond.data(), &read, false));
  ASSERT_TRUE(b.Read(1000, bFirst.data(), &read, false));
  EXPECT_EQ(aFirst, bFirst);
  EXPECT_NE(aFirst, aSecond);
  EXPECT_EQ(a.GetPosition(), 1000);  // samples: 2000 bytes of 16-bit mono
  EXPECT_EQ(b.GetPosition(), 500);
}

TEST_F(SoundAssetTest, AssetMapsLoadSoundsThroughTheRegisteredLoader) {
  RegisterSoundLoader();
  Write("sfx/click.ogg", EncodeToneSeconds(8000, 1, 0.1));
  TAssetMap map;
  ASSERT_TRUE(map.AddAsset("sfx\\click"));
  std::shared_ptr<TSound> sound = map.GetSound("sfx/click");
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->GetData()->IsDecoded());
  EXPECT_EQ(sound->GetData()->GetGroup(), -1);
  EXPECT_EQ(manager_.GetAsset("sfx/click;0;0"), sound);

  ASSERT_TRUE(map.AddAsset("sfx/click.ogg?group=2"));
  std::shared_ptr<TSound> grouped = map.GetSound("sfx/click.ogg?group=2");
  ASSERT_TRUE(grouped);
  EXPECT_EQ(grouped->GetData()->GetGroup(), 2);
  EXPECT_EQ(manager_.GetAsset("sfx/click.ogg?group=2;0;2"), grouped);
  RegisterAssetLoader("ogg", nullptr);
}

}  // namespace
