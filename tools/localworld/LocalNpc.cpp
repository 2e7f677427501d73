/*
 * Runs one dialogue as a small state machine: node_ holds the current node, message 152 starts at
 * node 0 and message 154 picks a reply by number. onMessage() checks the choice and either ends
 * the talk with 173 or hands the next node to show(), which stores it and sends the line and its
 * replies.
 */
#include "LocalNpc.h"

#include "mapgen/ServerMessages.h"

namespace velmar::localworld {

namespace {

// replies and next run in parallel and must have the same length: reply number n on the wire uses
// next[n - 1].
struct Node {
  const char* line;
  std::vector<const char*> replies;
  std::vector<int> next;  // the node each reply leads to, -1 ends the talk
};

const std::vector<Node>& tree() {
  static const std::vector<Node> nodes{
      {"Welcome, traveller. The meadow is quiet today.", {"Who are you?", "What is there to do here?"}, {1, 2}},
      {"I keep the village. The chest in the western hut holds what you leave there.", {"And the bench?"}, {2}},
      {"Try the bench in the eastern hut, or the tailor's mark on the northern path.", {"Thank you."}, {-1}},
  };
  return nodes;
}

}  // namespace

bool LocalNpc::onMessage(const std::vector<uint8_t>& payload, const LocalReply& reply) {
  if (payload.size() < 2) return false;
  if (payload[0] == 152) {
    if (payload[1] != kCreatureId) return false;
    show(0, reply);
    return true;
  }
  if (payload[0] != 154) return false;
  const int chosen = payload[1];
  // A choice that arrives with no talk open is taken as handled, but gets no answer.
  if (node_ < 0) return true;
  const Node& current = tree()[static_cast<size_t>(node_)];
  if (chosen > static_cast<int>(current.next.size())) return true;  // no such reply: the node stays
  // Reply 0 is tested first, so the index never becomes -1. Example: at node 0, choice 2 reads
  // next[1] and leads to node 2, where choice 1 reads -1 and ends the talk.
  if (chosen == 0 || current.next[static_cast<size_t>(chosen - 1)] < 0) {
    node_ = -1;
    reply(mapgen::MessageBytes().u8(173));
    return true;
  }
  show(current.next[static_cast<size_t>(chosen - 1)], reply);
  return true;
}

// The node must be a valid index into tree(); the -1 that ends a talk is dealt with by onMessage()
// and must not get here.
void LocalNpc::show(int node, const LocalReply& reply) {
  node_ = node;
  const Node& n = tree()[static_cast<size_t>(node)];
  reply(mapgen::MessageBytes().u8(174).text(kName).u8(1).text(n.line));
  reply(mapgen::MessageBytes().u8(170).u8(kCreatureId).text(n.line));
  mapgen::MessageBytes replies;
  replies.u8(172).u8(static_cast<int>(n.replies.size()));
  for (const char* r : n.replies) replies.text(r);
  reply(replies);
}

}  // namespace velmar::localworld
