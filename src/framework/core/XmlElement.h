#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One element of a parsed document: name, attributes in document order,
// child elements and the entity-decoded text directly inside it.
class XmlElement {
 public:
  explicit XmlElement(std::string name, XmlElement* parent = nullptr) : name_(std::move(name)), parent_(parent) {}

  const std::string& getName() const { return name_; }
  XmlElement* getParent() const { return parent_; }

  bool hasAttribute(const std::string& name) const;
  // Throws XmlError naming the attribute when it is missing.
  const std::string& getAttribute(const std::string& name) const;
  std::string getAttribute(const std::string& name, const std::string& fallback) const;
  std::optional<std::string> findAttribute(const std::string& name) const;
  // Missing or not an integer: the fallback.
  int getIntAttribute(const std::string& name, int fallback) const;
  // Missing or not an integer: XmlError.
  int getIntAttribute(const std::string& name) const;
  float getFloatAttribute(const std::string& name, float fallback) const;
  bool getBooleanAttribute(const std::string& name, bool fallback) const;
  const std::vector<std::pair<std::string, std::string>>& getAttributes() const { return attributes_; }
  void setAttribute(const std::string& name, const std::string& value);

  // The text directly inside this element; empty when none.
  const std::string& getText() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  size_t getChildCount() const { return children_.size(); }
  XmlElement& getChild(size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<XmlElement>>& children() const { return children_; }
  // The first direct child of that name, or nullptr.
  XmlElement* getChildByName(const std::string& name) const;
  // The first descendant of that name, depth first, or nullptr.
  XmlElement* getChildByNameRecursive(const std::string& name) const;
  std::vector<XmlElement*> getChildrenByName(const std::string& name) const;
  std::vector<XmlElement*> getChildrenByNameRecursively(const std::string& name) const;
  XmlElement& addChild(std::string name);

 private:
  std::string name_;
  XmlElement* parent_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<std::unique_ptr<XmlElement>> children_;
  std::string text_;
};

}  // namespace fw
