// Parses arbitrary bytes as the relay list (a downloaded copy can hold
// anything). Every entry that comes out has a trimmed, non-empty, upper-case
// key seen once and a trimmed, non-empty host; find agrees with the
// entries; and writing the entries out as lines reads back the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "framework/core/TextUtil.h"
#include "net/relay/RelayList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  velmar::RelayList list = velmar::RelayList::parse(text);
  std::set<std::string> keys;
  std::string written;
  for (const auto& [key, host] : list.entries()) {
    if (key.empty() || host.empty()) std::abort();
    if (fw::TextUtil::trim(key) != key || fw::TextUtil::trim(host) != host) std::abort();
    for (char c : key) {
      if (c >= 'a' && c <= 'z') std::abort();
    }
    if (!keys.insert(key).second) std::abort();
    if (list.find(key) != host) std::abort();
    written += key + "=" + host + "\n";
  }
  if (list.empty() != list.entries().empty()) std::abort();
  velmar::RelayList again = velmar::RelayList::parse(written);
  if (again.entries() != list.entries()) std::abort();
  return 0;
}
