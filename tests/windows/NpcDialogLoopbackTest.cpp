// A conversation over a real game connection: the fake server opens and
// closes it, and the player's ways out of it reach the server as bytes.
#include <gtest/gtest.h>

#include "GameScreenLoopback.h"
#include "WindowTestSupport.h"
#include "framework/core/Keys.h"
#include "framework/scene/ImageButton.h"

namespace velmar::windowtest {
namespace {

using gametest::msg;

class NpcDialogLoopback : public gametest::GameScreenLoopback {
 protected:
  void SetUp() override {
    connection = enterWorld();
    ASSERT_NE(connection, nullptr);
  }

  std::vector<uint8_t> dialogue(const std::string& name, const std::vector<std::string>& lines) {
    auto m = msg(174).text(name).u8(static_cast<int>(lines.size()));
    for (const std::string& line : lines) m.text(line);
    return m.data();
  }
  std::vector<uint8_t> replies(const std::vector<std::string>& texts) {
    auto m = msg(172).u8(static_cast<int>(texts.size()));
    for (const std::string& text : texts) m.text(text);
    return m.data();
  }
  fw::Stage& stage() { return game.current()->getStage(); }
  fw::Actor* shownNpc(const std::string& name) { return labelWithText(stage().getRoot(), name); }
  // Opens the conversation and waits until it has slid in.
  bool openWith(const std::string& name, const std::vector<std::string>& answers) {
    connection->send(mapgen::payloadOf({dialogue(name, {"Welcome."}), replies(answers)}));
    if (!waitFor([&] { return labelWithText(stage().getRoot(), answers.empty() ? name : answers.back()) != nullptr; })) {
      return false;
    }
    for (int i = 0; i < 20; ++i) app.frame();
    return hud->npcDialogOpen;
  }
  // The NPC replies the server read, after the client had time to send more.
  std::vector<int> npcReplies() {
    for (int i = 0; i < 30; ++i) app.frame();
    std::vector<int> sent;
    for (const auto& frame : connection->frames()) {
      if (frame.opcode() == 154) sent.push_back(frame.payload.at(1));
    }
    return sent;
  }
  std::vector<std::string> echoes() const { return hud->callsTo("addLocalChatLine"); }

  std::shared_ptr<test::FakeGameConnection> connection;
};

TEST_F(NpcDialogLoopback, AnAnswerIsSentAsItsNumberAndEchoedWhileTheWindowStays) {
  ASSERT_TRUE(openWith("Mira", {"Bread", "Milk"}));
  fw::Actor* milk = pressable(stage().getRoot(), "Milk");
  ASSERT_NE(milk, nullptr);
  tapOn(stage(), *milk);
  ASSERT_TRUE(connection->waitForOpcode(154));
  EXPECT_EQ(npcReplies(), (std::vector<int>{2}));
  EXPECT_EQ(echoes(), (std::vector<std::string>{"addLocalChatLine Tester: Milk"}));
  EXPECT_NE(shownNpc("Mira"), nullptr);
  EXPECT_TRUE(hud->npcDialogOpen);
}

TEST_F(NpcDialogLoopback, FarewellIsSentEchoedAndCloses) {
  ASSERT_TRUE(openWith("Mira", {"Bread"}));
  tapOn(stage(), *pressable(stage().getRoot(), "id_npc_farewell"));
  ASSERT_TRUE(waitFor([&] { return shownNpc("Mira") == nullptr; }));
  EXPECT_EQ(npcReplies(), (std::vector<int>{0}));
  EXPECT_EQ(echoes(), (std::vector<std::string>{"addLocalChatLine Tester: id_npc_farewell"}));
  EXPECT_FALSE(hud->npcDialogOpen);
}

TEST_F(NpcDialogLoopback, EveryOtherWayOutSaysGoodbyeOnceWithoutAnEcho) {
  struct Way {
    const char* name;
    std::function<void()> leave;
  };
  const std::vector<Way> ways = {
      {"close button",
       [&] {
         // The title bar's button: the only image button in the window.
         auto buttons = all<fw::ImageButton>(stage().getRoot());
         ASSERT_FALSE(buttons.empty());
         tapOn(stage(), *static_cast<fw::Actor*>(buttons.back()));
       }},
      {"Escape", [&] { stage().keyDown(fw::Keys::ESCAPE); }},
      {"Back", [&] { stage().keyDown(fw::Keys::BACK); }},
      {"the HUD's Escape", [&] { ASSERT_TRUE(hud->npcEscapeAction); hud->npcEscapeAction(); }},
  };
  size_t before = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(openWith("Mira", {"Bread"}));
    way.leave();
    ASSERT_TRUE(waitFor([&] { return shownNpc("Mira") == nullptr; }));
    const std::vector<int> sent = npcReplies();
    EXPECT_EQ(std::vector<int>(sent.begin() + static_cast<long>(before), sent.end()), (std::vector<int>{0}));
    before = sent.size();
    EXPECT_TRUE(echoes().empty());
    EXPECT_FALSE(hud->npcDialogOpen);
  }
}

TEST_F(NpcDialogLoopback, ADialogueOpenedDuringTheSlideOutStaysTheOpenOne) {
  ASSERT_TRUE(openWith("Mira", {"Bread"}));
  // The server closes Mira and Oren talks at once: Oren opens while Mira slides out.
  connection->send(mapgen::payloadOf({msg(173).data(), dialogue("Oren", {"Psst."})}));
  ASSERT_TRUE(waitFor([&] { return shownNpc("Oren") != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return shownNpc("Mira") == nullptr; }));
  for (int i = 0; i < 30; ++i) app.frame();
  EXPECT_TRUE(hud->npcDialogOpen) << "Mira's end of slide does not close Oren's conversation";
  ASSERT_TRUE(hud->npcEscapeAction);

  // Oren's Escape still says goodbye, and a later close reaches his window.
  hud->npcEscapeAction();
  ASSERT_TRUE(waitFor([&] { return shownNpc("Oren") == nullptr; }));
  EXPECT_EQ(npcReplies(), (std::vector<int>{0}));
  EXPECT_FALSE(hud->npcDialogOpen);

  connection->send(mapgen::payloadOf({dialogue("Oren", {"Again."})}));
  ASSERT_TRUE(waitFor([&] { return shownNpc("Oren") != nullptr; }));
  connection->send(mapgen::payloadOf({msg(173).data()}));
  ASSERT_TRUE(waitFor([&] { return shownNpc("Oren") == nullptr; }));
  for (int i = 0; i < 30; ++i) app.frame();
  EXPECT_FALSE(hud->npcDialogOpen);
}

// A window sliding out holds itself until its slide ends; a screen that
// goes first must not keep it for ever, whether the slide began before the
// screen was disposed or the close came after (a logout's close).
class NpcDialogScreenDispose : public NpcDialogLoopback, public ::testing::WithParamInterface<bool> {};

TEST_P(NpcDialogScreenDispose, FreesTheWindow) {
  const bool slidingWhenDisposed = GetParam();
  ASSERT_TRUE(openWith("Mira", {"Bread"}));
  fw::Actor* name = shownNpc("Mira");
  ASSERT_NE(name, nullptr);
  std::weak_ptr<fw::Actor> window = name->shared_from_this();
  GameScreen* screen = game.current();
  if (slidingWhenDisposed) {
    const float shownX = name->localToStageCoordinates(fw::Vector2(0, 0)).x;
    connection->send(mapgen::payloadOf({msg(173).data()}));
    ASSERT_TRUE(waitFor([&] { return name->localToStageCoordinates(fw::Vector2(0, 0)).x < shownX - 1; }))
        << "the slide began";
    screen->dispose();
  } else {
    screen->dispose();
    connection->send(mapgen::payloadOf({msg(173).data()}));
  }
  EXPECT_TRUE(waitFor([&] { return window.expired(); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Order, NpcDialogScreenDispose, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("SlidingOutWhenDisposed") : std::string("ClosedOnceDisposed");
                         });

}  // namespace
}  // namespace velmar::windowtest
