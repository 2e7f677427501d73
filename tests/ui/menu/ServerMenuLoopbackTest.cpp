// A server menu over a real game connection: the fake game server sends it,
// it shows on a stage through StageMenuPresenter, and the player's answers
// reach the server.
#include <chrono>
#include <thread>

#include "ServerMenuMessages.h"
#include "SceneTestSupport.h"
#include "ToolkitTestSupport.h"
#include "framework/core/Keys.h"
#include "framework/scene/Group.h"
#include "framework/scene/Label.h"
#include "framework/scene/TextButton.h"
#include "framework/scene/TextField.h"
#include "net/wire/PacketReader.h"
#include "ui/GameMenuOverlay.h"
#include "ui/StageMenuPresenter.h"

namespace velmar::dispatchtest {
namespace {

using namespace servermenu;

// The recording screen, but its menus go to a real overlay.
class StageScreen : public RecordingScreen {
 public:
  StageScreen(Recorder& r, GameMenuPresenter& menus) : RecordingScreen(r), menus_(menus) {}
  GameMenuPresenter* menus() override { return &menus_; }

 private:
  GameMenuPresenter& menus_;
};

class StageUi : public RecordingUi {
 public:
  StageUi(Recorder& r, RecordingScreen& unused, StageScreen& screen) : RecordingUi(r, unused), screen_(screen) {}
  GameScreenPort* currentGameScreen() override { return &screen_; }

 private:
  StageScreen& screen_;
};

// One answer as the server read it: opcode, menu id, the choice byte and
// what follows (the row id of 71, the text of 72).
struct Answer {
  int opcode = -1;
  int menuId = -1;
  int choice = -1;
  int32_t rowId = -1;
  std::string text;
};

Answer readAnswer(const test::ClientFrame& frame) {
  PacketReader r(frame.payload.data(), frame.payload.size());
  Answer a;
  a.opcode = r.readU8();
  a.menuId = r.readU16();
  if (a.opcode == 73) return a;
  r.readU16();
  r.readU8();
  a.choice = r.readU8();
  r.readU16();
  r.readU8();
  if (a.opcode == 71) a.rowId = r.readI32();
  if (a.opcode == 72) a.text = r.readString();
  return a;
}

template <class T>
void collect(fw::Actor* actor, std::vector<T*>& out) {
  if (auto* t = dynamic_cast<T*>(actor)) out.push_back(t);
  if (auto* group = dynamic_cast<fw::Group*>(actor)) {
    for (const auto& child : group->getChildren()) collect(child.get(), out);
  }
}

class ServerMenuLoopbackTest : public DispatchFixture {
 protected:
  ServerMenuLoopbackTest() : presenter(stage(), nullptr), stageScreen(rec, presenter), stageUi(rec, screen, stageScreen) {
    dispatcher().setUi(&stageUi);
    dispatcher().setReplySender(&replies);
  }
  ~ServerMenuLoopbackTest() override {
    // The connection goes first: its tasks reach the screen and the stage.
    client.reset();
    GameMenuOverlay::forgetStage(&stage());
  }

  fw::Stage& stage() { return *view.stage; }

  std::shared_ptr<test::FakeGameConnection> connect() {
    client->connect(server.host(), server.port());
    auto connection = server.waitForConnection();
    if (!connection) return nullptr;
    if (!pump([&] { return connection->clientEnciphers(); })) return nullptr;
    return connection;
  }
  // Runs the render thread's tasks and the stage until the condition holds.
  bool pump(const std::function<bool()>& condition, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      app.frame();
      stage().act(1.0f / 60);
      rec.take();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  // Sends the shop menu and waits until it has slid in.
  bool sendMenu(test::FakeGameConnection& connection) {
    GameMenuOverlay::dismiss();
    connection.send(mapgen::payloadOf({
        begin(42, "Shop"),
        input("Name", 20, 0),
        body({{7, 1, 5, 0, {}, "Sword"}, {8, 1, 6, 0, {}, "Shield"}}),
        footer({{1, '1', true, "Sell"}, {5, '5', false, "Buy"}}),
    }));
    if (!pump([] { return GameMenuOverlay::isOpen(); })) return false;
    for (int i = 0; i < 20; ++i) stage().act(1.0f / 60);
    return true;
  }
  fw::Actor* named(const std::string& text) {
    std::vector<fw::Label*> labels;
    collect(GameMenuOverlay::panel.get(), labels);
    for (fw::Label* label : labels) {
      if (label->getText() != text) continue;
      for (fw::Actor* a = label->getParent(); a; a = a->getParent()) {
        if (a->isTouchable() && !a->getListeners().empty()) return a;
      }
    }
    return nullptr;
  }
  void tap(fw::Actor& actor) {
    stage().draw();
    fw::Vector2 at = actor.localToStageCoordinates(fw::Vector2(actor.getWidth() / 2, actor.getHeight() / 2));
    stage().touchDown(view.sx(at.x), view.sy(at.y), 0, 0);
    stage().touchUp(view.sx(at.x), view.sy(at.y), 0, 0);
  }

  test::ToolkitAssets assets;
  fw::scene_test::StageFixture view{1280, 720};
  test::FakeGameServer server;
  GameClientReplySender replies{*client};
  StageMenuPresenter presenter;
  StageScreen stageScreen;
  StageUi stageUi;
};

TEST_F(ServerMenuLoopbackTest, AnswersOfARowActionAFooterAnInputAndEscapeReachTheServer) {
  auto connection = connect();
  ASSERT_NE(connection, nullptr);

  // Taps the named row or button of a fresh menu; returns the server's answer.
  auto answerTo = [&](const std::string& name, int opcode) -> std::optional<Answer> {
    if (!sendMenu(*connection)) return std::nullopt;
    fw::Actor* target = named(name);
    if (target == nullptr) return std::nullopt;
    if (opcode == 72) {
      tap(*GameMenuOverlay::inputField);
      for (char32_t c : std::u32string(U"Kai")) stage().keyTyped(c);
    }
    tap(*target);
    auto frame = connection->waitForOpcode(opcode);
    if (!frame) return std::nullopt;
    return readAnswer(*frame);
  };

  // A row action: the server learns which row was picked.
  auto option = answerTo("Sword", 71);
  ASSERT_TRUE(option);
  EXPECT_EQ(GameMenuOverlay::stage, &stage());
  EXPECT_EQ(option->menuId, 42);
  EXPECT_EQ(option->choice, 1);
  EXPECT_EQ(option->rowId, 7);

  // A footer button.
  auto footerChoice = answerTo("Buy", 70);
  ASSERT_TRUE(footerChoice);
  EXPECT_EQ(footerChoice->menuId, 42);
  EXPECT_EQ(footerChoice->choice, 5);

  // The typed text, submitted with the confirm button.
  auto text = answerTo("Ok", 72);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->menuId, 42);
  EXPECT_EQ(text->choice, 1);
  EXPECT_EQ(text->text, "Kai");

  // ESCAPE closes it; the close answer follows the slide.
  ASSERT_TRUE(sendMenu(*connection));
  EXPECT_TRUE(stage().keyDown(fw::Keys::ESCAPE));
  ASSERT_TRUE(pump([] { return !GameMenuOverlay::isOpen(); }));
  auto frame = connection->waitForOpcode(73);
  ASSERT_TRUE(frame);
  EXPECT_EQ(readAnswer(*frame).menuId, 42);
}

}  // namespace
}  // namespace velmar::dispatchtest
