/*
 * Builds the document in one string as the calls arrive. element() leaves its start tag open so
 * that attribute() can still add to it; text(), pop() or the next element() ends it, so attributes
 * have to come first. Open names wait on a stack for pop() to write their end tags.
 */
#include "framework/core/XmlWriter.h"

namespace fw {

std::string XmlWriter::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

void XmlWriter::closeStartTag() {
  if (startTagOpen_) {
    out_ += ">";
    startTagOpen_ = false;
  }
}

XmlWriter& XmlWriter::element(const std::string& name) {
  closeStartTag();
  if (!out_.empty()) out_ += "\n";
  out_ += std::string(open_.size() * 2, ' ') + "<" + name;
  open_.push_back(name);
  startTagOpen_ = true;
  hasText_ = false;
  return *this;
}

XmlWriter& XmlWriter::attribute(const std::string& name, const std::string& value) {
  out_ += " " + name + "=\"" + escape(value) + "\"";
  return *this;
}

XmlWriter& XmlWriter::text(const std::string& value) {
  closeStartTag();
  out_ += escape(value);
  hasText_ = true;
  return *this;
}

XmlWriter& XmlWriter::pop() {
  if (open_.empty()) return *this;
  std::string name = open_.back();
  open_.pop_back();
  // Nothing inside: the tag closes itself. Text last: the end tag follows directly, so no
  // whitespace joins the text. A child last: the end tag takes its own line, at the depth left
  // after the pop.
  if (startTagOpen_) {
    out_ += "/>";
    startTagOpen_ = false;
  } else if (hasText_) {
    out_.append("</").append(name).append(">");
  } else {
    out_.append("\n").append(open_.size() * 2, ' ').append("</").append(name).append(">");
  }
  hasText_ = false;
  return *this;
}

std::string XmlWriter::finish() {
  while (!open_.empty()) pop();
  return out_;
}

}  // namespace fw
