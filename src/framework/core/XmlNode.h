#pragma once

#include <pugixml.hpp>
#include <cstddef>
#include <string_view>

namespace fw {

// A read-only view of one element of an XmlDocument: names, attributes and
// child elements read where the parser left them, nothing copied. Valid as
// long as its document. An attribute written more than once reads as its
// last value, as XmlElement keeps it.
class XmlNode {
 public:
  // The child elements of one name, in document order.
  class Children {
   public:
    class Iterator {
     public:
      Iterator(pugi::xml_node node, const char* name) : node_(node), name_(name) {}
      XmlNode operator*() const { return XmlNode(node_); }
      Iterator& operator++() {
        node_ = named(node_.next_sibling(), name_);
        return *this;
      }
      bool operator!=(const Iterator& other) const { return node_ != other.node_; }

     private:
      pugi::xml_node node_;
      const char* name_;
    };

    Children(pugi::xml_node first, const char* name) : first_(first), name_(name) {}
    Iterator begin() const { return Iterator(first_, name_); }
    Iterator end() const { return Iterator(pugi::xml_node(), name_); }

   private:
    pugi::xml_node first_;
    const char* name_;
  };

  XmlNode() = default;
  explicit XmlNode(pugi::xml_node node) : node_(node) {}

  explicit operator bool() const { return static_cast<bool>(node_); }
  const char* name() const { return node_.name(); }
  const pugi::xml_node& native() const { return node_; }

  // The first child element of that name; an empty node when none.
  XmlNode child(const char* name) const { return XmlNode(node_.child(name)); }
  Children children(const char* name) const { return Children(named(node_.first_child(), name), name); }
  // The next element after this one with that name; empty when none.
  XmlNode nextSibling(const char* name) const { return XmlNode(node_.next_sibling(name)); }
  bool hasChildElements() const;
  // How many child elements have that name (to size what is read from them).
  size_t countChildren(const char* name) const;

  // The attribute's value, nullptr when it is missing.
  const char* findAttribute(const char* name) const;
  // Throws XmlError naming the attribute when it is missing.
  std::string_view attribute(const char* name) const;
  std::string_view attribute(const char* name, std::string_view fallback) const;
  // Several attributes in one walk of the element (records read thousands
  // of elements): values[i] is what findAttribute(names[i]) would return.
  // Inline, so that the names, written at the call, are compared as the
  // constants they are.
  template <size_t N>
  void findAttributes(const char* const (&names)[N], const char* (&values)[N]) const {
    for (const char*& value : values) value = nullptr;
    // Front to back, each match overwriting the one before: a repeated name
    // reads as its last value.
    for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) {
      const char* own = a.name();
      for (size_t i = 0; i < N; ++i) {
        if (sameName(own, names[i])) {
          values[i] = a.value();
          break;
        }
      }
    }
  }
  // A value from findAttributes; throws as attribute(name) does when it is missing.
  const char* required(const char* value, const char* name) const {
    if (value == nullptr) throwMissing(name);
    return value;
  }

 private:
  // The names asked for are a few letters long: compared here rather than
  // through strcmp, once per attribute of thousands of elements.
  static bool sameName(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
      ++a;
      ++b;
    }
    return *a == *b;
  }
  // node or the first sibling after it with that name, as the parser's own
  // child(name) and next_sibling(name) find them, the name compared here
  // (records walk tens of thousands of elements by name).
  static pugi::xml_node named(pugi::xml_node node, const char* name) {
    while (node && !sameName(node.name(), name)) node = node.next_sibling();
    return node;
  }
  [[noreturn]] void throwMissing(const char* name) const;

  pugi::xml_node node_;
};

}  // namespace fw
