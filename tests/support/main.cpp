#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/app/settings.h"
#include "core/io/file_names.h"
#include "platform/api/os.h"
#include "tests/support/headless_env.h"
#include "tests/support/shared_state.h"

namespace test_support {

platform::HeadlessOs& TestOs() {
  static platform::HeadlessOs instance;
  return instance;
}

namespace {
std::string& StartFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

void ResetSharedState() {
  TestOs().Reset();
  TestOs().ChangeWorkingFolder(StartFolder());
  ClearSettings();
  FileNameMap().Clear();
  ExclusionSet().Clear();
  // The C library's generator drives the game's chances (arrivals, shower failures, the
  // platform's own generator is seeded from it): each test draws the sequence a fresh
  // process would, whichever tests ran before it.
  std::srand(1);
}

namespace {

// Resetting when a test starts rather than in each test's tear-down means a test that
// stops at a failed assertion cannot leak its settings or names into the tests after it.
class ResetBeforeEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ResetSharedState(); }
};

}  // namespace
}  // namespace test_support

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::Service<platform::Os>::Install(&test_support::TestOs());
  test_support::StartFolder() = test_support::TestOs().WorkingFolder();
  testing::UnitTest::GetInstance()->listeners().Append(new test_support::ResetBeforeEachTest());
  return RUN_ALL_TESTS();
}
