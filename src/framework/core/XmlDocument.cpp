#include "framework/core/XmlDocument.h"

#include <algorithm>
#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

namespace {

// Finds an element nested deeper than the limit. The parser's own walk
// (one call per node, no recursion) is much cheaper than stepping through
// the nodes from here; the root element is at depth 1.
class DepthCheck : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& node) override {
    // depth() is 0 for the root element's children.
    if (depth() + 2 > XmlDocument::kMaxDepth && node.type() == pugi::node_element) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool tooDeep = false;
};

void checkDepth(pugi::xml_node root) {
  DepthCheck check;
  root.traverse(check);
  if (check.tooDeep) {
    throw XmlError("Error parsing XML: elements nested deeper than " + std::to_string(XmlDocument::kMaxDepth));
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
