#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/desktop/SdlApplication.h"

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// The player's folder is always one of the program's own, never the bare
// shared data folder.
TEST(SdlApplication, TheLocalRootIsAnApplicationFolder) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::filesystem::path expected;
  } cases[] = {
      {"/xdg", "/home/p", "/xdg/velmar"},
      {"", "/home/p", "/home/p/.local/share/velmar"},
      {std::nullopt, "/home/p", "/home/p/.local/share/velmar"},
      {std::nullopt, std::nullopt, std::filesystem::current_path() / "velmar-data"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(fw::SdlApplication::defaultLocalRoot(), c.expected) << c.xdg.value_or("<unset>");
  }
}

}  // namespace
