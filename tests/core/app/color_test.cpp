#include "core/app/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color32Test, FromColorTruncatesEachChannel) {
  struct Case {
    TColor color;
    uint32_t packed;
  } const cases[] = {
      {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
      {{0, 0, 0, 0}, 0u},
      {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699u},
      {{0.999f, 0.999f, 0.999f, 0.999f}, 0xFEFEFEFEu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TColor32::FromColor(c.color).Get(), c.packed) << std::hex << c.packed;
  }
}

TEST(Color32Test, ChannelsOutOfRangeStayInTheirOwnByte) {
  const TColor32 packed = TColor32::FromColor(TColor(2.0f, -1.0f, 1e30f, 1.0f));
  EXPECT_EQ(packed.GetAlpha(), 0xFF);
  EXPECT_EQ(packed.GetBlue(), 0);  // no defined byte for 1e30: nothing rather than garbage
}

TEST(Color32Test, BytesPackAsAlphaRedGreenBlue) {
  TColor32 color(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(color.Get(), 0x44112233u);
  EXPECT_EQ(color.GetRed(), 0x11);
  EXPECT_EQ(color.GetGreen(), 0x22);
  EXPECT_EQ(color.GetBlue(), 0x33);
  EXPECT_EQ(color.GetAlpha(), 0x44);
  color.SetRed(0xA0);
  color.SetGreen(0xB0);
  color.SetBlue(0xC0);
  color.SetAlpha(0xD0);
  EXPECT_EQ(color.Get(), 0xD0A0B0C0u);
  color.SetGreen(0);
  EXPECT_EQ(color.Get(), 0xD0A000C0u);
}

}  // namespace
