#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/XmlTree.h"

namespace fw {

// A read-only view of one element of an XmlDocument: names, attributes and
// child elements read where the parser left them, nothing copied. Valid as
// long as its document. An attribute written more than once reads as its
// last value, as XmlElement keeps it.
class XmlNode {
 public:
  // The child elements of one name, in document order.
  class Children;

  XmlNode() = default;
  XmlNode(const XmlTree& tree, uint32_t index) : tree_(&tree), index_(index) {}

  explicit operator bool() const { return index_ != XmlTree::kNone; }
  // "" for an empty node.
  const char* name() const { return index_ == XmlTree::kNone ? "" : element().name; }

  // The first child element of that name; an empty node when none.
  XmlNode child(const char* name) const {
    return index_ == XmlTree::kNone ? XmlNode() : firstNamed(element().firstChild, name);
  }
  Children children(const char* name) const;
  // The next element after this one with that name; empty when none.
  XmlNode nextSibling(const char* name) const {
    return index_ == XmlTree::kNone ? XmlNode() : firstNamed(element().nextSibling, name);
  }
  // Every child element and the next element whatever their names.
  XmlNode firstChild() const { return index_ == XmlTree::kNone ? XmlNode() : at(element().firstChild); }
  XmlNode nextSibling() const { return index_ == XmlTree::kNone ? XmlNode() : at(element().nextSibling); }
  bool hasChildElements() const { return static_cast<bool>(firstChild()); }
  // How many child elements have that name (to size what is read from them).
  size_t countChildren(const char* name) const;

  // The attributes as written, repeats included: attribute(i) for i in
  // [0, attributeCount()).
  uint32_t attributeCount() const {
    return index_ == XmlTree::kNone ? 0 : element().attributeEnd - element().firstAttribute;
  }
  const XmlTree::Attribute& attributeAt(uint32_t i) const { return tree_->attribute(element().firstAttribute + i); }

  // The attribute's value, nullptr when it is missing.
  const char* findAttribute(const char* name) const;
  // Throws XmlError naming the attribute when it is missing.
  std::string_view attribute(const char* name) const;
  std::string_view attribute(const char* name, std::string_view fallback) const;
  // Several attributes in one walk of the element (records read thousands
  // of elements): values[i] is what findAttribute(names[i]) would return.
  template <size_t N>
  void findAttributes(const char* const (&names)[N], const char* (&values)[N]) const {
    findAttributes(names, values, N);
  }
  void findAttributes(const char* const* names, const char** values, size_t count) const;
  // A value from findAttributes; throws as attribute(name) does when it is missing.
  std::string_view required(const char* value, const char* name) const;

  // The names asked for are a few letters long: compared here rather than
  // through strcmp, once for each of thousands of attributes and elements.
  static bool sameName(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
      ++a;
      ++b;
    }
    return *a == *b;
  }

 private:
  const XmlTree::Element& element() const { return tree_->element(index_); }
  XmlNode at(uint32_t index) const { return index == XmlTree::kNone ? XmlNode() : XmlNode(*tree_, index); }
  XmlNode firstNamed(uint32_t index, const char* name) const {
    while (index != XmlTree::kNone && !sameName(tree_->element(index).name, name)) {
      index = tree_->element(index).nextSibling;
    }
    return at(index);
  }

  const XmlTree* tree_ = nullptr;
  uint32_t index_ = XmlTree::kNone;
};

class XmlNode::Children {
 public:
  class Iterator {
   public:
    Iterator(XmlNode node, const char* name) : node_(node), name_(name) {}
    XmlNode operator*() const { return node_; }
    Iterator& operator++() {
      node_ = node_.nextSibling(name_);
      return *this;
    }
    bool operator!=(const Iterator& other) const { return node_.index_ != other.node_.index_; }

   private:
    XmlNode node_;
    const char* name_;
  };

  Children(XmlNode first, const char* name) : first_(first), name_(name) {}
  Iterator begin() const { return Iterator(first_, name_); }
  Iterator end() const { return Iterator(XmlNode(), name_); }

 private:
  XmlNode first_;
  const char* name_;
};

inline XmlNode::Children XmlNode::children(const char* name) const { return Children(child(name), name); }

}  // namespace fw
