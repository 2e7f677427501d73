#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/graphics/GlyphLayout.h"

namespace fw {
class BitmapFont;
}

namespace velmar {

class ClientSettings;
class Creature;

// Each creature's laid-out name and speech, kept until the name, the level,
// the levels setting, the speech or the font change, so that labels cost no
// layout (and no allocation) per frame. Render thread only.
class CreatureLabelCache {
 public:
  struct Name {
    std::string sourceName;
    int level = 0;
    bool showLevels = false;
    std::optional<std::string> display;
    std::shared_ptr<fw::BitmapFont> font;
    float width = 0;      // the whole text laid out at once
    int newlines = 0;
    int rank = 0;         // "#n" on the first of several lines
    std::vector<fw::GlyphLayout> lines;  // one per line, empty ones kept
  };
  struct Speech {
    std::string text;
    std::string speaker;
    std::shared_ptr<fw::BitmapFont> font;
    float wrapWidth = 0;
    fw::GlyphLayout body;    // wrapped and centred in wrapWidth
    fw::GlyphLayout prefix;  // "speaker:", centred, not wrapped
  };

  static const Name& name(const Creature& creature, const ClientSettings& settings);
  static const Speech& speech(const Creature& creature, const std::string& text, float wrapWidth);
  // The rank of a label's first line ("#2" gives 2; not a number gives 0).
  static int rankOf(const std::vector<std::string>& lines);
  static void clear();
};

}  // namespace velmar
