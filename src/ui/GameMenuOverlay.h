#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/TextureRegion.h"
#include "ui/GameMenuLayout.h"

namespace fw {
class Actor;
class Group;
class Image;
class ImageButton;
class NinePatchDrawable;
class ScrollPane;
class Stack;
class Stage;
class Table;
class TextButton;
class TextField;
class Texture;
struct ScrollPaneStyle;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameMenuBuilder;
class OutfitAnimationSet;
struct CreatureIconSpec;
struct GameMenuSpec;
struct MenuFooterOption;
struct MenuInputSpec;
struct MenuItemSpec;

// The presenter of in-game menus: at most one modal menu over a stage,
// replaced by the next show. Static, render thread only (callers on other
// threads post first).
class GameMenuOverlay {
 public:
  static constexpr const char* kTag = "GameMenuOverlay";
  static constexpr float widthFraction = 0.7f;
  static constexpr float heightFraction = 0.9f;

  // --- showing and querying ---
  // Replaces any menu on screen (at once, no callbacks) by this one.
  static void show(fw::Stage& stage, std::shared_ptr<const GameMenuSpec> spec);
  static GameMenuBuilder newBuilder(const ClientSettings* settings);
  // True while the menu is on the stage, also while it slides away.
  static bool isShowing();
  static bool isOpen() { return isShowing(); }
  static void bringToFront();
  // The typed text; "" without a field.
  static std::string getInputText();
  // The row picked for a row action; -1 when none.
  static int getSelectedRowId() { return selectedRowId; }
  // A screen calls this before its stage goes: a menu on that stage is
  // cleared and the stage forgotten.
  static void forgetStage(const fw::Stage* stage);
  // Run by every show right after the menu is lifted to the front, so a
  // pinned popup can stay above it. Does nothing until set.
  static void setPinnedPopupHook(std::function<void()> hook);

  // --- closing ---
  // Slides the panel up, then runs the callback and clears. Ignored while
  // a close runs or without a menu.
  static void close(std::function<void()> callback = nullptr);
  // The same, sliding out to the left.
  static void closeBack(std::function<void()> callback = nullptr);
  // Immediate teardown: no animation, sound or callback.
  static void clear();
  static void dismiss() { clear(); }
  // How a tracked texture is freed (tools and tests may wrap it).
  using TextureDisposer = std::function<void(fw::Texture&)>;
  static void setTextureDisposer(TextureDisposer disposer);

  // --- row picking and row actions ---
  static void onRowClicked(const MenuItemSpec& row);
  static int countRowActions(const std::vector<MenuFooterOption>& options);
  static int countRowActionsFor(const std::vector<MenuFooterOption>& options, int rowId);
  static const MenuFooterOption* findRowAction(const std::vector<MenuFooterOption>& options, int rowId);
  static void fillRowActions(int rowId);
  static void showRowActions(int rowId);
  static void hideRowActions();
  static bool isRowActionPaneShown();

  // --- section actions ---
  static void runFooterOption(const MenuFooterOption& option);
  static void submitInput(const MenuInputSpec& input);
  static void cancelInput(const MenuInputSpec& input);

  // --- widgets of the sections ---
  static std::shared_ptr<fw::ImageButton> newImageButton(const fw::TextureRegion& region);
  static std::shared_ptr<fw::TextButton> newTextButton(const std::optional<std::string>& text,
                                                       std::function<void()> onClick);
  static std::shared_ptr<fw::Actor> buildCaption(const std::optional<std::string>& text, int alignment);
  static std::shared_ptr<fw::Table> buildTextLine(const std::optional<std::string>& text, int style);
  static std::shared_ptr<fw::Table> buildSecondaryTextLine(const std::optional<std::string>& text, int style);
  static std::shared_ptr<fw::Table> buildDescription(const std::optional<std::string>& text, float height);
  static std::shared_ptr<fw::Table> buildFooterButton(const MenuFooterOption& option, float rowHeight);
  static std::shared_ptr<fw::Table> buildInputField(const GameMenuSpec& spec, float rowHeight);
  static std::shared_ptr<fw::Table> buildInputButtons(const MenuInputSpec& input, float rowHeight);
  static std::shared_ptr<fw::Table> buildRow(const MenuItemSpec& row, float rowHeight);
  static std::shared_ptr<fw::Table> buildColumnRow(const MenuItemSpec& row, float rowHeight, bool secondColumn,
                                                   bool thirdColumn);
  static std::shared_ptr<fw::Table> buildGridCell(const MenuItemSpec& row, float rowHeight, float cellSize);
  static std::shared_ptr<fw::Table> buildToggleRow(const MenuItemSpec& row, float height);
  static std::shared_ptr<fw::Table> buildSliderRow(const MenuItemSpec& row, float rowHeight);
  // A vertical scroll pane of the overlay's one style.
  static std::shared_ptr<fw::ScrollPane> newScrollPane(std::shared_ptr<fw::Actor> content);
  static void ensureScrollStyle();
  static void installKeyHandler(fw::Stage* stage, fw::Actor* actor, std::function<void()> action);
  static std::function<void()> onBackKey(std::shared_ptr<const GameMenuSpec> spec, bool hasCancel);
  static void finishClose(std::function<void()> callback);
  static void runCloseCallback(const std::function<void()>& callback, uint64_t shownMenu);
  // Fills the panel: the header bar, then the sections the menu description holds.
  static void buildSections(const GameMenuSpec& spec, std::shared_ptr<fw::Table> headerBar);
  // The rows as a list or a grid, beside the hidden row-action pane.
  static std::shared_ptr<fw::Stack> buildRowArea(const GameMenuSpec& spec);
  // Runs an answer, then closes when it asks to and its menu is still the
  // one shown (the action may have shown another).
  static void runThenClose(std::function<void()> action, bool closes);
  // The sizes of the menu on screen.
  static inline GameMenuLayout layout;

  // --- state of the menu on screen (null / unset without one) ---
  // The stage of the last show; never read after forgetStage.
  static inline const fw::Stage* stage = nullptr;
  // The menu description shown last (its settings size the icons), or null.
  static inline std::shared_ptr<const GameMenuSpec> currentSpec;
  static inline std::shared_ptr<fw::Group> root;
  static inline std::shared_ptr<fw::Image> backdrop;
  static inline std::shared_ptr<fw::Table> panel;
  static inline std::shared_ptr<fw::ImageButton> backButton;
  static inline std::shared_ptr<fw::TextField> inputField;
  static inline std::shared_ptr<fw::Table> columnHeader;
  static inline std::shared_ptr<fw::Table> rowListPane;
  static inline std::shared_ptr<fw::Table> rowActionPane;
  static inline std::shared_ptr<fw::Stack> rowStack;
  static inline std::shared_ptr<fw::Table> rowActionTable;
  static inline std::shared_ptr<fw::ScrollPane> rowListScroll;
  static inline std::shared_ptr<fw::Table> bottomBlock;
  static inline int selectedRowId = -1;
  static inline bool closing = false;
  // Counts shows: an action that showed another menu leaves that one alone.
  static inline uint64_t showCount = 0;
  static inline float lastRowHeight = 0;
  static inline float lastButtonHeight = 0;
  static inline std::shared_ptr<fw::Texture> scrollTrackTexture;
  static inline std::shared_ptr<fw::Texture> scrollKnobTexture;
  static inline std::shared_ptr<fw::ScrollPaneStyle> scrollPaneStyle;
  static inline bool compactLayout = false;
  // 1.3 in the compact layout, 1.0 otherwise.
  static inline float fontScale = 1.0f;
  // 12 in the compact layout, 8 otherwise.
  static inline float sidePadding = 8;
  // Textures to dispose when the menu goes (rendered creature icons).
  static inline std::vector<std::shared_ptr<fw::Texture>> trackedTextures;
  static inline std::shared_ptr<fw::Texture> whiteTexture;

  // --- rich text ---
  // A plain label when the text has no markup, else a table of one
  // horizontal group per line. alignment: 16 right and 1 centre are kept,
  // anything else is left; wrap breaks lines between words.
  static std::shared_ptr<fw::Actor> buildRichText(const std::optional<std::string>& text, int alignment, bool wrap);
  // The same at that font scale; fontScale is restored afterwards.
  static std::shared_ptr<fw::Actor> buildRichText(const std::optional<std::string>& text, int alignment, bool wrap,
                                                  float scale);
  static bool hasRichMarkup(const std::optional<std::string>& text);
  // Indexes count UTF-16 code units.
  static int iconIndexAt(const std::optional<std::string>& text, int i);
  static int numericCodeEnd(const std::optional<std::string>& text, int i);
  static bool isLargeIcon(int n);
  static float largeIconScale(int n);
  static std::string stripMarkup(const std::optional<std::string>& text);

  // --- icons and row backgrounds ---
  // Renders an outfit (settings, the eleven outfit values) into a texture;
  // none until outfit portraits can be drawn.
  using CreatureIconRenderer =
      std::function<std::shared_ptr<fw::Texture>(const ClientSettings* settings, const std::array<int, 11>& outfit)>;
  static void setCreatureIconRenderer(CreatureIconRenderer renderer);

  static std::shared_ptr<fw::Image> resolveIcon(std::optional<int> iconType, std::optional<int> iconId);
  static std::shared_ptr<fw::Image> buildCreatureIcon(const CreatureIconSpec* spec);
  static const fw::TextureRegion* spriteFirstFrame(const OutfitAnimationSet* set);
  static int opaqueRgb(int color);
  static fw::TextureRegion regionOf(const std::shared_ptr<fw::Texture>& texture);
  static float iconSizeFor(float size);
  static void addRowIcon(fw::Table& row, std::shared_ptr<fw::Image> image, float size);
  static std::shared_ptr<fw::NinePatchDrawable> rowBackground(int style, bool pressed);
  static void applyRowBackground(fw::Table& table, int style, bool pressed);

  static void ensureWhiteTexture();
  // Null is ignored.
  static void trackTexture(std::shared_ptr<fw::Texture> texture);

 private:
  static CreatureIconRenderer& creatureIconRenderer();
  static std::function<void()>& pinnedPopupHook();
  static TextureDisposer& textureDisposer();
};

}  // namespace velmar
