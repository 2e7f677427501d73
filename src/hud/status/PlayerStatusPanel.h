#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace fw {
class Image;
class ImageButton;
class Label;
class Stage;
class Texture;
class TextureRegion;
}  // namespace fw

namespace velmar {

class ClientSettings;

// The player's status panel: the portrait button with its press highlight,
// the health, mana and experience bars with their texts and the level.
// Keeps the values the server last sent.
class PlayerStatusPanel {
 public:
  static constexpr float kBarWidth = 105;
  static constexpr float kHealthHeight = 14;
  static constexpr float kManaHeight = 14;
  static constexpr float kExperienceHeight = 6;
  static constexpr float kGrowSeconds = 0.1f;
  static constexpr int kPortraitIconId = 528;

  // Adds the actors to the stage in drawing order; betweenHighlightAndPortrait
  // adds what draws between the two (the timer column). onPortraitClick runs
  // when the portrait is clicked.
  PlayerStatusPanel(fw::Stage& stage, ClientSettings& settings, const std::function<void()>& betweenHighlightAndPortrait,
                    std::function<void()> onPortraitClick);
  PlayerStatusPanel(const PlayerStatusPanel&) = delete;
  PlayerStatusPanel& operator=(const PlayerStatusPanel&) = delete;

  // Bars cut from their textures, "current/maximum" texts.
  void setHealth(int32_t current, int32_t maximum);
  void setMana(int32_t current, int32_t maximum);
  // Bars scaled to the stored maximum (health grows over 0.1 s); texts by
  // the percent setting.
  void setCurrentHealth(int32_t current);
  void setCurrentMana(int32_t current);
  // The health and mana texts again, by the percent setting.
  void showBarTexts() { setTexts(true); }
  // The mana bar greys out while a cooldown runs.
  void setManaCooldown(int32_t value);
  // The bars and texts of a whole stats message (the stored cooldown flag
  // stays as it is).
  void applyStats(int32_t health, int32_t maxHealth, int32_t mana, int32_t maxMana, int32_t manaCooldown);
  // Grows over 0.1 s, shrinks at once.
  void setExperience(int64_t experience, int64_t nextExperience);
  void setLevelLabel(int32_t level);
  void setLevelFromStats(int32_t level);
  // Makes the region the portrait's face and size.
  void setPortrait(const fw::TextureRegion& region);

  // The desktop places: the bars relative to the background's lower-left.
  void placeBars();

  fw::ImageButton* portrait() const { return portrait_.get(); }
  fw::Image* highlight() const { return highlight_.get(); }
  fw::Image* background() const { return background_.get(); }
  fw::Image* greyUnderlay() const { return greyUnderlay_.get(); }
  fw::Image* healthBar() const { return healthBar_.get(); }
  fw::Image* manaBar() const { return manaBar_.get(); }
  fw::Image* experienceBar() const { return experienceBar_.get(); }
  fw::Label* healthText() const { return healthText_.get(); }
  fw::Label* manaText() const { return manaText_.get(); }
  fw::Label* experienceText() const { return experienceText_.get(); }
  fw::Label* levelLabel() const { return levelLabel_.get(); }
  int32_t fullLevel() const { return fullLevel_; }
  bool isManaCoolingDown() const { return manaCooldown_; }

 private:
  void cutBar(fw::Image& bar, const std::shared_ptr<fw::Texture>& texture, float height, int32_t current,
              int32_t maximum);
  const std::shared_ptr<fw::Texture>& manaTexture(bool coolingDown) const;
  void setTexts(bool bySetting);

  ClientSettings& settings_;
  int32_t health_ = 0;
  int32_t maxHealth_ = 1;
  int32_t mana_ = 0;
  int32_t maxMana_ = 1;
  bool manaCooldown_ = false;
  int32_t fullLevel_ = 0;

  std::shared_ptr<fw::Texture> healthTexture_;
  std::shared_ptr<fw::Texture> manaTexture_;
  std::shared_ptr<fw::Texture> greyTexture_;
  std::shared_ptr<fw::Texture> experienceTexture_;
  std::shared_ptr<fw::Texture> portraitFallback_;
  std::shared_ptr<fw::Image> highlight_;
  std::shared_ptr<fw::ImageButton> portrait_;
  std::shared_ptr<fw::Image> background_;
  std::shared_ptr<fw::Image> greyUnderlay_;
  std::shared_ptr<fw::Image> healthBar_;
  std::shared_ptr<fw::Image> manaBar_;
  std::shared_ptr<fw::Label> healthText_;
  std::shared_ptr<fw::Label> manaText_;
  std::shared_ptr<fw::Image> experienceBar_;
  std::shared_ptr<fw::Label> experienceText_;
  std::shared_ptr<fw::Label> levelLabel_;
};

}  // namespace velmar
