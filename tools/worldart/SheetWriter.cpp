/*
 * Collects cells of one size, then places them twice from the same index through x() and y(), as
 * XML entries and as pixels in the PNG, so the two agree. Numbers come from the caller's counter,
 * held by reference, so several sheets can share it and it must outlive them.
 */
#include "SheetWriter.h"

#include <algorithm>

namespace velmar::worldart {

SheetWriter::SheetWriter(std::string file, int cellSize, int& nextId)
    : file_(std::move(file)), cellSize_(cellSize), nextId_(nextId) {}

int SheetWriter::add(const Canvas& cell, int offsetX, int offsetY) {
  cells_.push_back(Cell{nextId_, offsetX, offsetY});
  pictures_.push_back(cell);
  return nextId_++;
}

void SheetWriter::writeXml(std::ostream& out) const {
  out << "    <texture file=\"" << file_ << "\">\n";
  for (size_t i = 0; i < cells_.size(); ++i) {
    const Cell& c = cells_[i];
    out << "      <t id=\"" << c.id << "\" s=\"" << cellSize_ << "," << cellSize_ << "\" p=\"" << x(i) << "," << y(i)
        << "\"";
    if (c.offsetX != 0 || c.offsetY != 0) out << " o=\"" << c.offsetX << "," << c.offsetY << "\"";
    out << "/>\n";
  }
  out << "    </texture>\n";
}

void SheetWriter::writePng(const std::filesystem::path& folder) const {
  // Below 16 cells the sheet is only as wide as needed: 3 cells give 3 by 1, 20 give 16 by 2, and
  // none still gives one cell.
  const int columns = std::min<int>(kColumns, std::max<int>(1, static_cast<int>(cells_.size())));
  const int rows = std::max(1, static_cast<int>((cells_.size() + kColumns - 1) / kColumns));
  fw::Pixmap sheet(columns * cellSize_, rows * cellSize_);
  for (size_t i = 0; i < pictures_.size(); ++i) pictures_[i].copyTo(sheet, x(i), y(i));
  std::filesystem::create_directories(folder);
  sheet.writePng((folder / file_).string());
}

}  // namespace velmar::worldart
