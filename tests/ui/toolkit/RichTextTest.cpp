/*
 * Checks how GameMenuOverlay turns text with control characters into scene widgets, and how it
 * finds the icons and backgrounds of menu rows. The fixture generates a sprite pack on disk, loads
 * it and registers the loaders in Assets, so that sprite ids can be resolved. A test then builds
 * an actor, casts it to its concrete widget types and reads back text, colours, sizes or
 * positions. Much of the overlay's state is static, so the fixture destructor or the test itself
 * has to put changed values back before the next test.
 */
#include <gtest/gtest.h>

#include "TestApplication.h"
#include "ToolkitTestSupport.h"
#include <fstream>
#include <iterator>

#include "assets/EffectLoader.h"
#include "assets/MobLoader.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "assets/TileLoader.h"
#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/AssetManager.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/HorizontalGroup.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Table.h"
#include "packgen/PackGenerator.h"
#include "ui/AnimatedIconImage.h"
#include "net/menus/CreatureIconSpec.h"
#include "ui/GameMenuOverlay.h"
#include "net/menus/GameMenuSpec.h"
#include "core/ClientSettings.h"
#include "framework/core/Log.h"

namespace velmar {
namespace {

std::string u(std::u16string s) { return fw::TextUtil::fromUtf16(s); }
// An icon code is three separate characters: 0xEE, 0x80, and 0x81 plus the icon number. Icon 29
// therefore ends in 0x9E.
std::string icon(int n) { return u({char16_t(0xEE), char16_t(0x80), static_cast<char16_t>(0x81 + n)}); }
// An item code is a decimal id between two 0x06 characters; an empty string gives the malformed
// code with no digits.
std::string item(const std::string& digits) { return "\x06" + digits + "\x06"; }

// What a rich text shows, line by line: words, "[icon w]" and "[item]".
std::vector<std::string> describe(fw::Actor& actor) {
  // A result that is not a table must be a label, since the reference cast throws std::bad_cast
  // otherwise. In a table each cell is one text line and has to hold a HorizontalGroup. The |
  // after a child marks where one widget ends: "a|b|" is two labels, "ab|" is one.
  std::vector<std::string> lines;
  auto* table = dynamic_cast<fw::Table*>(&actor);
  if (!table) return {"label:" + dynamic_cast<fw::Label&>(actor).getText()};
  for (const auto& cell : table->getCells()) {
    auto* group = cell->getActor<fw::HorizontalGroup>();
    std::string line;
    for (const auto& child : group->getChildren()) {
      if (auto* label = dynamic_cast<fw::Label*>(child.get())) {
        line += label->getText() + "|";
      } else if (auto* box = dynamic_cast<fw::Container*>(child.get())) {
        line += dynamic_cast<AnimatedIconImage*>(box->getActor()) ? "[item]|" : "[icon]|";
      }
    }
    lines.push_back(line);
  }
  return lines;
}

class RichTextTest : public testing::Test {
 protected:
  // The members below are constructed before this body runs, so app can already supply
  // localRoot(). The order of steps matters: write the pack, patch the effect id, then let the
  // loaders read the files.
  RichTextTest() {
    packgen::PackGenOptions options;
    options.packs = {10};
    packgen::PackGenerator(options).write(app.localRoot() / "VELMAR");
    // The first effect gets the small id 0x23 (the generator numbers effects from 10000).
    const auto definitions = app.localRoot() / "VELMAR" / "pack10" / "10.xml";
    std::string xml;
    {
      std::ifstream in(definitions);
      xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The text searched for is 10 characters long, hence the length given to replace. Id 35 is
    // 0x23, which ResolveIconByTypeAndId needs for its low-byte case. If nothing is found, the
    // file is written back unchanged.
    const size_t first = xml.find("si=\"10000\"");
    if (first != std::string::npos) xml.replace(first, 10, "si=\"35\"");
    std::ofstream(definitions, std::ios::trunc) << xml;
    const std::string base = (app.localRoot() / "VELMAR").string();
    items = std::make_shared<ItemLoader>(manager, base);
    items->load();
    Assets::setItemLoader(items);
    auto tiles = std::make_shared<TileLoader>(manager, base);
    tiles->load();
    Assets::setTileLoader(tiles);
    auto icons = std::make_shared<IconLoader>(manager, base);
    icons->load();
    Assets::setIconLoader(icons);
    auto effects = std::make_shared<EffectLoader>(manager, base);
    effects->load();
    Assets::setEffectLoader(effects);
    auto mobs = std::make_shared<MobLoader>(manager, base, 64);
    mobs->load();
    Assets::setMobLoader(mobs);
  }
  // Runs while app, assets and manager still exist. What it clears is static and would otherwise
  // reach the next test; a renderer may also have captured locals of a test body that has ended.
  ~RichTextTest() override {
    Assets::setItemLoader(nullptr);
    Assets::setTileLoader(nullptr);
    Assets::setIconLoader(nullptr);
    Assets::setEffectLoader(nullptr);
    Assets::setMobLoader(nullptr);
    GameMenuOverlay::currentSpec.reset();
    GameMenuOverlay::trackedTextures.clear();
    GameMenuOverlay::setCreatureIconRenderer(nullptr);
  }

  velmar::test::TestApplication app;
  velmar::test::ToolkitAssets assets;
  // Keys are resolved through the current application, so app is declared first and outlives the
  // manager.
  fw::AssetManager manager{[](const std::string& key) { return fw::Application::current().getFiles().absolute(key); }};
  std::shared_ptr<ItemLoader> items;
  const int itemId = packgen::PackGenerator::spriteId(10, 1);
};

TEST_F(RichTextTest, MarkupQueries) {
  EXPECT_TRUE(GameMenuOverlay::hasRichMarkup("\x05gold"));
  EXPECT_TRUE(GameMenuOverlay::hasRichMarkup("a" + icon(3)));
  EXPECT_TRUE(GameMenuOverlay::hasRichMarkup("\x06x"));
  EXPECT_FALSE(GameMenuOverlay::hasRichMarkup("plain"));
  EXPECT_FALSE(GameMenuOverlay::hasRichMarkup(std::nullopt));
  // The second argument is where the code must begin, here just after the x. Icon 77 is the
  // highest accepted; 78, a code cut off before its third character and a null text give -1.
  EXPECT_EQ(GameMenuOverlay::iconIndexAt("x" + icon(29), 1), 29);
  EXPECT_EQ(GameMenuOverlay::iconIndexAt(icon(77), 0), 77);
  EXPECT_EQ(GameMenuOverlay::iconIndexAt(icon(78), 0), -1);
  EXPECT_EQ(GameMenuOverlay::iconIndexAt(u({0xEE, 0x80}), 0), -1);
  EXPECT_EQ(GameMenuOverlay::iconIndexAt(std::nullopt, 0), -1);
  // The result is the position just past the closing 0x06: here the code opens at 1, closes at 4
  // and yields 5. Missing digits, a missing closing character or a start beyond the text yield -1.
  EXPECT_EQ(GameMenuOverlay::numericCodeEnd("a" + item("12") + "b", 1), 5);
  EXPECT_EQ(GameMenuOverlay::numericCodeEnd(item(""), 0), -1);
  EXPECT_EQ(GameMenuOverlay::numericCodeEnd("\x06" "12", 0), -1);
  EXPECT_EQ(GameMenuOverlay::numericCodeEnd("abc", 9), -1);
  EXPECT_TRUE(GameMenuOverlay::isLargeIcon(71));
  EXPECT_FALSE(GameMenuOverlay::isLargeIcon(30));
  EXPECT_FLOAT_EQ(GameMenuOverlay::largeIconScale(70), 1.6695653f);
  EXPECT_FLOAT_EQ(GameMenuOverlay::largeIconScale(28), 1.2f);
  // Icon and item codes are removed but the colour character 0x03 stays. The literal is split
  // because a and b would otherwise be read as more hex digits of the escape.
  EXPECT_EQ(GameMenuOverlay::stripMarkup("\x03" "a" + icon(1) + item("7") + "b"), "\x03" "ab");
  EXPECT_EQ(GameMenuOverlay::stripMarkup(std::nullopt), "");
}

TEST_F(RichTextTest, TokensBecomeWordsIconsAndPictures) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> shown;
  };
  const std::string id = std::to_string(itemId);
  // Words keep their trailing space, and a space right after a picture becomes a label of its own,
  // hence the "| |" in the item case. With no other markup, a leading 2 or 3 gives one plain
  // label, while a leading 5 gives a table.
  const Case cases[] = {
      {"plain text is one label", "just words", {"label:just words"}},
      {"a leading 3 only: plain label", "\x03" "blue", {"label:blue"}},
      {"leading 5 goes the rich way", "\x05gold word", {"gold |word|"}},
      {"item picture between words", "one " + item(id) + " two", {"one |[item]| |two|"}},
      {"unknown item shows nothing", "one" + item("999999") + "two", {"one|two|"}},
      {"item id 0 shows nothing", "a" + item("0") + "b", {"a|b|"}},
      {"two 6 without digits are text", "a\x06\x06" "b", {"a\x06\x06" "b|"}},
      {"icons", icon(29) + "x" + icon(30), {"[icon]|x|[icon]|"}},
      {"lines keep empty ones", "\x05" "a\n\nb", {"a|", "", "b|"}},
      {"a leading 2 without other markup is plain", "\x02" "a\nb", {"label:a\nb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto actor = GameMenuOverlay::buildRichText(c.text, 8, true);
    EXPECT_EQ(describe(*actor), c.shown);
  }
}

TEST_F(RichTextTest, ColoursSwitchPerRunAndTheBaseColourIsTaken) {
  auto plain = GameMenuOverlay::buildRichText("\x03" "blue", 8, false);
  EXPECT_EQ(dynamic_cast<fw::Label&>(*plain).getStyle().fontColor, fw::Color(0.35f, 0.65f, 1, 1));
  // A colour character ends a word even without a space: red and gold touch in the text but become
  // separate labels, which makes three children.
  auto rich = GameMenuOverlay::buildRichText("\x04" "green \x02red" "\x05" "gold", 8, false);
  auto* group = dynamic_cast<fw::Table&>(*rich).getCells()[0]->getActor<fw::HorizontalGroup>();
  ASSERT_EQ(group->getChildren().size(), 3u);
  auto colour = [&](size_t i) { return dynamic_cast<fw::Label&>(*group->getChildren()[i]).getStyle().fontColor; };
  EXPECT_EQ(colour(0), fw::Color(0, 1, 0, 1));
  EXPECT_EQ(colour(1), fw::Color(1, 0, 0, 1));
  EXPECT_EQ(colour(2), fw::Color(1, 0.85f, 0.2f, 1));
}

TEST_F(RichTextTest, EachColourCharacterSwitchesTheFollowingWords) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<fw::Color> colours;  // one per label, in order
  };
  const fw::Color white(1, 1, 1, 1), red(1, 0, 0, 1), blue(0.35f, 0.65f, 1, 1), green(0, 1, 0, 1),
      gold(1, 0.85f, 0.2f, 1);
  const Case cases[] = {
      {"2 switches to red", "a \x02" "b", {white, red}},
      {"3 switches to light blue", "a \x03" "b", {white, blue}},
      {"4 switches to green", "a \x04" "b", {white, green}},
      {"5 switches to gold", "a \x05" "b", {white, gold}},
      {"a leading 5 colours the first word gold", "\x05" "first \x02" "x", {gold, red}},
      {"a leading 4 is the base colour of every line", "\x04" "a\n" + icon(1) + "b", {green, green}},
      {"a switch lasts to the end of its line only", "x\x02" "y\nz" + icon(0), {white, red, white}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto actor = GameMenuOverlay::buildRichText(c.text, 8, false);
    auto* table = dynamic_cast<fw::Table*>(actor.get());
    ASSERT_NE(table, nullptr);
    std::vector<fw::Color> colours;
    for (const auto& cell : table->getCells()) {
      for (const auto& child : cell->getActor<fw::HorizontalGroup>()->getChildren()) {
        // Icon boxes are skipped, so the expected lists hold word colours only. In the last case x
        // is white, y is red, and z is white again because the new line drops the switch.
        if (auto* label = dynamic_cast<fw::Label*>(child.get())) colours.push_back(label->getStyle().fontColor);
      }
    }
    EXPECT_EQ(colours, c.colours);
  }
}

TEST_F(RichTextTest, LinesAlignLeftRightOrCentreAndLaterLinesHaveATopPad) {
  struct Case {
    int alignment;
    float firstX;  // where the 11-wide word "ab" starts in a 200-wide text (rounded)
  };
  // 16 aligns right, 1 centres and 8 aligns left. Centring gives (200 - 11) / 2 = 94.5, rounded to
  // 95. The values 2 and 4 choose no horizontal side, so the word starts at 0.
  const Case cases[] = {{16, 200 - 11}, {1, 95}, {8, 0}, {2, 0}, {4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    auto actor = GameMenuOverlay::buildRichText("\x05" "ab\nx\ny", c.alignment, false);
    auto& table = dynamic_cast<fw::Table&>(*actor);
    // Size and layout come first, since positions are not meaningful before them: the table places
    // the groups, then the groups place their words.
    table.setSize(200, 100);
    table.validate();
    ASSERT_EQ(table.getCells().size(), 3u);
    std::vector<fw::HorizontalGroup*> groups;
    for (const auto& cell : table.getCells()) groups.push_back(cell->getActor<fw::HorizontalGroup>());
    for (auto* group : groups) group->validate();
    EXPECT_FLOAT_EQ(groups[0]->getChildren()[0]->getX(), c.firstX);
    // Lines run downwards, 12 high, 5 apart.
    EXPECT_FLOAT_EQ(groups[0]->getY() - groups[1]->getY(), 12 + 5);
    EXPECT_FLOAT_EQ(groups[1]->getY() - groups[2]->getY(), 12 + 5);
    // Y grows upwards: the first line ends at 100, so the three lines start at 88, 71 and 54.
    EXPECT_FLOAT_EQ(groups[0]->getY() + groups[0]->getHeight(), 100);
  }
}

TEST_F(RichTextTest, IconSizesPadsAndLinePadsFollowTheScale) {
  auto actor = GameMenuOverlay::buildRichText(icon(29) + icon(30) + icon(70) + "\nx\ny", 16, false, 2.0f);
  // The scale of 2 is an argument for this one text; the shared static must still be 1 afterwards.
  EXPECT_EQ(GameMenuOverlay::fontScale, 1.0f);
  auto& table = dynamic_cast<fw::Table&>(*actor);
  ASSERT_EQ(table.getCells().size(), 3u);
  auto* group = table.getCells()[0]->getActor<fw::HorizontalGroup>();
  ASSERT_EQ(group->getChildren().size(), 3u);
  auto box = [&](size_t i) { return dynamic_cast<fw::Container*>(group->getChildren()[i].get()); };
  // Line height 12 at scale 2: 24.
  EXPECT_FLOAT_EQ(box(0)->getPrefWidth(), 24 * 1.2f);
  // Icon 29 is 24 * 1.2 = 28.8 wide with no padding. Icons 30 and 70 have 5 added, giving 29 and
  // about 45.07; the 5 does not grow with the scale.
  EXPECT_FLOAT_EQ(box(1)->getPrefWidth(), 24 + 5);
  EXPECT_FLOAT_EQ(box(2)->getPrefWidth(), 24 * 1.6695653f + 5);
  EXPECT_EQ(box(1)->getPadRight(), 5);
  auto* second = table.getCells()[1]->getActor<fw::HorizontalGroup>();
  EXPECT_FLOAT_EQ(dynamic_cast<fw::Label&>(*second->getChildren()[0]).getFontScaleX(), 2);
}

TEST_F(RichTextTest, WithoutSkillIconsHighIconCodesStayText) {
  // Thirty symbol cells cover icons 0 to 29, so icon 30 is the first that needs a skill icon. With
  // an empty skill list its code stays in the text, and the result is one plain label.
  UiAssets::Replacements r;
  r.symbolIcons = velmar::test::cutCells(assets.symbolSheet, 23, 30);
  r.skillIcons = std::vector<fw::TextureRegion>();
  UiAssets::replace(r);
  auto actor = GameMenuOverlay::buildRichText("a" + icon(30), 8, false);
  EXPECT_EQ(describe(*actor), std::vector<std::string>{"label:a" + icon(30)});
}

TEST_F(RichTextTest, ResolveIconByTypeAndId) {
  struct Case {
    const char* name;
    std::optional<int> type, id;
    bool found;
    bool animated;
  };
  // The type decides where the id is looked up, so spriteId(10, 0) can serve both type 1 and type
  // 3. An effect that is not found falls back to the low byte of its id: 0x0123 leads to 0x23, the
  // patched effect, while 0x0124 leads to 0x24, which is missing. Skill icons end at 47 because
  // the fixture cuts 48 cells.
  const Case cases[] = {
      {"tile sprite", 1, packgen::PackGenerator::spriteId(10, 0), true, true},
      {"item", 2, itemId, true, true},
      {"icon", 4, packgen::PackGenerator::spriteId(10, 2), true, true},
      {"missing item", 2, 5, false, false},
      {"effect by its own id", 5, 35, true, true},
      {"effect 0x0123 missing: 0x23 is shown", 5, 0x0123, true, true},
      {"effect missing both ways", 5, 0x0124, false, false},
      {"creature sprite: its first frame, still", 3, packgen::PackGenerator::spriteId(10, 0), true, false},
      {"missing creature sprite", 3, 1, false, false},
      {"skill icon 47", 6, 47, true, false},
      {"skill icon 48", 6, 48, false, false},
      {"negative skill icon", 6, -1, false, false},
      {"status symbols not loaded", 8, 3, false, false},
      {"type 9", 9, 1, false, false},
      {"no type", std::nullopt, 1, false, false},
      {"no id", 2, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = GameMenuOverlay::resolveIcon(c.type, c.id);
    EXPECT_EQ(image != nullptr, c.found);
    if (image) {
      EXPECT_EQ(dynamic_cast<AnimatedIconImage*>(image.get()) != nullptr, c.animated);
      // Creature sprites are plain images; every other icon ignores touches.
      EXPECT_EQ(image->getTouchable() == fw::Touchable::disabled, c.type != 3);
    }
  }
  auto skill = GameMenuOverlay::resolveIcon(6, 47);
  EXPECT_EQ(skill->getScaling(), fw::Scaling::fit);
}

TEST_F(RichTextTest, AnimatedImageFollowsItsSourceAndKeepsTheLastFrame) {
  // These are declared before image, which refers to them, so that they are destroyed after it.
  fw::TextureRegion a(fw::Texture::sizeOnly(4, 4)), b(fw::Texture::sizeOnly(8, 8));
  const fw::TextureRegion* next = &a;
  AnimatedIconImage image([&](float) { return next; }, &a);
  auto drawable = image.getFrameDrawable();
  image.act(0.5f);
  EXPECT_EQ(image.getShownFrame(), &a);
  // The drawable object stays the same and has its region swapped, so code that holds it sees the
  // new frame.
  EXPECT_EQ(image.getFrameDrawable(), drawable);
  next = &b;
  image.act(0.25f);
  EXPECT_EQ(image.getShownFrame(), &b);
  EXPECT_EQ(drawable->getRegion(), b);
  EXPECT_FLOAT_EQ(image.getElapsed(), 0.75f);
  next = nullptr;
  image.act(0.25f);
  EXPECT_EQ(image.getShownFrame(), &b);

  AnimatedIconImage white(nullptr, nullptr);
  EXPECT_EQ(white.getFrameDrawable()->getRegion().getTexture(), GameMenuOverlay::whiteTexture);
}

TEST_F(RichTextTest, CreatureIconsNeedALayeredOutfit) {
  // Collects what reaches the renderer. A size of 1 below shows that the spec without parts and
  // the null spec were turned away before rendering.
  std::vector<std::array<int, 11>> rendered;
  GameMenuOverlay::setCreatureIconRenderer([&](const ClientSettings*, const std::array<int, 11>& outfit) {
    rendered.push_back(outfit);
    return fw::Texture::sizeOnly(64, 64);
  });
  CreatureIconSpec noParts{0, 2561, 0, 0, 0, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(GameMenuOverlay::buildCreatureIcon(&noParts), nullptr);
  EXPECT_EQ(GameMenuOverlay::buildCreatureIcon(nullptr), nullptr);
  // The first six values pass through unchanged. The last five are colours cut to 24 bits, with
  // zero turned into white: 0x12000000 becomes 0xFFFFFF, while 0xABCDEF stays.
  CreatureIconSpec spec{3, 2561, 1, 0, 0, 0, 0, 0x12000000, 0xABCDEF, 0x7F000000, 0x010203};
  auto image = GameMenuOverlay::buildCreatureIcon(&spec);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(rendered.size(), 1u);
  EXPECT_EQ(rendered[0], (std::array<int, 11>{3, 2561, 1, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xABCDEF, 0xFFFFFF, 0x010203}));
  EXPECT_EQ(GameMenuOverlay::trackedTextures.size(), 1u);
  EXPECT_EQ(image->getTouchable(), fw::Touchable::disabled);

  // An exception from the renderer must end in a null icon and a log entry. The capture has to
  // exist before the call to see that entry.
  GameMenuOverlay::setCreatureIconRenderer([](const ClientSettings*, const std::array<int, 11>&) -> std::shared_ptr<fw::Texture> {
    throw std::runtime_error("no portrait");
  });
  fw::ScopedLogCapture log;
  EXPECT_EQ(GameMenuOverlay::buildCreatureIcon(&spec), nullptr);
  EXPECT_TRUE(log.contains("GameMenuOverlay", "Falha ao renderizar CreatureIconSpec"));
}

TEST_F(RichTextTest, IconSizesRowIconsAndRowBackgrounds) {
  // This runs before a spec is set. With default settings in the current spec, 20 is raised to 64
  // while 80 is kept.
  EXPECT_EQ(GameMenuOverlay::iconSizeFor(20), 37);
  ClientSettings settings;
  auto spec = std::make_shared<GameMenuSpec>();
  spec->settings = &settings;
  GameMenuOverlay::currentSpec = spec;
  EXPECT_EQ(GameMenuOverlay::iconSizeFor(20), 64);
  EXPECT_EQ(GameMenuOverlay::iconSizeFor(80), 80);
  EXPECT_EQ(GameMenuOverlay::opaqueRgb(0), 0xFFFFFF);
  EXPECT_EQ(GameMenuOverlay::opaqueRgb(0x7F123456), 0x123456);

  fw::Table row;
  // The fixture does not reset these two statics, so the test sets them to false and 8 right after
  // the call. The box gets a top padding of 8 although sidePadding is 12 during it.
  GameMenuOverlay::compactLayout = true;
  GameMenuOverlay::sidePadding = 12;
  GameMenuOverlay::addRowIcon(row, std::make_shared<fw::Image>(), 48);
  GameMenuOverlay::compactLayout = false;
  GameMenuOverlay::sidePadding = 8;
  const auto& cell = *row.getCells()[0];
  EXPECT_EQ(cell.prefWidthValue(), 48);
  auto* box = cell.getActor<fw::Container>();
  EXPECT_EQ(box->getPadTop(), 8);
  EXPECT_EQ(dynamic_cast<fw::Image*>(box->getActor())->getScaling(), fw::Scaling::fit);

  fw::Table inert, normal;
  // The last argument decides the fading: false gives alpha 0.55, true leaves it at 1.
  GameMenuOverlay::applyRowBackground(inert, 2, false);
  GameMenuOverlay::applyRowBackground(normal, 1, true);
  EXPECT_FLOAT_EQ(inert.getColor().a, 0.55f);
  EXPECT_FLOAT_EQ(normal.getColor().a, 1);
  // Only the ordinary list-item patch is loaded: every style falls back to it.
  auto background = std::dynamic_pointer_cast<fw::NinePatchDrawable>(normal.getBackground());
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getPatch(), UiAssets::listItemPatch());
}

}  // namespace
}  // namespace velmar
