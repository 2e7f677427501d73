/*
 * Turns relay list text into an ordered table with lookup by key. parse hands each accepted line
 * to put, which keeps entries_ in first-seen order and records each key's position in index_; find
 * goes through that index. Entries are not removed, so a recorded position stays valid.
 */
#include "net/relay/RelayList.h"

#include "framework/core/TextUtil.h"

namespace velmar {

namespace {

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

RelayList RelayList::parse(std::string_view text) {
  RelayList list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // Stepping past the newline also ends the loop: for "A=b" end is 3, so start becomes 4 and
    // exceeds the size.
    start = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string line = fw::TextUtil::trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string key = upper(fw::TextUtil::trim(std::string_view(line).substr(0, eq)));
    std::string value = fw::TextUtil::trim(std::string_view(line).substr(eq + 1));
    if (key.empty() || value.empty()) continue;
    list.put(key, value);
  }
  return list;
}

std::string RelayList::find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? std::string() : entries_[it->second].second;
}

void RelayList::put(const std::string& key, const std::string& host) {
  // The current size is the position a new key will get. EU=a, US=b, EU=c leaves EU=c, US=b.
  auto [it, added] = index_.try_emplace(key, entries_.size());
  if (added) {
    entries_.emplace_back(key, host);
  } else {
    entries_[it->second].second = host;
  }
}

}  // namespace velmar
