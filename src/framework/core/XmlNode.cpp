#include "framework/core/XmlNode.h"

#include <cstring>
#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

bool XmlNode::hasChildElements() const {
  for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

const char* XmlNode::findAttribute(const char* name) const {
  const char* value = nullptr;
  for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) {
    if (std::strcmp(a.name(), name) == 0) value = a.value();
  }
  return value;
}

std::string_view XmlNode::attribute(const char* name) const {
  const char* value = findAttribute(name);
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
