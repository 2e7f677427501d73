#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// A streaming writer: element, attributes, text, pop. Output is compact,
// one element per line with two-space indentation.
class XmlWriter {
 public:
  XmlWriter& element(const std::string& name);
  XmlWriter& attribute(const std::string& name, const std::string& value);
  XmlWriter& text(const std::string& value);
  XmlWriter& pop();
  // Closes every open element and returns the document.
  std::string finish();

  // Escapes &, <, >, " and ' for attribute values and text.
  static std::string escape(std::string_view text);

 private:
  void closeStartTag();
  std::string out_;
  std::vector<std::string> open_;
  bool startTagOpen_ = false;
  bool hasText_ = false;
};

}  // namespace fw
