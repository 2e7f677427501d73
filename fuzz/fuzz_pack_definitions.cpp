// Reads arbitrary bytes as a pack definition file with the loader that the
// first byte selects (tiles, items, icons, light sources, effects,
// creatures, outfits, sub-outfits, auras), over a data folder that holds a
// small sheet under several names. No input may crash or hang a loader;
// only the aura loader hands its failures to the caller.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/AuraLoader.h"
#include "assets/EffectLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"
#include "assets/MobLoader.h"
#include "assets/OutfitLoader.h"
#include "assets/PackAssetResolver.h"
#include "assets/SubOutfitLoader.h"
#include "assets/TileLoader.h"
#include "framework/core/HeadlessApplication.h"
#include "FuzzSupport.h"
#include "framework/core/Log.h"
#include "framework/graphics/Pixmap.h"

namespace {

namespace fs = std::filesystem;

// Sets up the folders, the sheets and the asset manager once, since only the definition file
// differs between inputs. Assets are declared after the application and so are destroyed before
// it.
struct World {
  fs::path root;
  fs::path data;
  fw::NullApplicationListener listener;
  std::unique_ptr<fw::HeadlessApplication> app;
  std::unique_ptr<fw::AssetManager> assets;

  World() {
    root = fs::temp_directory_path() / ("velmar-fuzz-packdefs-" + std::to_string(::getpid()));
    data = root / "local" / "VELMAR";
    fs::create_directories(root / "internal" / "pack3");
    fw::Pixmap sheet(64, 64);
    sheet.setColor(0.5f, 0.2f, 0.9f, 1.0f);
    sheet.fill();
    // Creating the parent folders here also makes pack3 and pack46, which the definition files are
    // later written into. Removing the last pack3 or pack46 name would leave writeFile without its
    // target folder.
    for (const char* name : {"pack3/s.png", "pack3/fx.2.png", "pack12/s.4.png", "pack46/s.png"}) {
      fs::create_directories((data / name).parent_path());
      sheet.writePng((data / name).string());
    }
    // The same sheet also sits under the internal root, whose pack3 folder was made above.
    sheet.writePng((root / "internal" / "pack3" / "s.png").string());
    fw::HeadlessConfig config;
    config.internalRoot = root / "internal";
    config.localRoot = root / "local";
    app = std::make_unique<fw::HeadlessApplication>(listener, config);
    // Each lookup goes through a newly made resolver, so the manager holds no resolver state
    // between keys.
    assets = std::make_unique<fw::AssetManager>(
        [](const std::string& key) { return velmar::PackAssetResolver().resolve(key); });
    fuzzsupport::silenceLog();
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The world is built on the first input that passes the size check, and its folders are removed
// when the process exits normally.
World& world() {
  static World w;
  return w;
}

// Creates no folders, so the parent must exist already. Truncating matters because the same path
// is reused: a short input after a long one must not keep the old tail.
void writeFile(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The selector takes one byte, so an empty input has nothing to choose with. The upper limit
  // bounds the work of one run: the longest definition is 65535 bytes.
  if (size < 1 || size > 64 * 1024) return 0;
  World& w = world();
  // Nine loaders, numbered 0 to 8; a first byte of 17 gives 8, the aura loader.
  const int selector = data[0] % 9;
  const std::string base = w.data.string();
  // The selector byte is left out of the file, and the aura loader gets its definitions in a
  // different pack from the other eight.
  writeFile(selector == 8 ? w.data / "pack46" / "46.xml" : w.data / "pack3" / "3.xml", data + 1, size - 1);
  switch (selector) {
    case 0: {
      velmar::TileLoader loader(*w.assets, base);
      loader.load();
      for (const auto& [id, tile] : loader.sprites()) {
        // Loading alone would not exercise the lookup by time, so each loaded entry is asked too;
        // here one time lies before the start.
        tile.getFrameAt(0.37f);
        tile.getOffsetAt(-1.0f);
      }
      break;
    }
    case 1: {
      velmar::ItemLoader loader(*w.assets, base);
      loader.load();
      for (const auto& [id, item] : loader.items()) item.getOffsetAt(0.5f);
      break;
    }
    case 2: {
      velmar::IconLoader loader(*w.assets, base);
      loader.load();
      // Asks at exactly the total duration, the edge where a search through the frames could run
      // past the last one.
      for (const auto& [id, icon] : loader.icons()) icon.getFrameAt(icon.getTotalDuration());
      break;
    }
    case 3: {
      velmar::LightLoader loader(*w.assets, base);
      loader.load();
      // A time far beyond any ordinary animation length tests how the lookup wraps or clamps.
      for (const auto& [id, light] : loader.lightSources()) light.getFrameAt(1e9f);
      break;
    }
    case 4: {
      velmar::EffectLoader loader(*w.assets, base);
      loader.load();
      for (const auto& [id, effect] : loader.effects()) effect.getOffsetAt(0.2f);
      break;
    }
    case 5: {
      velmar::MobLoader loader(*w.assets, base, 64);
      loader.load();
      // Two levels: each set holds numbered clips, and each clip is asked at a positive and a
      // negative time.
      for (const auto& [id, set] : loader.sets()) {
        for (const auto& [number, clip] : set.animations()) {
          clip.getFrameAt(0.25f);
          clip.getOffsetAt(-0.25f);
        }
      }
      break;
    }
    case 6: {
      velmar::OutfitLoader loader(*w.assets, base, 64, 64, [] { return 32; });
      loader.load();
      for (const auto& [id, outfit] : loader.outfits()) {
        for (const auto& [number, animation] : outfit.animations()) {
          animation.getLayersAt(0.15f);
          animation.getLayersAt(-3.0f);
        }
      }
      break;
    }
    case 7: {
      velmar::SubOutfitLoader loader(*w.assets, base);
      loader.load();
      for (const auto& [id, sub] : loader.subOutfits()) sub.getFrameAt(0.1f);
      break;
    }
    case 8: {
      velmar::AuraLoader loader(base);
      // The other loaders are called outside any try block, so an exception from one of them stops
      // the fuzzer.
      try {
        loader.load();
      } catch (const std::exception&) {
        // Handed to the reload step by design.
      }
      // Runs after a failed load as well, and looks up whatever entries the loader kept.
      for (const auto& [id, aura] : loader.auras()) loader.getAura(id);
      break;
    }
  }
  return 0;
}
