#include "assets/PackDocument.h"

#include <string>
#include <utility>

namespace velmar {

namespace {

size_t byteOrderMarkLength(std::string_view text) { return text.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

}  // namespace

PackDocument::PackDocument(std::string text)
    : text_(std::move(text)),
      xml_(text_, byteOrderMarkLength(text_)),
      // Read while the parser's nodes are still in the cache; a failure is
      // kept for the loaders, not thrown here.
      sheetEntries_(root()) {}

std::unique_ptr<PackDocument> PackDocument::read(const fw::FileHandle& file) {
  return std::make_unique<PackDocument>(file.readString());
}


}  // namespace velmar
