#include "platform/api/service.h"

#include <gtest/gtest.h>

#include "tests/platform/api/service_test_types.h"

namespace {

using platform::Service;
using service_test::Lamp;
using service_test::Radio;

// Every test leaves the slots as it found them, so each starts from an empty slot.
class ServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Service<Lamp>::Get(), nullptr);
    ASSERT_EQ(Service<Radio>::Get(), nullptr);
  }
  void TearDown() override {
    Service<Lamp>::Install(nullptr);
    Service<Radio>::Install(nullptr);
  }

  Lamp first_{1};
  Lamp second_{2};
};

TEST_F(ServiceTest, InstallAnswersThePreviousInstanceAndGetTheCurrentOne) {
  EXPECT_EQ(Service<Lamp>::Install(&first_), nullptr);
  EXPECT_EQ(Service<Lamp>::Get(), &first_);
  EXPECT_EQ(&Service<Lamp>::Require(), &first_);
  EXPECT_EQ(Service<Lamp>::Install(&second_), &first_);
  EXPECT_EQ(Service<Lamp>::Require().id, 2);
  EXPECT_EQ(Service<Lamp>::Install(nullptr), &second_) << "null uninstalls";
  EXPECT_EQ(Service<Lamp>::Get(), nullptr);
}

TEST_F(ServiceTest, EachInterfaceHasItsOwnSlot) {
  Radio radio;
  Service<Lamp>::Install(&first_);
  EXPECT_EQ(Service<Radio>::Get(), nullptr);
  Service<Radio>::Install(&radio);
  EXPECT_EQ(Service<Lamp>::Get(), &first_);
  EXPECT_EQ(Service<Radio>::Get(), &radio);
}

TEST_F(ServiceTest, OneSlotAcrossSourceFiles) {
  Service<Lamp>::Install(&first_);
  EXPECT_EQ(service_test::LampSeenFromAnotherFile(), &first_);
  service_test::InstallLampFromAnotherFile(&second_);
  EXPECT_EQ(Service<Lamp>::Get(), &second_);
}

// An owner's destructor uninstalls itself; it must not remove an instance installed after
// it, nor bring back one that was there before it.
TEST_F(ServiceTest, UninstallRemovesOnlyTheInstanceNamed) {
  const struct {
    const char* what;
    Lamp* installed;
    Lamp* uninstalled;
    Lamp* remaining;
  } cases[] = {
      {"the installed one", &second_, &second_, nullptr},
      {"an older one", &second_, &first_, &second_},
      {"null while one is installed", &second_, nullptr, &second_},
      {"one while none is installed", nullptr, &first_, nullptr},
  };
  for (const auto& c : cases) {
    Service<Lamp>::Install(c.installed);
    Service<Lamp>::Uninstall(c.uninstalled);
    EXPECT_EQ(Service<Lamp>::Get(), c.remaining) << c.what;
  }
}

TEST_F(ServiceTest, ScopedInstallsNestAndPutBackWhatWasThere) {
  {
    Service<Lamp>::ScopedInstall outer(&first_);
    EXPECT_EQ(Service<Lamp>::Get(), &first_);
    {
      Service<Lamp>::ScopedInstall inner(&second_);
      EXPECT_EQ(Service<Lamp>::Get(), &second_);
      {
        Service<Lamp>::ScopedInstall none(nullptr);
        EXPECT_EQ(Service<Lamp>::Get(), nullptr) << "a scope may run without the service";
      }
      EXPECT_EQ(Service<Lamp>::Get(), &second_);
    }
    EXPECT_EQ(Service<Lamp>::Get(), &first_);
  }
  EXPECT_EQ(Service<Lamp>::Get(), nullptr);
}

TEST_F(ServiceTest, RequireWithoutAnInstanceEndsTheProgramNamingTheService) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Service<Radio>::Require(), "no .*Radio.* installed");
}

}  // namespace
