// The outfit shop over loopback: message 184 opens it on the game screen,
// and leaving, saving and the marketplace reach the server as bytes.
#include <gtest/gtest.h>

#include "GameScreenLoopback.h"
#include "WindowTestSupport.h"
#include "framework/core/Keys.h"
#include "framework/scene/ImageButton.h"
#include "net/wire/PacketReader.h"

namespace velmar::windowtest {
namespace {

using gametest::msg;

class OutfitShopLoopback : public gametest::GameScreenLoopback {
 protected:
  void SetUp() override {
    connection = enterWorld();
    ASSERT_NE(connection, nullptr);
    // Hair 0x21 and body 0x40 are on offer; skin 0x30 is not.
    auto m = msg(184).text("").u8(0).u16(128).u16(0x21).u16(0x30).u16(0x40).u16(0x50);
    m.colour(0x112233).colour(0).colour(0).colour(0).colour(0);
    m.u8(2).u16(7).u8(1).u16(0x20).u16(8).u8(1).u16(0x21);  // hair
    m.u8(1).u16(5).u8(1).u16(0x31);                          // skin
    m.u8(1).u16(11).u8(0).u16(0x40);                         // body
    m.u8(0);                                                 // misc
    m.u8(1).u16(3).i32(static_cast<int32_t>(0x332211AA));    // hair colour
    for (int i = 0; i < 4; ++i) m.u8(0);
    connection->send(mapgen::payloadOf({m}));
    ASSERT_TRUE(waitFor([&] { return game.current()->hasOutfitShopWindow(); }));
    for (int i = 0; i < 30; ++i) app.frame();
  }
  fw::Stage& stage() { return game.current()->getStage(); }
  int countOf(int opcode) {
    for (int i = 0; i < 30; ++i) app.frame();
    int n = 0;
    for (const auto& frame : connection->frames()) n += frame.opcode() == opcode ? 1 : 0;
    return n;
  }

  std::shared_ptr<test::FakeGameConnection> connection;
};

TEST_F(OutfitShopLoopback, AnUntitledShopOpensAndEscapeLeavesOnce) {
  EXPECT_NE(labelWithText(stage().getRoot(), "Outfit Shop"), nullptr);
  EXPECT_TRUE(stage().keyDown(fw::Keys::ESCAPE));
  stage().keyDown(fw::Keys::ESCAPE);
  ASSERT_TRUE(connection->waitForOpcode(161));
  EXPECT_EQ(countOf(161), 1);
  EXPECT_TRUE(waitFor([&] { return labelWithText(stage().getRoot(), "Outfit Shop") == nullptr; }));
}

TEST_F(OutfitShopLoopback, SavingUntouchedSendsTheMatchedIdsThenLeaves) {
  fw::Actor* save = pressable(stage().getRoot(), "id_save");
  ASSERT_NE(save, nullptr);
  tapOn(stage(), *save);
  auto outfit = connection->waitForOpcode(170);
  ASSERT_TRUE(outfit);
  PacketReader reader(outfit->payload.data(), outfit->payload.size());
  reader.readU8();
  std::vector<int> ids;
  for (int i = 0; i < 9; ++i) ids.push_back(reader.readU16());
  // The first hair triple of 0x21, no skin, body 11, no misc; hair colour 3.
  EXPECT_EQ(ids, (std::vector<int>{8, 0, 11, 0, 3, 0, 0, 0, 0}));
  ASSERT_TRUE(connection->waitForOpcode(161));
  const auto frames = connection->frames();
  size_t at170 = 0, at161 = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].opcode() == 170) at170 = i;
    if (frames[i].opcode() == 161) at161 = i;
  }
  EXPECT_LT(at170, at161);
  EXPECT_TRUE(game.current()->hasOutfitShopWindow()) << "the shop entry's end closes it";
}

TEST_F(OutfitShopLoopback, TheMarketplaceLeavesAndAsksForItsMenu) {
  // The marketplace button: the image button under the preview (the close button is the first).
  std::vector<fw::ImageButton*> buttons = all<fw::ImageButton>(stage().getRoot());
  ASSERT_GE(buttons.size(), 2u);
  tapOn(stage(), *static_cast<fw::Actor*>(buttons.back()));
  ASSERT_TRUE(connection->waitForOpcode(161));
  auto footer = connection->waitForOpcode(70);
  ASSERT_TRUE(footer);
  PacketReader reader(footer->payload.data(), footer->payload.size());
  reader.readU8();
  EXPECT_EQ(reader.readU16(), 0);
  reader.readU16();
  reader.readU8();
  EXPECT_EQ(reader.readU8(), 111);
}

}  // namespace
}  // namespace velmar::windowtest
