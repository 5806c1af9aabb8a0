#include "core/io/machine_identity.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <regex>
#include <string>

#include "tests/support/headless_env.h"

using test_support::TestOs;

namespace {

bool IsComputerIdShape(const std::string& id) {
  if (id.size() != 16) {
    return false;
  }
  for (int i = 0; i < 16; i += 2) {
    if (id[i] < '@' || id[i] > '_' || id[i + 1] < 'B' || id[i + 1] > 'P') {
      return false;
    }
  }
  return true;
}

constexpr std::array<uint8_t, 16> kGuidBytes = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                                0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

}  // namespace

TEST(MachineIdentityTest, KnownAdapterAddressGivesKnownId) {
  TestOs().SetAdapterAddress({0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
  EXPECT_STREQ(GetComputerId().c_str(), "QBSDQDWHQFFJWKDK");
  // Stable across calls.
  EXPECT_STREQ(GetComputerId().c_str(), "QBSDQDWHQFFJWKDK");
}

TEST(MachineIdentityTest, LastTwoAddressBytesAreReplaced) {
  const uint8_t plain[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x00, 0x00};
  const uint8_t noisy[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xAB, 0xCD};
  EXPECT_STREQ(ComputerIdFromAddress(plain).c_str(), "QBSDQDWHQFFJWKDK");
  EXPECT_STREQ(ComputerIdFromAddress(noisy).c_str(), "QBSDQDWHQFFJWKDK");
}

TEST(MachineIdentityTest, IdsKeepTheirLetterRanges) {
  const struct {
    uint8_t address[8];
    const char* id;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, "@B@C@D@E@F@G@H@I"},
      {{0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0}, "_I_J_K_L_M@G_O@I"},
  };
  for (const auto& c : cases) {
    const str id = ComputerIdFromAddress(c.address);
    EXPECT_TRUE(IsComputerIdShape(id.c_str())) << id.c_str();
    EXPECT_STREQ(id.c_str(), c.id);
  }
}

TEST(MachineIdentityTest, WithoutAdapterTheGuidStandsIn) {
  TestOs().SetNoAdapter();
  TestOs().QueueGuid(kGuidBytes);
  EXPECT_STREQ(GetComputerId().c_str(), ComputerIdFromAddress(kGuidBytes.data()).c_str());
  // Each run without an adapter draws a fresh GUID, so the id changes.
  const str first = GetComputerId();
  const str second = GetComputerId();
  EXPECT_TRUE(IsComputerIdShape(first.c_str()));
  EXPECT_NE(first, second);
}

TEST(MachineIdentityTest, GuidRecordIsTheBytesReadAsLittleEndianWords) {
  TestOs().QueueGuid(kGuidBytes);
  TGuid guid;
  CreateGuid(guid);
  EXPECT_EQ(guid.data[0], 0x76543210u);
  EXPECT_EQ(guid.data[1], 0xFEDCBA98u);
  EXPECT_EQ(guid.data[2], 0x67452301u);
  EXPECT_EQ(guid.data[3], 0xEFCDAB89u);
  static_assert(sizeof(TGuid) == 16);
}

TEST(MachineIdentityTest, GuidStringIsThirtyTwoLowerHexDigitsInWordOrder) {
  TestOs().QueueGuid(kGuidBytes);
  EXPECT_STREQ(CreateGuidString().c_str(), "76543210fedcba9867452301efcdab89");
  const std::regex shape("^[0-9a-f]{32}$");
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(std::regex_match(std::string(CreateGuidString().c_str()), shape));
  }
  EXPECT_NE(CreateGuidString(), CreateGuidString());
}

TEST(MachineIdentityTest, FailingRandomSourceStillGivesDistinctGuids) {
  TestOs().SetFailing(platform::OsOp::NewGuid, true);
  const str a = CreateGuidString();
  const str b = CreateGuidString();
  EXPECT_EQ(a.length(), 32);
  EXPECT_NE(a, b);
  TestOs().SetNoAdapter();
  EXPECT_TRUE(IsComputerIdShape(GetComputerId().c_str()));
}
