#include "framework/core/XmlNode.h"

#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

bool XmlNode::hasChildElements() const {
  for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

size_t XmlNode::countChildren(const char* name) const {
  size_t count = 0;
  for (pugi::xml_node child = node_.child(name); child; child = child.next_sibling(name)) ++count;
  return count;
}

namespace {

// The names asked for are a few letters long: compared here rather than
// through strcmp, once per attribute of thousands of elements.
bool sameName(const char* a, const char* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

}  // namespace

void XmlNode::findAttributes(const char* const* names, const char** values, size_t count) const {
  for (size_t i = 0; i < count; ++i) values[i] = nullptr;
  // Front to back, each match overwriting the one before: a repeated name
  // reads as its last value.
  for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) {
    const char* own = a.name();
    for (size_t i = 0; i < count; ++i) {
      if (sameName(own, names[i])) {
        values[i] = a.value();
        break;
      }
    }
  }
}

const char* XmlNode::findAttribute(const char* name) const {
  const char* value = nullptr;
  findAttributes(&name, &value, 1);
  return value;
}

std::string_view XmlNode::attribute(const char* name) const { return required(findAttribute(name), name); }

std::string_view XmlNode::required(const char* value, const char* name) const {
  if (value == nullptr) {
    throw XmlError(std::string("Element ") + node_.name() + " doesn't have attribute: " + name);
  }
  return value;
}

std::string_view XmlNode::attribute(const char* name, std::string_view fallback) const {
  const char* value = findAttribute(name);
  return value == nullptr ? fallback : std::string_view(value);
}

}  // namespace fw
