#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LocalOutfit.h"
#include "LocalReply.h"

namespace velmar::localworld {

// The village elder: a talk (152 with her id) opens a small dialogue tree;
// every reply leads on to the next node, reply 0 ends the talk. Each line
// she says is also her speech (170), so it stays in the local chat.
class LocalNpc {
 public:
  static constexpr int kCreatureId = 4;
  static constexpr int kX = 98;
  static constexpr int kY = 99;
  static constexpr const char* kName = "Elder Maren";
  // What she says to a look.
  static constexpr const char* kGreeting = "I keep this village. Click me if you want to talk.";
  // A plum dress and apron, her grey hair in a bun.
  static constexpr LocalOutfit kOutfit{worldart::id(worldart::outfit::kElderHair),
                                       worldart::id(worldart::outfit::shopPart(1, 0)),
                                       worldart::id(worldart::outfit::kElderDress),
                                       0,
                                       0xC8C8CC,
                                       0xF0C8A8,
                                       0x7A4A8A,
                                       0xE8E0D0,
                                       0};

  // Handles 152 and 154; false for any other message.
  bool onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply);

 private:
  void show(int node, const LocalReply& reply);

  int node_ = -1;  // -1: no talk open
};

}  // namespace velmar::localworld
