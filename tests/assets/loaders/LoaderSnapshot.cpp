/*
 * Turns the records a loader holds into lines of text, so that two loads can be compared as plain
 * strings. Each add overload walks one kind of loader, prints ids and flags itself, and hands
 * shared parts to light, frames and region, which append to the same stream. Texture numbers run
 * on across calls to add, so two snapshots agree only if their loaders were added in the same
 * order. Textures are told apart by address and must stay alive while the snapshot is being
 * filled.
 */
#include "LoaderSnapshot.h"

#include <cstdio>

namespace velmar::test {

namespace {

// Hexadecimal floats: exact, so a one-ulp difference shows.
std::string exact(float value) {
  // The float is widened to double without loss. With glibc, 0.1f prints as 0x1.99999ap-4, well
  // inside the 40 characters.
  char text[40];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
  return text;
}

}  // namespace

void LoaderSnapshot::region(const fw::TextureRegion& region) {
  const fw::Texture* texture = region.getTexture().get();
  // try_emplace keeps the number of a known texture; a new one gets the map's size before the
  // insertion, so the first is 0. A region without a texture prints -1 but still takes up a
  // number: texture, none, other texture gives t0, t-1, t2.
  auto [entry, added] = textures_.try_emplace(texture, static_cast<int>(textures_.size()));
  out_ << " [t" << (texture ? entry->second : -1) << ' ' << region.getRegionWidth() << 'x' << region.getRegionHeight()
       << ' ' << exact(region.getU()) << ',' << exact(region.getV()) << ',' << exact(region.getU2()) << ','
       << exact(region.getV2()) << ']';
}

void LoaderSnapshot::floats(std::span<const float> values) {
  out_ << " times";
  for (float value : values) out_ << ' ' << exact(value);
}

void LoaderSnapshot::frames(const FrameSequence& frames) {
  // Three passes group all regions, then all times, then all offsets.
  for (const auto& frame : frames.frames()) region(frame.region);
  out_ << " times";
  for (const auto& frame : frames.frames()) out_ << ' ' << exact(frame.time);
  out_ << " offsets";
  for (const auto& frame : frames.frames()) out_ << ' ' << frame.offsetX << ',' << frame.offsetY;
}

void LoaderSnapshot::light(int sourceId, const std::optional<fw::Color>& color) {
  out_ << " light " << sourceId;
  // A missing colour prints nothing after the source id, which keeps it distinct from a
  // transparent black one.
  if (color) out_ << ' ' << exact(color->r) << ',' << exact(color->g) << ',' << exact(color->b) << ',' << exact(color->a);
}

void LoaderSnapshot::add(const TileLoader& loader) {
  for (const auto& [id, sprite] : loader.sprites()) {
    out_ << "tile " << id << " up" << sprite.hasUpFlag() << " mc" << sprite.getMinimapColor() << " sh"
         << sprite.hasShFlag() << " fo" << sprite.hasFoFlag() << " dl" << sprite.hasDlFlag();
    light(sprite.getLightSourceId(), sprite.getLightColor());
    frames(sprite.frames());
    out_ << '\n';
  }
}

void LoaderSnapshot::lit(const char* kind, int key, const LitSpriteAnimation& sprite) {
  // The map key and the sprite's own id are both printed, so a record filed under the wrong key
  // shows up.
  out_ << kind << ' ' << key << ' ' << sprite.getId();
  light(sprite.getLightSourceId(), sprite.getLightColor());
  frames(sprite.frames());
  out_ << '\n';
}

void LoaderSnapshot::add(const ItemLoader& loader) {
  for (const auto& [id, item] : loader.items()) lit("item", id, item);
}

void LoaderSnapshot::add(const IconLoader& loader) {
  for (const auto& [id, icon] : loader.icons()) lit("icon", id, icon);
}

void LoaderSnapshot::add(const LightLoader& loader) {
  for (const auto& [id, source] : loader.lightSources()) {
    out_ << "lightsource " << id << ' ' << source.getId();
    frames(source.frames());
    out_ << '\n';
  }
}

void LoaderSnapshot::add(const EffectLoader& loader) {
  for (const auto& [id, effect] : loader.effects()) {
    out_ << "effect " << id << ' ' << effect.getId();
    frames(effect.frames());
    out_ << '\n';
  }
}

void LoaderSnapshot::add(const MobLoader& loader) {
  for (const auto& [id, set] : loader.sets()) {
    for (const auto& [number, animation] : set.animations()) {
      out_ << "creature " << id << ' ' << set.getId() << " anim " << number << " loop" << animation.isLooping();
      light(animation.getLightSourceId(), animation.getLightColor());
      // These offsets are floats and need exact, so the line is built here instead of through
      // frames, in the same order of regions, times and offsets.
      for (const auto& frame : animation.frames()) region(frame.region);
      out_ << " times";
      for (const auto& frame : animation.frames()) out_ << ' ' << exact(frame.time);
      out_ << " offsets";
      for (const auto& frame : animation.frames()) out_ << ' ' << exact(frame.offset.x) << ',' << exact(frame.offset.y);
      out_ << '\n';
    }
  }
}

void LoaderSnapshot::add(const OutfitLoader& loader) {
  for (const auto& [id, outfit] : loader.outfits()) {
    for (const auto& [number, animation] : outfit.animations()) {
      out_ << "outfit " << id << ' ' << outfit.getId() << " anim " << number;
      floats(animation.frameTimes());
      for (size_t i = 0; i < animation.frameCount(); ++i) {
        // The frame marker keeps a layer that moved to the neighbouring frame from giving the same
        // text. Layers print in stored order, so a changed order shows as well.
        out_ << " | frame " << i;
        for (const OutfitAnimation::Layer& layer : animation.frame(i)) {
          region(layer.region);
          out_ << ' ' << exact(layer.offset.x) << ',' << exact(layer.offset.y) << " order " << layer.order << " mo "
               << layer.mo;
        }
      }
      out_ << '\n';
    }
  }
}

void LoaderSnapshot::add(const SubOutfitLoader& loader) {
  for (const auto& [id, sub] : loader.subOutfits()) lit("suboutfit", id, sub);
}

void LoaderSnapshot::add(AuraLoader& loader) {
  for (const auto& [id, aura] : loader.auras()) {
    out_ << "aura " << id << ' ' << aura.id << ' ' << aura.textureFile << ' ' << exact(aura.frameTime);
    for (const AuraFrameSet* set : {&aura.back, &aura.front}) {
      out_ << " |";
      // The arrays run in parallel: index i of each one describes the same frame.
      for (int i = 0; i < set->getFrameCount(); ++i) {
        out_ << ' ' << set->x[i] << ',' << set->y[i] << ' ' << set->width[i] << 'x' << set->height[i] << ' '
             << set->offsetX[i] << ',' << set->offsetY[i];
      }
    }
    // The definition is printed before getAura is called, and the regions come from the pointer it
    // returns. A null result prints as loaded 0 with no regions.
    AuraDef* loaded = loader.getAura(id);
    out_ << " loaded " << (loaded != nullptr);
    if (loaded) {
      for (const auto& r : loaded->back.regions) region(r);
      for (const auto& r : loaded->front.regions) region(r);
    }
    out_ << '\n';
  }
}

}  // namespace velmar::test
