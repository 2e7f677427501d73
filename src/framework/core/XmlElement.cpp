/*
 * Looks up and edits the attributes and children of an element tree. Lookups scan plain vectors in
 * order, so their cost grows with the element's size, and the first match wins. Typed getters
 * build on findAttribute or the throwing getAttribute and parse through Numbers. Each element owns
 * its children through unique_ptr, so pointers handed out stay valid as siblings are added, but
 * not past the owner's life.
 */
#include "framework/core/XmlElement.h"

#include "framework/core/Numbers.h"

namespace fw {

bool XmlElement::hasAttribute(const std::string& name) const { return findAttribute(name).has_value(); }

// Returns a copy, unlike getAttribute(name), whose reference points into attributes_ and may
// dangle once setAttribute adds a new name.
std::optional<std::string> XmlElement::findAttribute(const std::string& name) const {
  for (const auto& [k, v] : attributes_) {
    if (k == name) return v;
  }
  return std::nullopt;
}

const std::string& XmlElement::getAttribute(const std::string& name) const {
  for (const auto& [k, v] : attributes_) {
    if (k == name) return v;
  }
  throw XmlError("Element " + name_ + " doesn't have attribute: " + name);
}

std::string XmlElement::getAttribute(const std::string& name, const std::string& fallback) const {
  auto value = findAttribute(name);
  return value ? *value : fallback;
}

int XmlElement::getIntAttribute(const std::string& name, int fallback) const {
  auto value = findAttribute(name);
  int32_t parsed;
  // parsed has no value until parseInt succeeds, so the order of this test matters.
  if (value && Numbers::parseInt(*value, parsed)) return parsed;
  return fallback;
}

int XmlElement::getIntAttribute(const std::string& name) const {
  const std::string& value = getAttribute(name);
  int32_t parsed;
  if (!Numbers::parseInt(value, parsed)) {
    throw XmlError("Attribute " + name + " of element " + name_ + " is not an integer: " + value);
  }
  return parsed;
}

float XmlElement::getFloatAttribute(const std::string& name, float fallback) const {
  auto value = findAttribute(name);
  float parsed;
  if (value && Numbers::parseFloat(*value, parsed)) return parsed;
  return fallback;
}

bool XmlElement::getBooleanAttribute(const std::string& name, bool fallback) const {
  auto value = findAttribute(name);
  if (!value) return fallback;
  // The fallback covers only a missing attribute: "TRUE", "1" or an empty value reads as false
  // even when the fallback is true.
  return *value == "true";
}

void XmlElement::setAttribute(const std::string& name, const std::string& value) {
  for (auto& [k, v] : attributes_) {
    if (k == name) {
      // A name set again keeps its first position and takes the new value, so names stay unique
      // and the lookups need not look further.
      v = value;
      return;
    }
  }
  attributes_.emplace_back(name, value);
}

XmlElement* XmlElement::getChildByName(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

XmlElement* XmlElement::getChildByNameRecursive(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    // Searches the whole subtree of one child before the next child, so a match deep under the
    // first child beats a direct child that comes second.
    if (auto* found = child->getChildByNameRecursive(name)) return found;
  }
  return nullptr;
}

std::vector<XmlElement*> XmlElement::getChildrenByName(const std::string& name) const {
  std::vector<XmlElement*> result;
  for (const auto& child : children_) {
    if (child->name_ == name) result.push_back(child.get());
  }
  return result;
}

std::vector<XmlElement*> XmlElement::getChildrenByNameRecursively(const std::string& name) const {
  std::vector<XmlElement*> result;
  for (const auto& child : children_) {
    if (child->name_ == name) result.push_back(child.get());
    // Goes into matching elements too, so nested matches are all listed, each parent ahead of its
    // descendants. The element itself is not tested.
    auto deeper = child->getChildrenByNameRecursively(name);
    result.insert(result.end(), deeper.begin(), deeper.end());
  }
  return result;
}

XmlElement& XmlElement::addChild(std::string name) {
  // The new child records this as its parent by raw pointer, so this element must stay at its
  // address while it has children.
  children_.push_back(std::make_unique<XmlElement>(std::move(name), this));
  return *children_.back();
}

}  // namespace fw
