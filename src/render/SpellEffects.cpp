/*
 * Keeps one process-wide table of effect definitions and one list of running effects behind a
 * single mutex. Loading fills the table from XML without touching textures, and playing appends an
 * instance that shares its definition. The two draw calls walk the list, load a texture when it is
 * first needed and draw the frame that matches the elapsed time. The below call is also the one
 * that removes finished effects, so without it the list would keep growing.
 */
#include "render/SpellEffects.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "assets/AuraLoader.h"
#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "assets/PackFileAccess.h"
#include "assets/PackFileResolver.h"
#include "framework/core/Clock.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"
#include "framework/core/XmlNode.h"
#include "framework/graphics/Batch.h"
#include "render/SpellEffectDef.h"
#include "render/SpellEffectInstance.h"
#include "render/WorldSprite.h"

namespace velmar {

namespace {

// The lock guards the other members. Instances share ownership of their definition, so one that a
// reload drops from the table lives until its last instance ends.
struct Registry {
  std::mutex lock;
  std::map<int, std::shared_ptr<SpellEffectDef>> definitions;
  std::vector<SpellEffectInstance> running;
  // Unset until a load has built the path; without it ensureLoaded refuses every texture.
  std::optional<std::string> baseFolder;
};

Registry& registry() {
  // Never destroyed: textures are freed by disposeTextures while GL lives.
  static Registry* r = new Registry();
  return *r;
}

std::string withDecimal(float value) { return fw::Numbers::floatToString(value); }

}  // namespace

void SpellEffects::readFrameSet(const fw::XmlNode& fx, const char* tag, SpellEffectFrameSet& set) {
  AuraLoader::readFrames(fx, tag, set);
}

// The table is emptied first, so a missing file or missing spellfx element leaves no definitions,
// while an error partway keeps those already stored. Running effects go on with their old
// definitions, but one whose texture is not loaded yet will look for it in the new folder.
void SpellEffects::load(const std::string& dataFolder) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.definitions.clear();
  try {
    std::string folder = dataFolder;
    // For example, data\client becomes data/client/pack47/ after the next step.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    folder += "/pack47/";
    r.baseFolder = folder;
    fw::FileHandle file = PackFileAccess::open(folder + "47.xml");
    if (!file.exists()) return;
    auto document = PackDocument::read(file);
    fw::XmlNode effects = document->root().child("spellfx");
    if (!effects) return;
    for (fw::XmlNode fx : effects.children("fx")) {
      auto def = std::make_shared<SpellEffectDef>();
      def->id = PackDefinitions::requiredInt(fx, "id");
      def->file = fx.attribute("file");
      int ms = PackDefinitions::optionalInt(fx, "ms", SpellEffectDef::kDefaultFrameMillis);
      if (ms <= 0) {
        // A frame time of 0 or less would index outside the frame tables.
        fw::Log::info(kTag, "fx " + std::to_string(def->id) + ": ms " + std::to_string(ms) + " is not positive, using " +
                                std::to_string(SpellEffectDef::kDefaultFrameMillis));
        ms = SpellEffectDef::kDefaultFrameMillis;
      }
      def->frameTime = static_cast<float>(ms) / 1000.0f;
      readFrameSet(fx, "g", def->belowFrames);
      readFrameSet(fx, "m", def->aboveFrames);
      // A repeated id replaces the earlier definition, so the last one in the file wins.
      r.definitions[def->id] = std::move(def);
    }
    fw::Log::info(kTag, "effects: " + std::to_string(r.definitions.size()));
  } catch (...) {
    fw::Log::error(kTag, "load failed", std::current_exception());
  }
}

// Only queues the effect and touches no texture, which lets it run on a thread without a GL
// context. The same id may run several times at once, even on one tile, each with its own start
// time.
void SpellEffects::play(int effectId, int tileX, int tileY) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto found = r.definitions.find(effectId);
  std::string line = "play " + std::to_string(effectId) + " at " + std::to_string(tileX) + "," + std::to_string(tileY);
  if (found == r.definitions.end()) {
    fw::Log::info(kTag, line + " (NOT IN PACK)");
    return;
  }
  if (found->second->failed) {
    fw::Log::info(kTag, line + " (failed)");
    return;
  }
  fw::Log::info(kTag, line);
  r.running.push_back(SpellEffectInstance{found->second, tileX, tileY, fw::Time::nanoTime(), false});
}

void SpellEffects::drawBelow(fw::Batch& batch, float tileSize) { drawLayer(batch, tileSize, true); }
void SpellEffects::drawAbove(fw::Batch& batch, float tileSize) { drawLayer(batch, tileSize, false); }

bool SpellEffects::hasActiveEffects() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  return !r.running.empty();
}

// The negated comparisons also catch not-a-number, which fails every comparison. At 0.062 seconds
// per frame, 0.2 seconds gives 3.2 and so frame 3. The result does not wrap: an effect plays once,
// and drawLayer compares it with the frame count.
int SpellEffects::frameAt(double elapsedSeconds, float frameTime) {
  if (!(elapsedSeconds > 0) || !(frameTime > 0)) return 0;
  float frame = static_cast<float>(elapsedSeconds) / frameTime;
  return fw::Numbers::toIntSaturating(std::trunc(static_cast<double>(frame)));
}

// Compacts the list while drawing: survivors move down to index kept in their starting order, and
// the tail is cut at the end. The lock is held throughout, so play waits while a texture loads.
void SpellEffects::drawLayer(fw::Batch& batch, float tileSize, bool below) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  if (r.running.empty()) return;
  int64_t now = fw::Time::nanoTime();
  size_t kept = 0;
  for (size_t i = 0; i < r.running.size(); ++i) {
    SpellEffectInstance& effect = r.running[i];
    SpellEffectDef& def = *effect.def;
    // The subtraction is done on whole nanoseconds, so a large clock value costs no precision.
    double elapsed = static_cast<double>(std::max<int64_t>(0, now - effect.startNanos)) / 1e9;
    int frame = frameAt(elapsed, def.frameTime);
    bool keep = true;
    // The longer layer decides the end: with 4 below and 9 above frames the effect lives for 9,
    // and the below layer draws nothing from frame 4 on.
    if (frame >= def.getFrameCount()) {
      // The below pass runs first each frame: a finished effect is never drawn again.
      keep = !below;
    } else if (!ensureLoaded(def)) {
      keep = false;
    } else {
      const SpellEffectFrameSet& set = below ? def.belowFrames : def.aboveFrames;
      if (frame < set.getFrameCount() && static_cast<int>(set.regions.size()) >= set.getFrameCount()) {
        auto f = static_cast<size_t>(frame);
        float px = static_cast<float>(effect.tileX) * tileSize;
        float py = static_cast<float>(effect.tileY) * tileSize;
        // Logged from the above pass only, so an effect without above frames never writes this
        // line.
        if (!below && !effect.logged) {
          effect.logged = true;
          fw::Log::info(kTag, "drawing at px " + withDecimal(px) + "," + withDecimal(py) + " frame " +
                                  std::to_string(frame) + " size " + std::to_string(set.width[f]) + "x" +
                                  std::to_string(set.height[f]) + " tile " + withDecimal(tileSize));
        }
        WorldSprite::draw(batch, set.regions[f], px, py, static_cast<float>(set.offsetX[f]),
                          static_cast<float>(set.offsetY[f]), static_cast<float>(set.width[f]),
                          static_cast<float>(set.height[f]), true);
      }
    }
    if (keep) {
      // Moves only once a gap exists, which avoids assigning an element to itself.
      if (kept != i) r.running[kept] = std::move(effect);
      ++kept;
    }
  }
  r.running.resize(kept);
}

// Takes no lock because drawLayer already holds it, and std::mutex cannot be locked twice by one
// thread. It creates a GL texture, so it belongs on the render thread.
bool SpellEffects::ensureLoaded(SpellEffectDef& def) {
  if (def.texture) return true;
  if (def.failed) return false;
  Registry& r = registry();
  try {
    // The name comes from a downloaded file: it must stay inside the pack folder.
    if (!r.baseFolder || def.file.empty() || !PackDefinitions::isSafeRelativeName(def.file) ||
        PackFileResolver::isAbsolutePath(def.file)) {
      throw PackDefinitionError("No texture file inside the effect folder: " + def.file);
    }
    std::string path = *r.baseFolder + def.file;
    if (!PackDefinitions::isSafeExistingFile(path)) {
      throw PackDefinitionError("No texture file inside the effect folder: " + path);
    }
    auto texture = fw::Texture::fromFile(PackFileAccess::open(path));
    texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
    // Both layers are cut before the texture is stored, so a set def.texture means the regions are
    // ready too.
    AuraLoader::cutFrames(texture, def.belowFrames);
    AuraLoader::cutFrames(texture, def.aboveFrames);
    def.texture = std::move(texture);
    return true;
  } catch (...) {
    // The failure sticks: drawLayer drops the instance and play refuses the id until a reload
    // makes a new definition.
    def.failed = true;
    def.belowFrames.regions.clear();
    def.aboveFrames.regions.clear();
    fw::Log::error(kTag, def.file + " failed to load", std::current_exception());
    return false;
  }
}

void SpellEffects::disposeTextures() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  // The regions go together with the texture they were cut from; ensureLoaded cuts them again from
  // the next one.
  auto release = [](SpellEffectDef& def) {
    if (!def.texture) return;
    def.texture->dispose();
    def.texture.reset();
    def.belowFrames.regions.clear();
    def.aboveFrames.regions.clear();
  };
  for (auto& [id, def] : r.definitions) release(*def);
  // Running effects may hold definitions that a reload has removed from the table. One found in
  // both places has no texture left on the second visit and is skipped.
  for (SpellEffectInstance& effect : r.running) release(*effect.def);
}

void SpellEffects::resetForTesting() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.definitions.clear();
  r.running.clear();
  r.baseFolder.reset();
}

std::shared_ptr<const SpellEffectDef> SpellEffects::definition(int effectId) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto found = r.definitions.find(effectId);
  return found == r.definitions.end() ? nullptr : found->second;
}

size_t SpellEffects::definitionCount() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  return r.definitions.size();
}

size_t SpellEffects::runningCount() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  return r.running.size();
}

}  // namespace velmar
