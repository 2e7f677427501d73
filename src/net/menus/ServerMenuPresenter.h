#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/menus/ServerMenu.h"
#include "net/menus/GameMenuBuilder.h"

namespace velmar {

class GameMenuPresenter;
class GameReplySender;
class GameScreenPort;

// Turns a finished server menu into a GameMenuSpec whose actions send the
// player's answers (render thread).
class ServerMenuPresenter {
 public:
  struct Flags {
    bool backdrop = false;   // selected buttons exist and do not cover every option
    bool rowsInert = false;  // some digit button is not selected
  };

  // What the answers reach; read when an answer is given.
  struct Context {
    GameReplySender* sender = nullptr;
    GameMenuPresenter* menus = nullptr;
    std::function<bool()> deathMenuShown;
    std::function<std::string(const std::string&)> scramble;
    std::function<bool(int)> isEnlargedSprite;
    std::function<GameScreenPort*()> currentGameScreen;
  };

  static Flags flagsFor(const ServerMenu& menu);
  static bool isGridMenu(int64_t menuId);
  static int columnsFor(int64_t menuId);

  // Fills the builder from the menu; the death flag makes the backdrop opaque.
  static std::shared_ptr<const GameMenuSpec> build(GameMenuBuilder builder, std::shared_ptr<const ServerMenu> menu,
                                                   Flags flags, bool deathMenu, const Context& context);
};

}  // namespace velmar
