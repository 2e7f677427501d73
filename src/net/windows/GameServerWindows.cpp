/*
 * Turns decoded server messages into work on the render thread. Public operations copy their
 * values into a task, and the task looks up the UI, screen and HUD when it runs, since these may
 * have changed since posting. The NPC dialogue has two copies: dialog_, guarded by dialogMutex_,
 * is the latest state from messages, and shownDialog_ is what the window displays. Tasks hold a
 * plain pointer to this object, so it must outlive those still queued.
 */
#include "net/windows/GameServerWindows.h"

#include <utility>

#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "net/dispatch/DispatchEnvironment.h"
#include "net/dispatch/GameReplySender.h"
#include "net/dispatch/GameScreenPort.h"
#include "net/game/GameClient.h"
#include "net/game/GameClientHost.h"
#include "net/game/GameClientSettings.h"
#include "net/game/PlayerEventListener.h"
#include "net/login/LoginProgressListener.h"
#include "net/menus/GameMenuPresenter.h"
#include "net/menus/ServerMenuPresenter.h"
#include "net/windows/ClientUiPort.h"
#include "net/windows/GameHudPort.h"
#include "net/windows/NpcDialogView.h"
#include "net/windows/TradeMenuReader.h"

namespace velmar {

namespace {

constexpr const char* kTag = "GameClient";
constexpr const char* kLinkTag = "ServerClient";

void logFailure(const std::string& what, const std::exception& failure) { fw::Log::error(kTag, what, failure); }

}  // namespace

// The default sender is built here, so sender() has a target before setReplySender() is called.
GameServerWindows::GameServerWindows(GameClient& client, TaskPoster poster)
    : client_(client), poster_(std::move(poster)), defaultSender_(std::make_unique<GameClientReplySender>(client)) {}

GameReplySender& GameServerWindows::sender() const {
  // Loaded once, so the null test and the returned reference concern the same pointer even if
  // another thread swaps it. Storing null goes back to the default sender.
  GameReplySender* sender = sender_.load();
  return sender != nullptr ? *sender : *defaultSender_;
}

// An installed poster takes precedence over the application. With neither, the task is dropped and
// only a log entry remains, so callers cannot rely on it having run.
void GameServerWindows::post(Task task) const {
  if (poster_) {
    poster_(std::move(task));
  } else if (fw::Application::hasCurrent()) {
    fw::Application::current().postRunnable(std::move(task));
  } else {
    fw::Log::error(kTag, "no application to run a render-thread task");
  }
}

// Meant to be called inside a task: a screen fetched before posting could be gone by the time the
// task runs. Null covers both a missing UI and another screen being current.
GameScreenPort* GameServerWindows::currentGameScreen() const {
  ClientUiPort* ui = ui_.load();
  return ui != nullptr ? ui->currentGameScreen() : nullptr;
}

void GameServerWindows::showServerNotice(const std::string& text) {
  post([this, text] {
    ClientUiPort* ui = ui_.load();
    // Falls through to the loading listener both when no UI is set and when the current screen has
    // no stage, so a notice during login still has somewhere to go.
    if (ui != nullptr && ui->showNoticeOnCurrentScreen(text)) return;
    // The listener of the moment, read when the task runs.
    client_.callLoadingListener([&](LoginProgressListener& listener) { listener.onError(1, text); });
  });
}

void GameServerWindows::showNameProposals(std::vector<std::string> names) {
  post([this, names = std::move(names)] {
    if (ClientUiPort* ui = ui_.load()) ui->showNameProposals(names);
  });
}

void GameServerWindows::showTopMessage(const std::string& text) {
  post([this, text] {
    if (GameScreenPort* screen = currentGameScreen()) screen->showTopMessage(text);
  });
}

void GameServerWindows::showPopupMessage(const std::string& text) {
  post([this, text] {
    if (GameScreenPort* screen = currentGameScreen()) screen->showPopupMessage(text);
  });
}

void GameServerWindows::showItemPopup(int imageId, int imageKind, const std::string& title, const std::string& name,
                                      const std::string& description, bool closeButton) {
  // Capturing by value copies the strings behind the reference parameters, which may be gone when
  // the task runs.
  post([=, this] {
    if (GameScreenPort* screen = currentGameScreen()) {
      screen->showItemPopup(imageId, imageKind, title, name, description, closeButton);
    }
  });
}

void GameServerWindows::sayLocally(const std::string& text) { sender().sendLocalSpeech(text); }

// ---- NPC dialogue ----

void GameServerWindows::openNpcDialog(const std::string& npcName, std::vector<std::string> textLines) {
  NpcDialog copy;
  {
    std::lock_guard<std::mutex> lock(dialogMutex_);
    // Replies start empty, as they arrive separately through replaceNpcReplies(). Opening with two
    // text lines and then replacing the replies with "yes" and "no" shows the same text with two
    // choices.
    dialog_ = NpcDialog{npcName, std::move(textLines), {}};
    // Copied under the lock because another thread may reset or replace dialog_ as soon as it is
    // released; posting then happens without the lock.
    copy = *dialog_;
  }
  showNpcDialog(copy);
}

void GameServerWindows::replaceNpcReplies(std::vector<std::string> replies) {
  NpcDialog copy;
  {
    std::lock_guard<std::mutex> lock(dialogMutex_);
    // Replies may come with no dialogue open; they then get one with an empty name and no text.
    if (!dialog_) dialog_ = NpcDialog{};
    dialog_->replies = std::move(replies);
    copy = *dialog_;
  }
  showNpcDialog(copy);
}

std::optional<NpcDialog> GameServerWindows::currentNpcDialog() const {
  std::lock_guard<std::mutex> lock(dialogMutex_);
  return dialog_;
}

void GameServerWindows::showNpcDialog(const NpcDialog& dialog) {
  post([this, dialog] {
    GameScreenPort* screen = currentGameScreen();
    if (screen == nullptr) return;
    // Recorded only when a screen can show it, so a chosen reply number is looked up in the list
    // on display and not in a newer one still waiting in a task.
    shownDialog_ = dialog;
    // An open window is reused and keeps its serial, so its close callback still matches it.
    if (window_) {
      window_->update(dialog.npcName, dialog.textLines, dialog.replies);
      window_->bringToFront();
      return;
    }
    // The serial is captured by the close callback, which has to know which window it belongs to
    // after window_ may have moved on to another.
    const uint64_t serial = ++windowSerial_;
    window_ = screen->showNpcDialogWindow(
        dialog.npcName, dialog.textLines, dialog.replies, [this] { sayFarewell(); },
        [this](int reply) { onNpcReplyChosen(reply); },
        [this, serial] {
          post([this, serial] {
            // A window that opened while this one slid out is still held, and
            // still the screen's open conversation.
            if (window_ && heldWindowSerial_ != serial) return;
            window_.reset();
            if (GameScreenPort* current = currentGameScreen()) current->onNpcDialogClosed();
          });
        });
    // Set along with window_, so the two name the same window whenever one is held.
    heldWindowSerial_ = serial;
    screen->onNpcDialogOpened();
  });
}

// Reply 0 is the farewell, and choices count from 1, so reply 2 echoes replies[1]. A number
// outside the list gives no echo but is still sent. The echo comes before the send, so it appears
// even if sending fails.
void GameServerWindows::onNpcReplyChosen(int reply) {
  std::string echo;
  if (reply == 0) {
    echo = client_.host().translate(client_.settings().getLanguage(), "id_npc_farewell");
  } else if (reply >= 1 && static_cast<size_t>(reply) <= shownDialog_.replies.size()) {
    echo = shownDialog_.replies[static_cast<size_t>(reply) - 1];
  }
  if (!echo.empty()) {
    if (PlayerEventListener* player = client_.playerListener()) player->onOwnMessageEcho(echo);
  }
  try {
    sender().sendNpcReply(reply);
  } catch (const std::exception& failure) {
    // Logged and not rethrown, so that a farewell still closes the dialogue when the connection
    // has failed.
    logFailure("NPC reply failed", failure);
  }
  if (reply == 0) closeNpcDialog();
}

// Sends the same reply 0 as choosing the farewell, but without the echo. The dialogue closes
// whether or not the send succeeds.
void GameServerWindows::sayFarewell() {
  try {
    sender().sendNpcReply(0);
  } catch (const std::exception& failure) {
    logFailure("NPC farewell failed", failure);
  }
  closeNpcDialog();
}

void GameServerWindows::closeNpcDialog() {
  {
    // Forgotten now, so that a dialogue opened by a later message survives the close task.
    std::lock_guard<std::mutex> lock(dialogMutex_);
    dialog_.reset();
  }
  // Without a render thread (the application has ended, as at exit) no
  // window is on screen: there is nothing to close, and nothing went wrong.
  if (!poster_ && !fw::Application::hasCurrent()) return;
  post([this] {
    if (window_) {
      // Moving the view into a local empties window_ before close() runs, so a dialogue opened
      // while this one slides out gets a window of its own. The local keeps the view alive during
      // the call.
      std::shared_ptr<NpcDialogView> window = std::move(window_);
      window_.reset();
      window->close();
    } else if (GameScreenPort* screen = currentGameScreen()) {
      // With no window held there is no close callback to come, so the screen is told directly.
      screen->onNpcDialogClosed();
    }
  });
}

// ---- shop, outfit shop, player reset, close all ----

void GameServerWindows::closeShopForMenu() {
  post([this] {
    GameScreenPort* screen = currentGameScreen();
    GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
    if (hud != nullptr && hud->isShopWindowOpen()) hud->closeShopWindow();
  });
}

void GameServerWindows::openShopWindow(const std::string& title, int number, int usableSlots,
                                       std::vector<int> itemIds, std::vector<int> counts) {
  // The total slot count is taken from the captured list, so it matches the ids that are passed
  // along with it.
  post([this, title, number, usableSlots, itemIds = std::move(itemIds), counts = std::move(counts)] {
    GameScreenPort* screen = currentGameScreen();
    GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
    if (hud != nullptr) {
      hud->openShopWindow(title, number, usableSlots, static_cast<int>(itemIds.size()), itemIds, counts);
    }
  });
}

void GameServerWindows::updateShopSlot(int entry, int itemId, int count) {
  post([this, entry, itemId, count] {
    GameScreenPort* screen = currentGameScreen();
    GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
    if (hud != nullptr) hud->updateShopSlot(entry, itemId, count);
  });
}

void GameServerWindows::openOutfitShop(OutfitShopOffer offer) {
  post([this, offer = std::move(offer)] {
    // The screen gets a pointer to the client, not a copy, so the client has to outlive its use
    // there.
    if (GameScreenPort* screen = currentGameScreen()) screen->openOutfitShop(offer, &client_);
  });
}

void GameServerWindows::playerReset(int64_t receivedNanos, const TilePosition& position) {
  post([this, receivedNanos, position] {
    GameScreenPort* screen = currentGameScreen();
    if (screen == nullptr) return;
    // A pending leave is used up by the first reset that finds a game screen, and it skips the
    // time and tile checks below.
    if (client_.isLeavingShop()) {
      client_.clearLeavingShop();
      screen->beginShopEntry(position);
    } else if (teleportNanos_.load() <= receivedNanos && screen->hasUsableSprite(position)) {
      screen->beginShopEntry(position);
    } else {
      screen->closeOutfitShopWindow();
      screen->endShopEntry();
    }
  });
}

void GameServerWindows::closeAllWindows() {
  post([this] {
    GameScreenPort* screen = currentGameScreen();
    if (screen == nullptr) return;
    // On a usable tile the server is asked to let the player leave, and the windows are left as
    // they are by this call.
    if (screen->isPlayerOnUsableTile()) {
      // Marked before the request goes out, so the mark is already there when an answer arrives.
      sender().markLeavingShop();
      try {
        sender().requestLeaveShop();
      } catch (const std::exception& failure) {
        logFailure("leave-shop request failed", failure);
      }
      return;
    }
    if (GameMenuPresenter* menus = screen->menus()) menus->dismiss();
    GameHudPort* hud = screen->getGameUI();
    if (hud != nullptr) {
      hud->hideTradeWindow();
      if (hud->isShopWindowOpen()) hud->closeShopWindow();
    }
    screen->closeOutfitShopWindow();
    if (hud != nullptr) hud->setHudBlocked(false);
    // Called from within a task, this forgets the dialogue at once but posts the closing of its
    // window as a further task.
    closeNpcDialog();
  });
}

// ---- screen effects, audio, links, navigation, crafting ----

void GameServerWindows::setPurpleTint(bool on) {
  post([this, on] {
    if (GameScreenPort* screen = currentGameScreen()) screen->setPurpleTint(on);
  });
}

void GameServerWindows::setRedTint(bool on) {
  post([this, on] {
    if (GameScreenPort* screen = currentGameScreen()) {
      screen->setRedTint(on);
      // Tied to the game screen: when another screen is current, neither the tint nor the sound is
      // applied.
      if (ClientUiPort* ui = ui_.load()) ui->playEventStream(on ? "bloodmoon_start" : "bloodmoon_end");
    }
  });
}

void GameServerWindows::setColorGrading(int strength, int preset) {
  post([this, strength, preset] {
    if (GameScreenPort* screen = currentGameScreen()) screen->setColorGrading(strength, preset);
  });
}

void GameServerWindows::setWeatherMode(int mode) {
  post([this, mode] {
    if (GameScreenPort* screen = currentGameScreen()) screen->setWeatherMode(mode);
  });
}

void GameServerWindows::playMusic(int number) {
  post([this, number] {
    if (ClientUiPort* ui = ui_.load()) ui->playMusic(number);
  });
}

void GameServerWindows::playSound(int number) {
  post([this, number] {
    if (ClientUiPort* ui = ui_.load()) ui->playSound(number);
  });
}

void GameServerWindows::playEventStream(const std::string& name) {
  post([this, name] {
    if (ClientUiPort* ui = ui_.load()) ui->playEventStream(name);
  });
}

void GameServerWindows::openLink(const std::string& url) {
  post([url] {
    try {
      // Checked again inside the task because an installed poster can run it without any
      // application. A refused link and a thrown failure both end in the log.
      if (!fw::Application::hasCurrent() || !fw::Application::current().openUri(url)) {
        fw::Log::error(kLinkTag, "Failed to open URL: " + url);
      }
    } catch (const std::exception& failure) {
      fw::Log::error(kLinkTag, "Failed to open URL: " + url, failure);
    }
  });
}

void GameServerWindows::setNavigationTarget(int x, int y, int floor, const std::string& text) {
  post([this, x, y, floor, text] {
    GameScreenPort* screen = currentGameScreen();
    if (screen == nullptr) return;
    // All three coordinates at zero mean "no target", and the text is then ignored. A single
    // non-zero value is enough to set one: (0, 0, 7) is a target.
    if (x == 0 && y == 0 && floor == 0) {
      screen->clearNavigationTarget();
    } else {
      screen->setNavigationTarget(TilePosition(x, y, floor), text);
      screen->updateNavigationHint();
    }
  });
}

void GameServerWindows::showCraftingList(const std::string& title, std::vector<CraftingRecipe> recipes) {
  post([this, title, recipes = std::move(recipes)] {
    GameScreenPort* screen = currentGameScreen();
    GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
    if (hud == nullptr) return;
    // The HUD takes columns, not records, so each recipe adds one entry to every vector, and index
    // i stays the same recipe throughout.
    std::vector<int> ids, counts;
    std::vector<std::string> names;
    std::vector<bool> flags, secondFlags;
    for (const CraftingRecipe& r : recipes) {
      ids.push_back(r.id);
      names.push_back(r.name);
      flags.push_back(r.flag);
      counts.push_back(r.count);
      secondFlags.push_back(r.secondFlag);
    }
    hud->showCraftingList(title, ids, names, flags, counts, secondFlags);
  });
}

void GameServerWindows::showCraftingRecipe(const std::string& title, CraftingDetail detail) {
  post([this, title, detail = std::move(detail)] {
    GameScreenPort* screen = currentGameScreen();
    GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
    if (hud == nullptr) return;
    std::vector<int> ids, first, second;
    std::vector<std::string> names;
    // The ingredients become four lists of equal length in their original order; an empty recipe
    // gives four empty lists.
    for (const CraftingIngredient& i : detail.ingredients) {
      ids.push_back(i.itemId);
      names.push_back(i.name);
      first.push_back(i.firstAmount);
      second.push_back(i.secondAmount);
    }
    hud->showCraftingRecipe(title, detail.value, detail.text, detail.flag, detail.secondText, ids, names, first,
                            second, detail.secondFlag);
  });
}

// ---- server menus ----

void GameServerWindows::handOverServerMenu(std::shared_ptr<const ServerMenu> menu) {
  if (menu->menuId == TradeMenuReader::kRequestMenu) {
    TradeMenuReader::Request request = TradeMenuReader::readRequest(*menu);
    post([this, request] {
      GameScreenPort* screen = currentGameScreen();
      GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
      if (hud == nullptr) return;
      // An open menu and the NPC dialogue give way to the trade view. This happens after the HUD
      // check, so without a HUD they stay open.
      if (GameMenuPresenter* menus = screen->menus()) menus->dismiss();
      closeNpcDialog();
      hud->showTradeRequest(request.partnerName, request.text);
    });
    return;
  }
  if (menu->menuId == TradeMenuReader::kOffersMenu || menu->menuId == TradeMenuReader::kConfirmMenu) {
    TradeMenuReader::Offers offers = TradeMenuReader::readOffers(*menu);
    bool confirm = menu->menuId == TradeMenuReader::kConfirmMenu;
    post([this, offers, confirm] {
      GameScreenPort* screen = currentGameScreen();
      GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
      if (hud == nullptr) return;
      if (GameMenuPresenter* menus = screen->menus()) menus->dismiss();
      closeNpcDialog();
      if (confirm) {
        hud->showTradeOffers(offers.title, offers.own, offers.partner, offers.status);
      } else {
        hud->updateTradeOffers(offers.title, offers.own, offers.partner, offers.status);
      }
    });
    return;
  }
  // A menu of another kind ends the trade view. This is a task of its own, so the view is hidden
  // even when the screen has no menu presenter.
  post([this] {
    GameScreenPort* screen = currentGameScreen();
    GameHudPort* hud = screen != nullptr ? screen->getGameUI() : nullptr;
    if (hud != nullptr) hud->hideTradeWindow();
  });
  ServerMenuPresenter::Flags flags = ServerMenuPresenter::flagsFor(*menu);
  // Capturing the shared pointer keeps the menu alive until the task has run.
  post([this, menu, flags] {
    GameScreenPort* screen = currentGameScreen();
    if (screen == nullptr) return;
    GameMenuPresenter* menus = screen->menus();
    if (menus == nullptr) return;
    ServerMenuPresenter::Context context;
    context.sender = &sender();
    context.menus = menus;
    // A callback, so a later call sees the flag as it is then; the value passed to build() below
    // is the one at building time.
    context.deathMenuShown = [this] { return client_.wasDeathMenuShown(); };
    DispatchEnvironment* environment = environment_;
    // Without an environment the text stays unchanged, and below no sprite counts as enlarged. The
    // lambdas hold the bare pointer, so the environment must outlive the menu built with them.
    context.scramble = [environment](const std::string& text) {
      return environment != nullptr ? environment->scramble(text) : text;
    };
    context.isEnlargedSprite = [environment](int look) {
      return environment != nullptr && environment->isEnlargedSprite(look);
    };
    context.currentGameScreen = [this] { return currentGameScreen(); };
    std::shared_ptr<const GameMenuSpec> spec =
        ServerMenuPresenter::build(menus->newBuilder(), menu, flags, client_.wasDeathMenuShown(), context);
    closeNpcDialog();
    menus->show(spec);
  });
}

}  // namespace velmar
