#include "core/app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/crypt.h"
#include "core/io/file_names.h"
#include "core/io/file_settings.h"
#include "tests/support/shared_state.h"
#include "tests/support/str_print.h"

namespace {

// The store starts empty in every test (the shared test main clears it).
using SettingsTest = testing::Test;

TEST_F(SettingsTest, BoolReadsLeadingDigitsLikeAtoi) {
  struct Case {
    const char* value;  // null: absent
    bool expected;
  } const cases[] = {
      {"1", true}, {"2", true}, {"10", true}, {" 1", true}, {"-1", true}, {"3abc", true},
      {"0", false}, {"", false}, {"abc", false}, {"00", false}, {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(absent)");
    ClearSettings();
    if (c.value) TPlatform::SetConfig("flag", c.value);
    EXPECT_EQ(GetSettingBool("flag"), c.expected);
  }
}

TEST_F(SettingsTest, LaterWritesReplaceAndKeysAreCaseSensitive) {
  TPlatform::SetConfig("publisher", "First");
  TPlatform::SetConfig("publisher", "Second");
  TPlatform::SetConfig("Publisher", "Other");
  EXPECT_EQ(TPlatform::GetConfig("publisher", "dflt"), "Second");
  EXPECT_EQ(TPlatform::GetConfig("PUBLISHER", "dflt"), "dflt");
  TPlatform::SetConfig("empty", "");
  EXPECT_EQ(TPlatform::GetConfig("empty", ""), TPlatform::GetConfig("absent", ""));
}

TEST_F(SettingsTest, FileLayerReadsTheStore) {
  str value;
  EXPECT_FALSE(GetFileSetting("publisher", value));
  TPlatform::SetConfig("publisher", "Acme");
  ASSERT_TRUE(GetFileSetting("publisher", value));
  EXPECT_EQ(value, "Acme");
}

TEST_F(SettingsTest, AnyLegacyLineWrapValueTurnsTheRuleOn) {
  TPlatform::SetConfig("legacylinewrap", "0");
  EXPECT_TRUE(IsLegacyLineWrapOn());
}

TEST_F(SettingsTest, WellKnownKeysKeepTheirOrder) {
  EXPECT_STREQ(kWellKnownSettings[0], "cheatcode");
  EXPECT_STREQ(kWellKnownSettings[9], "encryptionkey");
  EXPECT_STREQ(kWellKnownSettings[kWellKnownSettingCount - 1], "qzgamemedalname");
}

// The cheat word a developer gets for a machine: its identity enciphered under the key.
str CheatWordFor(const char* key, const char* computerId) {
  TCrypt crypt(key);
  const int n = static_cast<int>(std::strlen(computerId));
  const int size = crypt.Encrypt(computerId, n, nullptr, 0, true);
  std::string text(size, '\0');
  crypt.Encrypt(computerId, n, text.data(), size, true);
  return str(text.c_str());
}

TEST_F(SettingsTest, CheatModeIsJudgedOnceWordAndKeyAreBothKnown) {
  TPlatform::SetConfig("computerid", "ABCDEFGHIJKLMNOP");
  TPlatform::SetConfig("cheatcode", CheatWordFor("Vb3KpQ7nXe0A", "ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(TPlatform::GetConfig("cheatmode", "unset"), "unset");  // no key yet
  TPlatform::SetConfig("encryptionkey", "Vb3KpQ7nXe0A");
  EXPECT_EQ(TPlatform::GetConfig("cheatmode", "unset"), "1");
  TPlatform::SetConfig("cheatcode", CheatWordFor("Vb3KpQ7nXe0A", "ANOTHERMACHINEID"));
  EXPECT_EQ(TPlatform::GetConfig("cheatmode", "unset"), "0");
  TPlatform::SetConfig("cheatcode", "");  // an empty word leaves the verdict alone
  EXPECT_EQ(TPlatform::GetConfig("cheatmode", "unset"), "0");
}

TEST_F(SettingsTest, KeyFromTheSettingsFileReplacesTheBuiltInOne) {
  // The game's entry writes its default key; a settings file read later wins, and the
  // cheat verdict follows the key in force.
  TPlatform::SetConfig("computerid", "ABCDEFGHIJKLMNOP");
  TPlatform::SetConfig("cheatcode", CheatWordFor("OwnKey123456", "ABCDEFGHIJKLMNOP"));
  TPlatform::SetConfig("encryptionkey", "Vb3KpQ7nXe0A");
  EXPECT_EQ(TPlatform::GetConfig("cheatmode", ""), "0");
  TPlatform::SetConfig("encryptionkey", "OwnKey123456");
  EXPECT_EQ(TPlatform::GetConfig("cheatmode", ""), "1");
}

TEST_F(SettingsTest, MemoryMaxReachesTheLogOnlyWhileTheApplicationObjectExists) {
  const int before = GetLogMemoryMax();
  TPlatform::SetConfig("memorymax", std::to_string(before + 17).c_str());
  EXPECT_EQ(GetLogMemoryMax(), before);
}

// Every test program's main() runs this before each test, so what one test leaves behind
// (settings, logical names) never reaches the next, even when it stopped at a failure.
TEST(SharedTestState, ResetEmptiesTheStoreAndTheFileNameMap) {
  TPlatform::SetConfig("publisher", "Left Behind");
  FileNameMap().Set("scripts/left.lua", "/nowhere/left.lua");
  ExclusionSet().Add("scripts/hidden.lua");

  test_support::ResetSharedState();

  EXPECT_EQ(TPlatform::GetConfig("publisher", "absent"), "absent");
  str value;
  EXPECT_FALSE(GetFileSetting("publisher", value)) << "the file layer reads the same store";
  EXPECT_EQ(FileNameMap().Size(), 0u);
  EXPECT_EQ(ExclusionSet().Size(), 0u);
}

// A test that plays draws from the C library's generator; what it draws must not depend on
// how many numbers the tests before it drew.
TEST(SharedTestState, ResetStartsTheRandomSequenceAfresh) {
  const auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(std::rand());
    return values;
  };
  test_support::ResetSharedState();
  const std::vector<int> first = draw();
  for (int i = 0; i < 1000; ++i) std::rand();
  test_support::ResetSharedState();
  EXPECT_EQ(draw(), first);
}

}  // namespace
