#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hud/shop/ShopWindowLayout.h"

namespace fw {
class Drawable;
class Group;
class Image;
class ImageButton;
class Label;
class ScrollPane;
class Stage;
class Table;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameUI;

// The storage window the server opens on a shop tile: a titled grid of
// entries of one depot page, page buttons and a close button. A tap on an
// entry takes its item into the first free backpack slot (a locked entry
// opens the market); a tap on a slot stores into the first free entry.
// While open the HUD around it takes no touches. Render thread only.
class ShopWindow {
 public:
  static constexpr int kColumns = 7;
  // A page request the server never answers frees the page buttons again.
  static constexpr int64_t kPageSwitchTimeoutNanos = 5'000'000'000LL;

  ShopWindow(GameUI& hud, fw::Stage& stage, const ClientSettings& settings);
  ~ShopWindow();
  ShopWindow(const ShopWindow&) = delete;
  ShopWindow& operator=(const ShopWindow&) = delete;

  void open(const std::string& title, int page, int usable, int count, const std::vector<int>& ids,
            const std::vector<int>& badges);
  void updateEntry(int entry, int itemId, int badge);
  // Hides the window and tells the server the player left.
  void leave();
  // Hides it without leaving (the HUD is blocked).
  void hide();
  bool isOpen() const;
  void layout(float width, float height);

  // 1-based; 0 when no entry is free.
  int firstFreeEntry() const;
  void tapEntry(int index);
  void storeFrom(int slot);
  void previousPage();
  void nextPage();
  bool isPageSwitchPending();

  // What tests and layouts read.
  fw::Group* group() const { return group_.get(); }
  fw::Label* titleLabel() const { return title_.get(); }
  fw::ImageButton* previousButton() const { return previous_.get(); }
  fw::ImageButton* nextButton() const { return next_.get(); }
  fw::ImageButton* closeButton() const { return close_.get(); }
  fw::ScrollPane* pane() const { return pane_.get(); }
  fw::ImageButton* entryButton(int index) const;
  fw::Image* lockImage(int index) const;
  int entryCount() const { return count_; }
  int entryId(int index) const;
  bool isLocked(int index) const;
  int page() const { return page_; }
  const ShopWindowLayout& lastLayout() const { return layout_; }

 private:
  void build();
  void buildGrid(int count);
  void refreshLocks();
  void refreshItems();
  void setLocked(int index, bool locked);
  int badgeAt(int index) const;
  void requestPage(int page, const char* what);
  void registerDragAndDrop();
  void showTopMessage(const std::string& key);

  GameUI& hud_;
  fw::Stage& stage_;
  const ClientSettings& settings_;

  std::string titleText_;
  int page_ = 0;
  int usable_ = 0;
  int count_ = 0;
  std::vector<int> ids_;
  std::vector<int> badges_;
  std::vector<bool> locked_;
  std::vector<std::shared_ptr<fw::ImageButton>> entries_;
  std::vector<std::shared_ptr<fw::Image>> locks_;
  bool open_ = false;
  bool pageSwitchPending_ = false;
  int64_t pageSwitchSince_ = 0;
  bool compact_ = false;
  bool built_ = false;
  ShopWindowLayout layout_;

  std::vector<std::shared_ptr<fw::Texture>> ownTextures_;
  std::shared_ptr<fw::Drawable> entryUp_, entryDown_, lockDrawable_, lockFallback_;
  std::shared_ptr<fw::Group> group_;
  std::shared_ptr<fw::Image> backdrop_, headerBackdrop_;
  std::shared_ptr<fw::ImageButton> previous_, next_, close_;
  std::shared_ptr<fw::Label> title_;
  std::shared_ptr<fw::Table> grid_;
  std::shared_ptr<fw::ScrollPane> pane_;
};

}  // namespace velmar
