#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "hud/frame/HudCraftingView.h"

namespace fw {
class Actor;
class Group;
class Label;
class ScrollPane;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

class CraftingWindowListener;

// A server-driven recipe browser: the shelf of recipes through a filter
// tab, or one recipe with its ingredients. It keeps no crafting rules; it
// filters the shelf it was given and forwards every choice. Render thread.
class CraftingWindow : public HudCraftingView {
 public:
  static constexpr int kAll = -1;
  static constexpr int kFavourites = -2;
  // The tabs, in order.
  static constexpr int kFilters[5] = {kFavourites, kAll, 0, 1, 2};

  // The list view's measures, kept for layout checks.
  struct ListLayout {
    float panelWidth = 0;
    float innerWidth = 0;
    int columns = 0;
    float cellWidth = 0;
    int matching = 0;
    int rows = 0;
    float paneHeight = 0;
  };

  CraftingWindow(fw::Stage& stage, std::unique_ptr<CraftingWindowListener> listener);
  ~CraftingWindow() override;
  CraftingWindow(const CraftingWindow&) = delete;
  CraftingWindow& operator=(const CraftingWindow&) = delete;

  void showRecipeList(const std::string& title, const std::vector<int>& itemIds, const std::vector<std::string>& names,
                      const std::vector<bool>& ready, const std::vector<int>& categories,
                      const std::vector<bool>& favourites) override;
  void showRecipeDetail(const std::string& name, int itemId, const std::string& description, bool brewAllowed,
                        const std::string& warning, const std::vector<int>& ingredientIds,
                        const std::vector<std::string>& ingredientNames, const std::vector<int>& have,
                        const std::vector<int>& need, bool favourite) override;
  bool isOpen() const override { return open_; }
  void hide() override;

  // The filter tab's choice: the list again, through that filter.
  void selectFilter(int filter);
  // Close pressed: hidden first, then the listener told.
  void closeByPlayer();

  static float fontScale(float panelWidth, float factor);
  bool passesFilter(size_t index, int filter) const;
  int countMatching(int filter) const;

  int currentFilter() const { return filter_; }
  const ListLayout& listLayout() const { return listLayout_; }
  fw::Table* panel() const { return panel_.get(); }
  fw::Actor* root() const;

 private:
  void buildList();
  void beginView();
  void placePanel(float width, float height);
  float panelWidth() const;
  float heightLimit() const;
  std::shared_ptr<fw::Label> makeLabel(const std::string& text, const fw::Color& colour, float scale) const;
  std::shared_ptr<fw::Table> makeButton(float panelWidth, const std::string& text, const fw::Color& colour) const;
  std::shared_ptr<fw::ScrollPane> makeScrollPane(std::shared_ptr<fw::Table> table) const;
  std::shared_ptr<fw::Table> tab(int filter, float panelWidth, float tabWidth);

  fw::Stage& stage_;
  std::unique_ptr<CraftingWindowListener> listener_;
  std::shared_ptr<fw::Group> root_;
  std::shared_ptr<fw::Table> panel_;
  std::string title_;
  std::vector<int> ids_;
  std::vector<std::string> names_;
  std::vector<bool> ready_;
  std::vector<int> categories_;
  std::vector<bool> favourites_;
  int filter_ = kAll;
  bool open_ = false;
  ListLayout listLayout_;
};

}  // namespace velmar
