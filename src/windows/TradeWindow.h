#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/graphics/Color.h"
#include "hud/frame/HudTradeView.h"
#include "net/windows/TradeItem.h"
#include "net/windows/TradeOffer.h"

namespace fw {
class Actor;
class EventListener;
class Label;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

class TradeOptionListener;
class TradeRootGroup;

// A trade between two players as the server runs it: a request with a
// countdown (menu 5111) or both offers side by side (5112 while composing,
// 5116 while confirming). Every button goes to the listener with its menu
// and code; the window changes only when the server sends the next menu,
// apart from the item details, which are the client's own. Render thread.
class TradeWindow : public HudTradeView {
 public:
  static constexpr int kRequestMenu = 5111;
  static constexpr int kOffersMenu = 5112;
  static constexpr int kConfirmMenu = 5116;
  static constexpr int kRequestSeconds = 30;
  static constexpr size_t kShownItems = 8;

  static const fw::Color kAccept;
  static const fw::Color kDecline;
  static const fw::Color kNoRarity;
  // Frame colour of a rarity (1 Silver to 4 Arcane; anything else none).
  static fw::Color rarityColour(int rarity);
  // The sizes' factor for a panel width.
  static float scaleFor(float panelWidth);

  TradeWindow(fw::Stage& stage, std::unique_ptr<TradeOptionListener> listener);
  ~TradeWindow() override;
  TradeWindow(const TradeWindow&) = delete;
  TradeWindow& operator=(const TradeWindow&) = delete;

  void showRequest(const std::string& partnerName, const std::string& text) override;
  void refreshOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                     const std::string& status) override;
  void showOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                  const std::string& status) override;
  // Stops the countdown and takes the window off the screen; sends nothing.
  void hide() override;
  bool isOpen() const override { return open_; }

  // The companions' operations.
  void pressRequestButton(int code);
  void pressOfferButton(int code);
  // A cell of an offer panel: the side and the place among its items.
  struct ItemSlot {
    bool own = true;
    size_t index = 0;
    bool operator==(const ItemSlot&) const = default;
  };
  // A tap on a cell; an empty cell has no slot.
  void clickItem(const std::optional<ItemSlot>& slot);
  // Posts one rebuild of the current view when the stage's size changed
  // since the last layout.
  void rebuildIfResized();

  bool isConfirmStage() const { return confirmStage_; }
  // The item whose details are shown; null without a selection.
  const TradeItem* selectedItem() const;
  int secondsLeft() const { return secondsLeft_; }
  fw::Table* content() const { return content_.get(); }
  fw::Actor* root() const;
  // Whether the offers are stacked (partner above own) in the view built last.
  bool isStacked() const { return stacked_; }

 private:
  void setOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                 const std::string& status);
  void buildRequestView();
  void buildOfferView();
  void beginView();
  void makeVisible(float panelWidth);
  void tick();
  std::shared_ptr<fw::Table> offerPanel(const TradeOffer& offer, const std::string& heading, bool own,
                                        float cell, float k);
  std::shared_ptr<fw::Table> itemCell(const TradeItem* item, ItemSlot slot, float cell, float k);
  const TradeItem* itemAt(const ItemSlot& slot) const;
  std::shared_ptr<fw::Table> detailsBox(float innerWidth, float cell, float k, bool compact);
  std::shared_ptr<fw::Table> button(const std::string& text, const fw::Color& colour, float scale, float padY,
                                    float padX, std::shared_ptr<fw::EventListener> listener);

  fw::Stage& stage_;
  std::unique_ptr<TradeOptionListener> listener_;
  std::shared_ptr<TradeRootGroup> root_;
  std::shared_ptr<fw::Table> content_;
  std::shared_ptr<fw::Label> countdown_;
  bool open_ = false;
  bool confirmStage_ = false;
  bool stacked_ = false;
  std::string title_;
  std::string status_;
  TradeOffer own_;
  TradeOffer partner_;
  // Equal items may stand in several cells: the selection is one cell.
  std::optional<ItemSlot> selected_;
  std::function<void()> rebuild_;
  float layoutWidth_ = 0;
  float layoutHeight_ = 0;
  // The size a rebuild was posted for, so a resize posts one.
  float postedWidth_ = -1;
  float postedHeight_ = -1;
  std::string requestName_;
  std::string requestText_;
  int secondsLeft_ = 0;
  // Posted rebuilds check it: the window may be gone when they run.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmar
