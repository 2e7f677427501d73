#include "framework/core/XmlReader.h"

#include <pugixml.hpp>

#include "framework/core/XmlDocument.h"

namespace fw {

namespace {

// The document already refused trees nested deeper than this recursion
// can go.
void copyElement(const pugi::xml_node& source, XmlElement& target) {
  for (auto attribute : source.attributes()) target.setAttribute(attribute.name(), attribute.value());
  std::string text;
  for (auto child : source.children()) {
    switch (child.type()) {
      case pugi::node_element: copyElement(child, target.addChild(child.name())); break;
      case pugi::node_pcdata:
      case pugi::node_cdata: text += child.value(); break;
      default: break;
    }
  }
  target.setText(std::move(text));
}

}  // namespace

std::unique_ptr<XmlElement> XmlReader::parse(std::string_view text) {
  XmlDocument document(text);
  // A copy of the handle: the node the document hands out is a temporary.
  const pugi::xml_node root = document.root().native();
  auto element = std::make_unique<XmlElement>(root.name());
  copyElement(root, *element);
  return element;
}

std::unique_ptr<XmlElement> XmlReader::parse(const FileHandle& file) {
  std::string text;
  try {
    text = file.readString();
  } catch (const FileError& e) {
    throw XmlError(std::string("Error parsing file: ") + file.path() + ": " + e.what());
  }
  try {
    return parse(text);
  } catch (const XmlError& e) {
    throw XmlError(std::string("Error parsing file: ") + file.path() + ": " + e.what());
  }
}

}  // namespace fw
