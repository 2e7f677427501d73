/*
 * Abstract surface through which posted tasks drive the shop, trade and crafting views of the HUD.
 * Calls carry plain values inward, and only the shop's open state is read back. GameServerWindows
 * passes references into its task's own copies, so an implementation must copy what it keeps after
 * a call returns.
 */
#pragma once

#include <string>
#include <vector>

#include "net/windows/TradeOffer.h"

namespace velmar {

// The HUD of the game screen as the server's windows reach it (render thread).
class GameHudPort {
 public:
  virtual ~GameHudPort() = default;

  virtual bool isShopWindowOpen() = 0;
  virtual void closeShopWindow() = 0;
  // The caller passes the length of itemIds as totalSlots: with 20 ids and 12 usable slots the
  // call carries 12 and 20.
  virtual void openShopWindow(const std::string& title, int number, int usableSlots, int totalSlots,
                              const std::vector<int>& itemIds, const std::vector<int>& counts) = 0;
  virtual void updateShopSlot(int entry, int itemId, int count) = 0;
  virtual void hideTradeWindow() = 0;
  virtual void showTradeRequest(const std::string& partnerName, const std::string& text) = 0;
  virtual void updateTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                                 const std::string& status) = 0;
  virtual void showTradeOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                               const std::string& status) = 0;
  virtual void setHudBlocked(bool blocked) = 0;
  // The vectors run in parallel: index i in each of them describes the same recipe.
  virtual void showCraftingList(const std::string& title, const std::vector<int>& recipeIds,
                                const std::vector<std::string>& names, const std::vector<bool>& flags,
                                const std::vector<int>& counts, const std::vector<bool>& secondFlags) = 0;
  virtual void showCraftingRecipe(const std::string& title, int value, const std::string& text, bool flag,
                                  const std::string& secondText, const std::vector<int>& itemIds,
                                  const std::vector<std::string>& itemNames, const std::vector<int>& firstAmounts,
                                  const std::vector<int>& secondAmounts, bool secondFlag) = 0;
};

}  // namespace velmar
