#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace velmar {

// The animations of a record, each under its number: kept by increasing
// number, so that a lookup is a binary search over a dozen entries.
template <typename View>
class NumberedViews {
 public:
  using Entry = std::pair<int, View>;

  NumberedViews() = default;
  // Entries in any order; of a number given twice the last counts, as
  // everywhere a definition repeats itself.
  explicit NumberedViews(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    auto last = std::unique(entries_.rbegin(), entries_.rend(),
                            [](const Entry& a, const Entry& b) { return a.first == b.first; });
    entries_.erase(entries_.begin(), last.base());
  }

  const std::vector<Entry>& entries() const { return entries_; }
  // nullptr when no entry has that number.
  const View* find(int number) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), number,
                               [](const Entry& entry, int wanted) { return entry.first < wanted; });
    return it != entries_.end() && it->first == number ? &it->second : nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace velmar
