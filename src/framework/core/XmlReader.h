#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/FileHandle.h"
#include "framework/core/XmlElement.h"

namespace fw {

// Parses a document into an element tree. A byte-order mark is dropped;
// entities and character references are decoded. A malformed document
// throws XmlError with the parser's description and the byte offset.
class XmlReader {
 public:
  static std::unique_ptr<XmlElement> parse(std::string_view text);
  static std::unique_ptr<XmlElement> parse(const FileHandle& file);
};

}  // namespace fw
