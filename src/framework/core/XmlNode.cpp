/*
 * Answers questions about one parsed element by walking the parser's nodes in place.
 * Single-attribute lookups all pass through findAttributes, so they agree with it on repeated
 * names, and a missing one ends in a null, a fallback or an XmlError.
 */
#include "framework/core/XmlNode.h"

#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

bool XmlNode::hasChildElements() const {
  for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
    // Text counts as a child node too, so having a first child is not enough.
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

size_t XmlNode::countChildren(const char* name) const {
  size_t count = 0;
  for (pugi::xml_node child = node_.child(name); child; child = child.next_sibling(name)) ++count;
  return count;
}

const char* XmlNode::findAttribute(const char* name) const {
  const char* const names[] = {name};
  // Needs no initial value: findAttributes sets it to null before the walk.
  const char* values[1];
  findAttributes(names, values);
  return values[0];
}

std::string_view XmlNode::attribute(const char* name) const { return required(findAttribute(name), name); }

void XmlNode::throwMissing(const char* name) const {
  throw XmlError(std::string("Element ") + node_.name() + " doesn't have attribute: " + name);
}

std::string_view XmlNode::attribute(const char* name, std::string_view fallback) const {
  const char* value = findAttribute(name);
  // An attribute present but empty gives an empty view, not the fallback. A returned fallback
  // still points at the caller's text.
  return value == nullptr ? fallback : std::string_view(value);
}

}  // namespace fw
