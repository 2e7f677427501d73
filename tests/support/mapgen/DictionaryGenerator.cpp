/*
 * Builds a Huffman tree over the ranks of a symbol list and writes it as a dictionary file. Leaves
 * are merged lightest first until one root remains; a breadth-first walk then numbers the internal
 * nodes and records each rank's path as its code. The codes belong to ranks, not to symbol values,
 * which lets an encoder reorder the symbols while the tree stays fixed.
 */
#include "mapgen/DictionaryGenerator.h"

#include <deque>
#include <memory>
#include <queue>
#include <stdexcept>

namespace velmar::mapgen {

namespace {

struct Node {
  uint64_t weight = 0;
  int rank = -1;  // leaf when >= 0
  std::unique_ptr<Node> child[2];
  int order = 0;  // tie breaker: older first
};

// std::priority_queue keeps the greatest element on top, so the comparison is reversed to bring
// out the lightest node. Breaking ties by creation order makes the same input give the same tree
// each time.
struct Heavier {
  bool operator()(const Node* a, const Node* b) const {
    if (a->weight != b->weight) return a->weight > b->weight;
    return a->order > b->order;
  }
};

void putU16LE(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> DictionaryGenerator::headerOnly(int count) {
  std::vector<uint8_t> out;
  putU16LE(out, count);
  return out;
}

GeneratedDictionary DictionaryGenerator::generate(int count) {
  std::vector<int16_t> symbols(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) symbols[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  return generate(symbols);
}

GeneratedDictionary DictionaryGenerator::generate(const std::vector<int16_t>& symbols) {
  const int n = static_cast<int>(symbols.size());
  // With a single symbol no merge would run, and root would stay null for the walk below.
  if (n < 2) throw std::invalid_argument("a dictionary needs two symbols");
  // Huffman over falling weights.
  std::vector<std::unique_ptr<Node>> pool;
  std::priority_queue<Node*, std::vector<Node*>, Heavier> queue;
  int order = 0;
  for (int r = 0; r < n; ++r) {
    auto leaf = std::make_unique<Node>();
    // Weights fall as 1000001, 500001, 333334 and so on.
    leaf->weight = 1 + static_cast<uint64_t>(1000000 / (r + 1));
    leaf->rank = r;
    leaf->order = order++;
    queue.push(leaf.get());
    pool.push_back(std::move(leaf));
  }
  std::unique_ptr<Node> root;
  std::vector<std::unique_ptr<Node>> owned;  // internal nodes
  while (queue.size() > 1) {
    Node* a = queue.top();
    queue.pop();
    Node* b = queue.top();
    queue.pop();
    auto parent = std::make_unique<Node>();
    parent->weight = a->weight + b->weight;
    parent->order = order++;
    // Move the children out of whichever owner holds them.
    auto take = [&](Node* p) -> std::unique_ptr<Node> {
      // Moving a node out leaves a null slot, so it can't be found twice.
      for (auto& slot : pool)
        if (slot.get() == p) return std::move(slot);
      for (auto& slot : owned)
        if (slot.get() == p) return std::move(slot);
      throw std::logic_error("lost node");
    };
    parent->child[0] = take(a);
    parent->child[1] = take(b);
    queue.push(parent.get());
    owned.push_back(std::move(parent));
  }
  // Each merged node has moved into its parent, so the one slot still filled holds the root.
  for (auto& slot : owned)
    if (slot) root = std::move(slot);

  GeneratedDictionary result;
  result.symbols = symbols;
  result.codes.assign(static_cast<size_t>(n), {});
  // Number the internal nodes breadth first, the root being node 0.
  std::vector<int16_t> tree(2 * static_cast<size_t>(n), 0);
  std::deque<std::pair<const Node*, std::vector<uint8_t>>> pending;
  pending.emplace_back(root.get(), std::vector<uint8_t>{});
  int nextNode = 1;
  int nodeIndex = 0;
  while (!pending.empty()) {
    auto [node, path] = pending.front();
    pending.pop_front();
    for (int bit = 0; bit < 2; ++bit) {
      const Node* child = node->child[bit].get();
      std::vector<uint8_t> childPath = path;
      childPath.push_back(static_cast<uint8_t>(bit));
      if (child->rank >= 0) {
        // A leaf is stored as its rank, zero or more, and an internal node as its negated number.
        // The root is node 0 and never a child, so 0 can only mean rank 0. Three symbols give node
        // 0 = {-1, 0} and node 1 = {2, 1}, hence the codes 1, 01 and 00 for ranks 0, 1 and 2.
        tree[2 * static_cast<size_t>(nodeIndex) + bit] = static_cast<int16_t>(child->rank);
        result.codes[static_cast<size_t>(child->rank)] = childPath;
      } else {
        // Numbers are handed out in the order nodes join the queue, which is the order nodeIndex
        // later counts them.
        tree[2 * static_cast<size_t>(nodeIndex) + bit] = static_cast<int16_t>(-nextNode);
        ++nextNode;
        pending.emplace_back(child, childPath);
      }
    }
    ++nodeIndex;
  }

  std::vector<uint8_t>& out = result.fileBytes;
  putU16LE(out, n);
  // Symbols go out high byte first, unlike the count and the tree: 300 is 01 2C here but 2C 01
  // there.
  for (int16_t s : symbols) {
    uint16_t u = static_cast<uint16_t>(s);
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u & 0xFF));
  }
  // n leaves need n - 1 internal nodes, so the last pair of the table is left out. Negative links
  // are written in two's complement, -1 as FF FF.
  for (size_t i = 0; i < 2 * static_cast<size_t>(n - 1); ++i) putU16LE(out, static_cast<uint16_t>(tree[i]));
  return result;
}

}  // namespace velmar::mapgen
