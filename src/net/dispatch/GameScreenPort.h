#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TilePosition.h"

namespace velmar {

class GameClient;
class GameHudPort;
class GameMenuPresenter;
class NpcDialogView;
struct OutfitShopOffer;

using PositionMap = std::unordered_map<TilePosition, int, TilePositionHash>;

// The game screen as the game connection reaches it. setTileIds may be
// called on the reader thread (the screen posts it); everything else runs
// on the render thread.
class GameScreenPort {
 public:
  virtual ~GameScreenPort() = default;

  // The HUD; none while the screen is being built.
  virtual GameHudPort* getGameUI() = 0;
  virtual GameMenuPresenter* menus() = 0;

  virtual void setTileIds(int x, int y, int floor, const std::vector<int>& ids) = 0;
  virtual void mergeServerMinimapTiles(const PositionMap& tiles) = 0;
  // Refills the tile map around (x, y) from the local map cache (posts itself).
  virtual void reloadTilesAround(int x, int y, int floor) = 0;

  virtual void setPurpleTint(bool on) = 0;
  virtual void setRedTint(bool on) = 0;
  virtual void setColorGrading(int strength, int preset) = 0;
  virtual void setWeatherMode(int mode) = 0;

  virtual void beginShopEntry(const TilePosition& position) = 0;
  virtual void endShopEntry() = 0;
  virtual bool hasUsableSprite(const TilePosition& position) = 0;
  virtual bool isPlayerOnUsableTile() = 0;
  virtual void closeOutfitShopWindow() = 0;
  // Shows the outfit shop on the stage and keeps it as the screen's window.
  virtual void openOutfitShop(const OutfitShopOffer& offer, GameClient* client) = 0;

  virtual void setNavigationTarget(const TilePosition& position, const std::string& text) = 0;
  virtual void updateNavigationHint() = 0;
  virtual void clearNavigationTarget() = 0;

  virtual void onNpcDialogOpened() = 0;
  virtual void onNpcDialogClosed() = 0;
  // Opens the conversation window on the stage.
  virtual std::shared_ptr<NpcDialogView> showNpcDialogWindow(const std::string& npcName,
                                                             const std::vector<std::string>& textLines,
                                                             const std::vector<std::string>& replies,
                                                             std::function<void()> farewell,
                                                             std::function<void(int)> onReply,
                                                             std::function<void()> onClosed) = 0;

  // Popups on the stage.
  virtual void showTopMessage(const std::string& text) = 0;
  virtual void showPopupMessage(const std::string& text) = 0;
  virtual void showItemPopup(int imageId, int imageKind, const std::string& title, const std::string& name,
                             const std::string& description, bool closeButton) = 0;
};

}  // namespace velmar
