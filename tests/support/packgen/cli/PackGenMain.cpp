// Writes a generated pack set into a data folder and lists what it wrote.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "packgen/PackGenerator.h"

namespace {

int usage() {
  // Usage errors end with status 2, since main returns this value directly; a failed write ends
  // with 1, so a script can tell the two apart.
  std::fprintf(stderr,
               "usage: velmar_packgen <data folder> [--seed N] [--packs 10,11] [--sprites N] [--frames N] "
               "[--cell N] [--auras N] [--broken]\n");
  return 2;
}

// Accepts text only if strtol read all of it and the value lies in min to max, both included:
// "12x" stops at the x and fails. out is overwritten even on failure, so read it only after true.
bool number(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= min && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  velmar::packgen::PackGenOptions options;
  for (int i = 2; i < argc; ++i) {
    std::string flag = argv[i];
    // Handled before the value check below because this flag takes no value and may be the last
    // argument.
    if (flag == "--broken") {
      using velmar::packgen::PackFault;
      options.faults = {PackFault::MalformedXml,     PackFault::MissingAttribute, PackFault::NonNumeric,
                        PackFault::HugeRectangle,    PackFault::UndecodableSheet, PackFault::MissingSheet,
                        PackFault::EscapingSheetPath, PackFault::ByteOrderMark};
      continue;
    }
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    long n = 0;
    // A value out of range makes its condition false and falls through to the last else, so
    // "--cell 4" prints the usage.
    if (flag == "--seed" && number(value, 0, 0x7fffffffL, n)) {
      options.seed = static_cast<uint64_t>(n);
    } else if (flag == "--sprites" && number(value, 0, 256, n)) {
      options.spritesPerSection = static_cast<int>(n);
    } else if (flag == "--frames" && number(value, 1, 64, n)) {
      options.framesPerSprite = static_cast<int>(n);
    } else if (flag == "--cell" && number(value, 8, 256, n)) {
      options.cellSize = static_cast<int>(n);
    } else if (flag == "--auras" && number(value, 0, 1000, n)) {
      options.auras = static_cast<int>(n);
    } else if (flag == "--packs") {
      // The list replaces whatever options held, including an earlier --packs.
      options.packs.clear();
      std::string list = value;
      size_t start = 0;
      // The <= lets a trailing comma yield one more, empty part: for "10," start becomes 3, the
      // size, and number() rejects "".
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!number(part.c_str(), 1, 999, n) || n == 46) return usage();
        options.packs.push_back(static_cast<int>(n));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else {
      return usage();
    }
  }
  try {
    // The list is printed after write has returned, so an exception leaves it out and gives status
    // 1.
    auto manifest = velmar::packgen::PackGenerator(options).write(argv[1]);
    for (const auto& file : manifest.files) std::printf("%s\n", file.c_str());
    std::printf("%zu sprites\n", manifest.spriteCount());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmar_packgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
