/*
 * Turns the effect definitions of a pack set into animations stored by id. For each file, readFile
 * takes the effects section, has SheetReader load the images through the resolve callback of
 * sheetOptions, then builds one frame list per effect. That callback goes through findSheet and
 * resolveTexture, which try other packs and other scales before giving up. effects_ and
 * sourcePack_ are written together: the second records which pack supplied each stored effect and
 * settles clashes between packs.
 */
#include "assets/EffectLoader.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackFileAccess.h"
#include "framework/core/Log.h"

namespace velmar {

namespace {

// Definitions may use backslashes, while splitPackPath, fileNameOf and the sheet keys know only
// the forward slash, so paths pass through here first.
std::string slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// "pack12/fx.png", "./pack12/fx.png" or "../pack12/fx.png": the digits and
// the rest. Matched by hand: a regular expression recurses once per
// character, and names come from downloaded files.
std::optional<std::pair<std::string, std::string>> splitPackPath(const std::string& path) {
  std::string_view p = path;
  if (p.starts_with("../")) {
    p.remove_prefix(3);
  } else if (p.starts_with("./")) {
    p.remove_prefix(2);
  }
  if (!p.starts_with("pack")) return std::nullopt;
  p.remove_prefix(4);
  size_t digits = 0;
  while (digits < p.size() && p[digits] >= '0' && p[digits] <= '9') ++digits;
  // Needs at least one digit, a slash right after the digits and something behind it:
  // "../pack12/fx.png" gives "12" and "fx.png", while "pack/fx.png" and "pack12/" give nothing.
  if (digits == 0 || digits >= p.size() || p[digits] != '/' || digits + 1 == p.size()) return std::nullopt;
  return std::make_pair(std::string(p.substr(0, digits)), std::string(p.substr(digits + 1)));
}

std::string fileNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

EffectLoader::EffectLoader(fw::AssetManager& assets, std::string baseFolder)
    : assets_(assets), baseFolder_(slashes(std::move(baseFolder))) {}

// The pointer leads into effects_, so it must not outlive the loader. A later load that replaces
// the effect assigns over the same map entry, and the pointer then shows the new animation.
const EffectAnimation* EffectLoader::getEffect(int id) const {
  auto it = effects_.find(id);
  return it == effects_.end() ? nullptr : &it->second;
}

int EffectLoader::scaleOf(const std::string& name) {
  auto last = name.find_last_of('.');
  // The scale sits between the last two dots, so a last dot at index 0 or 1 leaves no room for it;
  // the check also keeps last - 1 from wrapping around at 0.
  if (last == std::string::npos || last < 2) return 1;
  auto previous = name.find_last_of('.', last - 1);
  if (previous == std::string::npos) return 1;
  std::string between = name.substr(previous + 1, last - previous - 1);
  if (between == "1") return 1;
  if (between == "2") return 2;
  if (between == "4") return 4;
  return 1;
}

std::optional<fw::FileHandle> EffectLoader::resolveTexture(const std::string& base, int pack,
                                                           const std::string& name,
                                                           const PackDefinitions::SafeFileCheck& isSafe) {
  std::string folder = base + "/pack" + std::to_string(pack) + "/";
  std::string n = slashes(name);
  // The exact name comes first, so a variant is used only when the requested file fails the check.
  if (isSafe(folder + n)) return PackFileAccess::open(folder + n);
  std::string stem = n;
  auto last = n.find_last_of('.');
  auto previous = last == std::string::npos || last == 0 ? std::string::npos : n.find_last_of('.', last - 1);
  // With two dots the scale goes along with the extension: "fx.2.png" has the stem "fx" and own
  // scale 2, so "fx.4.png" and then "fx.1.png" are tried. With one dot only the extension goes:
  // "fx.png" counts as scale 1 and leads to "fx.4.png", then "fx.2.png".
  if (previous != std::string::npos && last != 0) {
    stem = n.substr(0, previous);
  } else if (last != std::string::npos && last != 0) {
    stem = n.substr(0, last);
  }
  int own = scaleOf(n);
  for (int scale : {4, 2, 1}) {
    if (scale == own) continue;
    std::string path = folder + stem + "." + std::to_string(scale) + ".png";
    if (isSafe(path)) return PackFileAccess::open(path);
  }
  return std::nullopt;
}

EffectLoader::Lookup EffectLoader::findSheet(const std::string& base, const std::string& file, int folderPack,
                                             int packId, const PackDefinitions::SafeFileCheck& isSafe) {
  std::string requested = slashes(file);
  float requestedScale = static_cast<float>(scaleOf(requested));
  Lookup lookup;
  lookup.firstPack = folderPack;
  lookup.name = requested;
  bool namedPack = false;
  if (auto named = splitPackPath(requested)) {
    lookup.firstPack = PackDefinitions::parseInt(named->first);
    lookup.name = named->second;
    namedPack = true;
  }
  auto found = resolveTexture(base, lookup.firstPack, lookup.name, isSafe);
  // A path that names its pack is taken at its word: packId is a fallback only for plain names,
  // and only when it differs from the folder already searched.
  if (!found && !namedPack && packId != lookup.firstPack) found = resolveTexture(base, packId, lookup.name, isSafe);
  if (found) {
    std::string key = slashes(found->filePath());
    // Asking for "fx.4.png" and finding "fx.2.png" gives 2 / 4 = 0.5. The scale is read from the
    // file name alone, as dots in folder names would otherwise be mistaken for a scale.
    lookup.found = ImageRef{key, *found, static_cast<float>(scaleOf(fileNameOf(key))) / requestedScale};
  }
  return lookup;
}

SheetReader::Options EffectLoader::sheetOptions(PackDefinitionSet& definitions, const std::string& base,
                                                int folderPack, int packId,
                                                std::function<std::string(const Lookup&)> missingText) {
  SheetReader::Options options;
  options.inset = PackDefinitions::kTexelInset;
  options.nearestClampAfterLoad = true;
  options.parameters.minFilter = fw::TextureFilter::Nearest;
  options.parameters.magFilter = fw::TextureFilter::Nearest;
  // The set is captured by reference, so the options must not be used after it is gone; the other
  // values are copied. Folder pack and packId are part of the key because the same file name can
  // lead to different sheets from different packs.
  options.resolve = [&definitions, base, folderPack, packId, missingText](const std::string& file) {
    const Lookup& lookup = definitions.remember<Lookup>(
        PackDefinitionSet::lookupKey(
            {"EffectLoader", base, file, std::to_string(folderPack), std::to_string(packId)}),
        [&] { return findSheet(base, file, folderPack, packId, definitions.safeFileCheck()); });
    // Thrown outside the remembered lookup, so that the message can be built from a result that
    // found nothing, with the pack and name that were tried.
    if (!lookup.found) throw PackDefinitionError(missingText(lookup));
    return SheetReader::Sheet{lookup.found->key, lookup.found->file, lookup.found->offsetScale};
  };
  return options;
}

void EffectLoader::load() {
  PackDefinitionSet definitions(baseFolder_);
  load(definitions);
}

void EffectLoader::load(PackDefinitionSet& definitions) {
  PackDefinitions::readEach(definitions.sortedFiles(), kTag, [&](const PackDefinitions::File& file) {
    readFile(definitions.document(file.handle), file.folderPack, definitions);
  });
}

void EffectLoader::readFile(const PackDocument& document, int folderPack, PackDefinitionSet& definitions) {
  fw::XmlNode section = document.root().child("effects");
  if (!section) return;
  // A section without packid falls back to its own folder's number, which leaves findSheet no
  // second pack to try.
  int packId = PackDefinitions::optionalInt(section, "packid", folderPack);
  std::string base = baseFolder_;
  auto options = sheetOptions(definitions, base, folderPack, packId, [base, packId](const Lookup& lookup) {
    return "Texture não encontrada: pack=" + std::to_string(lookup.firstPack) +
           (packId == lookup.firstPack ? std::string() : ", fallback=" + std::to_string(packId)) + " file=\"" +
           lookup.name + "\" base=" + base;
  });
  SheetImages images = SheetReader::read(assets_, document, options);

  for (fw::XmlNode x : section.children("x")) {
    int si = PackDefinitions::requiredInt(x, "si");
    fw::XmlNode a = x.child("a");
    if (!a) continue;
    std::vector<FrameSequence::Frame> frames;
    frames.reserve(a.countChildren("f"));
    for (fw::XmlNode f : a.children("f")) {
      std::optional<EffectFrame> image = images.frame(PackDefinitions::requiredInt(f, "id"));
      // A frame without an image is dropped and the rest of the effect still plays, shorter by
      // that frame's time.
      if (!image) continue;
      frames.push_back({std::move(image->region), PackDefinitions::frameTimeOf(f), image->offsetX, image->offsetY});
    }
    // EffectAnimation needs at least one frame. Leaving here also keeps an effect stored earlier
    // under this id, instead of replacing it with nothing.
    if (frames.empty()) continue;

    auto stored = sourcePack_.find(si);
    if (stored != sourcePack_.end()) {
      // Only a strictly higher pack blocks the new definition. With pack 5 stored, one from pack 3
      // is skipped, while one from pack 7, or a later one from pack 5 itself, replaces it.
      if (stored->second > folderPack) {
        fw::Log::info(kTag, "Ignorando effect si=" + std::to_string(si) + " do pack " + std::to_string(folderPack) +
                                " (já existe do pack " + std::to_string(stored->second) + ").");
        continue;
      }
      fw::Log::info(kTag, "Substituindo effect si=" + std::to_string(si) + " do pack " +
                              std::to_string(stored->second) + " pelo do pack " + std::to_string(folderPack) + ".");
    }
    effects_.insert_or_assign(si, EffectAnimation(si, FrameSequence(std::move(frames))));
    // Must follow each store into effects_; a stale number here would let the wrong pack win the
    // next clash.
    sourcePack_[si] = folderPack;
  }
}

}  // namespace velmar
