#include "framework/core/XmlDocument.h"

#include <algorithm>
#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

XmlDocument::XmlDocument(std::string_view text) {
  check(document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto),
        XmlTree::Bounds::of(text));
}

XmlDocument::XmlDocument(std::string& text, size_t offset) {
  size_t start = std::min(offset, text.size());
  // Counted first: the parse writes over the text.
  XmlTree::Bounds bounds = XmlTree::Bounds::of(std::string_view(text).substr(start));
  check(document_.load_buffer_inplace(text.data() + start, text.size() - start + 1, pugi::parse_default,
                                      pugi::encoding_auto),
        bounds);
}

void XmlDocument::check(const pugi::xml_parse_result& result, const XmlTree::Bounds& bounds) {
  if (!result) {
    throw XmlError(std::string("Error parsing XML: ") + result.description() + " at offset " +
                   std::to_string(result.offset));
  }
  pugi::xml_node root = document_.document_element();
  if (!root) throw XmlError("Error parsing XML: no root element");
  tree_ = XmlTree(root, kMaxDepth, bounds);
}

}  // namespace fw
