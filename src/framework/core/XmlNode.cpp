#include "framework/core/XmlNode.h"

#include <string>

#include "framework/core/XmlElement.h"

namespace fw {

size_t XmlNode::countChildren(const char* name) const {
  size_t count = 0;
  for (XmlNode child = this->child(name); child; child = child.nextSibling(name)) ++count;
  return count;
}

void XmlNode::findAttributes(const char* const* names, const char** values, size_t count) const {
  for (size_t i = 0; i < count; ++i) values[i] = nullptr;
  if (index_ == XmlTree::kNone) return;
  // Front to back, each match overwriting the one before: a repeated name
  // reads as its last value.
  const XmlTree::Element& own = element();
  for (uint32_t a = own.firstAttribute; a < own.attributeEnd; ++a) {
    const XmlTree::Attribute& attribute = tree_->attribute(a);
    for (size_t i = 0; i < count; ++i) {
      if (sameName(attribute.name, names[i])) {
        values[i] = attribute.value;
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
    throw XmlError(std::string("Element ") + this->name() + " doesn't have attribute: " + name);
  }
  return value;
}

std::string_view XmlNode::attribute(const char* name, std::string_view fallback) const {
  const char* value = findAttribute(name);
  return value == nullptr ? fallback : std::string_view(value);
}

}  // namespace fw
