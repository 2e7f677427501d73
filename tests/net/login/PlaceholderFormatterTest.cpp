/*
 * Runs rows of patterns through the two fill calls, one that takes only numbers and one that takes
 * numbers and strings mixed. Each row is a single independent call, and the pattern itself is
 * printed when a row fails. Many rows hold placeholders with no fitting value, which must come out
 * as they went in.
 */
#include <gtest/gtest.h>

#include "core/PlaceholderFormatter.h"

namespace velmar {
namespace {

TEST(PlaceholderFormatter, FillsNumbersAndNothingElse) {
  struct Case {
    const char* text;
    const char* filled;
  };
  // The %s, %n, %x and %p before it use up no number, so the first %d still gets 2.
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

TEST(PlaceholderFormatter, FillsTextsWithoutReadingThemAsPatterns) {
  using V = std::vector<PlaceholderFormatter::Value>;
  struct Case {
    const char* text;
    V values;
    const char* filled;
  };
  // A %d that meets a string stays as written but uses up that value, so x and y give "%d of y".
  const Case cases[] = {
      {"Go %d levels %s", V{int64_t{3}, std::string("up")}, "Go 3 levels up"},
      {"%2$s %1$d", V{int64_t{3}, std::string("up")}, "up 3"},
      {"Go to %s", V{std::string("%d %s %n %%")}, "Go to %d %s %n %%"},
      {"%d of %s", V{std::string("x"), std::string("y")}, "%d of y"},
      {"%s and %s", V{int64_t{7}}, "7 and %s"},
      {"%1$d", V{std::string("x")}, "%1$d"},
      {"%x %n %", V{int64_t{1}}, "%x %n %"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceholderFormatter::fill(c.text, c.values), c.filled) << c.text;
}

}  // namespace
}  // namespace velmar
