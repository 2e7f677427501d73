/*
 * Builds a grid of cells row by row, measures it and places the actors in it. add() appends to the
 * open row and row() ends it; the cells sit in one list in row order, and each stores its row and
 * column. computeSize() turns that list into minimum and preferred sizes per column and row, and
 * layout() fits those to the real size and sets the actors' bounds. invalidate() marks the
 * measured sizes stale through sizeInvalid_, and the size getters and layout() measure again only
 * then.
 */
#include "framework/scene/Table.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Align.h"
#include "framework/graphics/Batch.h"
#include "framework/graphics/Drawable.h"

namespace fw {

namespace {

float sum(const std::vector<float>& values, size_t from, size_t to) {
  float total = 0;
  for (size_t i = from; i < to && i < values.size(); ++i) total += values[i];
  return total;
}

// Shares `extra` among [from, to) by weight, or evenly without weights.
void distribute(std::vector<float>& sizes, const std::vector<float>& weights, size_t from, size_t to, float extra) {
  if (extra <= 0 || to <= from) return;
  float totalWeight = sum(weights, from, to);
  for (size_t i = from; i < to; ++i) {
    // With extra 30 and weights 1 and 2 the sizes grow by 10 and 20; with both weights 0 each
    // grows by 15.
    sizes[i] += totalWeight > 0 ? extra * weights[i] / totalWeight : extra / static_cast<float>(to - from);
  }
}

}  // namespace

Table::Table() {
  setTouchable(Touchable::childrenOnly);
  cellDefaults_.setDefaultValues();
}

Table::Table(std::shared_ptr<Drawable> background) : Table() { setBackground(std::move(background)); }

Table::~Table() = default;

// The list owns cells through pointers, so a returned reference stays valid while the list grows,
// until that cell is removed.
Cell& Table::obtainCell() {
  auto cell = std::make_unique<Cell>();
  cell->table_ = this;
  cells_.push_back(std::move(cell));
  return *cells_.back();
}

Cell& Table::add() { return add(nullptr); }

void Table::add(std::initializer_list<std::shared_ptr<Actor>> actors) {
  for (auto& actor : actors) add(actor);
}

Cell& Table::add(std::shared_ptr<Actor> actor) {
  // The row was ended for a layout pass, not by the caller: reopen it.
  if (implicitEndRow_) {
    implicitEndRow_ = false;
    --rows_;
    cells_.back()->endRow_ = false;
  }
  Cell* last = cells_.empty() ? nullptr : cells_.back().get();
  Cell& cell = obtainCell();
  if (last) {
    if (!last->endRow_) {
      // The colspan is read now, so it must be set on a cell before the next one is added. A last
      // cell in column 1 with colspan 2 puts the new one in column 3.
      cell.column_ = last->column_ + last->getColspan();
      cell.row_ = last->row_;
    } else {
      cell.column_ = 0;
      cell.row_ = last->row_ + 1;
    }
  }
  // Defaults are merged once, here: table, then column, then row. Cells added earlier are not
  // merged again when a default changes.
  cell.merge(cellDefaults_);
  if (Cell* column = columnDefaultsOrNull(cell.column_)) cell.merge(*column);
  if (rowDefaults_) cell.merge(*rowDefaults_);
  if (actor) {
    cell.actor_ = actor;
    addActor(std::move(actor));
  }
  invalidate();
  return cell;
}

// With no cells yet no row is ended, and the returned defaults serve the first row.
Cell& Table::row() {
  if (!cells_.empty()) {
    // A row ended by computeSize() is already counted, so clearing the flag below makes that end
    // permanent; calling endRow() would count it twice.
    if (!implicitEndRow_) {
      // A second row() with no cell added in between returns the same defaults instead of making
      // an empty row.
      if (cells_.back()->endRow_ && rowDefaults_) return *rowDefaults_;
      endRow();
    }
    invalidate();
  }
  implicitEndRow_ = false;
  rowDefaults_ = std::make_unique<Cell>();
  rowDefaults_->table_ = this;
  return *rowDefaults_;
}

// Needs a last cell that doesn't end a row yet. Walks back to the previous row end and adds up
// colspans: cells spanning 2 and 1 make 3 columns.
void Table::endRow() {
  int rowColumns = 0;
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
    if ((*it)->endRow_) break;
    rowColumns += (*it)->getColspan();
  }
  columns_ = std::max(columns_, rowColumns);
  ++rows_;
  cells_.back()->endRow_ = true;
}

// A negative column means column 0. Skipped columns stay null until asked for, so
// columnDefaultsOrNull() can return null inside the range too.
Cell& Table::columnDefaults(int column) {
  if (column < 0) column = 0;
  if (static_cast<int>(columnDefaults_.size()) <= column) columnDefaults_.resize(column + 1);
  if (!columnDefaults_[column]) {
    columnDefaults_[column] = std::make_unique<Cell>();
    columnDefaults_[column]->table_ = this;
  }
  return *columnDefaults_[column];
}

Cell* Table::columnDefaultsOrNull(int column) const {
  if (column < 0 || column >= static_cast<int>(columnDefaults_.size())) return nullptr;
  return columnDefaults_[column].get();
}

Cell* Table::getCell(const Actor* actor) {
  // Empty cells hold a null actor, so without this check a null argument would find the first
  // empty cell.
  if (!actor) return nullptr;
  for (auto& cell : cells_) {
    if (cell->actor_.get() == actor) return cell.get();
  }
  return nullptr;
}

bool Table::removeActor(const Actor* actor, bool unfocus) {
  if (!WidgetGroup::removeActor(actor, unfocus)) return false;
  // The cell stays, empty, so the grid keeps its shape.
  for (auto& cell : cells_) {
    if (cell->actor_.get() == actor) cell->actor_ = nullptr;
  }
  return true;
}

bool Table::removeRow(int row, bool unfocus) {
  // Only a row ended by the caller: a row ended for a layout pass is still open.
  if (row < 0 || row >= rows_ - (implicitEndRow_ ? 1 : 0)) return false;
  for (auto& cell : cells_) {
    if (cell->row_ != row || !cell->actor_) continue;
    // The local pointer keeps the actor alive until its removal is done. The base version is
    // enough, as this cell is already emptied and is erased below.
    std::shared_ptr<Actor> actor = std::move(cell->actor_);
    WidgetGroup::removeActor(actor.get(), unfocus);
  }
  std::erase_if(cells_, [row](const std::unique_ptr<Cell>& cell) { return cell->row_ == row; });
  // The widest row may be the one removed, so the column count is rebuilt from the ended rows. An
  // open row is left out; endRow() counts it later.
  columns_ = 0;
  int rowColumns = 0;
  for (auto& cell : cells_) {
    if (cell->row_ > row) --cell->row_;
    rowColumns += cell->getColspan();
    if (cell->endRow_) {
      columns_ = std::max(columns_, rowColumns);
      rowColumns = 0;
    }
  }
  --rows_;
  invalidate();
  return true;
}

// Cell references held by callers end here. Table and column defaults survive; the row defaults
// are dropped.
void Table::clearChildren(bool unfocus) {
  for (auto& cell : cells_) cell->actor_ = nullptr;
  cells_.clear();
  rows_ = 0;
  columns_ = 0;
  rowDefaults_.reset();
  implicitEndRow_ = false;
  WidgetGroup::clearChildren(unfocus);
}

void Table::reset() {
  clearChildren();
  padTop_.reset();
  padLeft_.reset();
  padBottom_.reset();
  padRight_.reset();
  align_ = Align::center;
  cellDefaults_ = Cell();
  cellDefaults_.setDefaultValues();
  columnDefaults_.clear();
}

void Table::clear() {
  clearChildren();
  Actor::clear();
}

Table& Table::pad(Value pad) { return this->pad(pad, pad, pad, pad); }
Table& Table::pad(Value top, Value left, Value bottom, Value right) {
  padTop_ = top;
  padLeft_ = left;
  padBottom_ = bottom;
  padRight_ = right;
  invalidate();
  return *this;
}
Table& Table::padTop(Value pad) {
  padTop_ = pad;
  invalidate();
  return *this;
}
Table& Table::padLeft(Value pad) {
  padLeft_ = pad;
  invalidate();
  return *this;
}
Table& Table::padBottom(Value pad) {
  padBottom_ = pad;
  invalidate();
  return *this;
}
Table& Table::padRight(Value pad) {
  padRight_ = pad;
  invalidate();
  return *this;
}

// A pad that was set wins over the background's inset even when it is zero. It is evaluated
// against the table on each call, not cached.
float Table::getPadTop() const {
  if (padTop_) return padTop_->get(this);
  return background_ ? background_->getTopHeight() : 0;
}
float Table::getPadLeft() const {
  if (padLeft_) return padLeft_->get(this);
  return background_ ? background_->getLeftWidth() : 0;
}
float Table::getPadBottom() const {
  if (padBottom_) return padBottom_->get(this);
  return background_ ? background_->getBottomHeight() : 0;
}
float Table::getPadRight() const {
  if (padRight_) return padRight_->get(this);
  return background_ ? background_->getRightWidth() : 0;
}

Table& Table::align(int align) {
  align_ = align;
  invalidate();
  return *this;
}
// Sets one vertical bit and clears its opposite; the horizontal bits stay, so top() and left() can
// be combined.
Table& Table::top() { return align((align_ | Align::top) & ~Align::bottom); }
Table& Table::left() { return align((align_ | Align::left) & ~Align::right); }
Table& Table::bottom() { return align((align_ | Align::bottom) & ~Align::top); }
Table& Table::right() { return align((align_ | Align::right) & ~Align::left); }

void Table::setBackground(std::shared_ptr<Drawable> background) {
  if (background_ == background) return;
  // Read before the swap, as the getters look at background_. Only the sums count: insets of 2 and
  // 8 replaced by 5 and 5 both give 10.
  float oldX = getPadX(), oldY = getPadY();
  background_ = std::move(background);
  if (oldX != getPadX() || oldY != getPadY()) {
    invalidateHierarchy();
  } else {
    invalidate();
  }
}

void Table::setClip(bool clip) {
  WidgetGroup::setClip(clip);
  invalidate();
}

void Table::invalidate() {
  sizeInvalid_ = true;
  WidgetGroup::invalidate();
}

void Table::draw(Batch& batch, float parentAlpha) {
  validate();
  if (drawsTransformed()) {
    applyTransform(batch, computeTransform());
    drawBackground(batch, parentAlpha, 0, 0);
    if (getClip()) {
      float left = getPadLeft(), bottom = getPadBottom();
      // The clip area is the table without its padding: 100 by 80 with 10 on each side gives 10,
      // 10, 80, 60. When clipBegin() returns false, both the children and clipEnd() are skipped.
      if (clipBegin(left, bottom, getWidth() - left - getPadRight(), getHeight() - bottom - getPadTop())) {
        drawChildren(batch, parentAlpha);
        clipEnd();
      }
    } else {
      drawChildren(batch, parentAlpha);
    }
    resetTransform(batch);
  } else {
    drawBackground(batch, parentAlpha, getX(), getY());
    drawChildren(batch, parentAlpha);
  }
}

void Table::drawBackground(Batch& batch, float parentAlpha, float x, float y) {
  if (!background_) return;
  const Color& color = getColor();
  batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
  background_->draw(batch, x, y, getWidth(), getHeight());
}

// May change the grid, since computeSize() can end the open row for the time being. The
// background's minimum is a floor: 80 of content on a background at least 100 wide gives 100.
float Table::getPrefWidth() {
  if (sizeInvalid_) computeSize();
  return background_ ? std::max(tablePrefWidth_, background_->getMinWidth()) : tablePrefWidth_;
}

float Table::getPrefHeight() {
  if (sizeInvalid_) computeSize();
  return background_ ? std::max(tablePrefHeight_, background_->getMinHeight()) : tablePrefHeight_;
}

float Table::getMinWidth() {
  if (sizeInvalid_) computeSize();
  return background_ ? std::max(tableMinWidth_, background_->getMinWidth()) : tableMinWidth_;
}

float Table::getMinHeight() {
  if (sizeInvalid_) computeSize();
  return background_ ? std::max(tableMinHeight_, background_->getMinHeight()) : tableMinHeight_;
}

// Only layout() fills these widths, so the result is 0 before the first layout and for a column
// outside the grid.
float Table::getColumnWidth(int column) const {
  return column >= 0 && column < static_cast<int>(columnWidth_.size()) ? columnWidth_[column] : 0;
}

float Table::getRowHeight(int row) const {
  return row >= 0 && row < static_cast<int>(rowHeight_.size()) ? rowHeight_[row] : 0;
}

void Table::computeSize() {
  sizeInvalid_ = false;
  // rows_ and columns_ count ended rows only and size the vectors below, so the open row must end
  // first to give its cells valid indexes. The flag lets add() reopen it and row() keep it.
  if (!cells_.empty() && !cells_.back()->endRow_) {
    endRow();
    implicitEndRow_ = true;
  }
  size_t columns = static_cast<size_t>(columns_), rows = static_cast<size_t>(rows_);
  columnMinWidth_.assign(columns, 0);
  columnPrefWidth_.assign(columns, 0);
  rowMinHeight_.assign(rows, 0);
  rowPrefHeight_.assign(rows, 0);
  expandWidth_.assign(columns, 0);
  expandHeight_.assign(rows, 0);
  std::vector<float>& spaceBottomOfRow = spaceBottomOfRow_;
  spaceBottomOfRow.assign(rows, 0);

  // Space between neighbours: the larger of the two facing spaces. The
  // right and bottom spaces apply in full, the left and top ones only by
  // what they exceed the neighbour's.
  for (auto& c : cells_) {
    // Needs its own pass: a later cell can still raise its row's bottom space, which the main loop
    // uses for the whole row and the row below.
    size_t row = static_cast<size_t>(c->row_);
    spaceBottomOfRow[row] = std::max(spaceBottomOfRow[row], c->spaceBottom_.value_or(0));
  }
  float lastSpaceRight = 0;
  for (auto& c : cells_) {
    int column = c->column_, row = c->row_, colspan = c->getColspan();
    if (column == 0) lastSpaceRight = 0;
    float spaceLeft = c->spaceLeft_.value_or(0), spaceRight = c->spaceRight_.value_or(0);
    float spaceTop = c->spaceTop_.value_or(0), spaceBottom = spaceBottomOfRow[row];
    // A right space of 10 facing a left space of 15 gives the left cell 10 and the right cell 5,
    // 15 in total. At the table's outer edges only the cell's own pad remains.
    c->computedPadLeft_ = c->padLeftValue() + (column == 0 ? 0 : std::max(0.0f, spaceLeft - lastSpaceRight));
    c->computedPadRight_ = c->padRightValue() + (column + colspan == columns_ ? 0 : spaceRight);
    c->computedPadTop_ =
        c->padTopValue() + (row == 0 ? 0 : std::max(0.0f, spaceTop - spaceBottomOfRow[row - 1]));
    c->computedPadBottom_ = c->padBottomValue() + (row == rows_ - 1 ? 0 : spaceBottom);
    lastSpaceRight = spaceRight;

    float minW = c->minWidthValue(), minH = c->minHeightValue();
    float prefW = std::max(c->prefWidthValue(), minW), prefH = std::max(c->prefHeightValue(), minH);
    float maxW = c->maxWidthValue(), maxH = c->maxHeightValue();
    // A maximum of 0 or less means no limit. Applied after the minimum, it wins when the two
    // conflict.
    if (maxW > 0) prefW = std::min(prefW, maxW);
    if (maxH > 0) prefH = std::min(prefH, maxH);
    float hpad = c->computedPadLeft_ + c->computedPadRight_, vpad = c->computedPadTop_ + c->computedPadBottom_;

    // A spanning cell's width waits until the single cells have set their columns. Heights need no
    // such delay, as each cell sits in one row.
    if (colspan == 1) {
      columnMinWidth_[column] = std::max(columnMinWidth_[column], minW + hpad);
      columnPrefWidth_[column] = std::max(columnPrefWidth_[column], prefW + hpad);
      expandWidth_[column] = std::max(expandWidth_[column], static_cast<float>(c->expandX_.value_or(0)));
    }
    rowMinHeight_[row] = std::max(rowMinHeight_[row], minH + vpad);
    rowPrefHeight_[row] = std::max(rowPrefHeight_[row], prefH + vpad);
    expandHeight_[row] = std::max(expandHeight_[row], static_cast<float>(c->expandY_.value_or(0)));
  }

  // A spanning cell that expands makes its columns expand when none of
  // them does on its own.
  for (auto& c : cells_) {
    int expandX = c->expandX_.value_or(0), colspan = c->getColspan();
    if (colspan == 1 || expandX == 0) continue;
    size_t from = static_cast<size_t>(c->column_), to = from + static_cast<size_t>(colspan);
    // With weights 0 and 0 and expandX 1, both columns get weight 1; with 0 and 2 nothing changes.
    // This must precede the spanning widths below, which are shared by these weights.
    if (sum(expandWidth_, from, to) > 0) continue;
    for (size_t i = from; i < to; ++i) expandWidth_[i] = static_cast<float>(expandX);
  }

  // Uniform cells share the largest size among them.
  float uniformMinW = 0, uniformPrefW = 0, uniformMinH = 0, uniformPrefH = 0;
  for (auto& c : cells_) {
    float hpad = c->computedPadLeft_ + c->computedPadRight_, vpad = c->computedPadTop_ + c->computedPadBottom_;
    if (c->uniformX_.value_or(false) && c->getColspan() == 1) {
      // The cell's padding is taken off, so the contents become equal, not the padded columns.
      // Columns of 50 without padding and 90 with 10 yield 80, which the next loop turns into 80
      // and 90.
      uniformMinW = std::max(uniformMinW, columnMinWidth_[c->column_] - hpad);
      uniformPrefW = std::max(uniformPrefW, columnPrefWidth_[c->column_] - hpad);
    }
    if (c->uniformY_.value_or(false)) {
      uniformMinH = std::max(uniformMinH, rowMinHeight_[c->row_] - vpad);
      uniformPrefH = std::max(uniformPrefH, rowPrefHeight_[c->row_] - vpad);
    }
  }
  for (auto& c : cells_) {
    float hpad = c->computedPadLeft_ + c->computedPadRight_, vpad = c->computedPadTop_ + c->computedPadBottom_;
    if (c->uniformX_.value_or(false) && c->getColspan() == 1) {
      columnMinWidth_[c->column_] = uniformMinW + hpad;
      columnPrefWidth_[c->column_] = uniformPrefW + hpad;
    }
    if (c->uniformY_.value_or(false)) {
      rowMinHeight_[c->row_] = uniformMinH + vpad;
      rowPrefHeight_[c->row_] = uniformPrefH + vpad;
    }
  }

  // Spanning cells add what their columns lack, by expand weight (evenly
  // when none expands).
  for (auto& c : cells_) {
    int colspan = c->getColspan();
    if (colspan == 1) continue;
    size_t from = static_cast<size_t>(c->column_), to = std::min(from + static_cast<size_t>(colspan), columns);
    float minW = c->minWidthValue();
    float prefW = std::max(c->prefWidthValue(), minW);
    float maxW = c->maxWidthValue();
    if (maxW > 0) prefW = std::min(prefW, maxW);
    float hpad = c->computedPadLeft_ + c->computedPadRight_;
    // A span needing 120 over columns of 40 and 50 lacks 30; weights 1 and 2 make them 50 and 70.
    // The uniform step has to come earlier, because it overwrites column sizes and would discard
    // this addition.
    distribute(columnMinWidth_, expandWidth_, from, to, minW + hpad - sum(columnMinWidth_, from, to));
    distribute(columnPrefWidth_, expandWidth_, from, to, prefW + hpad - sum(columnPrefWidth_, from, to));
  }

  float hpad = getPadX(), vpad = getPadY();
  tableMinWidth_ = sum(columnMinWidth_, 0, columns) + hpad;
  tablePrefWidth_ = std::max(sum(columnPrefWidth_, 0, columns) + hpad, tableMinWidth_);
  tableMinHeight_ = sum(rowMinHeight_, 0, rows) + vpad;
  tablePrefHeight_ = std::max(sum(rowPrefHeight_, 0, rows) + vpad, tableMinHeight_);
}

void Table::layout() {
  if (sizeInvalid_) computeSize();
  size_t columns = static_cast<size_t>(columns_), rows = static_cast<size_t>(rows_);
  float width = getWidth(), height = getHeight();
  float padLeft = getPadLeft(), padTop = getPadTop();
  float layoutWidth = width - getPadX(), layoutHeight = height - getPadY();

  // Between the minimum and the preferred size, every column (row) grows
  // from its minimum in proportion to what it would gain at full size.
  auto weighted = [](const std::vector<float>& mins, const std::vector<float>& prefs, float available) {
    float totalMin = sum(mins, 0, mins.size()), totalPref = sum(prefs, 0, prefs.size());
    std::vector<float> sizes = mins;
    float grow = totalPref - totalMin;
    if (grow > 0) {
      // Minimums 20 and 40, preferred 60 and 60, 90 available: 30 of the possible 60 is given out,
      // making 40 and 50. Below the total minimum nothing shrinks further, and the grid overflows
      // the table.
      float extra = std::min(grow, std::max(0.0f, available - totalMin));
      for (size_t i = 0; i < sizes.size(); ++i) sizes[i] += extra * (prefs[i] - mins[i]) / grow;
    }
    return sizes;
  };
  columnWidth_ = weighted(columnMinWidth_, columnPrefWidth_, layoutWidth);
  rowHeight_ = weighted(rowMinHeight_, rowPrefHeight_, layoutHeight);

  // What is left goes to the expanding columns and rows by weight.
  float extraWidth = layoutWidth - sum(columnWidth_, 0, columns);
  // The weight check is needed because distribute() shares evenly without weights, while a grid
  // with no expanding column must keep its width and leave the rest to the alignment.
  if (extraWidth > 0 && sum(expandWidth_, 0, columns) > 0) distribute(columnWidth_, expandWidth_, 0, columns, extraWidth);
  float extraHeight = layoutHeight - sum(rowHeight_, 0, rows);
  if (extraHeight > 0 && sum(expandHeight_, 0, rows) > 0) distribute(rowHeight_, expandHeight_, 0, rows, extraHeight);

  float tableWidth = sum(columnWidth_, 0, columns), tableHeight = sum(rowHeight_, 0, rows);
  float x = padLeft;
  if (Align::isRight(align_)) {
    // With 200 available and a grid of 140, right alignment shifts by 60 and centring by 30. A
    // grid that is too large gets a negative shift and sticks out on the left, or on both sides
    // when centred.
    x += layoutWidth - tableWidth;
  } else if (!Align::isLeft(align_)) {
    x += (layoutWidth - tableWidth) / 2;
  }
  // Rows are placed from the top down; y here grows downward.
  float y = padTop;
  if (Align::isBottom(align_)) {
    y += layoutHeight - tableHeight;
  } else if (!Align::isTop(align_)) {
    y += (layoutHeight - tableHeight) / 2;
  }

  // These are edges, one more than the columns or rows, so a span's width is one subtraction.
  // Widths 30, 40 and 50 from x 10 give 10, 40, 80 and 130; a span over the last two is 90 wide.
  std::vector<float> columnX(columns + 1, x), rowY(rows + 1, y);
  for (size_t i = 0; i < columns; ++i) columnX[i + 1] = columnX[i] + columnWidth_[i];
  for (size_t i = 0; i < rows; ++i) rowY[i + 1] = rowY[i] + rowHeight_[i];

  for (auto& c : cells_) {
    size_t column = static_cast<size_t>(c->column_), row = static_cast<size_t>(c->row_);
    size_t end = std::min(column + static_cast<size_t>(c->getColspan()), columns);
    float cellWidth = columnX[end] - columnX[column] - c->computedPadLeft_ - c->computedPadRight_;
    float cellHeight = rowHeight_[row] - c->computedPadTop_ - c->computedPadBottom_;

    float minW = c->minWidthValue(), minH = c->minHeightValue();
    float prefW = std::max(c->prefWidthValue(), minW), prefH = std::max(c->prefHeightValue(), minH);
    float maxW = c->maxWidthValue(), maxH = c->maxHeightValue();
    if (maxW > 0) prefW = std::min(prefW, maxW);
    if (maxH > 0) prefH = std::min(prefH, maxH);

    float actorWidth = std::min(cellWidth, prefW);
    float actorHeight = std::min(cellHeight, prefH);
    float fillX = c->fillX_.value_or(0), fillY = c->fillY_.value_or(0);
    if (fillX > 0) {
      // Fill is a fraction of the cell: 0.5 of 200 is 100, a minimum of 120 raises that to 120,
      // and a maximum of 110 then cuts it to 110. The minimum can push the actor beyond its cell.
      actorWidth = std::max(cellWidth * fillX, minW);
      if (maxW > 0) actorWidth = std::min(actorWidth, maxW);
    }
    if (fillY > 0) {
      actorHeight = std::max(cellHeight * fillY, minH);
      if (maxH > 0) actorHeight = std::min(actorHeight, maxH);
    }

    int align = c->align_.value_or(Align::center);
    float ax = columnX[column] + c->computedPadLeft_;
    if (Align::isRight(align)) {
      ax += cellWidth - actorWidth;
    } else if (!Align::isLeft(align)) {
      ax += (cellWidth - actorWidth) / 2;
    }
    float ayDown = rowY[row] + c->computedPadTop_;
    if (Align::isBottom(align)) {
      ayDown += cellHeight - actorHeight;
    } else if (!Align::isTop(align)) {
      ayDown += (cellHeight - actorHeight) / 2;
    }
    // Turns the downward offset into the y of the actor's bottom edge: in a table 100 high, an
    // actor 20 high starting 10 below the top gets y 70.
    float ay = height - ayDown - actorHeight;
    if (round_) {
      ax = std::round(ax);
      ay = std::round(ay);
      actorWidth = std::round(actorWidth);
      actorHeight = std::round(actorHeight);
    }
    c->actorX_ = ax;
    c->actorY_ = ay;
    c->actorWidth_ = actorWidth;
    c->actorHeight_ = actorHeight;
    if (Actor* actor = c->actor_.get()) actor->setBounds(ax, ay, actorWidth, actorHeight);
  }

  // Runs after all bounds are set, so nested layouts work with their final size.
  for (auto& child : getChildren()) {
    if (Layout* layout = child->asLayout()) layout->validate();
  }
}

}  // namespace fw
