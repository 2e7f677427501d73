#pragma once

// The game screen over a real connection with the figure and world packs
// in the catalogue: what the fake game server streams is drawn by the
// screen's frames into its recording batch.
#include <string>
#include <vector>

#include "GameScreenLoopback.h"
#include "app/WorldDrawingHooks.h"
#include "assets/Assets.h"
#include "assets/PackFileResolver.h"
#include "framework/core/Clock.h"
#include "packgen/FigurePackWriter.h"
#include "packgen/WorldPackWriter.h"
#include "render/FloatingTextLayer.h"
#include "render/SpellEffects.h"

namespace velmar::gametest {

// The process's time stands still until a test moves it: what lives by it
// (a spell effect) lasts as many frames on a loaded machine as on an idle
// one. A base, so that it is in place before the connection's threads
// start and outlives them.
struct ManualTime {
  fw::ManualClock clock;
  fw::ScopedClockOverride clockOverride{clock};
};

class WorldLoopback : protected ManualTime, public GameScreenLoopback {
 protected:
  using Figures = packgen::FigurePackWriter;
  using World = packgen::WorldPackWriter;
  using Draw = fw::RecordingBatch::Draw;

  explicit WorldLoopback(std::shared_ptr<fw::Batch> batch = std::make_shared<fw::RecordingBatch>(8000))
      : GameScreenLoopback(fw::ApplicationType::Desktop, 1440, 900, std::move(batch)) {
    // The world pack's ids are far above the loopback dictionary's.
    generated = mapgen::DictionaryGenerator::generate(World::kGround + 16);
    dictionary = std::make_shared<TileDictionary>(generated.fileBytes);
    client->dispatcher().setEnvironment(&spellEnvironment);
    SpellEffects::resetForTesting();
    const auto data = app.localRoot() / "VELMAR";
    Figures::write(data);
    World::write(data);
    WorldDrawingHooks::install(settings);
    PackFileResolver::clearIndexes();
    Assets::markForReload({AssetKind::GRAPHICS});
    Assets::reloadAssets({AssetKind::GRAPHICS}, settings);
  }
  ~WorldLoopback() override {
    game.setScreen(nullptr);
    SpellEffects::resetForTesting();
    PackFileResolver::clearIndexes();
  }

  fw::RecordingBatch& frames() { return static_cast<fw::RecordingBatch&>(game.current()->batch()); }
  // The draws of one more frame.
  const std::vector<Draw>& nextFrame() {
    frames().clearRecords();
    app.frame();
    return frames().draws();
  }
  static bool drawnAt(const std::vector<Draw>& draws, float x, float y, float w, float h) {
    for (const Draw& d : draws) {
      if (d.info.x == x && d.info.y == y && d.info.width == w && d.info.height == h) return true;
    }
    return false;
  }

  // A full window of plain ground around the player.
  void streamGround(test::FakeGameConnection& connection) {
    std::vector<std::vector<int>> ground(29 * 21, std::vector<int>{World::kGround});
    connection.send(mapgen::payloadOf({msg(100).bytes(encoder->window(ground))}));
  }
  // A layered creature right of the player ("Ann", id 8, on (101, 100)).
  static Bytes layeredCreature() {
    return msg(127).u8(8).u8(15).u8(10).u8(2).text("Ann").u8(2).u8(0).u16(0)
        .outfit({Figures::kPlainHair, Figures::kPlainSkin, Figures::kPlainBody, 0}, {0x00FF00, 0xFF8000, 0x0000FF, 0, 0})
        .u16(3).u8(0);
  }
  // A single-sprite creature left of the player ("Rat", id 9, on (99, 100)).
  static Bytes singleSpriteCreature() {
    return msg(127).u8(9).u8(13).u8(10).u8(2).text("Rat").u8(4).u8(0).u16(Figures::kCreature).u16(1).u8(0);
  }

  ClientDispatchEnvironment spellEnvironment{settings, [this] { return dictionary; },
                                             [](int effectId, int x, int y) { SpellEffects::play(effectId, x, y); }};
};

}  // namespace velmar::gametest
