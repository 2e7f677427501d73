/*
 * Builds the status panel's actors and turns health, mana, experience and level values into bar
 * widths and texts. Health, mana and their maximums are stored, so a later call can change one
 * value against the last maximum or rebuild the texts after the percent setting changes. Bars are
 * sized in two ways: cutBar crops a texture to the texture's own scale, while the other setters
 * work against kBarWidth. placeBars reads the background's position and width, so the background
 * has to be placed first.
 */
#include "hud/status/PlayerStatusPanel.h"

#include <optional>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "core/ClientSettings.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "hud/status/PortraitPressListener.h"
#include "hud/status/StatusFormulas.h"
#include "hud/status/TextureSize.h"
#include "ui/ClientUtilsUi.h"

namespace velmar {

namespace {

std::shared_ptr<fw::Image> addImage(fw::Stage& stage, std::shared_ptr<fw::Texture> texture) {
  auto image = std::make_shared<fw::Image>(std::move(texture));
  stage.addActor(image);
  return image;
}

std::shared_ptr<fw::Label> addText(fw::Stage& stage, const std::string& text) {
  auto label = ClientUtilsUi::newLabel(text, fw::Color(1, 1, 1, 1), false, fw::Align::center);
  stage.addActor(label);
  return label;
}

std::shared_ptr<fw::Drawable> wholeTexture(const std::shared_ptr<fw::Texture>& texture) {
  // A texture that did not load gives a null drawable instead of a region over nothing.
  return texture ? std::make_shared<fw::TextureRegionDrawable>(fw::TextureRegion(texture)) : nullptr;
}

}  // namespace

PlayerStatusPanel::PlayerStatusPanel(fw::Stage& stage, ClientSettings& settings,
                                     const std::function<void()>& betweenHighlightAndPortrait,
                                     std::function<void()> onPortraitClick)
    : settings_(settings),
      healthTexture_(Assets::getStatusBarHealth()),
      manaTexture_(Assets::getStatusBarMana()),
      greyTexture_(Assets::getStatusBarGrey()),
      experienceTexture_(Assets::getStatusBarXp()) {
  highlight_ = std::make_shared<fw::Image>(Assets::getGridCellActive());
  highlight_->setVisible(false);
  highlight_->setTouchable(fw::Touchable::disabled);
  stage.addActor(highlight_);

  // Actors added later draw on top, so whatever the callback adds lands above the highlight and
  // below the portrait. An empty callback is skipped.
  if (betweenHighlightAndPortrait) betweenHighlightAndPortrait();

  std::optional<fw::TextureRegion> face;
  if (std::shared_ptr<IconLoader> icons = Assets::getIconLoader()) {
    if (const IconAnimation* icon = icons->getIcon(kPortraitIconId)) {
      if (const fw::TextureRegion* frame = icon->getFrameAt(0)) face = *frame;
    }
  }
  // Reached when the loader, the icon or its first frame is missing. A translucent white 32 x 32
  // square then stands in, so the portrait still has a size and can be clicked.
  if (!face) {
    fw::Pixmap pixmap(32, 32);
    pixmap.setColor(1, 1, 1, 0.3f);
    pixmap.fill();
    portraitFallback_ = std::make_shared<fw::Texture>(pixmap);
    face = fw::TextureRegion(portraitFallback_);
  }
  auto drawable = std::make_shared<fw::TextureRegionDrawable>(*face);
  // Both button states share one drawable, so a press does not change the face itself.
  portrait_ = std::make_shared<fw::ImageButton>(drawable, drawable);
  portrait_->setSize(static_cast<float>(face->getRegionWidth()), static_cast<float>(face->getRegionHeight()));
  portrait_->addListener(std::make_shared<PortraitPressListener>(*portrait_, *highlight_, std::move(onPortraitClick)));
  stage.addActor(portrait_);

  std::shared_ptr<fw::Texture> background = Assets::getPlayerStatusBackground();
  background_ = addImage(stage, background);
  background_->setSize(TextureSize::width(background), TextureSize::height(background));
  // Added before the health bar, so it lies behind it.
  greyUnderlay_ = addImage(stage, greyTexture_);
  greyUnderlay_->setVisible(false);
  healthBar_ = addImage(stage, healthTexture_);
  healthBar_->setSize(TextureSize::width(healthTexture_), TextureSize::height(healthTexture_));
  manaBar_ = addImage(stage, manaTexture_);
  manaBar_->setSize(TextureSize::width(manaTexture_), TextureSize::height(manaTexture_));
  healthText_ = addText(stage, "0/0");
  manaText_ = addText(stage, "0/0");
  experienceBar_ = addImage(stage, experienceTexture_);
  experienceText_ = addText(stage, "0/0");
  levelLabel_ = addText(stage, "1");
  // Centred by the layout pass.
  levelLabel_->setAlignment(fw::Align::left);
}

void PlayerStatusPanel::placeBars() {
  const float bx = background_->getX();
  const float by = background_->getY();
  // Measured from the background's bottom, experience spans 10 to 16, mana 21 to 35 and health 40
  // to 54, so the bars never overlap. The underlay and the health text share the health bar's
  // rectangle.
  greyUnderlay_->setBounds(bx + 6, by + 40, kBarWidth, kHealthHeight);
  healthBar_->setPosition(bx + 6, by + 40);
  // Only the height is set here; the bar's width carries its value and belongs to the setters.
  healthBar_->setHeight(kHealthHeight);
  healthText_->setBounds(bx + 6, by + 40, kBarWidth, kHealthHeight);
  healthText_->setAlignment(fw::Align::center);
  manaBar_->setPosition(bx + 6, by + 21);
  manaBar_->setHeight(kManaHeight);
  manaText_->setBounds(bx + 6, by + 21, kBarWidth, kManaHeight);
  manaText_->setAlignment(fw::Align::center);
  experienceBar_->setPosition(bx + 6, by + 10);
  experienceBar_->setHeight(kExperienceHeight);
  experienceText_->setVisible(false);
  levelLabel_->setPosition(bx + 111, by + 40);
  // The level takes the space right of the bars, from 6 + 105 = 111 to the background's right
  // edge.
  levelLabel_->setWidth(background_->getWidth() - 111);
  levelLabel_->setAlignment(fw::Align::center);
}

const std::shared_ptr<fw::Texture>& PlayerStatusPanel::manaTexture(bool coolingDown) const {
  return coolingDown ? greyTexture_ : manaTexture_;
}

void PlayerStatusPanel::cutBar(fw::Image& bar, const std::shared_ptr<fw::Texture>& texture, float height,
                               int32_t current, int32_t maximum) {
  // Without a texture the bar keeps its present drawable and size.
  if (!texture) return;
  const int32_t width = StatusFormulas::barWidth(TextureSize::width(texture), current, maximum);
  // The region and the actor get the same width, so a lower value cuts off the texture's right end
  // instead of squeezing the picture.
  bar.setDrawable(std::make_shared<fw::TextureRegionDrawable>(
      fw::TextureRegion(texture, 0, 0, width, static_cast<int>(height))));
  bar.setSize(static_cast<float>(width), height);
}

void PlayerStatusPanel::setTexts(bool bySetting) {
  // Passing false forces the plain form whatever the setting says.
  const bool percent = bySetting && settings_.isHpMpShownAsPercent();
  healthText_->setText(StatusFormulas::barText(health_, maxHealth_, percent));
  manaText_->setText(StatusFormulas::barText(mana_, maxMana_, percent));
}

void PlayerStatusPanel::setHealth(int32_t current, int32_t maximum) {
  health_ = current;
  maxHealth_ = maximum;
  // A growth started by setCurrentHealth would otherwise go on resizing the bar after this cut.
  healthBar_->clearActions();
  cutBar(*healthBar_, healthTexture_, TextureSize::height(healthTexture_), current, maximum);
  healthText_->setText(StatusFormulas::barText(health_, maxHealth_, false));
}

void PlayerStatusPanel::setMana(int32_t current, int32_t maximum) {
  mana_ = current;
  maxMana_ = maximum;
  manaBar_->clearActions();
  // The texture follows the stored cooldown flag, but the height comes from the normal mana
  // texture either way, so greying does not change the bar's height.
  cutBar(*manaBar_, manaTexture(manaCooldown_), TextureSize::height(manaTexture_), current, maximum);
  manaText_->setText(StatusFormulas::barText(mana_, maxMana_, false));
}

void PlayerStatusPanel::setCurrentHealth(int32_t current) {
  // Uses the maximum stored by setHealth or applyStats, which is 1 until one of them has run.
  const int32_t width = StatusFormulas::barWidth(kBarWidth, current, maxHealth_);
  healthBar_->clearActions();
  // Only the actor's size is animated; its drawable stays as last set. The text below changes at
  // once, ahead of the bar.
  healthBar_->addAction(fw::Actions::sizeTo(static_cast<float>(width), kHealthHeight, kGrowSeconds));
  health_ = current;
  healthText_->setText(StatusFormulas::barText(health_, maxHealth_, settings_.isHpMpShownAsPercent()));
}

void PlayerStatusPanel::setCurrentMana(int32_t current) {
  mana_ = current;
  const int32_t width = StatusFormulas::barWidth(kBarWidth, current, maxMana_);
  manaBar_->clearActions();
  // Unlike health, mana jumps to its new width without an animation.
  manaBar_->setSize(static_cast<float>(width), kManaHeight);
  manaText_->setText(StatusFormulas::barText(mana_, maxMana_, settings_.isHpMpShownAsPercent()));
}

void PlayerStatusPanel::setManaCooldown(int32_t value) {
  // Only the sign of the value matters: above 0 is cooling down, 0 or less is not. The flag is
  // kept so that a later setMana picks the same texture.
  manaCooldown_ = value > 0;
  // Puts in the whole texture rather than a cut one, so the size set next has to carry the mana
  // value.
  manaBar_->setDrawable(wholeTexture(manaTexture(manaCooldown_)));
  manaBar_->setSize(static_cast<float>(StatusFormulas::barWidth(kBarWidth, mana_, maxMana_)), kManaHeight);
}

void PlayerStatusPanel::applyStats(int32_t health, int32_t maxHealth, int32_t mana, int32_t maxMana,
                                   int32_t manaCooldown) {
  health_ = health;
  maxHealth_ = maxHealth;
  mana_ = mana;
  maxMana_ = maxMana;
  cutBar(*healthBar_, healthTexture_, TextureSize::height(healthTexture_), health, maxHealth);
  // The texture follows this message's cooldown, not the stored flag, so a later setMana may
  // choose the other one.
  cutBar(*manaBar_, manaTexture(manaCooldown >= 1), TextureSize::height(manaTexture_), mana, maxMana);
  // Runs last because it reads the four stored values rather than the arguments.
  setTexts(true);
}

void PlayerStatusPanel::setExperience(int64_t experience, int64_t nextExperience) {
  const float width =
      static_cast<float>(StatusFormulas::experienceBarWidth(experience, nextExperience, kBarWidth));
  experienceBar_->clearActions();
  // Compares with the width drawn now, which may be partway through a growth just cancelled. From
  // 40, a new width of 60 is animated and one of 20 is set at once; an equal width only has its
  // height restored.
  if (width > experienceBar_->getWidth()) {
    experienceBar_->addAction(fw::Actions::sizeTo(width, kExperienceHeight, kGrowSeconds));
  } else if (width < experienceBar_->getWidth()) {
    experienceBar_->setSize(width, kExperienceHeight);
  } else {
    experienceBar_->setHeight(kExperienceHeight);
  }
}

void PlayerStatusPanel::setLevelLabel(int32_t level) {
  fullLevel_ = level;
  levelLabel_->setText(std::to_string(level));
}

void PlayerStatusPanel::setLevelFromStats(int32_t level) {
  // The formula gets the last full level as well as the new one and returns two numbers: one to
  // remember and one to display, which need not be equal.
  const StatusFormulas::LevelShown shown = StatusFormulas::levelFromStats(fullLevel_, level);
  fullLevel_ = shown.fullLevel;
  levelLabel_->setText(std::to_string(shown.shown));
}

void PlayerStatusPanel::setPortrait(const fw::TextureRegion& region) {
  auto drawable = std::make_shared<fw::TextureRegionDrawable>(region);
  fw::ImageButtonStyle& style = portrait_->getStyle();
  // Both states are replaced together; otherwise the old face would come back while the button is
  // pressed.
  style.imageUp = drawable;
  style.imageDown = drawable;
  // The button takes the region's size, so a larger face also widens the area that can be clicked.
  portrait_->setSize(static_cast<float>(region.getRegionWidth()), static_cast<float>(region.getRegionHeight()));
}

}  // namespace velmar
