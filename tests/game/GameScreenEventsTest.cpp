/*
 * Calls GameScreen's event methods the way a connection would and checks what they leave in the
 * world state, the creatures, the avatar and the HUD's recorded calls. The calls are made inside
 * fromReader, and the results are read after it returns, when the events have been applied.
 * Several tests change the clock or the player position after a call but within the same batch, to
 * prove that values are taken at arrival and not when the event is applied. WorldEvents covers
 * creatures, items and the player's figure; PlayerEvents reuses its set-up for status, chat, slots
 * and timers.
 */
#include <cmath>

#include "GameScreenTestSupport.h"
#include "framework/core/Log.h"

namespace velmar::gametest {
namespace {

constexpr int kW = 29;
// Cells are numbered row by row, so this is 10 * 29 + 14 = 304: row 10, column 14, the middle of
// the view.
constexpr int kPlayerCell = 10 * kW + 14;  // the player's own cell in a 29 x 21 view

class WorldEvents : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // Set before make() builds the screen. The wizard flag and the echo of the player's own
    // messages depend on this name.
    settings.setCharacterName("Tester");
    make();
  }
  int64_t nowMillis() const { return clock.nanoTime() / 1'000'000; }
};

TEST_F(WorldEvents, AStepIsTimedFromItsArrival) {
  struct Case {
    int stepMillis;
    // What is added to the arrival time: the step's duration plus 120 ms, so 700 gives 820 and a
    // duration of 0 still gives 120.
    int64_t extra;
  } cases[] = {{700, 820}, {500, 620}, {0, 120}};
  for (const Case& k : cases) {
    int64_t arrived = 0;
    fromReader([&] {
      appear(3, 14, 5);
      screen->onCreatureStepDuration(3, k.stepMillis);
      arrived = nowMillis();
      screen->onCreatureStep(3, 2);
      clock.advanceMillis(30);  // the frame runs later: the arrival counts
    });
    EXPECT_EQ(screen->world().busyUntil().at(3), arrived + k.extra) << k.stepMillis;
    EXPECT_EQ(screen->world().arrivalTimes().at(3), arrived + k.extra) << k.stepMillis;
    // The player's cell, column 14 and row 10, is tile (100, 100), so row 5 is y = 95; direction 2
    // adds one to y and gives 96.
    EXPECT_EQ(screen->world().stepDestinations().at(3), TilePosition(100, 96, 7));
    EXPECT_TRUE(creature(3)->isWalking());
  }
}

TEST_F(WorldEvents, PlacementOfAnUnknownIdStillSetsItsArrival) {
  // Read before the batch. The clock moves by 50 ms only after the placement, so a time taken when
  // the event is applied would be 50 too high.
  int64_t arrived = nowMillis();
  fromReader([&] {
    screen->onCreaturePlaced(42, kPlayerCell, 1);
    clock.advanceMillis(50);
  });
  EXPECT_EQ(screen->world().arrivalTimes().at(42), arrived);
  EXPECT_EQ(creature(42), nullptr);
}

TEST_F(WorldEvents, PlacementUsesThePlayerPositionAtArrival) {
  fromReader([&] {
    appear(3, 0, 0);
    screen->onCreaturePlaced(3, kPlayerCell, 3);
    // Moves the player after the placement but before it is applied. Cell 304 must still resolve
    // against the old position, giving (100, 100) and not (500, 500).
    settings.setPlayerPosition(500, 500, 7);
  });
  EXPECT_EQ(creature(3)->getPosition(), TilePosition(100, 100, 7));
  EXPECT_EQ(creature(3)->getIdleAnimation(), 4);
}

TEST_F(WorldEvents, OnlyADyingCreatureOutlivesItsRemoval) {
  clips.setSprite(2565, 24, 0.5f);
  fromReader([&] {
    appear(1, 1, 1, "Wolf", 2565);
    appear(2, 2, 2, "Rat", 2565);
    // Both creatures have look type 2565, so the one difference is that the Wolf has started
    // animation 24 before its removal. The Wolf moves to the dying list, the Rat is dropped at
    // once, and neither stays among the living creatures.
    screen->onCreatureAnimation(1, 24);
    screen->onCreatureRemoved(1);
    screen->onCreatureRemoved(2);
  });
  ASSERT_EQ(screen->world().dyingCreatures().size(), 1u);
  EXPECT_EQ(screen->world().dyingCreatures()[0]->getName(), "Wolf");
  EXPECT_TRUE(screen->world().creatures().empty());
}

TEST_F(WorldEvents, AuraOfIdZeroIsThePlayers) {
  fromReader([&] {
    appear(7, 1, 1);
    screen->onCreatureAura(0, 5);
    screen->onCreatureAura(7, 9);
    // Nobody has id 99, so this aura must be ignored. Only id 0 stands for the player.
    screen->onCreatureAura(99, 9);
  });
  EXPECT_EQ(screen->avatar().getAuraId(), 5);
  EXPECT_EQ(creature(7)->getAuraId(), 9);
}

TEST_F(WorldEvents, OwnNameInAnyCaseSetsTheWizardFlag) {
  struct Case {
    const char* name;
    int lookType;
    bool wizard;
  } cases[] = {{"tESTER", 2564, true}, {"TESTER", 100, true}, {"tester", 2561, false}, {"Other", 2564, false},
               {"Tester", 2562, true}, {"TeStEr", 2563, false}};
  for (const Case& k : cases) {
    fromReader([&] { appear(9, 1, 1, k.name, k.lookType); });
    EXPECT_EQ(screen->world().player().isWizard, k.wizard) << k.name << " " << k.lookType;
  }
}

TEST_F(WorldEvents, StepsWhileDeadAreDroppedForGood) {
  fromReader([&] {
    appear(3, 1, 1);
    // Health 0 arrives before the step, so the step must be dropped entirely: no walking now and
    // no busy time left behind that could hold the creature up later.
    screen->onHealth(0);
    screen->onCreatureStep(3, 1);
  });
  EXPECT_TRUE(screen->world().player().playerDead);
  EXPECT_FALSE(creature(3)->isWalking());
  EXPECT_TRUE(screen->world().busyUntil().empty());
}

TEST_F(WorldEvents, SpeechAddsAChatLineOnlyWhileTheCreatureIsThere) {
  fromReader([&] {
    appear(3, 1, 1, "Orc");
    screen->onCreatureSpeech(3, "grr");
    screen->onCreatureRemoved(3);
    // The creature has been removed by now, so this speech must add no chat line, although its
    // earlier line stays.
    screen->onCreatureSpeech(3, "again");
    appear(4, 2, 2, "Bat");
  });
  EXPECT_EQ(hud->callsTo("addLocalChatLine"), std::vector<std::string>{"addLocalChatLine Orc: grr"});
  // An invisible creature is still known, yet its speech gives neither a chat line nor a bubble.
  // The count stays at 1 from the Orc's line.
  creature(4)->setVisible(false);
  fromReader([&] { screen->onCreatureSpeech(4, "hidden"); });
  EXPECT_EQ(hud->countOf("addLocalChatLine"), 1);
  EXPECT_FALSE(creature(4)->getSpeech().has_value());
}

TEST_F(WorldEvents, GroundItemsOnlyInTheView) {
  fromReader([&] {
    screen->onGroundItemSet(kPlayerCell, 500, 2);
    // Cell 305 is one tile to the right, (101, 100). A tier of 0 stores the item but makes no tier
    // entry.
    screen->onGroundItemSet(kPlayerCell + 1, 501, 0);
    // The view has 29 * 21 = 609 cells, so valid numbers run from 0 to 608. Both 609 and -1 must
    // be ignored, which leaves two items.
    screen->onGroundItemSet(kW * 21, 502, 1);  // one past the last cell
    screen->onGroundItemSet(-1, 503, 1);
  });
  const WorldState& world = screen->world();
  EXPECT_EQ(world.groundItems().size(), 2u);
  EXPECT_EQ(world.groundItems().at(TilePosition(100, 100, 7)), 500);
  EXPECT_EQ(world.groundItemTiers().count(TilePosition(101, 100, 7)), 0u);
  // Removing an item must take its tier along. Otherwise the tier 2 would remain for an empty
  // tile.
  fromReader([&] { screen->onGroundItemRemoved(kPlayerCell); });
  EXPECT_EQ(world.groundItems().size(), 1u);
  EXPECT_EQ(world.groundItemTiers().size(), 0u);
}

TEST_F(WorldEvents, PlayerFigureEvents) {
  fromReader([&] {
    screen->onStepDuration(250);
    screen->onPlayerFacing(1);
    // The eleven values reach the avatar and the HUD in the same order. The second one, 128, is
    // also sent to the HUD separately as the look type.
    screen->onPlayerOutfitChanged(4, 128, 1, 2, 3, 5, 6, 7, 8, 9, 10);
    screen->onPlayerAction(12);
  });
  PlayerAvatar& avatar = screen->avatar();
  EXPECT_EQ(avatar.getStepDuration(), 250);
  EXPECT_EQ(avatar.getIdleAnimation(), 5);
  // The action changes the current animation, while the idle one keeps the 5 that came from facing
  // 1.
  EXPECT_EQ(avatar.getCurrentAnimation(), 12);
  EXPECT_EQ(avatar.getOutfit(), (PlayerAvatar::Outfit{4, 128, 1, 2, 3, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(screen->world().player().outfitReceived);
  EXPECT_TRUE(hud->has("setPlayerOutfit 4 128 1 2 3 5 6 7 8 9 10"));
  EXPECT_TRUE(hud->has("setPlayerLookType 128"));
}

TEST_F(WorldEvents, CreatureStateEventsNeedAKnownCreature) {
  fromReader([&] {
    appear(3, 1, 1);
    screen->onCreatureLevel(3, 44);
    screen->onCreatureNameIcon(3, 6);
    screen->onCreatureFacing(3, 3);
    screen->onCreatureOutfit(3, 21, 130, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Creature 3 is the only one present, so none of these ids is known. The calls must neither
    // create a creature nor touch creature 3, whose values are checked afterwards.
    for (int unknown : {0, 4, 255}) {
      screen->onCreatureLevel(unknown, 1);
      screen->onCreatureNameIcon(unknown, 1);
      screen->onCreatureFacing(unknown, 1);
      screen->onCreatureOutfit(unknown, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
      screen->onCreatureAnimation(unknown, 24);
      screen->onCreatureStep(unknown, 1);
      screen->onCreatureSpeech(unknown, "x");
      screen->onCreatureRemoved(unknown);
      screen->onCreatureBars(unknown, 1, 1);
      screen->onCreatureBarA(unknown, 1);
      screen->onCreatureBarsWithValue(unknown, 1, 1, 1);
      screen->onCreatureStepDuration(unknown, 1);
    }
  });
  Creature* c = creature(3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getLevel(), 44);
  EXPECT_EQ(c->getNameIconId(), 6);
  EXPECT_EQ(c->getIdleAnimation(), 4);
  EXPECT_EQ(c->getLookType(), 130);
  EXPECT_EQ(c->getSubOutfitOverlayId(), 10);
  EXPECT_EQ(screen->world().creatures().size(), 1u);
}

class PlayerEvents : public WorldEvents {};

TEST_F(PlayerEvents, HealthPairWithAZeroMaximumStaysFinite) {
  // The HUD gets the raw 0, but the stored maximum is raised to 1 so that the division is defined.
  // 50 / 1 is then cut to a fraction of 1.0.
  fromReader([&] { screen->onHealthPair(50, 0); });
  const PlayerStatus& player = screen->world().player();
  EXPECT_TRUE(hud->has("setHealth 50 0"));
  EXPECT_EQ(player.maxHealth, 1);
  EXPECT_FLOAT_EQ(player.healthFraction, 1.0f);
  EXPECT_EQ(player.currentHealth, 50);
  EXPECT_FALSE(player.playerDead);
  fromReader([&] {
    screen->onManaPair(-3, -7);
    // Both maxima are 0 again here. The fifth value, 2, turns the mana cooldown on; in the next
    // test it is 0 and the cooldown stays off.
    screen->onPlayerStats(10, 0, 5, 0, 2, 1, 2, 3, 4, 5);
  });
  EXPECT_EQ(player.maxMana, 1);
  EXPECT_TRUE(std::isfinite(player.manaFraction));
  EXPECT_TRUE(player.manaCooldownActive);
  EXPECT_TRUE(hud->has("applyPlayerStats 10 0 5 0 2 1 2 3 4 5"));
}

TEST_F(PlayerEvents, StatsSetTheFractions) {
  fromReader([&] {
    screen->onPlayerStats(30, 120, 10, 40, 0, 100, 200, 7, 3, 1);
    // Uses the maximum kept from the stats: mana starts at 10 / 40 and becomes 20 / 40 = 0.5.
    // Health stays at 30 / 120 = 0.25.
    screen->onMana(20);
  });
  const PlayerStatus& player = screen->world().player();
  EXPECT_FLOAT_EQ(player.healthFraction, 0.25f);
  EXPECT_FLOAT_EQ(player.manaFraction, 0.5f);
  EXPECT_FALSE(player.manaCooldownActive);
  // More than the maximum of 120: the fraction stops at 1.0, while the HUD is still told 500.
  fromReader([&] { screen->onHealth(500); });
  EXPECT_FLOAT_EQ(player.healthFraction, 1.0f);
  EXPECT_TRUE(hud->has("setCurrentHealth 500"));
}

TEST_F(PlayerEvents, ChatIsRoutedBySenderPrefix) {
  struct Case {
    std::string sender;
    std::string line;
    int kind;
  } cases[] = {
      {"[Global] Ann", "addGlobalChatLine Ann: hi", 3}, {"[Party] Bo", "addPartyChatLine Bo: hi", 5},
      {"[Trade] Cy", "addTradeChatLine Cy: hi", 4},     {"Dee", "addPrivateChatLine Dee: hi", 1},
      {"[Global]Ann", "addPrivateChatLine [Global]Ann: hi", 1}, {"[Global] ", "addGlobalChatLine : hi", 3},
  };
  for (const Case& k : cases) {
    // Earlier lines are cleared so that the size check sees what this one message caused, and a
    // message sent to two channels would fail.
    hud->lines.clear();
    fromReader([&] { screen->onChannelChat(k.sender, "hi"); });
    ASSERT_EQ(hud->lines.size(), 1u) << k.sender;
    EXPECT_EQ(hud->lines[0], k.line);
    // The avatar keeps the sender with its prefix, although the chat line shows the name without
    // it.
    EXPECT_EQ(screen->avatar().getSpeakerName(), k.sender);
    EXPECT_EQ(screen->avatar().getSpeechKind(), k.kind) << k.sender;
  }
  fromReader([&] { screen->onChatLine("Guildie", "yo"); });
  EXPECT_TRUE(hud->has("addGuildChatLine Guildie: yo"));
  EXPECT_EQ(screen->avatar().getSpeechKind(), 2);
  // The echo carries no sender, so the name in the line is the character name set in SetUp.
  fromReader([&] { screen->onOwnMessageEcho("bye"); });
  EXPECT_TRUE(hud->has("addLocalChatLine Tester: bye"));
  EXPECT_EQ(screen->avatar().getSpeechKind(), 0);
}

TEST_F(PlayerEvents, ColourFlashRows) {
  struct Case {
    int index;
    int row;
    float target;
  } cases[] = {{11, 11, 1.0f}, {0, 11, 0.0f}, {12, 11, 0.0f}, {3, 3, 1.0f}};
  for (const Case& k : cases) {
    fromReader([&] { screen->onScreenPreset(k.index, 77); });
    EXPECT_EQ(screen->world().screenEffects().flashColorIndex, k.row) << k.index;
    EXPECT_FLOAT_EQ(screen->world().screenEffects().flashTarget, k.target) << k.index;
  }
}

TEST_F(PlayerEvents, SlotsOutsideTheInventoryStillReachTheHud) {
  fromReader([&] {
    screen->onSlot(18, 5, 0);
    screen->onSlot(0, 5, 0);
    screen->onSlot(255, 5, 0);
    screen->onSlot(3, 44, 2);
    screen->onSlotCleared(255);
  });
  const auto& ids = screen->world().slotItemIds();
  // Slots are numbered from 1, so slot 3 is stored at index 2. Slots 0, 18 and 255 must leave the
  // array untouched, although the HUD still hears of them.
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], i == 2 ? 44 : 0) << i;
  EXPECT_TRUE(hud->has("setSlot 18 5 0"));
  EXPECT_TRUE(hud->has("setSlot 255 5 0"));
  EXPECT_TRUE(hud->has("clearSlot 255"));
  EXPECT_EQ(screen->firstFreeBackpackSlot(), 1);
  fromReader([&] { screen->onSlotCleared(3); });
  EXPECT_EQ(ids[2], 0);
}

TEST_F(PlayerEvents, BoostTimerOnlyForKindOne) {
  fromReader([&] { screen->onBoostTimer(2, 10, 20); });
  EXPECT_EQ(hud->countOf("addTimerBarWithIcon"), 0);
  fromReader([&] { screen->onBoostTimer(1, 10, 20); });
  // The two numbers change places on the way: the event brings 10 and 20, the HUD call gets 20 and
  // 10.
  EXPECT_TRUE(hud->has("addTimerBarWithIcon boost_ep 20 10 6737151"));
}

TEST_F(PlayerEvents, CreatureBarsClamp) {
  fromReader([&] {
    appear(3, 1, 1);
    // The bars arrive as percentages and are kept as fractions between 0 and 1: 150 becomes 1.0
    // and -20 becomes 0.0.
    screen->onCreatureBars(3, 150, -20);
  });
  EXPECT_FLOAT_EQ(creature(3)->getHealthFraction(), 1.0f);
  EXPECT_FLOAT_EQ(creature(3)->getSecondFraction(), 0.0f);
  fromReader([&] { screen->onCreatureBarsWithValue(3, 50, 250, 7); });
  EXPECT_FLOAT_EQ(creature(3)->getThirdFraction(), 1.0f);
  EXPECT_EQ(creature(3)->getStatusValue(), 7);
  fromReader([&] { screen->onCreatureBar(3, 40); });
  // The HUD is given the fraction, 40 / 100 = 0.4, and not the percentage.
  EXPECT_TRUE(hud->has("showCreatureBar 3 0.4"));
}

TEST_F(PlayerEvents, OutfitRequestsAfterHalfASecondThenEveryTwoAtMostFiveTimes) {
  // A send that always fails (the connection gone for good) keeps the same
  // schedule: each attempt counts.
  for (bool failing : {false, true}) {
    // SetUp has already made a screen. Each pass disposes of the old one and makes another, so the
    // retry count and the timer start from zero, with the failing mode set before the new screen
    // exists.
    screen->dispose();
    requests.clear();
    requests.setFailing(failing);
    make();
    fw::ScopedLogCapture log;
    // Frames of 0.1 s; the request times in tenths of a second.
    std::vector<int> sentAt;
    // 300 frames are 30 seconds, far beyond the last expected request at 8.5 s, so a sixth attempt
    // would show up.
    for (int tenth = 1; tenth <= 300; ++tenth) {
      size_t before = requests.lines().size();
      screen->render(0.1f);
      // A failed request is recorded too, so the times can be compared in both passes.
      if (requests.lines().size() > before) sentAt.push_back(tenth);
    }
    // First after 5 tenths, then every 20: 5, 25, 45, 65, 85.
    EXPECT_EQ(sentAt, (std::vector<int>{5, 25, 45, 65, 85})) << failing;
    EXPECT_EQ(log.count(GameScreen::kTag, "Failed to request character info for outfit retry"), failing ? 5u : 0u);
    EXPECT_EQ(screen->world().player().outfitRetryCount, 5);
  }
  requests.setFailing(false);
}

TEST_F(PlayerEvents, OutfitRequestsStopOnceTheOutfitArrived) {
  // Passes the first mark at 0.5 s, so one request has gone out before the outfit arrives.
  screen->render(0.6f);
  fromReader([&] { screen->onPlayerOutfitChanged(0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0); });
  // Ten more seconds, enough for the four remaining attempts if the arrival had not stopped them.
  for (int i = 0; i < 100; ++i) screen->render(0.1f);
  EXPECT_EQ(requests.count("requestCharacterInfo"), 1);
}

TEST_F(PlayerEvents, EventsApplyInArrivalOrder) {
  fromReader([&] {
    screen->onInfoText("a");
    screen->onLevelLabel(3);
    // 2^40 does not fit in 32 bits, so a counter narrowed on the way would show a different
    // number.
    screen->onCounterA(int64_t{1} << 40);
    screen->onCounterB(-2);
    screen->onCounterC(9);
    screen->onWideStatusMask(5);
    screen->onStatusIconMask(6);
    screen->onExperience(10, 20);
    screen->onChannelCommand("+trade");
    screen->onSkillSlot(101, 3, 4, 5);
    screen->onSlotCooldown(2, 1, 9);
    // This event makes two HUD calls, setting the cooldown and adding a timer bar, so 13 events
    // give 14 lines.
    screen->onManaCooldown(4);
    screen->onInfoText("b");
  });
  std::vector<std::string> expected{"setInfoText a",
                                    "setLevelLabel 3",
                                    "setCounterA 1099511627776",
                                    "setCounterB -2",
                                    "setCounterC 9",
                                    "setWideStatusIcons 5",
                                    "setStatusIconMask 6",
                                    "setExperience 10 20",
                                    "applyChannelCommand +trade",
                                    "setSkillSlot 101 3 4 5",
                                    "showSlotCooldown 2 1 9",
                                    "setManaCooldown 4",
                                    "addTimerBar mana_cooldown 4 4 8355711",
                                    "setInfoText b"};
  // Only the last 14 lines are compared, since building the screen makes HUD calls of its own.
  std::vector<std::string> seen(hud->lines.end() - static_cast<long>(expected.size()), hud->lines.end());
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace velmar::gametest
