#pragma once

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace fw {

// The elements of a parsed document laid out flat, in document order, with
// their attributes: what XmlNode reads, read from the parser's tree once.
// Walking it costs no call into the parser, which readers of thousands of
// elements would otherwise make for every attribute and sibling. Names and
// values point into the parser's document, which must outlive the tree.
class XmlTree {
 public:
  // Index 0 stands for no element.
  static constexpr uint32_t kNone = 0;

  struct Attribute {
    const char* name;
    const char* value;
  };
  struct Element {
    const char* name;
    // Its attributes: attribute(firstAttribute) up to attributeEnd, in the
    // order they are written.
    uint32_t firstAttribute;
    uint32_t attributeEnd;
    uint32_t firstChild;
    uint32_t nextSibling;
  };

  XmlTree() = default;
  // At most how many elements and attributes a text can hold (each
  // element opens with a "<", each attribute has an "="): counted before
  // the parse changes the text, so that the tree is laid out without
  // growing.
  struct Bounds {
    size_t elements = 0;
    size_t attributes = 0;
    static Bounds of(std::string_view text);
  };

  // Throws XmlError when an element lies deeper than maxDepth (the root
  // element at depth 1).
  XmlTree(const pugi::xml_node& root, int maxDepth, const Bounds& bounds);

  // The root element; kNone for an empty tree.
  uint32_t root() const { return elements_.size() > 1 ? 1 : kNone; }
  const Element& element(uint32_t index) const { return elements_[index]; }
  const Attribute& attribute(uint32_t index) const { return attributes_[index]; }

 private:
  std::vector<Element> elements_;
  std::vector<Attribute> attributes_;
};

}  // namespace fw
