#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LocalReply.h"

namespace velmar::localworld {

// The village elder: a talk (152 with her id) opens a small dialogue tree;
// every reply leads on to the next node, reply 0 ends the talk.
class LocalNpc {
 public:
  static constexpr int kCreatureId = 4;
  static constexpr int kX = 98;
  static constexpr int kY = 99;
  static constexpr const char* kName = "Elder Maren";

  // Handles 152 and 154; false for any other message.
  bool onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply);

 private:
  void show(int node, const LocalReply& reply);

  int node_ = -1;  // -1: no talk open
};

}  // namespace velmar::localworld
