#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmar::uiassets {

// Turns the translation table (a tab-separated file: key, then one column
// per language) into one XLIFF file per language.
class TranslationWriter {
 public:
  // The language columns of the table, in order.
  static const std::vector<std::string>& languages();
  // key -> language -> text; an empty cell has no entry. Throws on a row
  // with the wrong number of columns.
  static std::map<std::string, std::map<std::string, std::string>> readTable(const std::filesystem::path& table);
  // Writes "lang/<code>/velmar_lang_<code>.xml" under the folder.
  static void writeAll(const std::filesystem::path& table, const std::filesystem::path& folder);
  static std::string escape(const std::string& text);
};

}  // namespace velmar::uiassets
