#include "assets/PackDocument.h"

#include <string>

namespace velmar {

namespace {

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

}  // namespace

PackDocument::PackDocument(std::string_view text) : xml_(withoutByteOrderMark(text)) {}

std::unique_ptr<PackDocument> PackDocument::read(const fw::FileHandle& file) {
  return std::make_unique<PackDocument>(file.readString());
}

const SheetEntryTable& PackDocument::sheetEntries() const {
  if (!sheetEntries_) sheetEntries_ = std::make_unique<SheetEntryTable>(root());
  return *sheetEntries_;
}

}  // namespace velmar
