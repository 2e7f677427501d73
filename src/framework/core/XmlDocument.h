#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "framework/core/XmlNode.h"

namespace fw {

// A parsed document kept in the parser's own form, for readers that only
// look: its elements are XmlNode views. Parses and fails exactly as
// XmlReader::parse does (same errors, same nesting limit).
class XmlDocument {
 public:
  // Elements nested deeper than this are refused: copying or walking such a
  // tree recursively would run out of stack.
  static constexpr int kMaxDepth = 1000;

  // Throws XmlError.
  explicit XmlDocument(std::string_view text);
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  XmlNode root() const { return XmlNode(document_.document_element()); }

 private:
  pugi::xml_document document_;
};

}  // namespace fw
