/*
 * Checks small container helpers on standard maps, lists and vectors, looking at the return value
 * and at what is left in the container afterwards.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/CollectionUtils.h"

namespace {

using velmar::CollectionUtils;

TEST(CollectionUtils, GetOrDefault) {
  std::map<int, std::string> map{{1, "one"}};
  EXPECT_EQ(CollectionUtils::getOrDefault(map, 1, "x"), "one");
  EXPECT_EQ(CollectionUtils::getOrDefault(map, 2, "x"), "x");
  // Asking for the missing key 2 must not insert it, as the map's own operator[] would.
  EXPECT_EQ(map.size(), 1u);
  // A key that holds no value also gives the fallback.
  std::map<int, std::shared_ptr<int>> pointers{{1, nullptr}};
  auto fallback = std::make_shared<int>(5);
  EXPECT_EQ(CollectionUtils::getOrDefault(pointers, 1, fallback), fallback);
}

// The first call stores the new vector and returns a reference to it, so the 7 pushed through that
// reference is found by the second call. A returned copy would leave the stored vector empty.
TEST(CollectionUtils, GetOrCreateCallsTheFactoryOnceAndKeepsTheValue) {
  std::unordered_map<std::string, std::vector<int>> map;
  int calls = 0;
  auto factory = [&] {
    ++calls;
    return std::vector<int>{};
  };
  CollectionUtils::getOrCreate(map, "k", factory).push_back(7);
  auto& again = CollectionUtils::getOrCreate(map, "k", factory);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(again, std::vector<int>{7});
}

// The result says whether anything was removed, not whether the list is empty: the last call has a
// predicate that matches everything, but finds no element and gives false.
TEST(CollectionUtils, RemoveIf) {
  std::list<int> values{1, 2, 3, 4};
  EXPECT_FALSE(CollectionUtils::removeIf(values, [](int) { return false; }));
  EXPECT_EQ(values.size(), 4u);
  EXPECT_TRUE(CollectionUtils::removeIf(values, [](int v) { return v % 2 == 0; }));
  EXPECT_EQ(values, (std::list<int>{1, 3}));
  EXPECT_TRUE(CollectionUtils::removeIf(values, [](int) { return true; }));
  EXPECT_TRUE(values.empty());
  EXPECT_FALSE(CollectionUtils::removeIf(values, [](int) { return true; }));
}

TEST(CollectionUtils, Join) {
  EXPECT_EQ(CollectionUtils::join(", ", std::vector<std::string>{"a"}), "a");
  EXPECT_EQ(CollectionUtils::join(", ", std::vector<std::string>{"a", "b", "c"}), "a, b, c");
  EXPECT_EQ(CollectionUtils::join(", ", std::vector<std::string>{}), "");
}

}  // namespace
