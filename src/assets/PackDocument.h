#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "assets/SheetEntryTable.h"
#include "framework/core/FileHandle.h"
#include "framework/core/XmlDocument.h"
#include "framework/core/XmlNode.h"

namespace velmar {

// One parsed definition file, read where the parser left it, and the entries of its
// "images" read with the parse, once for all the loaders that cut them. Used by one thread
// at a time.
class PackDocument {
 public:
  // The text with a leading byte-order mark dropped, parsed where it lies
  // in the document's own copy; throws fw::XmlError when it does not parse.
  explicit PackDocument(std::string text);
  static std::unique_ptr<PackDocument> read(const fw::FileHandle& file);

  fw::XmlNode root() const { return xml_.root(); }
  const SheetEntryTable& sheetEntries() const { return sheetEntries_; }

 private:
  // Before xml_: the parser's nodes point into it.
  std::string text_;
  fw::XmlDocument xml_;
  SheetEntryTable sheetEntries_;
};

}  // namespace velmar
