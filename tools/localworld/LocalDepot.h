#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "LocalPlayerKit.h"
#include "LocalReply.h"

namespace velmar::localworld {

// The chest in the western hut: a look at it opens page 1 of two pages of
// eight depot slots (177); taking (164), storing (165) and turning the page
// (169) are answered with the slots they change or the page turned to.
class LocalDepot {
 public:
  static constexpr int kPages = 2;
  static constexpr int kSlotsPerPage = 8;

  explicit LocalDepot(LocalPlayerKit& kit);

  void open(int page, const LocalReply& reply);
  // Handles 164, 165 and 169 while the chest is open.
  bool onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply);

  const LocalPlayerKit::Slot& slot(int page, int index) const;

 private:
  LocalPlayerKit::Slot& at(int index) { return slots_[static_cast<size_t>(page_ * kSlotsPerPage + index)]; }

  LocalPlayerKit& kit_;
  std::array<LocalPlayerKit::Slot, kPages * kSlotsPerPage> slots_{};
  int page_ = 0;
  bool open_ = false;
};

}  // namespace velmar::localworld
