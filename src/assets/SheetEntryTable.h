#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/XmlNode.h"

namespace velmar {

// The "images" of a definition file as numbers: each "texture" element and
// its "t" entries (id, position, size, offset) in document order, read once
// for every loader that cuts them. Reading stops at the first entry that
// does not read; the error is kept with where it happened, so that each
// loader meets it at the point where reading the entries itself would have.
class SheetEntryTable {
 public:
  struct Entry {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    uint32_t texture = 0;
  };
  struct Texture {
    fw::XmlNode node;
    // Its entries: entries()[begin, end).
    size_t begin = 0, end = 0;
    // The first of them whose rectangle, as written, is out of range.
    std::optional<size_t> firstOutOfRange;
  };
  struct Failure {
    size_t texture = 0;
    // The entry whose offset failed, its rectangle already read; none when
    // its id, size or position failed.
    std::optional<Entry> rectangleRead;
    std::exception_ptr error;
  };

  explicit SheetEntryTable(fw::XmlNode root);

  bool hasImages() const { return hasImages_; }
  const std::vector<Texture>& textures() const { return textures_; }
  const std::vector<Entry>& entries() const { return entries_; }
  const std::optional<Failure>& failure() const { return failure_; }
  // The last entry with that id; nullptr when none.
  const Entry* find(int id) const;

 private:
  void index();

  bool hasImages_ = false;
  std::vector<Texture> textures_;
  std::vector<Entry> entries_;
  std::optional<Failure> failure_;
  // (id, position in entries_), by id, then position: only where the table
  // below would be too sparse.
  std::vector<std::pair<int, uint32_t>> byId_;
  // Where the ids fill a range with few gaps (sheets are numbered 1, 2,
  // 3, ...): the last entry of each id from firstId_, kNone for a gap.
  static constexpr uint32_t kNone = UINT32_MAX;
  int firstId_ = 0;
  std::vector<uint32_t> byIdDirect_;
};

}  // namespace velmar
