#include <gtest/gtest.h>

#include <string>

#include "platform/api/os.h"
#include "tests/support/headless_env.h"

namespace test_support {

platform::HeadlessOs& TestOs() {
  static platform::HeadlessOs instance;
  return instance;
}

namespace {

// Puts the headless services back into their starting state before each test.
class ResetHeadlessOs : public testing::EmptyTestEventListener {
 public:
  explicit ResetHeadlessOs(std::string startFolder) : startFolder_(std::move(startFolder)) {}
  void OnTestStart(const testing::TestInfo&) override {
    TestOs().Reset();
    TestOs().ChangeWorkingFolder(startFolder_);
  }

 private:
  std::string startFolder_;
};

}  // namespace
}  // namespace test_support

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::InstallOs(&test_support::TestOs());
  testing::UnitTest::GetInstance()->listeners().Append(
      new test_support::ResetHeadlessOs(test_support::TestOs().WorkingFolder()));
  return RUN_ALL_TESTS();
}
