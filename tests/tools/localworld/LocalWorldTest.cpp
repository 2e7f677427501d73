/*
 * Runs the local game world against a live client and checks what each side saw. The
 * LocalWorldTest cases sign in, run frames until a condition holds, then compare what the client
 * recorded in worldEvents with the opcodes and map the world reports. The lists in worldEvents are
 * shared state read under its mutex, while its counters are read with load(). Most waits are
 * ASSERTs because the lines after them index into the results or need the player to be in the
 * world already. The remaining tests build an account book, a world or the standard map directly,
 * with no client signed in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "LocalNpc.h"
#include "LocalOutfitShop.h"
#include "LocalTradePartner.h"
#include "LocalWorldFixture.h"
#include "WorldArtIds.h"

namespace velmar::localworld {
namespace {

namespace fs = std::filesystem;

TEST_F(LocalWorldTest, TheDemoAccountSignsInDownloadsThePacksAndReceivesTheWindowAroundIt) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(waitForWorldReloads(1));
  EXPECT_TRUE(host.reloads()[0].downloaded()) << "a first login fetches the packs";
  EXPECT_TRUE(fs::exists(data() / "pack10" / "10.xml"));
  EXPECT_TRUE(fs::exists(data() / "pack3" / "dictionary040.cli"));

  ASSERT_TRUE(waitForOpcode(12)) << "the hand-over reaches the local game server";
  ASSERT_TRUE(inFrames([&] {
    return worldEvents.mapReplaced.load() > 0;
  }));
  // The window arrives as one entry per tile, so its size must be the product of the view's width
  // and height.
  EXPECT_EQ(worldEvents.lastMapSize.load(), gameSettings.viewWidth * gameSettings.viewHeight);
  EXPECT_TRUE(inFrames([&] {
    return gameHost.gameScreens.load() == 1;
  }));
  EXPECT_TRUE(listener.errors().empty());
}

// Without an outfit the client draws no figure for the player: the world
// dresses it on entry and again whenever the client asks for the character.
TEST_F(LocalWorldTest, ThePlayerIsDressedOnEntryAndAgainWhenTheClientAsksForTheCharacter) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  // The lock is taken inside the condition, so it is released between polls instead of being held
  // for the whole wait.
  ASSERT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return !worldEvents.outfits.empty();
  }));
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    const LocalOutfitShop shop;
    const LocalOutfit& o = shop.outfit();
    // look, hair, skin, body, misc, hair colour, skin colour, body 1, body 2, misc colour
    EXPECT_EQ(worldEvents.outfits.front(),
              (std::vector<int>{worldart::outfit::kLayeredLook, o.hair, o.skin, o.body, o.misc, o.hairColour,
                                o.skinColour, o.bodyColour1, o.bodyColour2, o.miscColour}));
    EXPECT_FALSE(ClientUtils::isSingleSpriteLook(worldart::outfit::kLayeredLook)) << "a layered figure";
  }
  // The entry has already put an outfit in the list, so a test for "not empty" would pass at once.
  // The count taken before the request is the baseline the answer has to exceed.
  size_t dressed = 0;
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    dressed = worldEvents.outfits.size();
  }
  game->requestCharacterInfo();
  EXPECT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return worldEvents.outfits.size() > dressed;
  })) << "a request for the character is answered with the outfit";
}

TEST_F(LocalWorldTest, ASecondLoginDownloadsNothing) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(waitForWorldReloads(1));
  ASSERT_TRUE(waitForOpcode(12));
  // Copied before the world is started again, because the two logins are judged separately: the
  // second log must hold no 12 or 13 although the first holds both.
  const std::vector<int> firstLogin = world->receivedLoginOpcodes();
  closeConnections();

  startWorld();  // the same folder: the same packs and versions
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  // The host's reload list carries on across the restart, so the second login is entry 1 and the
  // wait is for two reloads in total.
  ASSERT_TRUE(waitForWorldReloads(2));
  EXPECT_FALSE(host.reloads()[1].downloaded());
  // The two servers number their messages independently. This 12 is the sign-in at the game
  // server, while the 12 looked for in the login logs below is a pack request.
  ASSERT_TRUE(waitForOpcode(12));

  // The login server's log: pack (12) and dictionary (13) requests only the first time.
  auto has = [](const std::vector<int>& log, int opcode) { return std::count(log.begin(), log.end(), opcode) > 0; };
  const std::vector<int> secondLogin = world->receivedLoginOpcodes();
  EXPECT_EQ(firstLogin.front(), 3);
  EXPECT_TRUE(has(firstLogin, 12) && has(firstLogin, 13));
  EXPECT_TRUE(has(secondLogin, 3) && has(secondLogin, 19) && has(secondLogin, 16));
  EXPECT_FALSE(has(secondLogin, 12) || has(secondLogin, 13));
}

TEST_F(LocalWorldTest, AWrongPasswordGetsANoticeAndTheConnectionCloses) {
  signIn(AccountBook::kDemoName, "not-the-password");
  // The sign-in still reaches the game server with a wrong password; the refusal shows only
  // afterwards, as a closed connection and no map.
  ASSERT_TRUE(waitForOpcode(12));
  EXPECT_TRUE(inFrames([&] {
    return !game->isConnected();
  }));
  EXPECT_LE(worldEvents.lastMapSize.load(), 0) << "no window of tiles reaches a refused client";
}

TEST_F(LocalWorldTest, ALogoutEndsTheSessionFromTheWorldsSide) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  // Logging out only after the first map has arrived means that an established session is ended,
  // not a sign-in still under way.
  ASSERT_TRUE(inFrames([&] {
    return worldEvents.mapReplaced.load() > 0;
  }));
  game->requestLogout();
  ASSERT_TRUE(waitForOpcode(20));
  EXPECT_TRUE(inFrames([&] {
    return !game->isConnected();
  })) << "the world closes its side after a logout";
}

TEST_F(LocalWorldTest, LocalChatComesBackAsTheSpeakersSpeech) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(waitForOpcode(12));
  ASSERT_TRUE(inFrames([&] {
    return worldEvents.mapReplaced.load() > 0;
  }));
  game->sendLocalSpeech("hello there");
  EXPECT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return !worldEvents.speech.empty();
  }));
  std::lock_guard<std::mutex> lock(worldEvents.mutex);
  // Each speech entry is a pair whose second part is the spoken text.
  EXPECT_EQ(worldEvents.speech[0].second, "hello there");
}

TEST_F(LocalWorldTest, StepsAlongThePathAreAnsweredWithTheirStripAndAStepIntoTheWallIsRefused) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(inFrames([&] {
    return worldEvents.mapReplaced.load() > 0;
  }));
  const int floor = world->map().floor();
  ASSERT_EQ(environment->getPlayerPosition(), TilePosition(100, 100, floor));
  // Up the path to the row below the northern wall, then once more.
  for (int i = 0; i < 10; ++i) game->sendStep(100);
  // Nine steps take the player from y 100 to y 91, and the tenth aims at the wall on y 90. The
  // position alone would already be right after nine, so the count of ten makes sure the refused
  // step has reached the world as well.
  ASSERT_TRUE(inFrames([&] {
    auto ops = world->receivedGameOpcodes();
    return std::count(ops.begin(), ops.end(), 100) == 10 && environment->getPlayerPosition().getY() == 91;
  }));
  EXPECT_TRUE(world->map().isWalkable(100, 91));
  EXPECT_FALSE(world->map().isWalkable(100, 90));
  // Extra frames leave time for a late answer to the wall step to show up; if it moved the player,
  // the comparison after them would fail.
  for (int i = 0; i < 20; ++i) app.frame();
  EXPECT_EQ(environment->getPlayerPosition(), TilePosition(100, 91, floor)) << "the wall step keeps the position";
  // The refused step counts as a turn too: two sheep times ten steps gives 20, not 18.
  EXPECT_TRUE(inFrames([&] { return worldEvents.creatureSteps.load() == 2 * 10; }))
      << "the two sheep pace with every step: " << worldEvents.creatureSteps.load();
}

// The world, not the client, keeps walkers apart: a step onto the elder or
// the pedlar is refused like a step into a wall.
TEST_F(LocalWorldTest, AStepOntoATileWhereSomeoneStandsIsRefused) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(inFrames([&] {
    return worldEvents.mapReplaced.load() > 0;
  }));
  // isWalkable answers for the map alone and knows nothing of who stands there, so the refusals
  // below have to come from a separate check for occupants.
  EXPECT_TRUE(world->map().isWalkable(LocalNpc::kX, LocalNpc::kY)) << "the ground alone would let the player on";
  EXPECT_TRUE(world->map().isWalkable(LocalTradePartner::kX, LocalTradePartner::kY));
  // Each entry is a step opcode and the position expected after it: 100 lowers y, 101 raises x and
  // 103 lowers x. A repeated position marks a refusal: from 99,99 the second 103 aims at 98,99,
  // where the elder stands, and the player stays. The last entry shows that the player can still
  // move after being refused.
  walk({{100, 100, 99}, {103, 99, 99}, {103, 99, 99},  // onto the elder: refused
        {101, 100, 99}, {101, 101, 99}, {101, 102, 99}, {101, 102, 99},  // onto the pedlar
        {103, 101, 99}});
}

// The other direction: a sheep whose next tile holds the player waits.
TEST_F(LocalWorldTest, ASheepWaitsRatherThanStepOntoThePlayer) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(inFrames([&] {
    return worldEvents.mapReplaced.load() > 0;
  }));
  constexpr int kWoolly = 2;
  // Directions as recorded in worldEvents.steps. The step opcodes used here are the same numbers
  // plus 100, so 101 goes right and 103 goes left.
  constexpr int kRight = 1;
  constexpr int kLeft = 3;
  // Woolly paces between 97,98 and 98,98, a step with each of the player's.
  walk({{100, 100, 99}, {100, 100, 98}, {103, 99, 98},
        {103, 99, 98},  // onto Woolly in the east: refused
        {103, 98, 98},  // Woolly, at home, now has the player ahead
        {103, 98, 98},  // onto Woolly at home: refused
        {101, 99, 98}});
  // A fatal assertion inside a helper returns only from that helper, so the test has to stop
  // itself before it relies on the walk.
  if (HasFatalFailure()) return;
  // Bramble, far off, paces on every turn; Woolly skips the two with the player ahead.
  ASSERT_TRUE(inFrames([&] { return worldEvents.creatureSteps.load() >= 7 + 5; }));
  // The wait above ends as soon as twelve steps are in. These frames let a surplus step arrive,
  // which would then break the exact comparison.
  for (int i = 0; i < 10; ++i) app.frame();
  std::vector<int> woolly;
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    // Both sheep share one list in order of arrival, so filtering by id keeps Woolly's own
    // sequence.
    for (const auto& [id, direction] : worldEvents.steps) {
      if (id == kWoolly) woolly.push_back(direction);
    }
  }
  // The player's step is settled before the sheep move. Turns 1 to 3 take Woolly right, left,
  // right to 98. On turn 4 the player is refused at 98, then Woolly goes left to 97. On turns 5
  // and 6 the player stands on 98, so Woolly waits. On turn 7 the player leaves first and Woolly
  // steps right. That makes five steps, and with Bramble's seven the twelve awaited above.
  EXPECT_EQ(woolly, (std::vector<int>{kRight, kLeft, kRight, kLeft, kRight}));
}

TEST_F(LocalWorldTest, TwoSheepGrazeInViewBesideTheTownsfolkAndTheSignpostBlocksThePath) {
  signIn(AccountBook::kDemoName, AccountBook::kDemoPassword);
  ASSERT_TRUE(inFrames([&] {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    return worldEvents.appeared.size() >= 4;
  }));
  // The wait accepts four or more, so a few more frames give an unexpected fifth creature time to
  // appear and fail the exact list.
  for (int i = 0; i < 10; ++i) app.frame();
  {
    std::lock_guard<std::mutex> lock(worldEvents.mutex);
    EXPECT_EQ(worldEvents.appeared, (std::vector<std::pair<int, std::string>>{
                                        {2, "Woolly"}, {3, "Bramble"}, {4, "Elder Maren"}, {5, "Tobin"}}));
  }
  EXPECT_TRUE(world->map().isSignpost(102, 100));
  EXPECT_FALSE(world->map().isWalkable(102, 100));
  // The earlier lock ended with its block. std::mutex is not recursive, so this one must not be
  // taken while that one is still held.
  std::lock_guard<std::mutex> lock(worldEvents.mutex);
  EXPECT_EQ(worldEvents.auras, (std::vector<std::pair<int, int>>{{LocalNpc::kCreatureId, worldart::aura::kGlow}}))
      << "the elder stands in her aura";
}

TEST(AccountBookTest, CreatedCharactersSurviveARestartAndTakenNamesGetThreeFreeProposals) {
  test::TempDir folder;
  const fs::path file = folder.path() / "accounts.txt";
  {
    // The inner scope destroys this book before the file is read again, so the second book can
    // know Alice only from what was written to disk.
    AccountBook book(file, "demo-secret");
    EXPECT_TRUE(book.create(LocalAccount{"Alice", "s3cret", 2, 1}));
    EXPECT_FALSE(book.create(LocalAccount{"alice", "other", 1, 1})) << "names compare without case";
    // The demo account exists without being created, so its name counts as taken from the start.
    EXPECT_FALSE(book.create(LocalAccount{"Demo", "x", 1, 1}));
    EXPECT_FALSE(book.create(LocalAccount{"Two words", "x", 1, 1}));
    // With Alicean registered, the proposals for Alice must leave it out and still number three.
    EXPECT_TRUE(book.create(LocalAccount{"Alicean", "x", 1, 1}));
    EXPECT_EQ(book.proposalsFor("Alice"), (std::vector<std::string>{"Aliceor", "Aliceel", "Aliceia"}));
  }
  AccountBook reread(file, "demo-secret");
  EXPECT_TRUE(reread.checkPassword("ALICE", "s3cret"));
  EXPECT_FALSE(reread.checkPassword("Alice", "wrong"));
  EXPECT_FALSE(reread.checkPassword("Alice", ""));
  // The demo password is the one handed to the constructor, not one stored by a create call in
  // this test.
  EXPECT_TRUE(reread.checkPassword("demo", "demo-secret"));
  EXPECT_EQ(reread.find("alice")->vocation, 2);
}

TEST(LocalWorldNetwork, ListensOnlyOnLoopbackAndUsesSecretsOfItsOwn) {
  test::TempDir folder;
  LocalWorldOptions options;
  options.folder = folder.path();
  LocalWorld world(options);
  std::set<int> ports{world.loginPort(), world.gamePort()};

  // Listening sockets (state 0A) on our ports: every one on 127.0.0.1.
  std::ifstream tcp("/proc/net/tcp");
  std::string line;
  // The first line of the kernel's table holds column headings and is skipped.
  std::getline(tcp, line);
  int seen = 0;
  while (std::getline(tcp, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state != "0A") continue;
    // The local address is written as hexadecimal address:port, so a field ending in :1F90 would
    // mean port 8080.
    int port = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
    if (!ports.count(port)) continue;
    ++seen;
    EXPECT_EQ(local.substr(0, local.find(':')), "0100007F") << line;
  }
  // Without this count the loop would also pass if it had matched no socket at all; one listener
  // each is expected for login and game.
  EXPECT_EQ(seen, 2);
  std::ifstream tcp6("/proc/net/tcp6");
  std::getline(tcp6, line);
  // No state is filtered here: an IPv6 socket on either port fails the test, whether it is
  // listening or not.
  while (std::getline(tcp6, line)) {
    std::istringstream fields(line);
    std::string slot, local;
    fields >> slot >> local;
    int port = std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
    EXPECT_FALSE(ports.count(port)) << "no IPv6 socket: " << line;
  }

  ProtocolSecrets builtIn = ProtocolSecrets::defaults();
  ProtocolSecrets own = LocalWorld::secrets();
  EXPECT_NE(own.sessionConstant, builtIn.sessionConstant);
  EXPECT_NE(own.sessionLabel, builtIn.sessionLabel);
  EXPECT_NE(own.outgoingLabel, builtIn.outgoingLabel);
  EXPECT_NE(own.incomingLabel, builtIn.incomingLabel);

  // A client given them through its environment takes every one (a
  // malformed value would be dropped for the built-in one).
  std::map<std::string, std::string> env{{ProtocolSecrets::kEnvSessionConstant, own.sessionConstant},
                                         {ProtocolSecrets::kEnvSessionLabel, own.sessionLabel},
                                         {ProtocolSecrets::kEnvOutgoingLabel, own.outgoingLabel},
                                         {ProtocolSecrets::kEnvIncomingLabel, own.incomingLabel}};
  ProtocolSecrets taken = ProtocolSecrets::fromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    // An empty optional stands for a variable that is not set, as distinct from one set to an
    // empty text.
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
  // Each of these values was shown above to differ from its built-in counterpart, so equality here
  // rules out a silent fall-back.
  EXPECT_EQ(taken.sessionConstant, own.sessionConstant);
  EXPECT_EQ(taken.sessionLabel, own.sessionLabel);
  EXPECT_EQ(taken.outgoingLabel, own.outgoingLabel);
  EXPECT_EQ(taken.incomingLabel, own.incomingLabel);
}

TEST(LocalMapTest, WallsAndWaterBlockAndTheStartIsOnThePath) {
  LocalMap map = LocalMap::standard();
  EXPECT_TRUE(map.isWalkable(100, 100));
  // tileAt returns the whole stack of sprite ids on a tile, so a one-element list also proves that
  // nothing lies on top of the path.
  EXPECT_EQ(map.tileAt(100, 100), (std::vector<int>{map.pathId()}));
  EXPECT_FALSE(map.isWalkable(map.originX(), map.originY())) << "the corner wall";
  EXPECT_EQ(map.tileAt(map.originX(), map.originY()), (std::vector<int>{map.wallId()}));
  EXPECT_FALSE(map.isWalkable(83, 92)) << "the pond";
  // One column west of the origin lies outside the map: such a tile has an empty stack and cannot
  // be walked on, rather than being an error to ask for.
  EXPECT_TRUE(map.tileAt(map.originX() - 1, map.originY()).empty());
  EXPECT_FALSE(map.isWalkable(map.originX() - 1, map.originY()));
  // The chest and the bench stand in their huts; the tailor's mark is on the path.
  EXPECT_TRUE(map.isDepotChest(87, 97));
  EXPECT_FALSE(map.isWalkable(87, 97));
  EXPECT_TRUE(map.isWorkbench(111, 103));
  EXPECT_FALSE(map.isWalkable(111, 103));
  EXPECT_TRUE(map.isOutfitShop(100, 95));
  // Unlike the chest and the bench, which block their tiles, the tailor's mark lies on a tile the
  // player can step onto.
  EXPECT_TRUE(map.isWalkable(100, 95));
  // A client enters only a tile with a usable sprite, and never one it draws as water.
  EXPECT_EQ(map.tileAt(100, 95), (std::vector<int>{map.pathId(), map.shopMarkId()}));
  const std::vector<int> ids = map.spriteIds();
  // binary_search needs ascending input, so spriteIds has to return its ids sorted for this check
  // to mean anything.
  EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), map.shopMarkId())) << "the dictionary codes the mark";
}

TEST(LocalMapTest, EveryHutHasADoorToWalkInByAndAFloorInside) {
  LocalMap map = LocalMap::standard();
  // Door, then the floor behind it, for the western, eastern and southern huts.
  struct Hut {
    int doorX, doorY, insideX, insideY;
  };
  // The floor tile is always directly above or below its door: the western hut is entered
  // northwards, from y 99 to 98, and the other two southwards, from 101 to 102 and from 103 to
  // 104.
  for (const Hut& hut : {Hut{87, 99, 87, 98}, Hut{112, 101, 112, 102}, Hut{88, 103, 88, 104}}) {
    EXPECT_TRUE(map.isWalkable(hut.doorX, hut.doorY)) << hut.doorX << "," << hut.doorY;
    EXPECT_TRUE(map.isWalkable(hut.insideX, hut.insideY));
    EXPECT_EQ(map.tileAt(hut.insideX, hut.insideY), (std::vector<int>{map.floorId()}));
  }
  EXPECT_FALSE(map.isWalkable(86, 99)) << "the wall beside the door";
}

TEST(LocalMapTest, WaterShowsAShoreOnEverySideThatMeetsLand) {
  LocalMap map = LocalMap::standard();
  // The pond's north-west corner (83, 92): land north and west, water east and south.
  const std::vector<int> corner = map.tileAt(83, 92);
  // Calling front() on an empty vector is undefined, so the test stops here if the tile has no
  // sprites.
  ASSERT_FALSE(corner.empty());
  EXPECT_EQ(corner.front(), map.waterId());
  // The order is part of the check: water lies at the bottom, then the north shore, then the west
  // one. The sides that meet water add nothing.
  EXPECT_EQ(corner, (std::vector<int>{map.waterId(), worldart::id(worldart::ground::kShoreNorth),
                                      worldart::id(worldart::ground::kShoreWest)}));
  // This tile is one step diagonally into the pond from the corner, with water on its four sides,
  // so only the water sprite remains.
  EXPECT_EQ(map.tileAt(84, 93), (std::vector<int>{map.waterId()})) << "open water has no shore";
}

}  // namespace
}  // namespace velmar::localworld
