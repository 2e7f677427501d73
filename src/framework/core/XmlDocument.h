#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>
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
  // Parses text[offset, end) where it lies, without a copy: the text is
  // changed and must outlive the document. Its closing NUL goes to the parser
  // too, which then fails at the same offsets as with a copy.
  XmlDocument(std::string& text, size_t offset);
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  XmlNode root() const { return XmlNode(document_.document_element()); }

 private:
  void check(const pugi::xml_parse_result& result);

  pugi::xml_document document_;
};

}  // namespace fw
