#include <gtest/gtest.h>

#include <optional>

#include "TempDir.h"
#include "core/ClientSettings.h"
#include "core/PlatformHooks.h"
#include "ios/IOSLauncher.h"
#include "ios/UIKitStandIn.h"
namespace velmar::ios {
namespace {

class IOSStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    UIKitStandIn::reset();
    UIKitStandIn::setBundlePath(VELMAR_INTERNAL_FILES);
    UIKitStandIn::setDocumentsPath(documents.path().string());
    // Registers the simulator entries with the density of "iPhone14,6", which is where 326 for
    // "x86_64" comes from.
    UIKitStandIn::setEnvironmentOverride("SIMULATOR_MODEL_IDENTIFIER", "iPhone14,6");
  }
  void TearDown() override {
    UIKitStandIn::reset();
    PlatformHooks::setGuideLinkHook(nullptr);
    ClientSettings::setDeviceIdOverride(std::nullopt);
  }
  test::TempDir documents;
};

TEST_F(IOSStandIn, ReportsTheSafeAreaInsetAndTheDensityOfItsMachine) {
  struct Case {
    const char* machine;
    float inset;
    std::optional<float> ppi;
  } cases[] = {{"x86_64", 44, 326}, {"iPhone16,1", 59, 461}, {"", 0, std::nullopt}, {"Unknown9,9", 20, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    UIKitStandIn::setMachineString(c.machine);
    UIKitStandIn::setSafeAreaInsetTop(c.inset);
    IOSLauncher launcher;
    auto app = launcher.createApplication();
    EXPECT_FLOAT_EQ(app->getSafeInsetTop(), c.inset);
    const auto ppi = app->getPixelsPerInch();
    // A machine outside the device table has no density, though its inset is still reported. The
    // assertion also keeps *c.ppi below from reading an empty optional.
    ASSERT_EQ(ppi.has_value(), c.ppi.has_value());
    if (ppi) {
      EXPECT_FLOAT_EQ(ppi->x, *c.ppi);
    }
  }
}

}  // namespace
}  // namespace velmar::ios
