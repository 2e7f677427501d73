#include "framework/core/XmlDocument.h"

#include <algorithm>
#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

namespace {

// Walks the tree without recursion so that the check itself cannot run out
// of stack; the root element is at depth 1.
void checkDepth(pugi::xml_node root) {
  pugi::xml_node node = root;
  int depth = 1;
  while (true) {
    if (depth > XmlDocument::kMaxDepth && node.type() == pugi::node_element) {
      throw XmlError("Error parsing XML: elements nested deeper than " + std::to_string(XmlDocument::kMaxDepth));
    }
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      ++depth;
      continue;
    }
    while (node != root && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == root) return;
    node = node.next_sibling();
  }
}

}  // namespace

XmlDocument::XmlDocument(std::string_view text) {
  check(document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto));
}

XmlDocument::XmlDocument(std::string& text, size_t offset) {
  size_t start = std::min(offset, text.size());
  check(document_.load_buffer_inplace(text.data() + start, text.size() - start + 1, pugi::parse_default,
                                      pugi::encoding_auto));
}

void XmlDocument::check(const pugi::xml_parse_result& result) {
  if (!result) {
    throw XmlError(std::string("Error parsing XML: ") + result.description() + " at offset " +
                   std::to_string(result.offset));
  }
  pugi::xml_node root = document_.document_element();
  if (!root) throw XmlError("Error parsing XML: no root element");
  checkDepth(root);
}

}  // namespace fw
