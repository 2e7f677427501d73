#pragma once

#include <memory>
#include <optional>

#include "framework/scene/Value.h"

namespace fw {

class Actor;
class Table;

// One cell of a Table: an actor (or none) and how it is sized, padded and
// aligned in its column and row. Setters return the cell for chaining.
// Values not set fall back to the column defaults, the row defaults and
// the table's defaults, in that order.
class Cell {
 public:
  Cell() = default;

  Cell& setActor(std::shared_ptr<Actor> actor);
  Actor* getActor() const { return actor_.get(); }
  const std::shared_ptr<Actor>& getActorPtr() const { return actor_; }
  template <class T>
  T* getActor() const {
    return dynamic_cast<T*>(actor_.get());
  }
  bool hasActor() const { return actor_ != nullptr; }
  // Removes the actor from the table; the cell stays.
  Cell& clearActor();

  // Min, pref and max all set to the value.
  Cell& size(Value size);
  Cell& size(Value width, Value height);
  Cell& width(Value width);
  Cell& height(Value height);
  Cell& minSize(Value size);
  Cell& minSize(Value width, Value height);
  Cell& minWidth(Value width);
  Cell& minHeight(Value height);
  Cell& prefSize(Value size);
  Cell& prefSize(Value width, Value height);
  Cell& prefWidth(Value width);
  Cell& prefHeight(Value height);
  // 0 means no maximum.
  Cell& maxSize(Value size);
  Cell& maxSize(Value width, Value height);
  Cell& maxWidth(Value width);
  Cell& maxHeight(Value height);

  // Space between this cell and its neighbours; between two cells the
  // larger of the two meets. Not applied at the table's edges.
  Cell& space(float space);
  Cell& space(float top, float left, float bottom, float right);
  Cell& spaceTop(float space);
  Cell& spaceLeft(float space);
  Cell& spaceBottom(float space);
  Cell& spaceRight(float space);
  // Padding around the actor inside the cell; may be negative.
  Cell& pad(Value pad);
  Cell& pad(Value top, Value left, Value bottom, Value right);
  Cell& padTop(Value pad);
  Cell& padLeft(Value pad);
  Cell& padBottom(Value pad);
  Cell& padRight(Value pad);

  // Fill fractions of the cell's free space (1 = the whole cell).
  Cell& fill();
  Cell& fillX();
  Cell& fillY();
  Cell& fill(float x, float y);
  Cell& fill(bool x, bool y);
  // Expand weights: extra table space is shared by the expand weight of
  // each column (the largest in the column) and each row.
  Cell& expand();
  Cell& expandX();
  Cell& expandY();
  Cell& expand(int x, int y);
  Cell& expand(bool x, bool y);
  // expand and fill.
  Cell& grow();
  Cell& growX();
  Cell& growY();
  // Uniform cells share the largest min and pref size among them.
  Cell& uniform();
  Cell& uniformX();
  Cell& uniformY();
  Cell& uniform(bool x, bool y);
  Cell& colspan(int colspan);

  // Alignment (Align bits) of the actor within the cell.
  Cell& align(int align);
  Cell& center();
  Cell& top();
  Cell& left();
  Cell& bottom();
  Cell& right();

  // Ends the row after this cell; the next add starts a new row.
  Cell& row();
  Table* getTable() const { return table_; }

  // Results of the last layout: the actor's bounds in the table.
  float getActorX() const { return actorX_; }
  float getActorY() const { return actorY_; }
  float getActorWidth() const { return actorWidth_; }
  float getActorHeight() const { return actorHeight_; }
  int getColumn() const { return column_; }
  int getRow() const { return row_; }
  bool isEndRow() const { return endRow_; }
  int getColspan() const { return colspan_.value_or(1); }

  // Sizes resolved against the actor.
  float prefWidthValue() const;
  float prefHeightValue() const;
  float minWidthValue() const;
  float minHeightValue() const;
  float maxWidthValue() const;
  float maxHeightValue() const;
  // The pads as set (0 when unset), resolved against the actor.
  float padTopValue() const;
  float padLeftValue() const;
  float padBottomValue() const;
  float padRightValue() const;

 private:
  friend class Table;

  // Copies every value that `other` has set over this cell's.
  void merge(const Cell& other);
  void clearValues();
  void setDefaultValues();

  Table* table_ = nullptr;
  std::shared_ptr<Actor> actor_;
  std::optional<Value> minWidth_, minHeight_, prefWidth_, prefHeight_, maxWidth_, maxHeight_;
  std::optional<float> spaceTop_, spaceLeft_, spaceBottom_, spaceRight_;
  std::optional<Value> padTop_, padLeft_, padBottom_, padRight_;
  std::optional<float> fillX_, fillY_;
  std::optional<int> align_, expandX_, expandY_, colspan_;
  std::optional<bool> uniformX_, uniformY_;

  bool endRow_ = false;
  int column_ = 0, row_ = 0;
  int cellAboveIndex_ = -1;
  float actorX_ = 0, actorY_ = 0, actorWidth_ = 0, actorHeight_ = 0;
  // Resolved for the layout pass.
  float computedPadTop_ = 0, computedPadLeft_ = 0, computedPadBottom_ = 0, computedPadRight_ = 0;
};

}  // namespace fw
