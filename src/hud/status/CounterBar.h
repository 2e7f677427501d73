#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace fw {
class Actor;
class Image;
class Label;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

// The row of three framed counters and the account-tier icon centred above
// the status panel.
class CounterBar {
 public:
  static constexpr float kFrameWidth = 60.75f;
  static constexpr float kFrameHeight = 19.44f;
  static constexpr float kIconSize = 12.96f;
  static constexpr float kGap = 2;
  static constexpr std::array<int, 3> kSymbolIcons{13, 17, 27};

  // Adds the bar to the stage.
  explicit CounterBar(fw::Stage& stage);

  // index 0..2 (A, B, C); compact text ("1k", "2M").
  void setCounter(int index, int64_t value);
  // An icon of the status-symbol sheet; none (or one the sheet lacks)
  // clears and hides the tier icon.
  void setTierIcon(std::optional<int> iconIndex);
  // Centred on the stage, just under the top of the status background when
  // there is one.
  void layout(float stageWidth, float stageHeight, const fw::Actor* statusBackground);

  fw::Table* table() const { return table_.get(); }
  fw::Label* counterLabel(int index) const;
  fw::Image* tierIcon() const { return tierIcon_.get(); }

 private:
  std::shared_ptr<fw::Table> table_;
  std::array<std::shared_ptr<fw::Label>, 3> labels_;
  std::shared_ptr<fw::Image> tierIcon_;
};

}  // namespace velmar
