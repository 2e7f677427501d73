/*
 * Lays out creature names and speech once and hands the stored result back while the values it was
 * built from stay the same. Both lookups find the entry by creature id, compare its stored inputs
 * with the current ones and, on a mismatch, rebuild the entry in place. A returned reference lasts
 * until its map is cleared, and what it refers to changes when that creature's entry is rebuilt.
 */
#include "render/CreatureLabelCache.h"

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "framework/core/Numbers.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "world/Creature.h"

namespace velmar {

namespace {

// Bounded: a long session meets many creatures.
constexpr size_t kMaxEntries = 512;

struct Entries {
  std::unordered_map<int, CreatureLabelCache::Name> names;
  std::unordered_map<int, CreatureLabelCache::Speech> speeches;
};

// Allocated on first use and not deleted, so no destructor runs on the stored fonts and layouts at
// exit.
Entries& entries() {
  static Entries* e = new Entries();
  return *e;
}

// Empty lines are kept: "a\n\nb" gives three lines and an empty text gives one, so the size less
// one is the number of newlines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void layOut(fw::GlyphLayout& layout, fw::BitmapFont& font, const std::string& text) {
  layout.setText(font, text, fw::Color(1, 1, 1, 1), 0, fw::Align::left, false);
}

}  // namespace

// A rank needs a second line: "#2" above a name gives 2, "#2" alone gives 0.
int CreatureLabelCache::rankOf(const std::vector<std::string>& lines) {
  if (lines.size() < 2 || lines[0].size() < 2 || lines[0][0] != '#') return 0;
  int32_t rank = 0;
  return fw::Numbers::parseInt(std::string_view(lines[0]).substr(1), rank) ? rank : 0;
}

const CreatureLabelCache::Name& CreatureLabelCache::name(const Creature& creature, const ClientSettings& settings) {
  Entries& e = entries();
  auto found = e.names.find(creature.getId());
  bool showLevels = settings.isShowCreatureLevels();
  if (found != e.names.end()) {
    const Name& cached = found->second;
    if (cached.sourceName == creature.getName() && cached.level == creature.getLevel() &&
        cached.showLevels == showLevels && (!cached.display || cached.font == Assets::fontFor(*cached.display))) {
      return cached;
    }
  }
  // At the limit the whole map is emptied, even when the miss is only a stale entry, which ends
  // every name reference handed out before.
  if (e.names.size() >= kMaxEntries) e.names.clear();
  Name& entry = e.names[creature.getId()];
  entry = Name();
  entry.sourceName = creature.getName();
  entry.level = creature.getLevel();
  entry.showLevels = showLevels;
  entry.display = creature.getDisplayName(settings);
  if (!entry.display) return entry;
  entry.font = Assets::fontFor(*entry.display);
  // A null font is stored too: the entry stays current while fontFor gives null and is rebuilt
  // once it gives a font.
  if (!entry.font) return entry;
  fw::GlyphLayout whole;
  layOut(whole, *entry.font, *entry.display);
  entry.width = whole.width;
  std::vector<std::string> lines = splitLines(*entry.display);
  entry.newlines = static_cast<int>(lines.size()) - 1;
  entry.rank = rankOf(lines);
  entry.lines.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) layOut(entry.lines[i], *entry.font, lines[i]);
  return entry;
}

const CreatureLabelCache::Speech& CreatureLabelCache::speech(const Creature& creature, const std::string& text,
                                                             float wrapWidth) {
  Entries& e = entries();
  const std::string& speaker = creature.getName();
  auto found = e.speeches.find(creature.getId());
  if (found != e.speeches.end()) {
    const Speech& cached = found->second;
    if (cached.text == text && cached.speaker == speaker && cached.wrapWidth == wrapWidth) return cached;
  }
  std::string prefix = speaker + ":";
  // Chosen for prefix and text together, since both are drawn with this one font.
  std::shared_ptr<fw::BitmapFont> font = Assets::fontFor(prefix + " " + text);
  if (e.speeches.size() >= kMaxEntries) e.speeches.clear();
  Speech& entry = e.speeches[creature.getId()];
  entry.text = text;
  entry.speaker = speaker;
  entry.font = font;
  entry.wrapWidth = wrapWidth;
  if (font) {
    entry.body.setText(*font, text, fw::Color(1, 1, 1, 1), wrapWidth, fw::Align::center, true);
    entry.prefix.setText(*font, prefix, fw::Color(1, 1, 1, 1), wrapWidth, fw::Align::center, false);
  }
  return entry;
}

void CreatureLabelCache::clear() {
  entries().names.clear();
  entries().speeches.clear();
}

}  // namespace velmar
