/*
 * Checks what a GameMenuBuilder puts into the spec that build() returns, without putting a menu on
 * a stage. Setters and row adders are chained on a builder, build() is called, and the fields of
 * the spec are read; a callback kept in the spec is called by hand where its result matters. The
 * builder takes a pointer to ClientSettings that may be null, in which case the row height has a
 * fixed value. One builder can be built several times, and a later spec shows the setters called
 * in between.
 */
#include <gtest/gtest.h>

#include "core/ClientSettings.h"
#include "net/menus/GameMenuBuilder.h"

namespace velmar {
namespace {

TEST(GameMenuBuilderTest, EmptyBuilderGivesTheDefaults) {
  auto spec = GameMenuBuilder(nullptr).build();
  EXPECT_EQ(spec->title, "Menu");
  EXPECT_FALSE(spec->header);
  EXPECT_TRUE(spec->rows.empty());
  EXPECT_TRUE(spec->footerOptions.empty());
  EXPECT_TRUE(spec->textLines.empty());
  EXPECT_TRUE(spec->secondaryTextLines.empty());
  EXPECT_TRUE(spec->closeButtonVisible);
  EXPECT_EQ(spec->columns, 3);
  EXPECT_FLOAT_EQ(spec->backdropAlpha, 0.55f);
  EXPECT_FALSE(spec->gridLayout || spec->topStrip || spec->showAllSelectedFooters);
  EXPECT_FALSE(spec->input);
  // Without settings the height is 96, which is also what a tile size of 64 gives (64 x 1.5).
  EXPECT_FLOAT_EQ(spec->rowHeight, 96.0f);
}

TEST(GameMenuBuilderTest, RowHeightIsOneAndAHalfTilesButAtLeast44) {
  struct Case {
    int tileSize;
    float height;
  };
  // The floor ends between 29 and 30: 29 x 1.5 = 43.5 is raised to 44, while 30 x 1.5 = 45 stands.
  for (Case c : {Case{20, 44.0f}, Case{29, 44.0f}, Case{30, 45.0f}, Case{64, 96.0f}, Case{128, 192.0f}}) {
    ClientSettings settings;
    settings.setTileSize(c.tileSize);
    auto spec = GameMenuBuilder(&settings).build();
    EXPECT_FLOAT_EQ(spec->rowHeight, c.height) << c.tileSize;
    // The spec keeps the caller's pointer, so the settings object has to live as long as anything
    // reads it through the spec.
    EXPECT_EQ(spec->settings, &settings);
  }
}

TEST(GameMenuBuilderTest, ColumnFlagsAndTheImplicitHeader) {
  struct Case {
    const char* name;
    std::function<void(GameMenuBuilder&)> fill;
    bool second, third, header;
  };
  // A column counts only when a row or a header caption has non-empty text for it; nullopt and ""
  // are both no text. One such row is enough, and it brings a header with it. setHeader() gives a
  // header even when neither extra column is used.
  const Case cases[] = {
      {"empty second texts", [](GameMenuBuilder& b) { b.addTextRow(1, 0, "a", "", "", nullptr); }, false, false, false},
      {"one second text",
       [](GameMenuBuilder& b) {
         b.addTextRow(1, 0, "a", std::nullopt, std::nullopt, nullptr).addTextRow(2, 0, "b", "x", std::nullopt, nullptr);
       },
       true, false, true},
      {"third text only", [](GameMenuBuilder& b) { b.addIconTextRow(1, 0, "a", "", "z", 1, 2, nullptr); }, false, true,
       true},
      {"header with empty second caption",
       [](GameMenuBuilder& b) { b.setHeader("A", "", std::nullopt).addTextRow(1, 0, "a", std::nullopt, "", nullptr); },
       false, false, true},
      {"header captions count",
       [](GameMenuBuilder& b) { b.setHeader("A", "B", "C"); }, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMenuBuilder builder(nullptr);
    c.fill(builder);
    auto spec = builder.build();
    EXPECT_EQ(spec->hasSecondColumn, c.second);
    EXPECT_EQ(spec->hasThirdColumn, c.third);
    EXPECT_EQ(spec->header.has_value(), c.header);
  }
  GameMenuBuilder builder(nullptr);
  auto spec = builder.addTextRow(1, 0, "a", "x", std::nullopt, nullptr).build();
  // The header that a row brings along has blank captions.
  EXPECT_EQ(spec->header->firstCaption, "");
  EXPECT_EQ(spec->header->thirdCaption, "");
}

TEST(GameMenuBuilderTest, ConfirmButtonsAndInputFieldReplaceEachOther) {
  GameMenuBuilder builder(nullptr);
  int confirmed = 0;
  // Empty texts are treated like absent ones: the submit text becomes "Ok" and there is no cancel
  // text.
  builder.setConfirmButtons("", "", [&] { ++confirmed; }, nullptr);
  auto spec = builder.build();
  ASSERT_TRUE(spec->input);
  EXPECT_EQ(spec->input->submitText, "Ok");
  EXPECT_FALSE(spec->input->cancelText);
  EXPECT_FALSE(spec->input->hasField);
  EXPECT_EQ(spec->input->maxLength, 0);
  spec->input->onSubmit();
  EXPECT_EQ(confirmed, 1);

  spec = builder.setConfirmButtons(std::nullopt, "No", nullptr, nullptr).build();
  EXPECT_EQ(spec->input->submitText, "Ok");
  EXPECT_EQ(spec->input->cancelText, "No");

  // The field takes the place of the confirm pair as a whole, so the "No" of the call before must
  // be gone.
  spec = builder.setInputField("Name", 7, 12, true, true, "x", nullptr).build();
  EXPECT_TRUE(spec->input->hasField);
  EXPECT_EQ(spec->input->submitText, "Ok");
  EXPECT_FALSE(spec->input->cancelText);
  EXPECT_EQ(spec->input->inputTag, 7);
  EXPECT_EQ(spec->input->maxLength, 12);
  EXPECT_TRUE(spec->input->password && spec->input->multiLine);
  EXPECT_EQ(spec->input->defaultText, "x");
}

TEST(GameMenuBuilderTest, RowAddersStoreKindCloseBehaviourAndFooterKinds) {
  GameMenuBuilder builder(nullptr);
  // Rows are stored in the order of the calls, so the indexes 0 to 5 below follow this chain. The
  // last two calls add no row.
  builder.addIconRow(1, 1, "a", 4, 9, [] {})
      .addIconRowKeepOpen(2, 2, "b", 4, 9, [] {})
      .addIconTextRowKeepOpen(3, 0, "c", "d", "e", 6, 0, nullptr)
      .addCreatureIconRow(4, 1, "f", std::nullopt, std::nullopt, CreatureIconSpec{1, 2}, [] {})
      .addToggleRow(5, "t", true, [](bool) {})
      .addSliderRow(6, "s", 0, 10, 1, [] { return 5.0f; }, [](float) {}, [] {})
      .addFooterOption(7, "F", [] {})
      .addRowAction(8, "R", [] {});
  auto spec = builder.build();
  ASSERT_EQ(spec->rows.size(), 6u);
  EXPECT_EQ(spec->rows[0].kind, 1);
  EXPECT_TRUE(spec->rows[0].closeOnSelect);
  EXPECT_FALSE(spec->rows[0].text2);
  EXPECT_FALSE(spec->rows[1].closeOnSelect);
  EXPECT_EQ(spec->rows[2].iconType, 6);
  EXPECT_EQ(spec->rows[2].iconId, 0);
  EXPECT_FALSE(spec->rows[2].closeOnSelect);
  EXPECT_EQ(spec->rows[3].creatureIcon->lookType, 2);
  EXPECT_TRUE(spec->rows[3].closeOnSelect);
  EXPECT_EQ(spec->rows[4].kind, 3);
  EXPECT_TRUE(spec->rows[4].toggleState);
  // A toggle row leaves the plain action empty, as its own callback takes a bool.
  EXPECT_FALSE(spec->rows[4].action);
  EXPECT_EQ(spec->rows[5].kind, 4);
  EXPECT_FLOAT_EQ(spec->rows[5].sliderValue(), 5.0f);
  // Footer options and row actions share this list, and the selected flag tells them apart: false
  // for the option, true for the row action.
  ASSERT_EQ(spec->footerOptions.size(), 2u);
  EXPECT_FALSE(spec->footerOptions[0].selected);
  EXPECT_TRUE(spec->footerOptions[1].selected);
  EXPECT_TRUE(spec->footerOptions[0].closesMenu && spec->footerOptions[1].closesMenu);
}

TEST(GameMenuBuilderTest, SettersReplaceAndTheSpecDoesNotFollowTheBuilder) {
  GameMenuBuilder builder(nullptr);
  builder.setTitle("A").setTitle("B").setColumns(6).setGridLayout(true).setTopStrip(true).setBackdropAlpha(1.0f)
      .setRowActionsForAllRows(true).hideCloseButton().setDescription("d");
  auto spec = builder.build();
  // These calls come after build(), so neither may show in the spec; a menu on show must not
  // change because its builder is used again.
  builder.setTitle("C").addTextLine("later", 1);
  EXPECT_EQ(spec->title, "B");
  EXPECT_TRUE(spec->textLines.empty());
  EXPECT_EQ(spec->columns, 6);
  EXPECT_TRUE(spec->gridLayout && spec->topStrip && spec->showAllSelectedFooters);
  EXPECT_FLOAT_EQ(spec->backdropAlpha, 1.0f);
  EXPECT_FALSE(spec->closeButtonVisible);
  EXPECT_EQ(spec->description, "d");
}

}  // namespace
}  // namespace velmar
