// Writes the client's internal files: every user-interface texture, the
// translation files, the map dictionary, the sounds, an empty relay list and
// the UI fonts with their licence.
//
// velmar_uiassets <output folder> <translations.tsv> <default.ttf> <thai.ttf>
//                 <lao.ttf> <font licence>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "SoundWriter.h"
#include "TexturePainter.h"
#include "TranslationWriter.h"
#include "UiTextureSpecs.h"
#include "mapgen/DictionaryGenerator.h"

namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void copyFile(const fs::path& from, const fs::path& to) {
  if (!fs::exists(from)) throw std::runtime_error("missing " + from.string());
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s <output> <translations.tsv> <default.ttf> <thai.ttf> <lao.ttf> <licence>\n",
                 argv[0]);
    return 2;
  }
  try {
    fs::path out = argv[1];
    fs::create_directories(out);
    for (const auto& spec : velmar::uiassets::uiTextureSpecs()) {
      fs::path file = out / spec.file;
      fs::create_directories(file.parent_path());
      velmar::uiassets::TexturePainter::paint(spec).writePng(file.string());
    }
    velmar::uiassets::TranslationWriter::writeAll(argv[2], out);
    // The map dictionary: 1200 symbols (the smallest the client parses),
    // rank 0 the terminator, then sprite ids.
    writeBytes(out / "pack3" / "dictionary040.cli", velmar::mapgen::DictionaryGenerator::generate(1200).fileBytes);
    velmar::uiassets::SoundWriter::writeAll(out / "pack5");
    // No relay off this machine: the list is empty.
    writeBytes(out / "relays.properties", {});
    copyFile(argv[3], out / "fonts" / "ui_default.ttf");
    copyFile(argv[4], out / "fonts" / "ui_thai.ttf");
    copyFile(argv[5], out / "fonts" / "ui_lao.ttf");
    copyFile(argv[6], out / "fonts" / "LICENSE-Noto.txt");
    writeBytes(out / "fonts" / "README.txt",
               [] {
                 std::string text =
                     "ui_default.ttf is Noto Sans, ui_thai.ttf Noto Sans Thai and ui_lao.ttf Noto Sans Lao,\n"
                     "copied from the Debian package fonts-noto-core. They are licensed under the SIL Open\n"
                     "Font License 1.1; see LICENSE-Noto.txt.\n";
                 return std::vector<uint8_t>(text.begin(), text.end());
               }());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "velmar_uiassets: %s\n", failure.what());
    return 1;
  }
  return 0;
}
