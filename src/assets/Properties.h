#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmar {

class PropertiesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table of text keys and values in the standard properties-file form:
// ISO 8859-1 bytes, backslash escapes (\uXXXX for every other character),
// "#" and "!" comments, "=", ":" or blanks between key and value, and
// continuation lines. Keys and values are held as UTF-8.
class Properties {
 public:
  std::optional<std::string> get(const std::string& key) const;
  void set(const std::string& key, const std::string& value);
  bool remove(const std::string& key);
  bool contains(const std::string& key) const { return entries_.count(key) != 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  const std::map<std::string, std::string>& entries() const { return entries_; }

  // Throws PropertiesError on a malformed \u escape.
  static Properties parse(std::string_view bytes);
  // The whole table: "#" + comment, "#" + date line, then key=value lines.
  std::string toText(std::string_view comment, std::string_view dateLine) const;

  // A key or value written so that parse gives it back unchanged.
  static std::string escape(std::string_view utf8, bool isKey);

  bool operator==(const Properties& other) const { return entries_ == other.entries_; }

 private:
  std::map<std::string, std::string> entries_;
};

}  // namespace velmar
