/*
 * Fills one pack folder with a good definition, one without the section and six faulty ones, then
 * runs the icon, item and light loaders over it in turn. Small helpers build the XML text, and
 * failureOf looks up what a loader logged for a given file. The asset manager and the log are
 * shared by the three runs, so records are told apart by tag, and the asset queue has to be empty
 * again after each run.
 */
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LoaderFixture.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/LightLoader.h"

namespace velmar::test {
namespace {

// The icon, item and light loaders read their sections through one reader:
// each of them must log a broken file under its own tag, keep what came
// before the fault and still load the other files.
class SheetSectionReaderTest : public LoaderFixture {
 protected:
  // Ties a section name to the loader that reads it. The loaders are separate types, so load hides
  // them behind one signature and the test body can be written once.
  struct Kind {
    const char* section;
    const char* tag;
    // Loads the data folder; the sprite identifiers read.
    std::function<std::set<int>(fw::AssetManager& assets, const std::string& base)> load;
  };

  template <typename Map>
  static std::set<int> idsOf(const Map& sprites) {
    std::set<int> ids;
    for (const auto& [id, sprite] : sprites) ids.insert(id);
    return ids;
  }

  static std::vector<Kind> kinds() {
    return {
        {"icons", IconLoader::kTag,
         [](fw::AssetManager& assets, const std::string& base) {
           // The loader lives only for this call, so its identifiers are copied into a set before
           // it is destroyed.
           IconLoader loader(assets, base);
           loader.load();
           return idsOf(loader.icons());
         }},
        {"items", ItemLoader::kTag,
         [](fw::AssetManager& assets, const std::string& base) {
           ItemLoader loader(assets, base);
           loader.load();
           return idsOf(loader.items());
         }},
        {"lightsources", LightLoader::kTag,
         [](fw::AssetManager& assets, const std::string& base) {
           LightLoader loader(assets, base);
           loader.load();
           return idsOf(loader.lightSources());
         }},
    };
  }

  // An empty packId leaves the attribute out altogether instead of writing it with no value, which
  // is how the case without a pack id is made.
  static std::string section(const char* name, const std::string& sprites, const std::string& packId = "9") {
    std::string open = std::string("<").append(name);
    if (!packId.empty()) open.append(" packid=\"").append(packId).append("\"");
    return open + ">" + sprites + "</" + name + ">";
  }
  // The frame refers to its image by number. With entries(1), image 1 is found and image 99 is
  // not, which gives the faulty sprite of the last case.
  static std::string sprite(int si, int image = 1) {
    return "<x si=\"" + std::to_string(si) + "\"><a><f id=\"" + std::to_string(image) + "\"/></a></x>";
  }

  // The failure logged under tag for the file, or nullopt when none was.
  std::optional<std::string> failureOf(const char* tag, const std::string& relative) {
    // The whole text is compared, so the path has to be spelled just as the loader spells it.
    std::string text = "Erro ao parsear " + (data() / relative).string();
    for (const auto& r : log_.sink().records()) {
      if (r.tag == tag && r.text == text) return r.failure;
    }
    return std::nullopt;
  }
};

TEST_F(SheetSectionReaderTest, ABrokenFileIsLoggedUnderEachLoadersTagAndTheRestLoad) {
  struct Case {
    const char* name;
    // The definition file for one section name.
    std::function<std::string(const char* section)> file;
    // Part of the failure logged; empty where only its presence matters.
    std::string failure;
  };
  sheet("pack9/s.png");
  write("pack9/broken.png", "not an image");
  sheet("pack9/cut.png");
  // A PNG starts with an 8-byte signature and a 25-byte header chunk. Forty bytes keep both, so
  // the size can still be read but the pixels cannot.
  std::filesystem::resize_file(data() / "pack9/cut.png", 40);
  const Case cases[] = {
      {"a truncated definition",
       [](const char* s) {
         // Taking off the last 12 characters cuts into the closing tags. Sprite 2 is missing from
         // the expected set, so nothing of such a file may be kept.
         std::string whole = document("s.png", entries(1), section(s, sprite(2)));
         return whole.substr(0, whole.size() - 12);
       },
       ""},
      {"a section without its pack id", [](const char* s) { return document("s.png", entries(1), section(s, sprite(3), "")); },
       "packid"},
      {"a sheet that is nowhere",
       [](const char* s) { return document("nowhere.png", entries(1), section(s, sprite(4))); },
       "Texture não encontrada: file=\"nowhere.png\" pack=9"},
      {"a sheet that is no image", [](const char* s) { return document("broken.png", entries(1), section(s, sprite(6))); },
       ""},
      {"a truncated sheet", [](const char* s) { return document("cut.png", entries(1), section(s, sprite(7))); }, ""},
      {"a sprite naming no image after a good one",
       [](const char* s) { return document("s.png", entries(1), section(s, sprite(8) + sprite(9, 99))); }, ""},
  };
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.section);
    // Only the definitions of the previous kind are removed; the sheets were written once, before
    // the loop, and serve all three kinds.
    for (const auto& entry : std::filesystem::directory_iterator(data() / "pack9")) {
      if (entry.path().extension() == ".xml") std::filesystem::remove(entry.path());
    }
    write("pack9/1.xml", document("s.png", entries(1), section(kind.section, sprite(1))));
    write("pack9/2.xml", "<pack/>");
    int number = 10;
    for (const Case& c : cases) write("pack9/" + std::to_string(number++) + ".xml", c.file(kind.section));

    std::set<int> ids = kind.load(assets_, base());

    // An identifier is packid * 256 + si, so these are 2305 and 2312. Sprite 8 stays although
    // sprite 9 of the same file fails.
    EXPECT_EQ(ids, (std::set<int>{9 * 256 + 1, 9 * 256 + 8})) << "the good file and the sprite before the fault";
    EXPECT_FALSE(failureOf(kind.tag, "pack9/1.xml"));
    EXPECT_FALSE(failureOf(kind.tag, "pack9/2.xml")) << "a file without the section is passed over";
    number = 10;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::optional<std::string> failure = failureOf(kind.tag, "pack9/" + std::to_string(number++) + ".xml");
      ASSERT_TRUE(failure);
      // Searching for an empty text gives position 0, so cases without an expected text pass once
      // a record exists.
      EXPECT_NE(failure->find(c.failure), std::string::npos) << *failure;
    }
    // Six failures for six cases: no file is logged twice and no other file is logged.
    EXPECT_EQ(log_.count(kind.tag, "Erro ao parsear "), std::size(cases));
    EXPECT_EQ(assets_.getQueuedAssets(), 0) << "nothing left for the next load to trip on";
  }
}

}  // namespace
}  // namespace velmar::test
