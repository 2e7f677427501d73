/*
 * Checks the ClientUtils rules and ClientConfig parsing, mostly by running tables of inputs
 * against expected results, with rows placed at the edges of each rule. The scramble key is
 * process-wide state: ScrambleTest sets a known key for each of its tests and puts the default
 * back, and constructing a ClientSettings also replaces it. Tests that need an application create
 * a TestApplication first and attach the fake desktop to it. Several rules are exposed under two
 * names, and both must give the same answers.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include <map>

#include "framework/core/DesktopFacilities.h"
#include "framework/core/Log.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/NinePatch.h"
#include "framework/graphics/Texture.h"

namespace velmar::test {
namespace {

TEST(ClientUtils, EnlargedSpriteSet) {
  // The samples sit on both sides of an edge: 2564 is out and 2565 in, 2578 in and 2579 out.
  for (int look : {2565, 2578, 5121, 5142, 6913, 8452, 11265, 11314}) EXPECT_TRUE(ClientUtils::isEnlargedSprite(look)) << look;
  for (int look : {2564, 2579, 5120, 5143, 6919, 8448, 11264, 11315, 0, -2565}) {
    EXPECT_FALSE(ClientUtils::isEnlargedSprite(look)) << look;
  }
  int count = 0;
  // Counting over the whole range catches an id wrongly added or dropped between the samples. It
  // starts below zero, so negative ids are covered too.
  for (int look = -10; look < 70000; ++look) count += ClientUtils::isEnlargedSprite(look) ? 1 : 0;
  EXPECT_EQ(count, 198);
  EXPECT_TRUE(ClientUtils::isSingleSpriteLook(2565));
  EXPECT_TRUE(ClientUtils::isEnlargedSpriteId(2565));
}

TEST(ClientUtils, LookTypeIconAndLayerGroup) {
  // Icons do not follow the order of the look types: 2561 to 2564 give 528, 530, 529 and 531. A
  // look such as 7 falls back to 528.
  EXPECT_EQ(ClientUtils::lookTypeIconId("x", 3, 2562), 530);
  EXPECT_EQ(ClientUtils::lookTypeIconId("", 0, 2563), 529);
  EXPECT_EQ(ClientUtils::lookTypeIconId("", 0, 2564), 531);
  EXPECT_EQ(ClientUtils::lookTypeIconId("", 0, 2561), 528);
  EXPECT_EQ(ClientUtils::lookTypeIconIdFor("", 0, 7), 528);
  // Two neighbouring values share a group, which is half the value rounded down: 14 and 15 both
  // give 7. Values below 2 and from 16 up give -1.
  struct Row {
    int value, group;
  } rows[] = {{0, -1}, {1, -1}, {2, 1}, {3, 1}, {14, 7}, {15, 7}, {16, -1}, {-4, -1}};
  for (const Row& r : rows) {
    EXPECT_EQ(ClientUtils::outfitLayerGroup(r.value), r.group) << r.value;
    EXPECT_EQ(ClientUtils::outfitLayerGroupOf(r.value), r.group) << r.value;
  }
}

TEST(ClientUtils, ExperienceForLevel) {
  struct Row {
    int level;
    int64_t experience;
  } rows[] = {{0, 0}, {1, 0}, {2, 10}, {5, 260}, {20, 100505}};
  for (const Row& r : rows) EXPECT_EQ(ClientUtils::experienceForLevel(r.level), r.experience) << r.level;
}

// Without the reset in the destructor, later tests that compare scrambled text would depend on the
// order in which tests run.
class ScrambleTest : public ::testing::Test {
 protected:
  ScrambleTest() { ClientUtils::setScrambleKey(kTestScrambleKey); }
  ~ScrambleTest() override { ClientUtils::setScrambleKey(ClientConfig::defaults().scrambleKey); }
};

TEST_F(ScrambleTest, KeyRepeatsEveryFourteenCharacters) {
  // Twenty characters run past the 14 of the key, so the 'o' at index 14 meets the first key
  // character again.
  std::string text = "abcdefghijklmnopqrst";
  std::string scrambled = ClientUtils::scramble(text);
  ASSERT_EQ(scrambled.size(), 20u);
  std::string key = kTestScrambleKey;
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(scrambled[i]), static_cast<unsigned char>(text[i] ^ key[i % 14])) << i;
  }
  // XOR with the same key undoes itself, so one function both scrambles and restores.
  EXPECT_EQ(ClientUtils::scramble(scrambled), text);
  EXPECT_EQ(ClientUtils::scramble(""), "");
  // The key is a setting: another key, another wire form.
  EXPECT_NE(ClientUtils::scramble(text, ClientConfig::defaults().scrambleKey), scrambled);
  // The first key has the wrong length. The second has the right 14 characters but in lower case,
  // so length alone is not enough.
  EXPECT_THROW(ClientUtils::setScrambleKey("short"), std::invalid_argument);
  EXPECT_THROW(ClientUtils::setScrambleKey("abcdefghijklmn"), std::invalid_argument);
}

TEST_F(ScrambleTest, ScramblesUtf16CodeUnits) {
  // One code unit each: 'é' (U+00E9) and '€' (U+20AC); a surrogate pair stays a pair.
  std::string text = "é€😀";
  std::u16string units = fw::TextUtil::toUtf16(ClientUtils::scramble(text));
  // The text is nine UTF-8 bytes but 1 + 1 + 2 = 4 code units, and the key advances per unit. An
  // ASCII key character changes only the low bits of a unit, so each half of the surrogate pair
  // stays in its own range and the result still converts to UTF-8.
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0], 0xE9 ^ 'Q');
  EXPECT_EQ(units[1], 0x20AC ^ 'W');
  EXPECT_EQ(ClientUtils::scramble(ClientUtils::scramble(text)), text);
}

TEST_F(ScrambleTest, StoredForm) {
  EXPECT_EQ(ClientUtils::encodeStoredPassword(""), "");
  EXPECT_EQ(ClientUtils::decodeStoredPassword(""), "");
  // 'a' ^ 'Q' = 0x30, as 16 digits after the marker.
  EXPECT_EQ(ClientUtils::encodeStoredPassword("a"), "v2:0000000000110000");
  // These letters lie above U+00FF, so they need more than eight binary digits each.
  const std::string thai = "\u0E23\u0E2B\u0E31\u0E2A\u0E1C\u0E48\u0E32\u0E19";
  for (const std::string& p :
       std::vector<std::string>{"a", "hunter2", "Pass word & <x>", "çãoÿ", "€uro", thai, std::string(40, 'z')}) {
    std::string stored = ClientUtils::encodeStoredPassword(p);
    ASSERT_EQ(stored.rfind("v2:", 0), 0u) << p;
    // The length depends on code units, not bytes: "€uro" is four units, which gives 3 + 64 = 67
    // characters.
    EXPECT_EQ(stored.size(), 3 + 16 * fw::TextUtil::toUtf16(p).size());
    EXPECT_EQ(stored.find_first_not_of("01", 3), std::string::npos);
    EXPECT_EQ(ClientUtils::decodeStoredPassword(stored), p) << p;
  }
  // In order: 15 digits, 16 places with a letter among them, 17 digits, a blank after the marker,
  // and an unknown marker.
  for (const char* bad : {"v2:000000000011000", "v2:000000000011000a", "v2:00000000001100000", "v2: ", "v3:"}) {
    EXPECT_THROW(ClientUtils::decodeStoredPassword(bad), std::invalid_argument) << bad;
  }
}

TEST_F(ScrambleTest, OlderStoredFormIsStillRead) {
  // Documents written before the marker: 8 digits per unit.
  EXPECT_EQ(ClientUtils::encodeLegacyStoredPassword("a"), "00110000");
  EXPECT_EQ(ClientUtils::decodeStoredPassword("00110000"), "a");
  // Each character here is at most U+00FF, the most that eight digits can hold.
  for (const std::string& p : std::vector<std::string>{"hunter2", "çãoÿ"}) {
    EXPECT_EQ(ClientUtils::decodeStoredPassword(ClientUtils::encodeLegacyStoredPassword(p)), p) << p;
  }
  // Seven digits, a letter, nine digits and a trailing blank: nothing is trimmed or padded to make
  // the text fit.
  for (const char* bad : {"0101010", "0000000a", "000000001", "00000000 "}) {
    EXPECT_THROW(ClientUtils::decodeStoredPassword(bad), std::invalid_argument) << bad;
  }
}

TEST(ClientUtils, CapitalizeFirst) {
  // Blanks around the name go first, then the first character is raised even when it takes several
  // bytes. A digit stays as it is, and so does 'ß', which has no single upper-case counterpart in
  // the usual mapping.
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {{"  arya  ", "Arya"}, {"1abc ", "1abc"}, {"élise", "Élise"}, {"", ""}, {"   ", ""}, {"Bran", "Bran"},
              {"ßen", "ßen"},       {"ωmega", "Ωmega"}};
  for (const Row& r : rows) EXPECT_EQ(ClientUtils::capitalizeFirst(r.in), r.out) << r.in;
}

TEST(ClientUtils, FormatCompactNumber) {
  // The results fit rounding to one decimal and then dropping it: 1949 is 1.9 and gives 1k, 1950
  // becomes 2.0 and gives 2k, 2500000 is 2.5 and gives 2M. The unit is picked before rounding, so
  // 999950 gives 1000k and not 1M. Negative numbers are not shortened.
  struct Row {
    int64_t n;
    const char* text;
  } rows[] = {{999, "999"},     {1000, "1k"},       {1949, "1k"},          {1950, "2k"},       {999'950, "1000k"},
              {999'949, "999k"}, {2'500'000, "2M"}, {1'950'000, "2M"},     {1'000'000'000, "1B"}, {-5000, "-5000"},
              {0, "0"},         {INT64_MAX, "9223372036B"}};
  for (const Row& r : rows) EXPECT_EQ(ClientUtils::formatCompactNumber(r.n), r.text) << r.n;
}

TEST(ClientUtils, NormalizeUrl) {
  // A missing scheme becomes https, while http and https are kept as typed, including their case.
  // Another scheme is refused rather than prefixed, and blank or absent input gives no URL.
  struct Row {
    std::optional<std::string> in;
    std::optional<std::string> out;
  } rows[] = {
      {"example.org/guide", "https://example.org/guide"},
      {"  http://example.org  ", "http://example.org"},
      {"HTTPS://Example.org/a b", "HTTPS://Example.org/a%20b"},
      {"ftp://example.org", std::nullopt},
      {"javascript://x", std::nullopt},
      {"    ", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(ClientUtils::normalizeUrl(r.in), r.out) << r.in.value_or("(none)");
}

TEST(ClientUtils, SizeRules) {
  TestApplication app;
  ClientSettings s(ClientConfig{kTestScrambleKey, "127.0.0.1"});
  fw::NinePatch patch(fw::Texture::sizeOnly(40, 30), 16, 12, 8, 4);
  // Each rule under both of its names, as callers use either.
  struct Names {
    float (*base)(const ClientSettings*);
    float (*compact)(const ClientSettings*);
    float (*border)(float);
    float (*totalHeight)(const fw::NinePatch*, float);
  } names[] = {
      {&ClientUtils::baseUiSize, &ClientUtils::compactUiSize, &ClientUtils::borderWidthOf, &ClientUtils::totalHeightOf},
      {&ClientUtils::baseUiSizeFor, &ClientUtils::compactUiSizeFor, &ClientUtils::borderWidthFor,
       &ClientUtils::totalHeightFor},
  };
  for (const Names& n : names) {
    EXPECT_FLOAT_EQ(n.base(nullptr), 37.0f);
    EXPECT_FLOAT_EQ(n.compact(nullptr), 37.0f);
    // The settings object is shared by both passes, and the first leaves it at 96, so the size is
    // set again before each check.
    s.setTileSize(64);
    EXPECT_FLOAT_EQ(n.base(&s), 64.0f);
    EXPECT_FLOAT_EQ(n.compact(&s), 37.0f);
    s.setTileSize(96);
    // The numbers fit 0.55 of the tile size with a floor of 37: 96 gives 52.8, while 64 would give
    // 35.2 and is raised to 37.
    EXPECT_FLOAT_EQ(n.compact(&s), 52.8f);
    struct Row {
      // The widths fit size / 28 rounded up, but at least 2: 112 gives exactly 4 and 113 already
      // needs 5.
      float size, width;
    } rows[] = {{0, 2}, {10, 2}, {62.5f, 3}, {100, 4}, {112, 4}, {113, 5}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(n.border(r.size), r.width) << r.size;
    // The second argument is used only when there is no patch.
    EXPECT_FLOAT_EQ(n.totalHeight(nullptr, 12.5f), 12.5f);
    EXPECT_FLOAT_EQ(n.totalHeight(&patch, 12.5f), 12.0f) << "top 8 plus bottom 4";
  }
}

TEST(ClientUtils, RecommendedWindowSize) {
  // The display is scaled by the fraction, fitted to the aspect and cut down to whole 64 pixel
  // tiles: 800 x 600 gives 720 x 405, then 704 x 384. The result is not smaller than 640 x 360. A
  // 0 x 0 display is treated like 1920 x 1080, and an aspect of 0 leaves the height free.
  struct Row {
    int displayW, displayH;
    float fraction, aspect;
    float w, h;
  } rows[] = {
      {2560, 1440, 0.9f, 16.0f / 9.0f, 2304, 1280}, {800, 600, 0.9f, 16.0f / 9.0f, 704, 384},
      {640, 480, 0.9f, 16.0f / 9.0f, 640, 360},     {0, 0, 0.9f, 16.0f / 9.0f, 1728, 960},
      {1920, 1200, 1.0f, 0, 1920, 1152},             {1000, 0, 1.0f, 0, 640, 360},
  };
  for (const Row& r : rows) {
    fw::Vector2 size = ClientUtils::recommendedWindowSize(64, r.fraction, r.aspect, r.displayW, r.displayH);
    EXPECT_FLOAT_EQ(size.x, r.w) << r.displayW << "x" << r.displayH;
    EXPECT_FLOAT_EQ(size.y, r.h) << r.displayW << "x" << r.displayH;
  }
}

// Reports a fixed 2560 x 1440 display and records the limits it is given.
class FakeDesktop : public fw::DesktopFacilities {
 public:
  void setWindowVisible(bool) override {}
  bool setWindowedMode(int, int) override { return true; }
  void setWindowSizeLimits(int minW, int minH, int maxW, int maxH) override { limits = {minW, minH, maxW, maxH}; }
  void setWindowResizable(bool value) override { resizable = value; }
  fw::DisplayMode getDisplayMode() const override { return {2560, 1440, 60}; }
  void showErrorDialog(const std::string&, const std::string&) override {}
  std::string osName() const override { return "Linux"; }
  std::array<int, 4> limits{};
  // Empty until the setter is called, so a call that never came differs from a call with false.
  std::optional<bool> resizable;
};

TEST(ClientUtils, DesktopWindow) {
  TestApplication app;
  ClientUtils::setDesktopWindowLimits(1468, 918);  // no desktop window: nothing
  FakeDesktop desktop;
  app->setDesktop(&desktop);
  ClientUtils::setDesktopWindowLimits(1468, 918);
  // A window of 1468 x 918 stays resizable with 640 x 360 as its lower limit. A window of exactly
  // that minimum is fixed below, with equal lower and upper limits.
  EXPECT_EQ(desktop.resizable, true);
  EXPECT_EQ(desktop.limits, (std::array<int, 4>{640, 360, -1, -1}));
  ClientUtils::applyWindowLimits(640, 360);
  EXPECT_EQ(desktop.resizable, false);
  EXPECT_EQ(desktop.limits, (std::array<int, 4>{640, 360, 640, 360}));
  // With no display size passed, the desktop's display mode is used: 2560 x 1440, as in the first
  // row of the table above.
  fw::Vector2 size = ClientUtils::recommendedWindowSize(64, 0.9f, 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(size.x, 2304);
  EXPECT_FLOAT_EQ(size.y, 1280);
  // The desktop is destroyed before the application, since it was declared later, so the pointer
  // must be cleared here.
  app->setDesktop(nullptr);
}

TEST(ClientConfig, EnvironmentOverrides) {
  auto lookup = [](std::map<std::string, std::string> env) {
    // The map is captured by value because the outer parameter is gone once the lookup is
    // returned.
    return [env](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
  };
  EXPECT_EQ(ClientConfig::fromEnvironment(lookup({})).scrambleKey, ClientConfig::defaults().scrambleKey);
  EXPECT_EQ(ClientConfig::fromEnvironment(lookup({{"VELMAR_SCRAMBLE_KEY", "ABCDEFGHIJKLMN"}})).scrambleKey,
            "ABCDEFGHIJKLMN");
  fw::ScopedLogCapture log;
  EXPECT_EQ(ClientConfig::fromEnvironment(lookup({{"VELMAR_SCRAMBLE_KEY", "NOTVALIDKEY123"}})).scrambleKey,
            ClientConfig::defaults().scrambleKey);
  EXPECT_TRUE(log.contains("Velmar", "VELMAR_SCRAMBLE_KEY"));
  // The warning names the variable but must not repeat the rejected key.
  for (const fw::LogRecord& r : log.sink().records()) EXPECT_EQ(r.text.find("NOTVALIDKEY123"), std::string::npos);
  EXPECT_TRUE(ClientConfig::isValidScrambleKey(ClientConfig::defaults().scrambleKey));
  // The settings' key is the one the wire form uses.
  TestApplication app;
  ClientSettings settings(ClientConfig{"ZYXWVUTSRQPONM", "127.0.0.1"});
  EXPECT_EQ(ClientUtils::scramble("abc"), ClientUtils::scramble("abc", "ZYXWVUTSRQPONM"));
  // This test has no fixture to restore the key that the settings object installed.
  ClientUtils::setScrambleKey(ClientConfig::defaults().scrambleKey);
  EXPECT_EQ(ClientConfig::defaults().loginHost, "127.0.0.1");
}

// What the desktop program's --host option accepts before it replaces the login host.
TEST(ClientConfig, HostOverrideMustLookLikeAHost) {
  struct Row {
    std::string host;
    bool valid;
  } rows[] = {
      {"127.0.0.1", true},          {"localhost", true},         {"login.example-1.test", true},
      {"::1", true},                {"", false},                 {"host name", false},
      {"host;rm -rf", false},       {"host/../x", false},        {"http://host", false},
      {std::string(253, 'a'), true}, {std::string(254, 'a'), false}, {"h\nx", false},
  };
  for (const Row& r : rows) EXPECT_EQ(ClientConfig::isValidHost(r.host), r.valid) << r.host;
  // The explicit length keeps the NUL inside the string; without it the string would end at "ho"
  // and the test would check something else.
  EXPECT_FALSE(ClientConfig::isValidHost(std::string("ho\0st", 5)));
}

}  // namespace
}  // namespace velmar::test
