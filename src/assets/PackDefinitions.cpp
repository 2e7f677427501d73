/*
 * Finds the numbered XML files in the pack folders and turns their attribute text into integers,
 * colours, times and texture regions. Files are listed, then sorted where order matters, and
 * readEach hands them to a loader one at a time. The parsers throw on bad text instead of
 * substituting a value, and readEach is where such a throw ends, costing that one file. The path
 * checks take link status and containment as functions, so PackDefinitionSet can answer them from
 * its cache. No state is kept between calls.
 */
#include "assets/PackDefinitions.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "assets/PackDefinitionError.h"
#include "assets/PackFileAccess.h"
#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/core/Numbers.h"

namespace velmar {

namespace {

// Empty text is refused, which keeps ".xml" from counting as a numbered file.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares two digit strings as numbers of any length.
bool numericLess(const std::string& a, const std::string& b) {
  // The last digit always stays, so "000" becomes "0" and not an empty string.
  auto strip = [](const std::string& s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return s.substr(i);
  };
  std::string x = strip(a), y = strip(b);
  // Without leading zeros the longer string is the greater number, and equal lengths compare as
  // text: "9" comes before "010". "7" and "07" are equal, which leaves their order to the stable
  // sort.
  if (x.size() != y.size()) return x.size() < y.size();
  return x < y;
}

// A NUL would end the path early in a system call, so the file reached would differ from the text
// checked.
bool hasUnsafeComponent(const std::string& text) {
  return text.find('\0') != std::string::npos || PackDefinitions::hasParentComponent(text);
}

}  // namespace

// The match is exact and case-sensitive: "12.xml" passes, "12.XML" and "a12.xml" do not.
bool PackDefinitions::isDefinitionFileName(const std::string& name) {
  auto dot = name.find_last_of('.');
  if (dot == std::string::npos || name.substr(dot + 1) != "xml") return false;
  return allDigits(std::string_view(name).substr(0, dot));
}

// Each "pack" is cut out wherever it stands and the remainder is read as one number, so "pack12"
// leaves "12" and "pack1pack2" leaves "12" too. A bare "pack", whitespace or text that does not
// parse gives 0.
int PackDefinitions::folderPackNumber(const std::string& folderName) {
  std::string rest;
  for (size_t i = 0; i < folderName.size();) {
    if (folderName.compare(i, 4, "pack") == 0) {
      i += 4;
    } else {
      rest += folderName[i++];
    }
  }
  int32_t number = 0;
  if (rest.empty() || rest.find_first_of(" \t\r\n") != std::string::npos) return 0;
  return fw::Numbers::parseInt(rest, number) ? number : 0;
}

std::vector<PackDefinitions::File> PackDefinitions::listFiles(const std::string& base) {
  // An empty base, or one that is no directory, gives an empty list and not an error.
  std::vector<File> out;
  if (base.empty()) return out;
  fw::FileHandle root = PackFileAccess::open(base);
  if (!root.isDirectory()) return out;
  size_t folderOrder = 0;
  for (const auto& folder : root.list()) {
    if (!folder.name().starts_with("pack") || folder.isSymbolicLink() || !folder.isDirectory()) continue;
    int pack = folderPackNumber(folder.name());
    for (const auto& file : folder.list()) {
      // The name first: it costs no file-system call, and most files are images.
      if (!isDefinitionFileName(file.name()) || file.isSymbolicLink() || file.isDirectory()) continue;
      out.push_back(File{file, pack, folderOrder});
    }
    // Counts accepted folders only, and gives sortFiles its tie-break between folders such as
    // "pack1" and "pack01".
    ++folderOrder;
  }
  return out;
}

std::vector<PackDefinitions::File> PackDefinitions::listFilesSorted(const std::string& base) {
  return sortFiles(listFiles(base));
}

std::vector<PackDefinitions::File> PackDefinitions::sortFiles(std::vector<File> out) {
  // Pack number first, then folder, then file number, so 2.xml is read before 10.xml although text
  // order would reverse them.
  std::stable_sort(out.begin(), out.end(), [](const File& a, const File& b) {
    if (a.folderPack != b.folderPack) return a.folderPack < b.folderPack;
    // Folders of the same number keep their listing order.
    if (a.folderOrder != b.folderOrder) return a.folderOrder < b.folderOrder;
    return numericLess(a.handle.nameWithoutExtension(), b.handle.nameWithoutExtension());
  });
  return out;
}

void PackDefinitions::readEach(const std::vector<File>& files, const std::string& tag,
                               const std::function<void(const File&)>& readFile) {
  for (const auto& file : files) {
    try {
      readFile(file);
    } catch (...) {
      // Any exception type ends here and the loop goes on. Nothing here undoes what readFile had
      // already stored.
      fw::Log::error(tag, "Erro ao parsear " + file.handle.path(), std::current_exception());
    }
  }
}

namespace {

[[noreturn]] void notAnInt(std::string_view text) {
  throw PackDefinitionError("For input string: \"" + std::string(text) + "\"");
}

// One pass: definitions hold tens of thousands of numbers. atEnd(p) says
// where the text stops; fail() throws naming the whole text.
template <typename AtEnd, typename Fail>
int parseDecimal(const char* p, AtEnd atEnd, Fail fail) {
  bool negative = false;
  if (!atEnd(p) && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Catches empty text and a lone sign, which would otherwise come out as 0.
  if (atEnd(p)) fail();
  // One more than the greatest int, because "-2147483648" needs that magnitude while its digits
  // are read. The same digits without the minus are refused after the loop.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  int64_t value = 0;
  for (; !atEnd(p); ++p) {
    // Characters below '0' wrap to a huge unsigned value, so the one comparison with 9 rejects
    // both sides of the digit range.
    unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit > 9) fail();
    value = value * 10 + digit;
    // Testing after each digit also keeps the 64-bit value from overflowing on long input.
    if (value > kLimit) fail();
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) fail();
  return static_cast<int>(value);
}

}  // namespace

// The end comes from the view's size, since a view cut out of a list has no NUL of its own.
int PackDefinitions::parseInt(std::string_view text) {
  const char* end = text.data() + text.size();
  return parseDecimal(
      text.data(), [end](const char* p) { return p == end; }, [text] { notAnInt(text); });
}

// Reads up to the NUL without measuring the text first; the pointer must not be null.
int PackDefinitions::parseInt(const char* text) {
  return parseDecimal(
      text, [](const char* p) { return *p == 0; }, [text] { notAnInt(text); });
}

int PackDefinitions::requiredInt(const fw::XmlNode& element, const char* name) {
  return parseInt(element.required(element.findAttribute(name), name));
}

int PackDefinitions::optionalInt(const fw::XmlNode& element, const char* name, int fallback) {
  const char* value = element.findAttribute(name);
  // The fallback stands in for an absent attribute only; one that is present but malformed throws.
  return value ? parseInt(value) : fallback;
}

// Empty parts inside the list are kept and trailing ones dropped: "1,,2,," gives "1", "", "2",
// while "" and "," give no parts.
std::vector<std::string> PackDefinitions::splitList(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      break;
    }
    parts.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

std::vector<int> PackDefinitions::parseInts(std::string_view text, size_t count) {
  std::vector<int> out(count);
  parseInts(text, out);
  return out;
}

namespace {

// The first out.size() parts of a plain list ("12,-3,4"): digits with an
// optional sign, parts after them not read. False, out half written, for
// anything else, which the full reading then reports.
bool parsePlainInts(std::string_view text, std::span<int> out) {
  const char* p = text.data();
  const char* end = p + text.size();
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  // Reading stops once out is full, so "1,2,x" succeeds for two values.
  for (size_t i = 0; i < out.size(); ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* digits = p;
    int64_t value = 0;
    while (p != end && *p >= '0' && *p <= '9') {
      value = value * 10 + (*p - '0');
      if (value > kLimit) return false;
      ++p;
    }
    // A part needs at least one digit and must end at a comma or the end of the text, so "12 " and
    // "1,,2" leave the fast path.
    if (p == digits || (p != end && *p != ',')) return false;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return false;
    out[i] = static_cast<int>(value);
  }
  return true;
}

}  // namespace

void PackDefinitions::parseInts(std::string_view text, std::span<int> out) {
  if (parsePlainInts(text, out)) return;
  // The parts splitList keeps: trailing empty ones are the trailing commas.
  std::string_view kept = text;
  while (!kept.empty() && kept.back() == ',') kept.remove_suffix(1);
  size_t parts = kept.empty() ? 0 : static_cast<size_t>(std::count(kept.begin(), kept.end(), ',')) + 1;
  // The count is checked before any part is parsed: for three values "1,x" reports too few parts,
  // for two it reports "x".
  if (parts < out.size()) {
    throw PackDefinitionError("Expected " + std::to_string(out.size()) + " values in \"" + std::string(text) + "\"");
  }
  size_t start = 0;
  for (int& value : out) {
    size_t comma = kept.find(',', start);
    value = parseInt(kept.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // On the last part comma may be npos and start wraps to 0. That value is never used, because
    // the count check guarantees a comma before every further part.
    start = comma + 1;
  }
}

float PackDefinitions::frameTime(std::string_view value) {
  std::string_view text = value;
  // Only the first number of a list or range counts: "120,80" gives 0.12 and "100-300" gives 0.1.
  // The dash is looked for only when there is no comma, so "100-300,50" fails to parse.
  if (auto comma = text.find(','); comma != std::string_view::npos) {
    text = text.substr(0, comma);
  } else if (auto dash = text.find('-'); dash != std::string_view::npos) {
    text = text.substr(0, dash);
  }
  return static_cast<float>(parseInt(text)) / 1000.0f;
}

float PackDefinitions::frameTimeOf(const fw::XmlNode& frame) {
  return frameTime(frame.attribute("p", kDefaultFrameTime));
}

fw::Color PackDefinitions::parseColor(std::string_view text) {
  int c[4];
  // Four parts are required and later ones ignored. "255,51,0,300" gives 1, 0.2, 0 and about 1.18
  // before the clamp.
  parseInts(text, c);
  fw::Color color(static_cast<float>(c[0]) / 255.0f, static_cast<float>(c[1]) / 255.0f,
                  static_cast<float>(c[2]) / 255.0f, static_cast<float>(c[3]) / 255.0f);
  color.clamp();
  return color;
}

PackDefinitions::Light PackDefinitions::readLight(const fw::XmlNode& sprite) {
  Light light;
  fw::XmlNode element = sprite.child("light");
  // A sprite without a "light" child gets the default Light; once the child exists, its colour
  // must parse or the file fails.
  if (!element) return light;
  light.sourceId = optionalInt(element, "s", 0);
  light.color = parseColor(element.attribute("c"));
  return light;
}

int PackDefinitions::spriteId(int packId, int si) {
  // Pack 3 with si 5 gives 3 * 256 + 5 = 773. Ids of different packs stay apart while si is 0 to
  // 255, as higher bits would run into the pack number. The unsigned casts keep the shift defined
  // for negative packs.
  return static_cast<int>((static_cast<uint32_t>(packId) << 8) | static_cast<uint32_t>(si));
}

void PackDefinitions::throwOutOfRange(int x, int y, int width, int height) {
  throw PackDefinitionError("Image rectangle out of range: " + std::to_string(x) + "," + std::to_string(y) + " " +
                            std::to_string(width) + "x" + std::to_string(height));
}

fw::TextureRegion PackDefinitions::cutRegion(const std::shared_ptr<fw::Texture>& texture, int x, int y, int width,
                                             int height, float inset) {
  // The rectangle is checked even when there is no texture, so bad definitions fail either way.
  checkRegion(x, y, width, height);
  // Without a usable size the division below has no meaning, so the region is built from pixel
  // values and the inset is left out.
  if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) {
    return fw::TextureRegion(texture, x, y, width, height);
  }
  // Straight to the inset coordinates: there are tens of thousands of frames.
  double tw = texture->getWidth();
  double th = texture->getHeight();
  // The inset draws all four edges inwards while the region keeps its full pixel size. For x 32,
  // width 32, inset 0.5 and a 64 wide texture, u runs from 32.5 / 64 to 63.5 / 64.
  return fw::TextureRegion(texture, static_cast<float>((x + inset) / tw), static_cast<float>((y + inset) / th),
                           static_cast<float>((x + width - inset) / tw), static_cast<float>((y + height - inset) / th),
                           width, height);
}

bool PackDefinitions::isMirrored(std::string_view tf) {
  // The second part is exactly "1" (so never one of the trailing empty ones).
  size_t first = tf.find(',');
  if (first == std::string_view::npos || first + 1 >= tf.size() || tf[first + 1] != '1') return false;
  // The "1" must be the whole part: "0,1" and "0,1,7" are mirrored, "0,10" and "1" are not.
  return first + 2 == tf.size() || tf[first + 2] == ',';
}

int PackDefinitions::mirroredOffsetX(int tileSize, int regionWidth, int offsetX) {
  // The gap on one side becomes the gap on the other: a 48 wide region at offset 10 in a 64 tile
  // goes to 64 - 48 - 10 = 6, and doing it again gives 10.
  return fw::Numbers::wrapSub(fw::Numbers::wrapSub(tileSize, regionWidth), offsetX);
}

std::string PackDefinitions::sheetKey(const fw::FileHandle& file) {
  return file.type() == fw::FileType::Internal ? file.path() : file.filePath();
}

bool PackDefinitions::isSafeRelativeName(const std::string& name) { return !hasUnsafeComponent(name); }

bool PackDefinitions::hasParentComponent(std::string_view path) {
  // Part by part in place: every sheet lookup asks this of a full path.
  size_t start = 0;
  while (start <= path.size()) {
    // Both slashes separate parts on every platform. Only a whole part equal to ".." counts, so
    // "a/../b" is found and "a..b/c" is not.
    size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool PackDefinitions::isSafeExistingFile(const std::string& absolutePath) {
  return isSafeExistingFileBy(absolutePath, &PackStore::linkStatusOnDisk);
}

bool PackDefinitions::isSafeExistingFileBy(const std::string& absolutePath, const PackStore::LinkStatus& linkStatus) {
  // Containment gets the same link status source, so both tests judge the path by the same
  // answers.
  return isSafeExistingFileBy(absolutePath, linkStatus, [&linkStatus](const std::string& path) {
    return PackFileAccess::isContainedInDataFolder(path, linkStatus);
  });
}

bool PackDefinitions::isSafeExistingFileBy(const std::string& absolutePath, const PackStore::LinkStatus& linkStatus,
                                           const ContainmentCheck& isContained) {
  // The text test comes first because it needs no file system call.
  if (hasUnsafeComponent(absolutePath)) return false;
  // Containment is asked only for paths that have a pack-relative form, and only while an
  // application is current; other paths go straight to the status test.
  if (PackFileAccess::packRelativePath(absolutePath) && fw::Application::hasCurrent() && !isContained(absolutePath)) {
    return false;
  }
  // A failed status reads as not found.
  auto status = linkStatus(std::filesystem::path(absolutePath));
  // The status is that of the path itself and not of a link's target, so a link is refused even
  // when its target exists.
  return std::filesystem::exists(status) && !std::filesystem::is_symlink(status);
}

}  // namespace velmar
