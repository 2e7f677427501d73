#include "framework/core/XmlReader.h"

#include <pugixml.hpp>

namespace fw {

namespace {

// Copying and destroying the tree recurse once per level, so a hostile
// document nested this deep is refused instead of running out of stack.
constexpr int kMaxDepth = 1000;

void copyElement(const pugi::xml_node& source, XmlElement& target, int depth) {
  if (depth > kMaxDepth) {
    throw XmlError("Error parsing XML: elements nested deeper than " + std::to_string(kMaxDepth));
  }
  for (auto attribute : source.attributes()) target.setAttribute(attribute.name(), attribute.value());
  std::string text;
  for (auto child : source.children()) {
    switch (child.type()) {
      case pugi::node_element: copyElement(child, target.addChild(child.name()), depth + 1); break;
      case pugi::node_pcdata:
      case pugi::node_cdata: text += child.value(); break;
      default: break;
    }
  }
  target.setText(std::move(text));
}

}  // namespace

std::unique_ptr<XmlElement> XmlReader::parse(std::string_view text) {
  pugi::xml_document doc;
  auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  if (!result) {
    throw XmlError(std::string("Error parsing XML: ") + result.description() + " at offset " +
                   std::to_string(result.offset));
  }
  auto root = doc.document_element();
  if (!root) throw XmlError("Error parsing XML: no root element");
  auto element = std::make_unique<XmlElement>(root.name());
  copyElement(root, *element, 1);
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
