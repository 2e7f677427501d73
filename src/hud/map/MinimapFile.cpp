/*
 * Derives a per-character file name and moves an exploration map between memory and a small binary
 * file. A load first tries the legacy import, then reads the header, works out where the records
 * start and how many whole ones fit, and streams them into the map in pieces. A write encodes the
 * whole map in memory and hands the bytes to the atomic writer. All three depend on file_, which
 * stays empty when the name yields no file name; they then return without touching the disk.
 */
#include "hud/map/MinimapFile.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"

namespace velmar {

namespace {

namespace fs = std::filesystem;

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t readI32(const uint8_t* p) {
  // Each byte is widened to unsigned first: shifting a byte of 0x80 or more left by 24 as an int
  // would run into the sign bit. FF FF FF FF reads as -1, a count layoutOf has to handle.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void putU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// A regular file opened at its start, and its size; none on an I/O error
// (a directory, a failed open).
std::optional<size_t> openRegular(const fs::path& path, std::ifstream& in) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  in.open(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  return static_cast<size_t>(size);
}

// The whole file, or none on an I/O error.
std::optional<std::vector<uint8_t>> readWhole(const fs::path& path) {
  std::ifstream in;
  const std::optional<size_t> size = openRegular(path, in);
  if (!size) return std::nullopt;
  std::vector<uint8_t> bytes(*size);
  const auto wanted = static_cast<std::streamsize>(*size);
  if (wanted > 0) in.read(reinterpret_cast<char*>(bytes.data()), wanted);
  // A file that shrank after it was measured gives none rather than a partial result. An empty
  // file gives an empty vector, not none.
  if (!in || in.gcount() != wanted) return std::nullopt;
  return bytes;
}

bool isPresent(const fs::path& path) {
  std::error_code ec;
  // Links are not followed, so a dangling link counts as present: the import leaves it alone and a
  // load reports ReadFailed instead of NoFile.
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

// Steps by code point, not by UTF-16 unit, so a character stored as a surrogate pair is dropped
// whole. "Sir Bob-7" becomes "sirbob7".
std::string MinimapFile::filteredName(std::string_view characterName) {
  const icu::UnicodeString name = icu::UnicodeString::fromUTF8(
      icu::StringPiece(characterName.data(), static_cast<int32_t>(characterName.size())));
  std::string out;
  for (int32_t i = 0; i < name.length();) {
    const UChar32 c = u_tolower(name.char32At(i));
    i = name.moveIndex32(i, 1);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(static_cast<char>(c));
  }
  // With the cap the full name is at most 8 + 200 + 1 + 4 + 4 = 217 bytes. Only ASCII is left
  // here, so the cut cannot split a character.
  if (out.size() > kMaxFilteredLength) out.resize(kMaxFilteredLength);
  return out;
}

std::string MinimapFile::nameHash(std::string_view characterName) {
  icu::UnicodeString name = icu::UnicodeString::fromUTF8(
      icu::StringPiece(characterName.data(), static_cast<int32_t>(characterName.size())));
  name.toLower(icu::Locale::getRoot());
  std::string lower;
  name.toUTF8String(lower);
  char hex[8];
  // The mask leaves at most four digits, which fit the buffer with their terminator. A negative
  // hash becomes unsigned first, so -1 gives "ffff".
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(fw::TextUtil::javaHash(lower)) & 0xFFFFu);
  return hex;
}

std::optional<std::string> MinimapFile::fileNameFor(std::string_view characterName) {
  std::string filtered = filteredName(characterName);
  // A name written wholly in another script, such as Cyrillic, ends here: that character has no
  // file, and nothing is loaded or saved for it.
  if (filtered.empty()) return std::nullopt;
  return "minimap_" + filtered + "_" + nameHash(characterName) + ".dat";
}

// size is that of the whole file, while header holds only its first bytes, so the size checks must
// come before the reads. The stated count is capped by what the file can hold: 66 bytes with the
// marker leave room for (66 - 6) / 6 = 10 records, even if 12 are stated. A trailing partial
// record is dropped by the division.
std::optional<MinimapFile::Layout> MinimapFile::layoutOf(const uint8_t* header, size_t size) {
  if (size <= 1) return std::nullopt;
  const uint16_t first = readU16(header);
  size_t at = 2;
  size_t count = 0;
  if (first == 0xFFFF) {
    if (size - at < 4) return std::nullopt;
    const int32_t stated = readI32(header + at);
    at += 4;
    const size_t fits = (size - at) / kRecordSize;
    // A negative count also means "as many as fit". A smaller count is respected, and the bytes
    // after its records are ignored.
    count = stated < 0 || static_cast<size_t>(stated) > fits ? fits : static_cast<size_t>(stated);
  } else {
    const size_t fits = (size - at) / kRecordSize;
    count = first > fits ? fits : first;
  }
  return Layout{at, count};
}

std::vector<uint8_t> MinimapFile::encode(const ExplorationMap& map) {
  std::vector<uint8_t> out;
  out.reserve(6 + kRecordSize * map.size());
  putU16(out, 0xFFFF);
  const uint32_t count = static_cast<uint32_t>(map.size());
  // Low half first, which together gives the byte order readI32 expects: 70000 (0x11170) goes out
  // as 0x1170, then 0x0001.
  putU16(out, count & 0xFFFF);
  putU16(out, count >> 16);
  for (const auto& [position, index] : map.entries()) {
    // Field order and widths must stay in step with ExplorationMap::recordPacked, which gets these
    // bytes back unconverted on load.
    putU16(out, static_cast<uint32_t>(position.getX()) & 0xFFFF);
    putU16(out, static_cast<uint32_t>(position.getY()) & 0xFFFF);
    out.push_back(static_cast<uint8_t>(position.getFloor()));
    out.push_back(static_cast<uint8_t>(index));
  }
  return out;
}

MinimapFile::MinimapFile(fw::FileHandle folder, std::string_view characterName, fw::AtomicFileWriter writer)
    : folder_(std::move(folder)), writer_(std::move(writer)) {
  if (std::optional<std::string> name = fileNameFor(characterName)) file_ = folder_.child(*name);
}

bool MinimapFile::importLegacy() const {
  if (!file_) return false;
  try {
    const fs::path target = file_->file();
    const fw::FileHandle legacy = folder_.child(kLegacyName);
    if (isPresent(target) || !isPresent(legacy.file())) return false;
    std::optional<std::vector<uint8_t>> bytes = readWhole(legacy.file());
    if (!bytes || bytes->size() <= 1) return false;
    // Copied byte for byte, so a file under the new name can still have the older layout until the
    // first save. The copy comes before the rename: if it throws, the legacy file keeps its name
    // and a later load can try again.
    file_->writeBytes(*bytes, false);
    legacy.moveTo(folder_.child(std::string(kLegacyName).append(".imported")));
    std::cout << "[Minimap] imported the shared legacy map (" << bytes->size()
              << " bytes) for this character; other characters start black" << std::endl;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

MinimapFile::LoadResult MinimapFile::load(ExplorationMap& map) const {
  if (!file_) return LoadResult::NoFile;
  importLegacy();
  const fs::path path = file_->file();
  if (!isPresent(path)) return LoadResult::NoFile;
  // ReadFailed is kept apart from NoFile because MinimapStore stops saving after it, while NoFile
  // lets a new file be written.
  const LoadResult result = readRecords(path, map);
  if (result == LoadResult::ReadFailed) fw::Log::error(kTag, "cannot read " + file_->path() + "; it stays as it is");
  return result;
}

MinimapFile::LoadResult MinimapFile::readRecords(const fs::path& path, ExplorationMap& map) const {
  std::ifstream in;
  const std::optional<size_t> opened = openRegular(path, in);
  if (!opened) return LoadResult::ReadFailed;
  const size_t size = *opened;
  if (size <= 1) return LoadResult::NoFile;
  uint8_t header[kHeaderSize] = {};
  const auto headerSize = static_cast<std::streamsize>(std::min(size, kHeaderSize));
  if (!in.read(reinterpret_cast<char*>(header), headerSize)) return LoadResult::ReadFailed;
  const std::optional<Layout> layout = layoutOf(header, size);
  if (!layout) return LoadResult::Ignored;
  // Cleared only once the header is accepted; the returns above leave the caller's entries as they
  // were.
  map.clear();
  // Room for the records if they fill their squares, as explored files do.
  map.reserve(layout->count);
  // Needed for the older layout: its records start at offset 2, but the header read has already
  // gone up to offset 6.
  in.seekg(static_cast<std::streamoff>(layout->first), std::ios::beg);
  // 20000 records are read as 8192, 8192 and 3616. With a count of zero the loop is skipped, and
  // the result is Loaded with an empty map.
  std::vector<uint8_t> piece(std::min(layout->count, kRecordsPerRead) * kRecordSize);
  for (size_t left = layout->count; left > 0;) {
    const size_t records = std::min(left, kRecordsPerRead);
    if (!in.read(reinterpret_cast<char*>(piece.data()), static_cast<std::streamsize>(records * kRecordSize))) {
      map.clear();
      return LoadResult::ReadFailed;
    }
    map.recordPacked(piece.data(), records);
    left -= records;
  }
  return LoadResult::Loaded;
}

bool MinimapFile::write(const ExplorationMap& map) const {
  if (!file_) return false;
  try {
    // The folder may not exist before the first save. An exception from here on becomes false,
    // which makes MinimapStore keep its changes pending.
    folder_.mkdirs();
    const std::vector<uint8_t> bytes = encode(map);
    writer_.write(file_->file(), bytes.data(), bytes.size());
    return true;
  } catch (const std::exception& failure) {
    fw::Log::error(kTag, "saving " + file_->path() + " failed; it is tried again later", failure);
    return false;
  }
}

}  // namespace velmar
