/*
 * Walks, bumps into a wall, logs out and chats as the demo character, checking both what the
 * client shows and which messages the session logged. Each test first takes a mark from
 * receivedCount(), and count, received and payloadsSince then look at what came after it. Key
 * presses and taps are followed by waitUntil, because the effect shows up some frames later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LocalWorldFlow.h"
#include "framework/scene/Group.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/TextField.h"
#include "game/TileMenu.h"
#include "hud/chat/ChatPanel.h"
#include "assets/Assets.h"
#include "screens/MainMenuScreen.h"
#include "ui/GameMenuOverlay.h"

namespace velmar::e2e {
namespace {

constexpr int kLogout = 20;
constexpr int kUp = 100;
constexpr int kDown = 102;
constexpr int kLookTile = 130;
constexpr int kLocalSpeech = 150;
constexpr int kChannelMessage = 151;

// Lines of the channel that hold the text.
int linesWith(WindowDriver& driver, ChatChannel channel, const std::string& text) {
  // A missing HUD or chat panel counts as no lines, so waitUntil can poll this at any moment. A
  // line that holds the text twice still counts once.
  GameUI* ui = LocalWorldFlow::hud(driver);
  if (!ui || !ui->chatPanel()) return 0;
  const auto& lines = ui->chatPanel()->history().lines(channel);
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// Enter opens the input, the text is typed, Enter sends it.
void say(WindowDriver& driver, const std::string& text) {
  ChatPanel* chat = LocalWorldFlow::hud(driver)->chatPanel();
  // Enter also sends, so it is pressed here only while the input is closed.
  if (!chat->isInputOpen()) driver.pressKey(SDLK_RETURN);
  ASSERT_TRUE(driver.waitUntil([&] { return chat->isInputOpen(); }, 60));
  driver.typeText(text);
  // Exact equality also catches leftover text or dropped characters before the line goes out.
  ASSERT_EQ(chat->textInput()->getText(), text);
  driver.pressKey(SDLK_RETURN);
}

class WalkAndChatFlow : public LocalWorldFlow {};

TEST_F(WalkAndChatFlow, StepsAlongThePathAreAnsweredAndAStepIntoTheWallIsRefused) {
  play("walk", [&](WindowDriver& driver) {
    shot(driver, "start");
    const size_t mark = session.receivedCount();
    // South along the path to the last grass before the wall.
    for (int y = kStartY + 1; y <= kStartY + 9; ++y) {
      ASSERT_TRUE(step(driver, SDLK_s, TilePosition(kStartX, y, kFloor))) << "step to row " << y;
    }
    shot(driver, "by-the-wall");
    // y ran from kStartY + 1 to kStartY + 9, one message a step, hence nine.
    EXPECT_EQ(count(kDown, mark), 9);

    // The wall: no step goes out, the client looks at it instead and the
    // world says what is there.
    const size_t beforeWall = session.receivedCount();
    driver.pressKey(SDLK_s);
    ASSERT_TRUE(driver.waitUntil([&] { return count(kLookTile, beforeWall) == 1; }));
    // The checks below are about something not happening, so a stray step gets time to show up
    // first.
    driver.waitFrames(30);
    EXPECT_EQ(player(driver), TilePosition(kStartX, kStartY + 9, kFloor));
    EXPECT_EQ(count(kDown, beforeWall), 0);
    shot(driver, "wall");

    // And back north a step: the way is open again.
    ASSERT_TRUE(step(driver, SDLK_w, TilePosition(kStartX, kStartY + 8, kFloor)));
    // kDown is listed once though nine went out: this checks the order, the count above checks the
    // number.
    EXPECT_TRUE(received({kDown, kLookTile, kUp}, mark));

    // Logging out: Escape, Yes, and the main menu again.
    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.waitUntil([] { return GameMenuOverlay::isShowing(); }));
    driver.waitFrames(20);
    shot(driver, "logout-question");
    ASSERT_TRUE(driver.click(driver.findByText(Assets::translate("en", "id_yes"))));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.currentScreenAs<MainMenuScreen>() != nullptr; }));
    // The main menu can appear before the world has logged the logout, so the count is awaited
    // too.
    EXPECT_TRUE(driver.waitUntil([&] { return count(kLogout, mark) == 1; })) << "the world hears the logout once";
    driver.waitFrames(40);
    shot(driver, "main-menu");
    EXPECT_TRUE(driver.findByName("character:Demo")) << "the demo character stays listed";
  });
}

TEST_F(WalkAndChatFlow, LocalAndGlobalLinesComeBackAndTobinAnswersAPrivateMessage) {
  play("chat", [&](WindowDriver& driver) {
    const size_t mark = session.receivedCount();
    say(driver, "hello meadow");
    ASSERT_TRUE(driver.waitUntil([&] { return linesWith(driver, ChatChannel::LOCAL, "hello meadow") == 1; }))
        << "the local line comes back as the player's speech";
    ASSERT_TRUE(driver.waitUntil([&] { return count(kLocalSpeech, mark) == 1; }));
    driver.waitFrames(10);
    shot(driver, "local");

    ChatPanel* chat = hud(driver)->chatPanel();
    ASSERT_TRUE(driver.click(chat->tabButton(ChatChannel::GLOBAL)));
    // The line goes to the channel shown, so typing must wait until the tab has switched.
    ASSERT_TRUE(driver.waitUntil([&] { return chat->shownChannel() == ChatChannel::GLOBAL; }, 60));
    say(driver, "hello world");
    // The line as sent, once: the world does not send the sender's own line back.
    ASSERT_TRUE(driver.waitUntil([&] { return count(kChannelMessage, mark) == 1; }));
    // Time for an echo to arrive: a line sent back would raise the count below from 1 to 2.
    driver.waitFrames(30);
    EXPECT_EQ(linesWith(driver, ChatChannel::GLOBAL, "Demo[]: hello world"), 1)
        << ::testing::PrintToString(chat->history().lines(ChatChannel::GLOBAL));
    EXPECT_EQ(linesWith(driver, ChatChannel::LOCAL, "hello world"), 0);
    driver.waitFrames(10);
    shot(driver, "global");

    // Tobin's tile menu has a talk button, which opens a private chat to him.
    ASSERT_TRUE(driver.clickTile(TilePosition(103, 99, kFloor), SDL_BUTTON_RIGHT));
    TileMenu& menu = game(driver)->tileMenu();
    ASSERT_TRUE(driver.waitUntil([&] { return menu.isOpen(); }, 60));
    driver.waitFrames(15);
    shot(driver, "tile-menu");
    // Found by position, as the last child of the menu's group; a button added behind it would be
    // clicked instead.
    ASSERT_TRUE(driver.click(menu.group()->getChildren().back().get())) << "the talk button";
    ASSERT_TRUE(driver.waitUntil([&] { return chat->recipient() == std::optional<std::string>("Tobin"); }, 60));
    say(driver, "anything to sell?");
    // The text searched for is part of Tobin's answer, so the player's own question cannot satisfy
    // the wait.
    ASSERT_TRUE(driver.waitUntil([&] { return linesWith(driver, ChatChannel::PRIVATE, "trade, friend") == 1; }))
        << "Tobin answers: " << ::testing::PrintToString(chat->history().lines(ChatChannel::PRIVATE));
    driver.waitFrames(10);
    shot(driver, "private");

    const auto channelMessages = session.payloadsSince(mark, kChannelMessage);
    // Global and private lines share one message code, so they are told apart by the order of
    // sending: index 0 went to the global channel, index 1 to Tobin.
    ASSERT_EQ(channelMessages.size(), 2u);
    const std::string global(channelMessages[0].begin(), channelMessages[0].end());
    const std::string whisper(channelMessages[1].begin(), channelMessages[1].end());
    EXPECT_NE(global.find("World"), std::string::npos);
    EXPECT_NE(whisper.find("Tobin"), std::string::npos);
    EXPECT_TRUE(received({kLocalSpeech, kChannelMessage, kChannelMessage}, mark));
  });
}

}  // namespace
}  // namespace velmar::e2e
