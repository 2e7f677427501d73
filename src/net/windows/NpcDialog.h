#pragma once

#include <string>
#include <vector>

namespace velmar {

// An NPC conversation: what the NPC says and the player's possible replies
// (reply number i from 1 is replies[i - 1]).
struct NpcDialog {
  std::string npcName;
  std::vector<std::string> textLines;
  std::vector<std::string> replies;
};

}  // namespace velmar
