#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/PackStore.h"
#include "framework/core/FileHandle.h"
#include "framework/core/XmlNode.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/TextureRegion.h"

namespace velmar {

// The rules every pack definition loader shares: which files are
// definitions, how they are read, how numbers, lists, frame times, lights
// and sprite identifiers are written, and how images are cut.
class PackDefinitions {
 public:
  // A definition file and the pack number of the folder it was found in
  // ("pack12" gives 12; 0 when the rest is not a number).
  struct File {
    fw::FileHandle handle;
    int folderPack = 0;
    // Position of the file's folder in the listing.
    size_t folderOrder = 0;
  };

  // The light element of a sprite.
  struct Light {
    int sourceId = 0;
    std::optional<fw::Color> color;
  };

  static constexpr float kTexelInset = 0.1f;
  static constexpr const char* kDefaultFrameTime = "150";
  // Image rectangles beyond this are refused: no sheet is that large, and
  // the arithmetic on them stays exact.
  static constexpr int64_t kMaxCoordinate = 1 << 24;

  // The definition files below base: folders whose names begin with "pack",
  // in listing order, and in each the files N.xml. An empty or missing base
  // gives nothing. Links are not followed.
  static std::vector<File> listFiles(const std::string& base);
  // The same files, folders by ascending pack number and files by ascending
  // number; equal numbers keep the listing order.
  static std::vector<File> listFilesSorted(const std::string& base);
  // A listing put in that order.
  static std::vector<File> sortFiles(std::vector<File> files);
  // Reads each file on its own: one that fails is logged under tag as
  // "Erro ao parsear <path>" and the rest still load.
  static void readEach(const std::vector<File>& files, const std::string& tag,
                       const std::function<void(const File&)>& readFile);
  static bool isDefinitionFileName(const std::string& name);
  static int folderPackNumber(const std::string& folderName);

  // A decimal integer: optional sign, ASCII digits, nothing else, in range.
  static int parseInt(std::string_view text);
  // The same for a value that ends at its NUL, read without measuring it first.
  static int parseInt(const char* text);
  static int requiredInt(const fw::XmlNode& element, const char* name);
  static int optionalInt(const fw::XmlNode& element, const char* name, int fallback);
  // Split at every ","; trailing empty parts are dropped.
  static std::vector<std::string> splitList(std::string_view text);
  // The first count parts as integers; fewer parts fail.
  static std::vector<int> parseInts(std::string_view text, size_t count);
  // The same into out, its size the count.
  static void parseInts(std::string_view text, std::span<int> out);
  // "200" -> 0.2 s; "100,300" and "100-300" -> 0.1 s.
  static float frameTime(std::string_view value);
  static float frameTimeOf(const fw::XmlNode& frame);
  // Four parts 0..255 divided by 255, clamped.
  static fw::Color parseColor(std::string_view text);
  // The "light" child of a sprite; none gives id 0 and no colour.
  static Light readLight(const fw::XmlNode& sprite);
  // (packid << 8) | si, wrapping like 32-bit integers.
  static int spriteId(int packId, int si);

  // The region (x, y, width, height) with its texture coordinates moved
  // inward by inset texels; its pixel size stays width x height.
  // Throws PackDefinitionError for a rectangle beyond kMaxCoordinate.
  static void checkRegion(int x, int y, int width, int height) {
    if (!isRegionInRange(x, y, width, height)) throwOutOfRange(x, y, width, height);
  }
  // Inline: asked once for every entry of every sheet.
  static bool isRegionInRange(int x, int y, int width, int height) {
    auto outOfRange = [](int64_t v) { return v > kMaxCoordinate || v < -kMaxCoordinate; };
    return !(outOfRange(x) || outOfRange(y) || outOfRange(width) || outOfRange(height) ||
             outOfRange(static_cast<int64_t>(x) + width) || outOfRange(static_cast<int64_t>(y) + height));
  }
  static fw::TextureRegion cutRegion(const std::shared_ptr<fw::Texture>& texture, int x, int y, int width,
                                     int height, float inset);
  // A "tf" list whose second value is exactly "1".
  static bool isMirrored(std::string_view tf);
  // The offset x of a mirrored frame: tile width - region width - offset x.
  static int mirroredOffsetX(int tileSize, int regionWidth, int offsetX);

  // The asset-manager key of a found sheet: its absolute path, or for a
  // shipped file its internal path (the asset manager's resolver takes
  // absolute names only inside the data folder).
  static std::string sheetKey(const fw::FileHandle& file);

  // An existing file at the path, refusing NUL bytes, ".." components and
  // links; under the data folder it must stay inside it.
  static bool isSafeExistingFile(const std::string& absolutePath);
  // The same, the file's and folders' link status read through linkStatus.
  static bool isSafeExistingFileBy(const std::string& absolutePath, const PackStore::LinkStatus& linkStatus);
  // The same, the data-folder containment asked of isContained (a load
  // answers it once per path for every rule that checks the path).
  using ContainmentCheck = std::function<bool(const std::string& absolutePath)>;
  static bool isSafeExistingFileBy(const std::string& absolutePath, const PackStore::LinkStatus& linkStatus,
                                   const ContainmentCheck& isContained);
  // That question, as a sheet lookup asks it (a load answers each path once).
  using SafeFileCheck = std::function<bool(const std::string& absolutePath)>;
  // A name that may be joined to a folder: no NUL and no ".." component.
  static bool isSafeRelativeName(const std::string& name);
  // A ".." part, with '/' and '\\' both separating parts.
  static bool hasParentComponent(std::string_view path);

 private:
  [[noreturn]] static void throwOutOfRange(int x, int y, int width, int height);
};

}  // namespace velmar
