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
  // From the last attribute back: the first match is the last of the name.
  for (pugi::xml_attribute a = node_.last_attribute(); a; a = a.previous_attribute()) {
    const char* own = a.name();
    if (own[0] == name[0] && std::strcmp(own, name) == 0) return a.value();
  }
  return nullptr;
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
