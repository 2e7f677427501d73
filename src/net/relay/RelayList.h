#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmar {

// The relay table: region key (upper case) to relay host, in the order the
// keys first appeared.
class RelayList {
 public:
  using Entry = std::pair<std::string, std::string>;

  // Lines of "REGION=host": "#" comments and blank lines skipped, the first
  // "=" splits, both sides trimmed and non-empty, the key upper-cased; a key
  // seen again replaces its value and keeps its place. No escapes, no ":"
  // separator, no continuation lines. One pass: the list comes from outside
  // and may be long.
  static RelayList parse(std::string_view text);

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // The relay of an upper-case key, or empty.
  std::string find(const std::string& key) const;
  void put(const std::string& key, const std::string& host);

 private:
  std::vector<Entry> entries_;
  // Key to its place in entries_.
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace velmar
