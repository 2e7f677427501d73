#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "assets/SheetEntryTable.h"
#include "assets/SpriteFrame.h"
#include "framework/graphics/Texture.h"

namespace velmar {

// The images of one definition file as one loader cuts them: its sheets
// (texture and offset scale, in the file's texture order) over the file's
// entry table, each frame cut when a sprite asks for it. Valid as long as
// the document the table belongs to.
class SheetImages {
 public:
  SheetImages() = default;
  SheetImages(const SheetEntryTable& table, float inset, bool scaleRectangles);

  // The sheet of the next texture of the table.
  void addSheet(std::shared_ptr<fw::Texture> texture, float scale);
  // Throws the PackDefinitionError cutting the entry would throw. Its
  // texture's sheet must have been added.
  void check(const SheetEntryTable::Entry& entry) const;
  // check() of every entry of the table's texture, in order.
  void checkEntriesOf(size_t texture) const;
  // The image of the last entry with that id; none when no entry has it.
  std::optional<SpriteFrame> frame(int id) const;

 private:
  struct Sheet {
    std::shared_ptr<fw::Texture> texture;
    float scale = 1.0f;
  };
  struct Rectangle {
    int x, y, width, height;
  };
  Rectangle rectangle(const SheetEntryTable::Entry& entry) const;

  const SheetEntryTable* table_ = nullptr;
  std::vector<Sheet> sheets_;
  float inset_ = 0.0f;
  bool scaleRectangles_ = false;
};

}  // namespace velmar
