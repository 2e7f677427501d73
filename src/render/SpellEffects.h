#pragma once

#include <map>
#include <memory>
#include <string>

#include "render/SpellEffectFrameSet.h"

namespace fw {
class Batch;
class XmlNode;
}  // namespace fw

namespace velmar {

struct SpellEffectDef;

// The registry and player of spell effects: definitions from
// "pack47/47.xml", the running effects, and their drawing in two layers
// ("g" frames below the creatures, "m" frames above). play runs on the
// network reader thread, drawing on the render thread and load on the
// reloading thread: every operation holds one lock for its whole run.
class SpellEffects {
 public:
  static constexpr const char* kTag = "SpellFx";

  static void load(const std::string& dataFolder);
  static void play(int effectId, int tileX, int tileY);
  static void drawBelow(fw::Batch& batch, float tileSize);
  static void drawAbove(fw::Batch& batch, float tileSize);
  static bool hasActiveEffects();

  // The frame of an effect elapsedSeconds after its start: negative time
  // counts as 0, the result saturates, not-a-number gives 0.
  static int frameAt(double elapsedSeconds, float frameTime);

  // Frees the loaded textures (the client's dispose step); definitions
  // stay and load their texture again when drawn.
  static void disposeTextures();
  // Forgets definitions, running effects and the folder (tests).
  static void resetForTesting();
  // The definition of an id, shared with the running effects (tests).
  static std::shared_ptr<const SpellEffectDef> definition(int effectId);
  static size_t definitionCount();
  static size_t runningCount();

 private:
  static void drawLayer(fw::Batch& batch, float tileSize, bool below);
  static bool ensureLoaded(SpellEffectDef& def);
  static void readFrameSet(const fw::XmlNode& fx, const char* tag, SpellEffectFrameSet& set);
};

}  // namespace velmar
