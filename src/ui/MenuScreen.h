#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Screen.h"
#include "ui/MenuScreenLayout.h"
#include "ui/StageScreen.h"

namespace fw {
class Batch;
class Container;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

class ClientSettings;
class MenuEntry;
class SliderEntry;

// A full-screen list menu: a centred panel with a header (back button and
// title), an optional subtitle, a scrolling list of entries and a column of
// bottom buttons. It slides in from the right, slides out when its back
// button is pressed and is rebuilt when the device turns.
class MenuScreen : public fw::ScreenAdapter, public StageScreen {
 public:
  // entries: plain, toggle and other entries of the list; bottomEntries: the
  // back entry (labelled with the translation of "id_back"), sliders (shown
  // at the end of the list) and the bottom buttons. alignment: of the entry
  // labels (framework alignment bits).
  MenuScreen(ClientSettings& settings, std::string title, std::optional<std::string> subtitle,
             std::vector<std::shared_ptr<MenuEntry>> entries, std::vector<std::shared_ptr<MenuEntry>> bottomEntries,
             int alignment);
  // The same drawing through the given batch instead of a new sprite batch.
  MenuScreen(ClientSettings& settings, std::string title, std::optional<std::string> subtitle,
             std::vector<std::shared_ptr<MenuEntry>> entries, std::vector<std::shared_ptr<MenuEntry>> bottomEntries,
             int alignment, std::shared_ptr<fw::Batch> batch);
  ~MenuScreen() override;

  fw::Stage& getStage() override { return *stage_; }

  void render(float delta) override;
  void resize(int width, int height) override;
  void dispose() override;

  // Slides the panel out to the right, then runs `then`; once only.
  void slideOut(std::function<void()> then);

  const std::vector<std::shared_ptr<MenuEntry>>& getEntries() const { return entries_; }
  const std::shared_ptr<MenuEntry>& getBackEntry() const { return backEntry_; }
  const std::vector<std::shared_ptr<SliderEntry>>& getSliderEntries() const { return sliderEntries_; }
  const std::vector<std::shared_ptr<MenuEntry>>& getButtonEntries() const { return buttonEntries_; }
  fw::Container& getContainer() const { return *container_; }
  fw::Table& getPanel() const { return *panel_; }
  bool isPortrait() const { return portrait_; }
  bool isClosing() const { return closing_; }

  static constexpr float kSlideSeconds = 0.3f;

 private:
  void updateOrientation();
  std::shared_ptr<fw::Table> buildPanel();
  std::shared_ptr<fw::Table> buildSliderRow(const std::shared_ptr<SliderEntry>& entry, const MenuScreenLayout& m);
  void layoutPanel(bool animate);
  bool isConfirmEntry(const MenuEntry& entry) const;
  std::string language() const;

  ClientSettings& settings_;
  std::string title_;
  std::optional<std::string> subtitle_;
  std::vector<std::shared_ptr<MenuEntry>> entries_;
  int alignment_;
  std::shared_ptr<MenuEntry> backEntry_;
  std::vector<std::shared_ptr<SliderEntry>> sliderEntries_;
  std::vector<std::shared_ptr<MenuEntry>> buttonEntries_;
  std::shared_ptr<fw::Batch> batch_;
  std::unique_ptr<fw::Stage> stage_;
  std::shared_ptr<fw::Container> container_;
  std::shared_ptr<fw::Table> panel_;
  bool portrait_ = false;
  bool slidIn_ = false;
  bool closing_ = false;
};

}  // namespace velmar
