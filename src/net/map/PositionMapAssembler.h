#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmar {

// Collects the chunks of one position map (message 203). A chunk with
// another count starts a new map; a repeated chunk replaces the earlier
// copy. The bytes held are capped so that a hostile server cannot make the
// client hold gigabytes of chunks.
class PositionMapAssembler {
 public:
  static constexpr size_t kMaxHeldBytes = 64u * 1024u * 1024u;
  static constexpr size_t kReserveCap = 1024;

  // The joined map once the last chunk arrived, else none. A chunk that
  // would go past the cap drops the map being collected.
  std::optional<std::vector<uint8_t>> receive(int index, int count, std::vector<uint8_t> bytes);
  void clear();

  int expectedCount() const { return count_; }
  int filledCount() const { return filled_; }
  size_t heldBytes() const { return heldBytes_; }

 private:
  std::vector<std::optional<std::vector<uint8_t>>> slots_;
  int count_ = 0;
  int filled_ = 0;
  size_t heldBytes_ = 0;
};

}  // namespace velmar
