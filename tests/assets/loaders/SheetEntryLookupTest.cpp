#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "assets/PackDocument.h"

namespace velmar {
namespace {

// Entries are found by id whether the ids fill a range (looked up by
// position) or lie far apart (searched): the same answers either way.
std::string images(const std::vector<int>& ids) {
  std::string text = "<pack><images><texture file=\"a.png\">";
  for (size_t i = 0; i < ids.size(); ++i) {
    text += "<t id=\"" + std::to_string(ids[i]) + "\" s=\"1,1\" p=\"" + std::to_string(i) + ",0\"/>";
  }
  return text + "</texture></images></pack>";
}

TEST(SheetEntryLookup, FindsTheLastEntryOfEachIdAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<int> ids;
    // (id, position of the entry expected, -1 for none)
    std::vector<std::pair<int, int>> lookups;
  };
  const Case cases[] = {
      {"numbered in order", {1, 2, 3, 4}, {{1, 0}, {4, 3}, {0, -1}, {5, -1}, {INT_MIN, -1}, {INT_MAX, -1}}},
      {"a gap", {1, 2, 4}, {{3, -1}, {4, 2}}},
      {"repeated ids, out of order", {3, 1, 3, 2, 1}, {{3, 2}, {1, 4}, {2, 3}}},
      {"far apart", {1, 1000000, -5}, {{1000000, 1}, {-5, 2}, {2, -1}, {999999, -1}}},
      {"far apart and repeated", {5, 1000000, 5, -5, 1000000}, {{5, 2}, {1000000, 4}, {-5, 3}, {6, -1}}},
      {"the whole int range", {INT_MIN, 0, INT_MAX}, {{INT_MIN, 0}, {INT_MAX, 2}, {1, -1}}},
      {"negative and dense", {-3, -2, -1}, {{-2, 1}, {0, -1}, {-4, -1}}},
  };
  for (const Case& c : cases) {
    PackDocument document(images(c.ids));
    const SheetEntryTable& table = document.sheetEntries();
    for (auto [id, position] : c.lookups) {
      const SheetEntryTable::Entry* entry = table.find(id);
      if (position < 0) {
        EXPECT_EQ(entry, nullptr) << c.name << ": " << id;
      } else {
        ASSERT_NE(entry, nullptr) << c.name << ": " << id;
        EXPECT_EQ(entry->id, id) << c.name;
        EXPECT_EQ(entry->x, position) << c.name << ": " << id;
      }
    }
  }
}

}  // namespace
}  // namespace velmar
