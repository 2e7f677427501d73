/*
 * Tests timer bars singly, as a column inside the HUD, and after their HUD is gone. A bar counts
 * down in act and reports its key to its owner when it runs out; the owner then drops it and the
 * column is laid out again. Single bars run against a small recording owner, so the countdown and
 * the drawing can be checked without the column stepping in. The column tests read places from the
 * scene, because new keys are first put below the others and sorted only by a later layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HudFixture.h"
#include "assets/Assets.h"
#include "framework/graphics/RecordingBatch.h"
#include "framework/graphics/Texture.h"
#include "framework/scene/Group.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Table.h"
#include "hud/status/TimerBar.h"
#include "hud/status/TimerBarColumn.h"
#include "hud/status/TimerBarOwner.h"

namespace velmar::test {
namespace {

class CountingOwner : public TimerBarOwner {
 public:
  explicit CountingOwner(const fw::Texture* pixel) : pixel_(pixel) {}
  // Only records the key and leaves the bar alive, so a bar that reported twice would show up as
  // two entries.
  void removeTimerBar(std::string key) override { removed.push_back(std::move(key)); }
  const fw::Texture* whitePixel() const override { return pixel_; }
  std::vector<std::string> removed;

 private:
  const fw::Texture* pixel_;
};

struct Rect {
  float x, y, w, h;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

class TimerBarTest : public ::testing::Test {
 protected:
  TimerBarTest() { fixture.settings.setTileSize(64); }
  GameUI& hud() { return fixture.makeHud(); }

  // The column's keys from the top down, by the bars' places.
  std::vector<std::string> keysTopDown() {
    // Calling hud() again has to hand back the HUD the test already filled, or the column read
    // here would be empty.
    TimerBarColumn& column = *hud().timerBars();
    std::vector<std::string> keys = column.keys();
    std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
      return column.find(a)->getY() > column.find(b)->getY();
    });
    return keys;
  }

  HudFixture fixture;
};

using TimerBarRun = TimerBarTest;
using TimerBarColumnLayout = TimerBarTest;

TEST_F(TimerBarRun, ARemainingBeyondTheDurationIsFullAndRunsOutOnce) {
  CountingOwner owner(hud().whitePixel().get());
  TimerBar bar("alpha", &owner);
  // The remaining time is cut to the duration of 10. The 99 steps of 0.1 s then stop at about 9.9
  // s, just before the end, and the 30 further steps must still report the key only once.
  bar.setTimes(30, 10, std::nullopt, nullptr);
  EXPECT_FLOAT_EQ(bar.remaining(), 10);
  for (int i = 0; i < 99; ++i) bar.act(0.1f);
  EXPECT_TRUE(owner.removed.empty());
  for (int i = 0; i < 30; ++i) bar.act(0.1f);
  EXPECT_EQ(owner.removed, std::vector<std::string>{"alpha"});
  EXPECT_TRUE(bar.isExpired());
  // New times start the count again.
  bar.setTimes(0, -4, fw::Color(1, 0, 0, 1), nullptr);
  EXPECT_FLOAT_EQ(bar.duration(), 0.001f);
  EXPECT_FLOAT_EQ(bar.remaining(), 0.001f);
  EXPECT_FALSE(bar.isExpired());
  EXPECT_EQ(bar.fillColor(), fw::Color(1, 0, 0, 1));
  bar.setTimes(1, 1, std::nullopt, nullptr);  // no colour keeps the fill
  EXPECT_EQ(bar.fillColor(), fw::Color(1, 0, 0, 1));
}

TEST_F(TimerBarRun, AHalfRunBarDrawsFrameAndFillWithTheWhitePixel) {
  const fw::Texture* pixel = hud().whitePixel().get();
  CountingOwner owner(pixel);
  TimerBar bar("boost_ep", &owner);
  const fw::TextureRegion icon = Assets::getStatusSymbolIcons().at(3);
  bar.setTimes(5, 10, fw::Color::fromRgb888(0x66CCFF), &icon);
  // The icon takes 20 pixels and a gap of 1, so the bar proper starts at 100 + 21 = 121 and keeps
  // 85 - 21 = 64 of the width.
  bar.setIconLayout(true, 20, 1);
  bar.setBounds(100, 200, 85, 20);
  fw::RecordingBatch batch;
  batch.begin();
  batch.setColor(fw::Color(0.2f, 0.3f, 0.4f, 1));
  // The parent's alpha of 0.5 multiplies the alpha of each part, hence the products in the table
  // below.
  bar.draw(batch, 0.5f);
  EXPECT_EQ(batch.getColor(), fw::Color(0.2f, 0.3f, 0.4f, 1));  // left as found
  batch.end();

  struct Expected {
    Rect rect;
    fw::Color colour;
    bool pixel;
  };
  const fw::Color blue = fw::Color::fromRgb888(0x66CCFF);
  // In drawing order: icon, dark back, the two edge lines, fill. The bar is 10 high and centred in
  // the 20 of the row, so it starts at 205 and its upper line lies at 214. The fill sits one pixel
  // inside, and 5 of 10 seconds leave half of the inner 62, which is 31.
  const Expected expected[] = {
      {{100, 200, 20, 20}, fw::Color(1, 1, 1, 0.5f), false},
      {{121, 205, 64, 10}, fw::Color(0, 0, 0, 0.55f * 0.5f), true},
      {{121, 205, 64, 1}, fw::Color(1, 1, 1, 0.25f * 0.5f), true},
      {{121, 214, 64, 1}, fw::Color(1, 1, 1, 0.25f * 0.5f), true},
      {{122, 206, 31, 8}, blue.withAlpha(0.5f), true},
  };
  ASSERT_EQ(batch.draws().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const fw::RecordingBatch::Draw& draw = batch.draws()[i];
    EXPECT_EQ((Rect{draw.info.x, draw.info.y, draw.info.width, draw.info.height}), expected[i].rect) << i;
    EXPECT_NEAR(draw.color.r, expected[i].colour.r, 0.01) << i;
    EXPECT_NEAR(draw.color.g, expected[i].colour.g, 0.01) << i;
    EXPECT_NEAR(draw.color.b, expected[i].colour.b, 0.01) << i;
    EXPECT_NEAR(draw.color.a, expected[i].colour.a, 0.01) << i;
    // Compares addresses: the icon is the only draw that must not use the white pixel.
    EXPECT_EQ(draw.info.texture == pixel, expected[i].pixel) << i;
  }

  // Without the white pixel nothing is drawn.
  CountingOwner noPixel(nullptr);
  TimerBar blind("x", &noPixel);
  blind.setBounds(0, 0, 64, 10);
  fw::RecordingBatch other;
  other.begin();
  blind.draw(other, 1);
  other.end();
  EXPECT_TRUE(other.draws().empty());
}

TEST_F(TimerBarColumnLayout, NewKeysGoBelowUntilTheNextSortedLayout) {
  GameUI& ui = hud();
  ui.addTimerBar("mana_cooldown", 5, 5, 0x808080);
  ui.addTimerBar("boost_ep", 5, 5, 0x66CCFF);
  ui.addTimerBar("alpha", 5, 5, 0xFFFFFF);
  EXPECT_EQ(keysTopDown(), (std::vector<std::string>{"mana_cooldown", "boost_ep", "alpha"}));
  // Updating a live key keeps its place.
  ui.addTimerBar("mana_cooldown", 8, 8, 0x808080);
  EXPECT_EQ(keysTopDown(), (std::vector<std::string>{"mana_cooldown", "boost_ep", "alpha"}));
  // The mask value does not matter here; the call is made for the layout it sets off, which sorts
  // boosts to the top and the mana cooldown to the bottom.
  ui.setStatusIconMask(0);  // lays the HUD out again
  EXPECT_EQ(keysTopDown(), (std::vector<std::string>{"boost_ep", "alpha", "mana_cooldown"}));
  ui.addTimerBar("beta", 5, 5, 0xFFFFFF);
  ui.relayout(1468, 918);
  EXPECT_EQ(keysTopDown(), (std::vector<std::string>{"boost_ep", "alpha", "beta", "mana_cooldown"}));
}

TEST_F(TimerBarColumnLayout, TheColumnHangsBelowThePortraitInRowsOfTen) {
  GameUI& ui = hud();
  fw::Group& column = *ui.timerBarColumn();
  EXPECT_FALSE(column.isVisible());
  ui.addTimerBar("alpha", 5, 5, 0xFFFFFF);
  ui.addTimerBar("beta", 5, 5, 0xFFFFFF);
  ActorBounds portrait = HudFixture::bounds(*ui.portraitButton());
  ASSERT_TRUE(column.isVisible());
  // Two rows of 10 with a gap of 1 make 21. The top edge is fixed 50 below the portrait, and y is
  // the lower edge, so the height is subtracted as well.
  EXPECT_EQ(HudFixture::bounds(column), (ActorBounds{std::round(portrait.x), std::round(portrait.y - 50 - 21), 64, 21}));
  EXPECT_EQ(HudFixture::bounds(*ui.timerBars()->find("alpha")), (ActorBounds{portrait.x, portrait.y - 50 - 10, 64, 10}));

  // One bar with an icon makes every row 20 high with a 21-pixel icon column.
  const fw::TextureRegion icon = Assets::getStatusSymbolIcons().at(3);
  ui.addTimerBarWithIcon("boost_ep", 5, 5, 0x66CCFF, &icon);
  // Three rows of 20 with two gaps of 1 between them, 62 in all. The rows without an icon grow
  // too, so all the bars stay in line.
  EXPECT_EQ(HudFixture::bounds(column).height, 3 * 20 + 2);
  EXPECT_EQ(HudFixture::bounds(column).width, 64 + 21);
  for (const char* key : {"alpha", "beta", "boost_ep"}) {
    ActorBounds bar = HudFixture::bounds(*ui.timerBars()->find(key));
    EXPECT_EQ(std::pair(bar.width, bar.height), std::pair(85.0f, 20.0f)) << key;
  }

  // A time of 0 removes the key and adds nothing.
  ui.addTimerBar("beta", 5, 0, 0xFFFFFF);
  ui.addTimerBar("gamma", 0, 5, 0xFFFFFF);
  ui.addTimerBar("", 5, 5, 0xFFFFFF);
  EXPECT_EQ(ui.timerBars()->keys(), (std::vector<std::string>{"alpha", "boost_ep"}));
  EXPECT_EQ(ui.timerBars()->find("beta"), nullptr);
  // Both ways of removing have to leave an empty column hidden and without size, so it takes no
  // room in the layout.
  ui.removeTimerBar("alpha");
  ui.removeTimerBarNow("boost_ep");
  EXPECT_FALSE(column.isVisible());
  EXPECT_EQ(std::pair(column.getWidth(), column.getHeight()), std::pair(0.0f, 0.0f));
}

TEST_F(TimerBarColumnLayout, ABarThatRunsOutLeavesDuringTheStagesActAndTheStatusInfoMovesUp) {
  GameUI& ui = hud();
  auto info = std::make_shared<fw::Table>();
  fixture.stage().addActor(info);
  ui.setStatusInfoTable(info);
  ui.addTimerBar("mana_cooldown", 10, 30, 0x808080);
  ui.addTimerBar("boost_ep", 20, 20, 0x66CCFF);
  const float columnY = ui.timerBarColumn()->getY();
  // The info table starts 6 below the column's lower edge. Its padding counts down from the top of
  // the 918 high stage, so the y value is turned round.
  EXPECT_FLOAT_EQ(info->getPadTop(), 918 - (columnY - 6));
  // A weak pointer watches the bar without keeping it alive; a shared one would hide a reference
  // left behind after the removal.
  std::weak_ptr<fw::Actor> cooldown;
  for (const auto& child : ui.timerBarColumn()->getChildren()) {
    if (child.get() == ui.timerBars()->find("mana_cooldown")) cooldown = child;
  }
  // The first number given to addTimerBar is the time left and the second the duration: this bar
  // ends after 10 s, not 30. It is still there at 9.9 s and gone at 10.1 s.
  fixture.act(9.9f);
  EXPECT_NE(ui.timerBars()->find("mana_cooldown"), nullptr);
  fixture.act(0.2f);
  EXPECT_EQ(ui.timerBars()->find("mana_cooldown"), nullptr);
  EXPECT_TRUE(cooldown.expired());  // gone once the act returned
  EXPECT_EQ(ui.timerBars()->keys(), std::vector<std::string>{"boost_ep"});
  // The top edge is fixed, so a column that loses a row has its lower edge further up.
  EXPECT_GT(ui.timerBarColumn()->getY(), columnY);
  EXPECT_FLOAT_EQ(info->getPadTop(), 918 - (ui.timerBarColumn()->getY() - 6));
  // The boost has 9.9 s left of its 20, so 10 more empty the column. The info table then hangs
  // from the place where the column would start, 50 below the portrait.
  fixture.act(10);
  EXPECT_FALSE(ui.timerBarColumn()->isVisible());
  EXPECT_FLOAT_EQ(info->getPadTop(), 918 - (ui.portraitButton()->getY() - 50 - 6));
}

TEST(TimerBarColumnOrder, BoostsFirstTheManaCooldownLastTextInBetween) {
  EXPECT_EQ(TimerBarColumn::getTimerBarPriority("mana_cooldown"), 100);
  EXPECT_EQ(TimerBarColumn::getTimerBarPriority("boost_ep"), 10);
  // The cooldown key must match in full, and the boost keys are case-sensitive; other keys share
  // the middle priority of 50.
  EXPECT_EQ(TimerBarColumn::getTimerBarPriority("mana_cooldown2"), 50);
  EXPECT_EQ(TimerBarColumn::getTimerBarPriority("Boost_ep"), 50);
  EXPECT_TRUE(TimerBarColumn::compareTimerKeys("alpha", "beta"));
  EXPECT_FALSE(TimerBarColumn::compareTimerKeys("beta", "alpha"));
  EXPECT_TRUE(TimerBarColumn::compareTimerKeys("boost_z", "alpha"));
  EXPECT_TRUE(TimerBarColumn::compareTimerKeys("zeta", "mana_cooldown"));
  // A key must not come before itself: std::sort needs a strict order, and breaking that is
  // undefined behaviour.
  EXPECT_FALSE(TimerBarColumn::compareTimerKeys("alpha", "alpha"));
}

}  // namespace
}  // namespace velmar::test

namespace velmar::test {
namespace {

// The stage may outlive its HUD: the bars left on it neither reach back into
// the HUD nor draw.
TEST(TimerBarLifetime, BarsOnAStageWhoseHudIsGoneStayHarmless) {
  HudFixture fixture;
  // Built here rather than with makeHud, so the test can destroy the HUD while the fixture's stage
  // lives on.
  auto ui = std::make_unique<GameUI>(fixture.stage(), fixture.host, nullptr, fixture.settings, fixture.world,
                                     fixture.avatar);
  ui->addTimerBar("alpha", 1, 1, 0xFFFFFF);
  ui->addTimerBar("beta", 30, 30, 0xFFFFFF);
  fixture.world.addCreature(3, TilePosition{1, 1, 7}, 2, "Bat", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64);
  ui->showCreatureBar(3, 0.5f);
  // Holding the bars keeps them valid for the checks below, whatever the end of the HUD does to
  // the other references.
  std::shared_ptr<fw::Actor> alpha = ui->timerBars()->find("alpha")->shared_from_this();
  std::shared_ptr<fw::Actor> beta = ui->timerBars()->find("beta")->shared_from_this();
  ui.reset();
  // Alpha runs out with no owner left to drop it: it stays where it was.
  fixture.act(2);
  EXPECT_NE(alpha->getParent(), nullptr);
  EXPECT_NE(beta->getParent(), nullptr);
  // Drops the draws recorded so far, so that the empty list below speaks only for these two bars.
  fixture.batch->clearRecords();
  fixture.batch->begin();
  alpha->draw(*fixture.batch, 1);
  beta->draw(*fixture.batch, 1);
  fixture.batch->end();
  EXPECT_TRUE(fixture.batch->draws().empty());
  // The whole stage still draws and acts.
  fixture.batch->begin();
  fixture.stage().getRoot()->draw(*fixture.batch, 1);
  fixture.batch->end();
  // Together with the 2 s above this passes the five seconds of the creature bar, so its hiding
  // also has to work without the HUD.
  fixture.act(6);
  EXPECT_NE(alpha->getParent(), nullptr);
}

}  // namespace
}  // namespace velmar::test
