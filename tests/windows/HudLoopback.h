#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "GameScreenLoopback.h"
#include "HudFixture.h"
#include "WindowTestSupport.h"
#include "hud/frame/GameUI.h"
#include "net/wire/PacketReader.h"

namespace velmar::windowtest {

// The game screen over loopback with the real HUD and its windows.
class HudLoopback : public gametest::GameScreenLoopback {
 protected:
  HudLoopback() {
    realHud = [this](GameHudContext& context) -> std::unique_ptr<GameUiPort> {
      auto ui = std::make_unique<GameUI>(context.stage, hudHost, &context.client, context.settings, context.world,
                                         context.avatar);
      ui->setWindowFactory(context.windows);
      gameUi = ui.get();
      return ui;
    };
  }
  void SetUp() override {
    connection = enterWorld();
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(gameUi, nullptr);
  }

  fw::Stage& stage() { return game.current()->getStage(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.frame();
  }
  // Taps the button with that text; false when there is none.
  bool press(const std::string& text) {
    fw::Actor* target = pressable(stage().getRoot(), text);
    if (target == nullptr) return false;
    tapOn(stage(), *target);
    return true;
  }
  // The next frame of that opcode the server reads, as (first, second)
  // byte values after the opcode.
  std::optional<std::vector<uint8_t>> next(int opcode) {
    auto frame = connection->waitForOpcode(opcode);
    if (!frame) return std::nullopt;
    return std::vector<uint8_t>(frame->payload.begin() + 1, frame->payload.end());
  }
  // The next footer choice the server reads: (menu, choice).
  std::optional<std::pair<int, int>> nextFooterChoice() {
    auto frame = connection->waitForOpcode(70);
    if (!frame) return std::nullopt;
    PacketReader reader(frame->payload.data(), frame->payload.size());
    reader.readU8();
    const int menu = reader.readU16();
    reader.readU16();
    reader.readU8();
    return std::pair<int, int>(menu, reader.readU8());
  }
  int countOf(int opcode) const {
    int n = 0;
    for (const auto& frame : connection->frames()) n += frame.opcode() == opcode ? 1 : 0;
    return n;
  }

  test::RecordingHudHost hudHost;
  GameUI* gameUi = nullptr;
  std::shared_ptr<test::FakeGameConnection> connection;
};

}  // namespace velmar::windowtest
