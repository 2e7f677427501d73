#include "framework/core/XmlTree.h"

#include <cstring>
#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

namespace {

// Lays out each element as the parser's own walk reaches it (one call per
// node, no recursion; stepping through the nodes from here costs a call per
// step). Document order is depth first, so an element's parent is the last
// element opened one level up, and its previous sibling the last element
// seen at its own level since then.
class TreeBuilder : public pugi::xml_tree_walker {
 public:
  TreeBuilder(std::vector<XmlTree::Element>& elements, std::vector<XmlTree::Attribute>& attributes, int maxDepth)
      : elements_(elements), attributes_(attributes), maxDepth_(maxDepth) {}

  void add(const pugi::xml_node& node, size_t level) {
    auto index = static_cast<uint32_t>(elements_.size());
    auto firstAttribute = static_cast<uint32_t>(attributes_.size());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      attributes_.push_back({a.name(), a.value()});
    }
    elements_.push_back({node.name(), firstAttribute, static_cast<uint32_t>(attributes_.size()), XmlTree::kNone,
                         XmlTree::kNone});
    if (level > 0) {
      uint32_t previous = lastAtLevel_[level];
      if (previous != XmlTree::kNone) {
        elements_[previous].nextSibling = index;
      } else {
        elements_[lastAtLevel_[level - 1]].firstChild = index;
      }
    }
    if (lastAtLevel_.size() < level + 2) lastAtLevel_.resize(level + 2, XmlTree::kNone);
    lastAtLevel_[level] = index;
    // Children of this element start a new run one level down.
    lastAtLevel_[level + 1] = XmlTree::kNone;
  }

  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    // depth() is 0 for the root element's children, which lie at depth 2.
    auto level = static_cast<size_t>(depth()) + 1;
    if (static_cast<int>(level) + 1 > maxDepth_) {
      tooDeep = true;
      return false;
    }
    add(node, level);
    return true;
  }

  bool tooDeep = false;

 private:
  std::vector<XmlTree::Element>& elements_;
  std::vector<XmlTree::Attribute>& attributes_;
  int maxDepth_;
  // The last element laid out at each level (the root at 0) under the
  // element open one level up.
  std::vector<uint32_t> lastAtLevel_;
};

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;

// 1 in each byte of the word equal to c, 0 elsewhere.
uint64_t bytesEqual(uint64_t word, uint64_t c) {
  uint64_t x = word ^ (c * kOnes);
  uint64_t nonZero = ((x & kLow7) + kLow7) | x;
  return (~nonZero >> 7) & kOnes;
}

// Sum of the eight byte counters: up to 8 * 255, so summed in four 16-bit
// lanes rather than in one byte.
size_t sumBytes(uint64_t counters) {
  constexpr uint64_t kEvenBytes = 0x00ff00ff00ff00ffULL;
  uint64_t lanes = (counters & kEvenBytes) + ((counters >> 8) & kEvenBytes);
  return static_cast<size_t>((lanes * 0x0001000100010001ULL) >> 48);
}

}  // namespace

XmlTree::Bounds XmlTree::Bounds::of(std::string_view text) {
  // Eight bytes at a time (definition files run to megabytes); byte
  // counters are summed before any of them can pass 255.
  Bounds bounds;
  size_t i = 0;
  while (text.size() - i >= 8) {
    uint64_t opens = 0, equals = 0;
    for (int round = 0; round < 255 && text.size() - i >= 8; ++round, i += 8) {
      uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      opens += bytesEqual(word, '<');
      equals += bytesEqual(word, '=');
    }
    bounds.elements += sumBytes(opens);
    bounds.attributes += sumBytes(equals);
  }
  for (; i < text.size(); ++i) {
    bounds.elements += text[i] == '<';
    bounds.attributes += text[i] == '=';
  }
  return bounds;
}

XmlTree::XmlTree(const pugi::xml_node& root, int maxDepth, const Bounds& bounds) {
  // Indices are 32 bits; only a text of gigabytes could hold more.
  if (bounds.elements >= UINT32_MAX || bounds.attributes >= UINT32_MAX) {
    throw XmlError("Error parsing XML: too many elements or attributes");
  }
  elements_.reserve(1 + bounds.elements);
  attributes_.reserve(bounds.attributes);
  elements_.push_back({"", 0, 0, kNone, kNone});
  TreeBuilder builder(elements_, attributes_, maxDepth);
  builder.add(root, 0);
  pugi::xml_node walked = root;
  walked.traverse(builder);
  if (builder.tooDeep) {
    throw XmlError("Error parsing XML: elements nested deeper than " + std::to_string(maxDepth));
  }
}

}  // namespace fw
