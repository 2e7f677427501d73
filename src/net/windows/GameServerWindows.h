#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TilePosition.h"
#include "net/menus/ServerMenu.h"
#include "net/windows/NpcDialog.h"
#include "net/windows/OutfitShopOffer.h"

namespace velmar {

class ClientUiPort;
class DispatchEnvironment;
class GameClient;
class GameReplySender;
class GameScreenPort;
class NpcDialogView;

// The windows and notices that server messages open: every effect runs in
// a task posted to the render thread, carrying its own copies of the
// decoded values. Tasks that need the game screen do nothing when it is not
// the current screen.
class GameServerWindows {
 public:
  using Task = std::function<void()>;
  using TaskPoster = std::function<void(Task)>;

  struct CraftingRecipe {
    int id = 0;
    std::string name;
    bool flag = false;
    int count = 0;
    bool secondFlag = false;
  };
  struct CraftingIngredient {
    int itemId = 0;
    std::string name;
    int firstAmount = 0;
    int secondAmount = 0;
  };
  struct CraftingDetail {
    int value = 0;
    std::string text;
    bool flag = false;
    std::string secondText;
    bool secondFlag = false;
    std::vector<CraftingIngredient> ingredients;
  };

  GameServerWindows(GameClient& client, TaskPoster poster);

  // Set before the first message; tasks go to the current application otherwise.
  void setTaskPoster(TaskPoster poster) { poster_ = std::move(poster); }
  void setUi(ClientUiPort* ui) { ui_.store(ui); }
  ClientUiPort* ui() const { return ui_.load(); }
  void setReplySender(GameReplySender* sender) { sender_.store(sender); }
  GameReplySender& sender() const;
  void setEnvironment(DispatchEnvironment* environment) { environment_ = environment; }
  void post(Task task) const;
  GameScreenPort* currentGameScreen() const;

  // Message 11 and the other operations that post a task.
  void showServerNotice(const std::string& text);
  void showNameProposals(std::vector<std::string> names);
  void showTopMessage(const std::string& text);
  void showPopupMessage(const std::string& text);
  void showItemPopup(int imageId, int imageKind, const std::string& title, const std::string& name,
                     const std::string& description, bool closeButton);
  void sayLocally(const std::string& text);

  // NPC dialogue. The window always shows a copy taken when posted.
  void openNpcDialog(const std::string& npcName, std::vector<std::string> textLines);
  void replaceNpcReplies(std::vector<std::string> replies);
  void showNpcDialog(const NpcDialog& dialog);
  void closeNpcDialog();
  std::optional<NpcDialog> currentNpcDialog() const;

  void closeShopForMenu();
  void openShopWindow(const std::string& title, int number, int usableSlots, std::vector<int> itemIds,
                      std::vector<int> counts);
  void updateShopSlot(int entry, int itemId, int count);
  void openOutfitShop(OutfitShopOffer offer);
  void playerReset(int64_t receivedNanos, const TilePosition& position);
  void closeAllWindows();
  void setPurpleTint(bool on);
  void setRedTint(bool on);
  void setColorGrading(int strength, int preset);
  void setWeatherMode(int mode);
  void playMusic(int number);
  void playSound(int number);
  void playEventStream(const std::string& name);
  void openLink(const std::string& url);
  void setNavigationTarget(int x, int y, int floor, const std::string& text);
  void showCraftingList(const std::string& title, std::vector<CraftingRecipe> recipes);
  void showCraftingRecipe(const std::string& title, CraftingDetail detail);

  // Server menus: the trade views and the building of every other menu.
  void handOverServerMenu(std::shared_ptr<const ServerMenu> menu);

  void setTeleportTime(int64_t nanos) { teleportNanos_.store(nanos); }
  int64_t teleportTime() const { return teleportNanos_.load(); }

 private:
  void onNpcReplyChosen(int reply);
  void sayFarewell();

  GameClient& client_;
  TaskPoster poster_;
  std::atomic<ClientUiPort*> ui_{nullptr};
  std::atomic<GameReplySender*> sender_{nullptr};
  std::unique_ptr<GameReplySender> defaultSender_;
  DispatchEnvironment* environment_ = nullptr;
  std::atomic<int64_t> teleportNanos_{0};

  mutable std::mutex dialogMutex_;
  std::optional<NpcDialog> dialog_;  // reader thread's current dialogue
  // Render thread only.
  std::shared_ptr<NpcDialogView> window_;
  // Which window window_ is: a window's close callback acts only for itself
  // or when none is held.
  uint64_t windowSerial_ = 0;
  uint64_t heldWindowSerial_ = 0;
  NpcDialog shownDialog_;
};

}  // namespace velmar
