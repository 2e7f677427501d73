#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "packgen/PackGenerator.h"
#include "TestApplication.h"
#include "framework/core/Log.h"
#include "framework/graphics/AssetManager.h"

namespace velmar::test {

// A throw-away application whose data folder the test fills with
// definition files and sheets, and the asset manager the loaders share.
class LoaderFixture : public ::testing::Test {
 protected:
  LoaderFixture();
  ~LoaderFixture() override;

  std::filesystem::path data() const { return app_.localRoot() / "VELMAR"; }
  std::string base() const { return data().string(); }
  // Writes text to data/relative.
  void write(const std::string& relative, const std::string& text) const;
  // Writes a sheet of cols x rows cells of cell pixels to data/relative.
  void sheet(const std::string& relative, int cols = 4, int rows = 4, int cell = 16) const;
  // An internal (shipped) file.
  void writeInternal(const std::string& relative, const std::string& text) const;
  void sheetInternal(const std::string& relative, int cols = 4, int rows = 4, int cell = 16) const;

  // A definition file: the images block of one texture whose entries are
  // "t" elements, and the section text.
  static std::string document(const std::string& textureFile, const std::string& entries,
                              const std::string& sections);
  // n entries of cell pixels laid out in a row: ids 1..n.
  static std::string entries(int n, int cell = 16);

  TestApplication app_;
  fw::AssetManager assets_;
  fw::ScopedLogCapture log_;
};

}  // namespace velmar::test
