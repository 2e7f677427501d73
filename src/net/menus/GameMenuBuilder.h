/*
 * Collects one menu description through chained calls and hands it out as a shared, read-only
 * GameMenuSpec. The calls all work towards the one draft held in spec_, and build ends the chain.
 * Callbacks passed in travel with the spec and run later, when the player acts, so whatever they
 * capture must live as long as the menu can be used.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/menus/GameMenuSpec.h"

namespace velmar {

class ClientSettings;

// Fluent builder of a GameMenuSpec. Setters replace earlier values; every
// operation but build returns the builder. The settings' tile size decides
// the row height (1.5 tiles, at least 44; 64 without settings).
class GameMenuBuilder {
 public:
  using Action = std::function<void()>;
  using Text = std::optional<std::string>;

  // Lower bound of the row height: a tile of 32 gives 48 and stands, while a tile of 24 gives 36
  // and is raised to 44.
  static constexpr float kMinRowHeight = 44.0f;
  // GameMenuSpec repeats this number as its own default, so change both together.
  static constexpr float kDefaultBackdropAlpha = 0.55f;

  explicit GameMenuBuilder(const ClientSettings* settings = nullptr);

  GameMenuBuilder& setTitle(Text title);
  GameMenuBuilder& setDescription(Text description);
  GameMenuBuilder& setHeader(Text first, Text second, Text third);
  GameMenuBuilder& setGridLayout(bool grid);
  GameMenuBuilder& setColumns(int columns);
  GameMenuBuilder& setTopStrip(bool topStrip);
  GameMenuBuilder& setBackdropAlpha(float alpha);
  GameMenuBuilder& setRowActionsForAllRows(bool allRows);
  GameMenuBuilder& setOnBack(Action action);
  GameMenuBuilder& setOnClose(Action action);
  GameMenuBuilder& setCloseButtonVisible(bool visible);
  GameMenuBuilder& hideCloseButton();
  GameMenuBuilder& addTextLine(Text text, int style);
  GameMenuBuilder& addSecondaryTextLine(Text text, int style);
  GameMenuBuilder& addIconRow(int id, int kind, Text text, int iconType, int iconId, Action action);
  GameMenuBuilder& addIconRowKeepOpen(int id, int kind, Text text, int iconType, int iconId, Action action);
  GameMenuBuilder& addTextRow(int id, int kind, Text text1, Text text2, Text text3, Action action);
  GameMenuBuilder& addIconTextRow(int id, int kind, Text text1, Text text2, Text text3, int iconType, int iconId,
                                  Action action);
  GameMenuBuilder& addIconTextRowKeepOpen(int id, int kind, Text text1, Text text2, Text text3, int iconType,
                                          int iconId, Action action);
  GameMenuBuilder& addCreatureIconRow(int id, int kind, Text text1, Text text2, Text text3,
                                      const CreatureIconSpec& icon, Action action);
  // The state is a plain value fixed when the row is added, whereas a slider row takes a supplier
  // that can be asked again for the current number.
  GameMenuBuilder& addToggleRow(int id, Text text, bool state, Consumer<bool> onToggle);
  GameMenuBuilder& addSliderRow(int id, Text text, float min, float max, float step, Supplier<float> value,
                                Consumer<float> onChange, Action onRelease);
  GameMenuBuilder& addFooterOption(int id, Text label, Action action);
  GameMenuBuilder& addRowAction(int id, Text label, Action action);
  GameMenuBuilder& setInputField(Text label, int tag, int maxLength, bool password, bool multiLine, Text defaultText,
                                 Action onSubmit);
  GameMenuBuilder& setConfirmButtons(Text confirmText, Text cancelText, Action onConfirm, Action onCancel);

  // Const, so building leaves the draft as it was.
  std::shared_ptr<const GameMenuSpec> build() const;

 private:
  // Private, so callers can add rows only through the typed add methods above.
  GameMenuBuilder& addRow(MenuItemSpec row);

  // Held by value: a copied builder carries its own draft, and changes to the copy do not reach
  // the original.
  GameMenuSpec spec_;
};

}  // namespace velmar
