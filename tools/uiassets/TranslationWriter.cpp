/*
 * Parses a tab-separated table into a nested map and writes the map out again as one XML file per
 * language. The fixed list of language codes ties both halves together: it sets the column count
 * and cell order for reading, and the folder and file names for writing. The whole table is parsed
 * before any output is opened, so a malformed row stops the run before a file is touched.
 */
#include "TranslationWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmar::uiassets {

const std::vector<std::string>& TranslationWriter::languages() {
  // Position i here is cell i + 1 of a row, after the key, so changing this list changes the
  // columns the table must have: seven codes mean eight cells.
  static const std::vector<std::string> codes = {"en", "id", "ms", "pt", "th", "pl", "es"};
  return codes;
}

std::map<std::string, std::map<std::string, std::string>> TranslationWriter::readTable(
    const std::filesystem::path& table) {
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  std::map<std::string, std::map<std::string, std::string>> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '\t')) cells.push_back(cell);
    // getline yields no final cell after a trailing tab; without this an empty last column would
    // fail the count check.
    if (line.back() == '\t') cells.emplace_back();
    if (cells.size() != languages().size() + 1) {
      throw std::runtime_error(table.string() + ":" + std::to_string(number) + ": expected " +
                               std::to_string(languages().size() + 1) + " columns");
    }
    // A repeated key shares one row: later non-empty cells replace earlier ones, and empty cells
    // leave them alone.
    auto& row = rows[cells[0]];
    for (size_t i = 0; i < languages().size(); ++i) {
      if (!cells[i + 1].empty()) row[languages()[i]] = cells[i + 1];
    }
  }
  return rows;
}

std::string TranslationWriter::escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void TranslationWriter::writeAll(const std::filesystem::path& table, const std::filesystem::path& folder) {
  auto rows = readTable(table);
  for (const auto& code : languages()) {
    std::filesystem::path file = folder / "lang" / code / ("velmar_lang_" + code + ".xml");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<xliff version=\"1.2\">\n"
        << "  <file source-language=\"en\" target-language=\"" << code << "\" datatype=\"plaintext\">\n"
        << "    <body>\n";
    for (const auto& [key, texts] : rows) {
      auto text = texts.find(code);
      // A missing text drops the unit from this language's file instead of writing an empty one.
      if (text == texts.end()) continue;
      out << "      <trans-unit id=\"" << escape(key) << "\">\n"
          << "        <source>" << escape(text->second) << "</source>\n"
          << "      </trans-unit>\n";
    }
    out << "    </body>\n  </file>\n</xliff>\n";
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace velmar::uiassets
