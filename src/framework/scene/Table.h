#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/scene/Cell.h"
#include "framework/scene/Value.h"
#include "framework/scene/WidgetGroup.h"

namespace fw {

class Drawable;

// Lays its children out in rows and columns of cells. Extra space goes to
// expanding columns and rows by weight; a table smaller than its preferred
// size shrinks columns and rows towards their minimum sizes. Touchable:
// children only, so an empty area of a table lets touches through.
class Table : public WidgetGroup {
 public:
  Table();
  explicit Table(std::shared_ptr<Drawable> background);
  ~Table() override;

  void draw(Batch& batch, float parentAlpha) override;
  void layout() override;
  void invalidate() override;

  // A new cell with the actor (or an empty cell).
  Cell& add(std::shared_ptr<Actor> actor);
  Cell& add();
  // Adds several actors, one cell each.
  void add(std::initializer_list<std::shared_ptr<Actor>> actors);
  // Ends the current row; the returned cell holds the defaults of the new row.
  Cell& row();
  // Defaults for every cell added after this call.
  Cell& defaults() { return cellDefaults_; }
  // Defaults for the cells of one column.
  Cell& columnDefaults(int column);
  // The cell of a child, or null.
  Cell* getCell(const Actor* actor);
  const std::vector<std::unique_ptr<Cell>>& getCells() const { return cells_; }
  int getRows() const { return rows_; }
  int getColumns() const { return columns_; }

  bool removeActor(const Actor* actor, bool unfocus = true) override;
  // Removes an ended row, its cells and their actors; the rows below move
  // up one. False when there is no such row.
  bool removeRow(int row, bool unfocus = true);
  // Removes the children and their cells.
  void clearChildren(bool unfocus = true) override;
  // clearChildren and every setting back to its default.
  void reset();
  void clear() override;

  // Table padding, around all cells. Setting it overrides the background's insets.
  Table& pad(Value pad);
  Table& pad(Value top, Value left, Value bottom, Value right);
  Table& padTop(Value pad);
  Table& padLeft(Value pad);
  Table& padBottom(Value pad);
  Table& padRight(Value pad);
  float getPadTop() const;
  float getPadLeft() const;
  float getPadBottom() const;
  float getPadRight() const;
  float getPadX() const { return getPadLeft() + getPadRight(); }
  float getPadY() const { return getPadTop() + getPadBottom(); }

  // Alignment (Align bits) of the cells as a whole inside the table.
  Table& align(int align);
  Table& center() { return align(1); }
  Table& top();
  Table& left();
  Table& bottom();
  Table& right();
  int getAlign() const { return align_; }

  // Drawn at the table's size in the table's colour; its insets are the
  // table's padding unless a pad was set.
  void setBackground(std::shared_ptr<Drawable> background);
  Table& background(std::shared_ptr<Drawable> background) {
    setBackground(std::move(background));
    return *this;
  }
  const std::shared_ptr<Drawable>& getBackground() const { return background_; }
  void setClip(bool clip) override;
  // Rounds cell positions and sizes to whole units (on by default).
  void setRound(bool round) { round_ = round; }

  float getPrefWidth() override;
  float getPrefHeight() override;
  float getMinWidth() override;
  float getMinHeight() override;

  // Column widths and row heights of the last layout, padding included.
  float getColumnWidth(int column) const;
  float getRowHeight(int row) const;

 protected:
  virtual void drawBackground(Batch& batch, float parentAlpha, float x, float y);

 private:
  void computeSize();
  void endRow();
  Cell& obtainCell();
  Cell* columnDefaultsOrNull(int column) const;

  std::vector<std::unique_ptr<Cell>> cells_;
  std::vector<std::unique_ptr<Cell>> columnDefaults_;
  Cell cellDefaults_;
  std::unique_ptr<Cell> rowDefaults_;
  bool implicitEndRow_ = false;
  int rows_ = 0, columns_ = 0;
  std::optional<Value> padTop_, padLeft_, padBottom_, padRight_;
  int align_ = 1;
  std::shared_ptr<Drawable> background_;
  bool round_ = true;

  bool sizeInvalid_ = true;
  std::vector<float> columnMinWidth_, rowMinHeight_, columnPrefWidth_, rowPrefHeight_;
  // Scratch of computeSize, kept so that laying out again allocates nothing.
  std::vector<float> spaceBottomOfRow_;
  std::vector<float> columnWidth_, rowHeight_;
  std::vector<float> expandWidth_, expandHeight_;
  float tableMinWidth_ = 0, tableMinHeight_ = 0, tablePrefWidth_ = 0, tablePrefHeight_ = 0;
};

}  // namespace fw
