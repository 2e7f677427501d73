#pragma once

#include <cstdint>
#include <vector>

// A map dictionary file with a complete heap-shaped code tree: node k has
// children 2k + 1 and 2k + 2; those at N - 1 and above are the leaves.
inline std::vector<uint8_t> fuzzDictionaryFile(int n) {
  std::vector<uint8_t> out{static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  for (int i = 0; i < n; ++i) {
    out.push_back(static_cast<uint8_t>(i >> 8));
    out.push_back(static_cast<uint8_t>(i & 0xFF));
  }
  for (int k = 0; k < n - 1; ++k) {
    for (int child : {2 * k + 1, 2 * k + 2}) {
      int entry = child < n - 1 ? -child : child - (n - 1);
      uint16_t u = static_cast<uint16_t>(entry);
      out.push_back(static_cast<uint8_t>(u & 0xFF));
      out.push_back(static_cast<uint8_t>(u >> 8));
    }
  }
  return out;
}
