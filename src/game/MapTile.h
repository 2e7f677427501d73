#pragma once

#include <vector>

namespace velmar {

// One decoded map tile and its stack of sprite identifiers.
class MapTile {
 public:
  MapTile(int x, int y, int floor) : x_(x), y_(y), floor_(floor) {}

  int getX() const { return x_; }
  int getY() const { return y_; }
  int getFloor() const { return floor_; }

  // The first identifier takes the first slot; later ones go to the second list.
  void addTileId(int id) {
    if (!hasFirst_) {
      firstId_ = id;
      hasFirst_ = true;
    } else {
      lists_[1].push_back(id);
    }
  }

  // The first identifier when set, then the three lists in order.
  std::vector<int> getTileIds() const {
    std::vector<int> ids;
    if (hasFirst_) ids.push_back(firstId_);
    for (const auto& list : lists_) ids.insert(ids.end(), list.begin(), list.end());
    return ids;
  }

 private:
  int x_;
  int y_;
  int floor_;
  int firstId_ = -1;
  bool hasFirst_ = false;
  std::vector<int> lists_[3];
};

}  // namespace velmar
