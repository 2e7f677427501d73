/*
 * Checks how a call reaches the installed hook and how its outcome becomes a bool: false without a
 * hook or when the hook throws, true otherwise. The hook is static state shared by the tests.
 */
#include <gtest/gtest.h>

#include "core/PlatformHooks.h"

namespace {

using velmar::PlatformHooks;

class RecordingHook : public velmar::GuideLinkHook {
 public:
  explicit RecordingHook(bool fail) : fail_(fail) {}
  void openGuideLink(const std::string& first, const std::string& second) override {
    // Recorded before the throw, so a failing call still counts as made.
    calls.push_back(first + "|" + second);
    if (fail_) throw std::runtime_error("no browser");
  }
  std::vector<std::string> calls;

 private:
  bool fail_;
};

class PlatformHooksTest : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so no hook is left installed for the next one.
  void TearDown() override { PlatformHooks::setGuideLinkHook(nullptr); }
};

TEST_F(PlatformHooksTest, OpenGuideLinkWithoutAHookGivesFalse) {
  PlatformHooks::setGuideLinkHook(nullptr);
  EXPECT_FALSE(PlatformHooks::openGuideLink("a", "b"));
}

TEST_F(PlatformHooksTest, OpenGuideLinkPassesBothTextsAndReportsAFailingHook) {
  auto good = std::make_shared<RecordingHook>(false);
  PlatformHooks::setGuideLinkHook(good);
  EXPECT_TRUE(PlatformHooks::openGuideLink("title", "text"));
  EXPECT_EQ(good->calls, std::vector<std::string>{"title|text"});

  auto bad = std::make_shared<RecordingHook>(true);
  PlatformHooks::setGuideLinkHook(bad);
  EXPECT_FALSE(PlatformHooks::openGuideLink("x", "y"));
  EXPECT_EQ(bad->calls.size(), 1u);
}

}  // namespace
