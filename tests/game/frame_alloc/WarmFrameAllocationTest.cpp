#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "AllocationCounter.h"
#include "WorldLoopback.h"
#include "hud/frame/GameUI.h"
#include "hud/frame/HudHost.h"

namespace velmar::gametest {
namespace {

// The game screen with the real HUD over a real connection: once the
// world, its creatures, a running spell effect, rain, floating texts and
// chat lines have been drawn a few times, a frame allocates nothing.
class WarmFrameAllocationTest : public WorldLoopback {
 protected:
  static constexpr int64_t kFrameNanos = 1'000'000'000 / 60;
  class Host : public HudHost {
   public:
    void showMainMenu() override {}
    void resizeCurrentScreen() override {}
  };

  WarmFrameAllocationTest() {
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      return std::make_unique<GameUI>(context.stage, host, &context.client, context.settings, context.world,
                                      context.avatar);
    };
  }

  // One frame of 1/60 s, by the clock as well as by the frame's delta.
  void frameAtSixty() {
    clock.advanceNanos(kFrameNanos);
    nextFrame();
  }

  Host host;
};

TEST(AllocationCounterTest, CountsTheAllocationsOfItsOwnThreadWhileNotPaused) {
  std::atomic<bool> go{false}, done{false};
  std::thread other([&] {
    while (!go) std::this_thread::yield();
    auto elsewhere = std::make_unique<int>(2);
    done = true;
  });
  {
    test::AllocationCounter counter;
    auto one = std::make_unique<int>(1);
    auto many = std::make_unique<int[]>(8);
    go = true;
    while (!done) std::this_thread::yield();
    EXPECT_EQ(counter.count(), 2) << "one single, one array; none of the other thread";
    counter.pause();
    auto paused = std::make_unique<int>(3);
    counter.resume();
    EXPECT_EQ(counter.count(), 2);
  }
  other.join();
}

TEST_F(WarmFrameAllocationTest, AWarmFrameAllocatesNothing) {
  auto connection = enterWorld();
  ASSERT_NE(connection, nullptr);
  GameScreen* screen = game.current();
  ASSERT_NE(screen->hud(), nullptr);
  streamGround(*connection);
  ASSERT_TRUE(waitFor([&] { return screen->world().tileMap().size() == 29u * 21u; }));
  // Long frames take the screen past what would otherwise land among the
  // counted frames: the requests for the player's outfit, which the server
  // never sends, and the first 40 s in which a slow frame (a loaded
  // machine's) is logged.
  for (int i = 0; i < 17; ++i) app.frame(2.5f);
  ASSERT_GT(screen->clockSeconds(), GameScreen::kHitchWindowSeconds);
  ASSERT_EQ(screen->world().player().outfitRetryCount, PlayerStatus::kOutfitRetryLimit);
  connection->send(mapgen::payloadOf({layeredCreature(), singleSpriteCreature(), msg(32).u8(4),
                                      msg(171).text("[Global] Ann").text("hello all"),
                                      msg(171).text("Bob").text("psst"), msg(169).text("Guild").text("meet at noon"),
                                      msg(131).u8(14).u8(11).u8(1).text("-12"),
                                      msg(131).u8(15).u8(11).u8(2).text("+30")}));
  ASSERT_TRUE(waitFor([&] { return screen->world().creatures().size() == 2; }));
  ASSERT_TRUE(waitFor([&] { return screen->floatingTexts()->entries().size() == 2u; }));

  // The spell effect starts on the reader thread; its first frames warm
  // what drawing it needs. Its five frames of 62 ms outlast the fifteen
  // frames of 1/60 s below, which step through its frames 0 to 4.
  connection->send(mapgen::payloadOf({msg(36).u16(Figures::kSpellEffect).u16(100).u16(100)}));
  ASSERT_TRUE(waitFor([&] { return SpellEffects::hasActiveEffects(); }));
  // The recording batch keeps one frame's records (its storage warms too).
  for (int i = 0; i < 5; ++i) frameAtSixty();
  ASSERT_GT(screen->world().screenEffects().weatherStrength, 0.0f);

  int64_t allocations = 0;
  {
    test::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) frameAtSixty();
    allocations = counter.count();
  }
  ASSERT_TRUE(SpellEffects::hasActiveEffects()) << "the effect ran through every counted frame";
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(screen->floatingTexts()->entries().size(), 2u);
}

}  // namespace
}  // namespace velmar::gametest
