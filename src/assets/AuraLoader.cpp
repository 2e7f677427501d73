/*
 * Reads aura definitions from the XML of pack 46 and turns them into texture regions on demand.
 * load stores only numbers and file names under each aura's id, so it must run before getAura can
 * find one. getAura then fetches the image through texture, cuts both layers and keeps the result
 * in the definition. Images and decoding failures are remembered by path, so auras naming one file
 * share a single attempt.
 */
#include "assets/AuraLoader.h"

#include <algorithm>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"
#include "framework/core/Log.h"

namespace velmar {

// Index i in all six vectors belongs to the same frame. Frames are appended, so a set that already
// holds some keeps them in front.
void AuraLoader::readFrames(const fw::XmlNode& aura, const char* name, AuraFrameSet& set) {
  for (fw::XmlNode frame : aura.children(name)) {
    int p[2], s[2], o[2];
    PackDefinitions::parseInts(frame.attribute("p"), p);
    PackDefinitions::parseInts(frame.attribute("s"), s);
    PackDefinitions::parseInts(frame.attribute("o"), o);
    set.x.push_back(p[0]);
    set.y.push_back(p[1]);
    set.width.push_back(s[0]);
    set.height.push_back(s[1]);
    set.offsetX.push_back(o[0]);
    set.offsetY.push_back(o[1]);
  }
}

void AuraLoader::cutFrames(const std::shared_ptr<fw::Texture>& texture, AuraFrameSet& set) {
  std::vector<fw::TextureRegion> regions;
  for (size_t i = 0; i < set.x.size(); ++i) {
    regions.push_back(PackDefinitions::cutRegion(texture, set.x[i], set.y[i], set.width[i], set.height[i], 0.0f));
  }
  // Assigned only after every cut succeeded, so a throw leaves the previous regions in place.
  set.regions = std::move(regions);
}

AuraLoader::AuraLoader(const std::string& baseFolder) : folder_(baseFolder) {
  // A base of "data\game" becomes "data/game/pack46/"; the closing slash lets file names be
  // appended directly.
  std::replace(folder_.begin(), folder_.end(), '\\', '/');
  folder_ += "/pack46/";
}

void AuraLoader::load() {
  PackDefinitionSet definitions(folder_);
  load(definitions);
}

void AuraLoader::load(PackDefinitionSet& definitions) {
  fw::FileHandle file = PackFileAccess::open(folder_ + "46.xml");
  if (!file.exists()) return;
  fw::XmlNode auras = definitions.document(file).root().child("auras");
  if (!auras) return;
  for (fw::XmlNode element : auras.children("aura")) {
    AuraDef aura;
    aura.id = PackDefinitions::requiredInt(element, "id");
    aura.frameTime = static_cast<float>(PackDefinitions::optionalInt(element, "ms", AuraDef::kDefaultFrameMillis)) /
                     1000.0f;
    readFrames(element, "b", aura.back);
    readFrames(element, "f", aura.front);
    aura.textureFile = element.attribute("file");
    // A repeated id replaces the earlier aura, including a texture it had already loaded.
    auraDefs_.insert_or_assign(aura.id, std::move(aura));
  }
  fw::Log::info(kTag, "auras: " + std::to_string(auraDefs_.size()));
}

std::shared_ptr<fw::Texture> AuraLoader::texture(const std::string& path) {
  // The entry exists before decoding starts, so a failure is stored in it too and later calls
  // rethrow it without touching the file.
  auto [entry, added] = textures_.try_emplace(path);
  Decoded& decoded = entry->second;
  if (added) {
    try {
      if (!PackDefinitions::isSafeExistingFile(path)) {
        throw PackDefinitionError("No texture file inside the aura folder: " + path);
      }
      auto texture = fw::Texture::fromFile(PackFileAccess::open(path));
      texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
      texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
      decoded.texture = std::move(texture);
    } catch (...) {
      decoded.failure = std::current_exception();
    }
  }
  if (decoded.failure) std::rethrow_exception(decoded.failure);
  return decoded.texture;
}

AuraDef* AuraLoader::getAura(int id) {
  auto it = auraDefs_.find(id);
  if (it == auraDefs_.end() || it->second.failed) return nullptr;
  AuraDef& aura = it->second;
  if (aura.texture) return &aura;
  try {
    std::shared_ptr<fw::Texture> shared = texture(folder_ + aura.textureFile);
    cutFrames(shared, aura.back);
    cutFrames(shared, aura.front);
    // Set last, so a non-null texture means both layers have been cut.
    aura.texture = std::move(shared);
    return &aura;
  } catch (...) {
    aura.failed = true;
    // The back layer may already be cut when the front one throws; clearing both leaves no
    // half-built aura.
    aura.back.regions.clear();
    aura.front.regions.clear();
    fw::Log::error(kTag, "aura " + std::to_string(aura.id) + " (" + aura.textureFile + ") failed to load",
                   std::current_exception());
    return nullptr;
  }
}

}  // namespace velmar
