#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"

namespace velmar::worldart {

// One texture sheet of a definition file: cells of one size laid out in
// rows, each a "t" entry whose number is unique within the file.
class SheetWriter {
 public:
  SheetWriter(std::string file, int cellSize, int& nextId);

  // Adds a cell; returns its entry number.
  int add(const Canvas& cell, int offsetX = 0, int offsetY = 0);
  // The "texture" element with its entries.
  void writeXml(std::ostream& out) const;
  void writePng(const std::filesystem::path& folder) const;
  const std::string& file() const { return file_; }

 private:
  struct Cell {
    int id;
    int offsetX;
    int offsetY;
  };
  static constexpr int kColumns = 16;
  int x(size_t index) const { return static_cast<int>(index % kColumns) * cellSize_; }
  int y(size_t index) const { return static_cast<int>(index / kColumns) * cellSize_; }

  std::string file_;
  int cellSize_;
  int& nextId_;
  std::vector<Cell> cells_;
  std::vector<Canvas> pictures_;
};

}  // namespace velmar::worldart
