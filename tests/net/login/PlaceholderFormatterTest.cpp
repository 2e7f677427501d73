#include <gtest/gtest.h>

#include "core/PlaceholderFormatter.h"

namespace velmar {
namespace {

TEST(PlaceholderFormatter, FillsNumbersAndNothingElse) {
  struct Case {
    const char* text;
    const char* filled;
  };
  const Case cases[] = {
      {"Downloading %d of %d", "Downloading 2 of 5"},
      {"%2$d / %1$d", "5 / 2"},
      {"%s %n %x %p %% %d", "%s %n %x %p % 2"},
      {"%d %d %d", "2 5 %d"},
      {"%9$d", "%9$d"},
      {"ends with %", "ends with %"},
      {"no placeholders", "no placeholders"},
      {"%.1000000d%d", "%.1000000d2"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceholderFormatter::fillNumbers(c.text, {2, 5}), c.filled) << c.text;
}

}  // namespace
}  // namespace velmar
