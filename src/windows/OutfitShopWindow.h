#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "windows/OutfitShopState.h"

namespace fw {
class Actor;
class Button;
class ButtonGroup;
class Group;
class Image;
class Stage;
class Table;
class TextButton;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameClient;

// What tests and tools change of the outfit shop.
struct OutfitShopWindowOptions {
  // Draws an outfit (eleven values) into a new texture, or gives none.
  using Renderer = std::function<std::shared_ptr<fw::Texture>(const ClientSettings&, const std::array<int, 11>&)>;
  Renderer renderer;             // none: the portrait renderer
  std::ostream* dump = nullptr;  // none: the standard output
};

// The outfit shop: a title bar, four part tabs, a live preview with the
// marketplace button beside a scrolling grid of choices, and save. Each
// cell shows the player's outfit with that one choice. A part pick opens
// its colour (a body part its two colours) and returns to the parts. The
// shop owns its pictures: a new grid frees the last grid's, a new preview
// the last preview, closing all of them. Render thread.
class OutfitShopWindow : public std::enable_shared_from_this<OutfitShopWindow> {
 public:
  using Renderer = OutfitShopWindowOptions::Renderer;

  using Options = OutfitShopWindowOptions;

  // Sizes fixed when the window is built.
  struct Layout {
    bool mobile = false;
    float uiScale = 1;
    float cellSize = 0;
    float gap = 0;
    int columns = 4;
    float padding = 10;
    float titleHeight = 0;
    float imageFactor = 0.92f;
    int strips = 6;
    float neededWidth = 0;
    float neededHeight = 0;
    float widthLimit = 0;
    float heightLimit = 0;
  };

  static constexpr int kMarketplaceChoice = 111;

  OutfitShopWindow(const ClientSettings& settings, GameClient* client, Options options);
  ~OutfitShopWindow();

  static std::shared_ptr<OutfitShopWindow> show(fw::Stage& stage, const ClientSettings& settings,
                                                 const std::string& title, const std::array<int, 11>& outfit,
                                                 std::vector<std::vector<int>> partOffers,
                                                 std::vector<std::vector<int>> colourOffers, GameClient* client,
                                                 Options options = Options());
  static int resolveColour(int packed) { return OutfitShopState::resolveColour(packed); }

  void build(fw::Stage& stage, const std::string& title, std::unique_ptr<OutfitShopState> state);
  void showPartsTab(int slot);
  void showColourTab(int slot, bool returnToParts);
  void redrawPreview();
  void pickPart(size_t index);
  void pickColour(size_t index);
  void save();
  // The player leaves: once, with the leave request, then the slide-out.
  void leave();
  void marketplace();
  // Slides out and removes the window; sends nothing.
  void close();

  OutfitShopState& state() { return *state_; }
  const Layout& layout() const { return layout_; }
  fw::Group* root() const { return root_.get(); }
  fw::Table* panel() const { return panel_.get(); }
  fw::Table* grid() const { return grid_.get(); }
  fw::Image* preview() const { return preview_.get(); }
  // The tab buttons (hair, head, body, misc).
  const std::vector<std::shared_ptr<fw::TextButton>>& tabs() const { return tabs_; }
  // Which tab the grid shows: a parts slot, or a colour slot when isColourTab.
  int shownSlot() const { return shownSlot_; }
  bool isColourTab() const { return colourTab_; }
  // Pictures the shop holds now (grid and preview).
  size_t ownedTextures() const { return gridTextures_.size() + (previewTexture_ ? 1 : 0); }

 private:
  using CellFactory = std::function<std::shared_ptr<fw::Actor>(size_t)>;

  // The layout's sizes for a stage of that size (the needed sizes and limits
  // follow from the built bars).
  void chooseLayout(float width, float height);
  // The live preview above the marketplace button.
  std::shared_ptr<fw::Table> buildPreviewColumn();
  std::shared_ptr<fw::Table> buildTitleBar(const std::string& title);
  std::shared_ptr<fw::Table> buildTabBar();
  std::shared_ptr<fw::TextButton> newTextButton(const std::string& text, bool saveStyle);
  void fillGrid(size_t count, const CellFactory& factory);
  void showEmpty(const std::string& text);
  std::shared_ptr<fw::Actor> cell(std::shared_ptr<fw::Texture> picture, std::function<void()> pick);
  std::shared_ptr<fw::Texture> drawOutfit(const std::array<int, 11>& outfit);
  void clearGrid();
  void finish();
  void print(const std::string& line) const;
  void print(const std::vector<std::string>& lines) const;

  const ClientSettings& settings_;
  GameClient* client_;
  Options options_;
  std::unique_ptr<OutfitShopState> state_;
  Layout layout_;
  bool left_ = false;
  bool closing_ = false;
  bool colourTab_ = false;
  bool returnToParts_ = false;
  int shownSlot_ = 0;
  std::shared_ptr<fw::Group> root_;
  std::shared_ptr<fw::Table> panel_;
  std::shared_ptr<fw::Image> backdrop_;
  std::shared_ptr<fw::Table> grid_;
  std::shared_ptr<fw::Image> preview_;
  std::vector<std::shared_ptr<fw::TextButton>> tabs_;
  std::unique_ptr<fw::ButtonGroup> tabGroup_;
  std::vector<std::shared_ptr<fw::Texture>> gridTextures_;
  std::shared_ptr<fw::Texture> previewTexture_;
};

}  // namespace velmar
