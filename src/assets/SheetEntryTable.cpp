#include "assets/SheetEntryTable.h"

#include <algorithm>
#include <string_view>

#include "assets/PackDefinitions.h"

namespace velmar {

namespace {

// The four attributes of an entry found in one pass over its attributes
// (there are thousands of entries); the last of a name counts, as in every
// other lookup.
struct Attributes {
  const char* id = nullptr;
  const char* size = nullptr;
  const char* position = nullptr;
  const char* offset = nullptr;

  explicit Attributes(const fw::XmlNode& t) {
    for (pugi::xml_attribute a = t.native().first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (name[0] == 0) continue;
      if (name[1] == 0) {
        if (name[0] == 's') size = a.value();
        if (name[0] == 'p') position = a.value();
        if (name[0] == 'o') offset = a.value();
      } else if (name[0] == 'i' && name[1] == 'd' && name[2] == 0) {
        id = a.value();
      }
    }
  }

  // The value; a missing one fails as the element's own lookup does.
  static std::string_view required(const fw::XmlNode& t, const char* value, const char* name) {
    return value ? std::string_view(value) : t.attribute(name);
  }
};

// A number as entries write it: an optional "-" and one to nine digits
// (so it fits), ending at stop or at the end of the text. Where the number
// ends; nullptr for anything else, which PackDefinitions then reads (and
// accepts or reports) as it reads every number.
const char* plainInt(const char* p, char stop, int& out) {
  bool negative = *p == '-';
  if (negative) ++p;
  const char* digits = p;
  // Unsigned, so that a longer run wraps harmlessly before it is refused.
  unsigned value = 0;
  for (unsigned digit; (digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) <= 9; ++p) {
    value = value * 10 + digit;
  }
  if (p == digits || p - digits > 9 || (*p != 0 && *p != stop)) return nullptr;
  out = negative ? -static_cast<int>(value) : static_cast<int>(value);
  return p;
}

int readInt(const char* text) {
  int value;
  return plainInt(text, 0, value) ? value : PackDefinitions::parseInt(text);
}

// The first two numbers of a list ("12,-3"); later parts are not read, as
// PackDefinitions::parseInts reads them.
void readPair(const char* text, int (&out)[2]) {
  const char* comma = plainInt(text, ',', out[0]);
  if (comma && *comma == ',' && plainInt(comma + 1, ',', out[1])) return;
  PackDefinitions::parseInts(text, out);
}

bool hasName(pugi::xml_node node, char name) {
  const char* own = node.name();
  return own[0] == name && own[1] == 0;
}

}  // namespace

SheetEntryTable::SheetEntryTable(fw::XmlNode root) {
  fw::XmlNode images = root.child("images");
  if (!images) return;
  hasImages_ = true;
  for (fw::XmlNode texture : images.children("texture")) {
    textures_.push_back(Texture{texture, 0, 0, std::nullopt});
  }
  for (size_t i = 0; i < textures_.size(); ++i) {
    Texture& texture = textures_[i];
    texture.begin = entries_.size();
    texture.end = entries_.size();
    if (failure_) continue;
    // The "t" children in order, as children("t") visits them, without a
    // string comparison call per entry.
    for (pugi::xml_node node = texture.node.native().first_child(); node; node = node.next_sibling()) {
      if (!hasName(node, 't')) continue;
      fw::XmlNode t(node);
      Entry entry;
      entry.texture = static_cast<uint32_t>(i);
      Attributes attributes(t);
      try {
        entry.id = readInt(attributes.required(t, attributes.id, "id").data());
        int size[2], position[2];
        readPair(attributes.required(t, attributes.size, "s").data(), size);
        readPair(attributes.required(t, attributes.position, "p").data(), position);
        entry.width = size[0];
        entry.height = size[1];
        entry.x = position[0];
        entry.y = position[1];
      } catch (...) {
        failure_ = Failure{i, std::nullopt, std::current_exception()};
        break;
      }
      // No offset reads as "0,0".
      if (attributes.offset) {
        try {
          int offset[2];
          readPair(attributes.offset, offset);
          entry.offsetX = offset[0];
          entry.offsetY = offset[1];
        } catch (...) {
          failure_ = Failure{i, entry, std::current_exception()};
          break;
        }
      }
      if (!texture.firstOutOfRange &&
          !PackDefinitions::isRegionInRange(entry.x, entry.y, entry.width, entry.height)) {
        texture.firstOutOfRange = entries_.size();
      }
      entries_.push_back(entry);
    }
    texture.end = entries_.size();
  }
  index();
}

void SheetEntryTable::index() {
  if (entries_.empty()) return;
  auto [lowest, highest] = std::minmax_element(entries_.begin(), entries_.end(),
                                               [](const Entry& a, const Entry& b) { return a.id < b.id; });
  // A table by id when it costs at most about twice the entries (sheets are
  // usually numbered 1, 2, 3, ...): the loaders look up every frame they read.
  int64_t span = static_cast<int64_t>(highest->id) - lowest->id + 1;
  if (span <= 2 * static_cast<int64_t>(entries_.size()) + 16) {
    firstId_ = lowest->id;
    byIdDirect_.assign(static_cast<size_t>(span), kNone);
    // In document order: the last write for an id is its last entry.
    for (size_t i = 0; i < entries_.size(); ++i) {
      byIdDirect_[static_cast<size_t>(entries_[i].id - firstId_)] = static_cast<uint32_t>(i);
    }
    return;
  }
  byId_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) byId_.emplace_back(entries_[i].id, static_cast<uint32_t>(i));
  if (!std::is_sorted(byId_.begin(), byId_.end())) std::sort(byId_.begin(), byId_.end());
}

const SheetEntryTable::Entry* SheetEntryTable::find(int id) const {
  if (!byIdDirect_.empty()) {
    int64_t slot = static_cast<int64_t>(id) - firstId_;
    if (slot < 0 || slot >= static_cast<int64_t>(byIdDirect_.size())) return nullptr;
    uint32_t position = byIdDirect_[static_cast<size_t>(slot)];
    return position == kNone ? nullptr : &entries_[position];
  }
  auto after = std::upper_bound(byId_.begin(), byId_.end(), id,
                                [](int value, const std::pair<int, uint32_t>& item) { return value < item.first; });
  if (after == byId_.begin() || std::prev(after)->first != id) return nullptr;
  return &entries_[std::prev(after)->second];
}

}  // namespace velmar
