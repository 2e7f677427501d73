/*
 * Gives loader tests a data folder to fill, helpers that write text and sheets below the data or
 * internal root, and builders for pack XML. The indexes of PackFileResolver are static and outlive
 * a fixture, so they are cleared at both ends of a test.
 */
#include "LoaderFixture.h"

#include <sstream>

#include "assets/PackAssetResolver.h"
#include "assets/PackFileResolver.h"

namespace velmar::test {

// Clearing comes first, so that lookups in this test can't be answered from folders indexed
// earlier.
LoaderFixture::LoaderFixture()
    : assets_([](const std::string& key) { return PackAssetResolver().resolve(key); }) {
  PackFileResolver::clearIndexes();
  std::filesystem::create_directories(data());
}

LoaderFixture::~LoaderFixture() { PackFileResolver::clearIndexes(); }

void LoaderFixture::write(const std::string& relative, const std::string& text) const {
  packgen::PackGenerator::writeText(data() / relative, text);
}

void LoaderFixture::sheet(const std::string& relative, int cols, int rows, int cell) const {
  packgen::PackGenerator::writeSheet(data() / relative, cols, rows, cell, 1);
}

void LoaderFixture::writeInternal(const std::string& relative, const std::string& text) const {
  packgen::PackGenerator::writeText(app_.internalRoot() / relative, text);
}

void LoaderFixture::sheetInternal(const std::string& relative, int cols, int rows, int cell) const {
  packgen::PackGenerator::writeSheet(app_.internalRoot() / relative, cols, rows, cell, 1);
}

// An empty textureFile leaves out the images element. Text is inserted unescaped, so callers pass
// valid XML.
std::string LoaderFixture::document(const std::string& textureFile, const std::string& entries,
                                    const std::string& sections) {
  std::string images;
  if (!textureFile.empty()) images = "<images><texture file=\"" + textureFile + "\">" + entries + "</texture></images>";
  return "<pack>" + images + sections + "</pack>";
}

// Lays cells out four to a row: with cell 16, entry 6 gets p="16,16" and o="6,-6".
std::string LoaderFixture::entries(int n, int cell) {
  std::ostringstream out;
  for (int i = 1; i <= n; ++i) {
    out << "<t id=\"" << i << "\" s=\"" << cell << "," << cell << "\" p=\"" << (i - 1) % 4 * cell << ","
        << (i - 1) / 4 * cell << "\" o=\"" << i << "," << -i << "\"/>";
  }
  return out.str();
}

}  // namespace velmar::test
