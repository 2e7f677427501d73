/*
 * Cuts sprite frames on demand from the sheets of one definition file. The loader adds one sheet
 * per texture, in table order, because an entry's texture number is used directly as the index
 * into the sheets. Checking and cutting share one rectangle calculation, so both judge the same
 * numbers.
 */
#include "assets/SheetImages.h"

#include <utility>

#include "assets/PackDefinitions.h"
#include "framework/core/Numbers.h"

namespace velmar {

SheetImages::SheetImages(const SheetEntryTable& table, float inset, bool scaleRectangles)
    : table_(&table), inset_(inset), scaleRectangles_(scaleRectangles) {
  sheets_.reserve(table.textures().size());
}

void SheetImages::addSheet(std::shared_ptr<fw::Texture> texture, float scale) {
  sheets_.push_back(Sheet{std::move(texture), scale});
}

SheetImages::Rectangle SheetImages::rectangle(const SheetEntryTable::Entry& entry) const {
  Rectangle r{entry.x, entry.y, entry.width, entry.height};
  if (scaleRectangles_) {
    // Needs the entry's sheet to be present already. At scale 1.5 a width of 5 becomes 7.5 and
    // rounds to 8.
    double scale = sheets_[entry.texture].scale;
    r.x = fw::Numbers::roundHalfUp(r.x * scale);
    r.y = fw::Numbers::roundHalfUp(r.y * scale);
    r.width = fw::Numbers::roundHalfUp(r.width * scale);
    r.height = fw::Numbers::roundHalfUp(r.height * scale);
  }
  return r;
}

void SheetImages::check(const SheetEntryTable::Entry& entry) const {
  Rectangle r = rectangle(entry);
  PackDefinitions::checkRegion(r.x, r.y, r.width, r.height);
}

void SheetImages::checkEntriesOf(size_t texture) const {
  const SheetEntryTable::Texture& entries = table_->textures()[texture];
  // At scale 1 rounding changes nothing, so the result found while the table was read still holds.
  // Otherwise scaling may move a rectangle in or out of range, and each one is tested again.
  if (!scaleRectangles_ || sheets_[texture].scale == 1.0f) {
    // Rectangles as written: the table knows the first that fails.
    if (entries.firstOutOfRange) check(table_->entries()[*entries.firstOutOfRange]);
    return;
  }
  for (size_t e = entries.begin; e < entries.end; ++e) check(table_->entries()[e]);
}

std::optional<SpriteFrame> SheetImages::frame(int id) const {
  // A default-constructed object has no table and so has no image for any id.
  const SheetEntryTable::Entry* entry = table_ ? table_->find(id) : nullptr;
  if (entry == nullptr) return std::nullopt;
  const Sheet& sheet = sheets_[entry->texture];
  Rectangle r = rectangle(*entry);
  SpriteFrame frame;
  frame.region = PackDefinitions::cutRegion(sheet.texture, r.x, r.y, r.width, r.height, inset_);
  frame.offsetX = entry->offsetX;
  frame.offsetY = entry->offsetY;
  // Offsets follow the sheet's scale even when rectangles are used as written.
  if (sheet.scale != 1.0f) {
    frame.offsetX = fw::Numbers::roundHalfUp(entry->offsetX * static_cast<double>(sheet.scale));
    frame.offsetY = fw::Numbers::roundHalfUp(entry->offsetY * static_cast<double>(sheet.scale));
  }
  return frame;
}

}  // namespace velmar
