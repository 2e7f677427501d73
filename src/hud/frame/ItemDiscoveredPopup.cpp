/*
 * Shows one card at a time with a picture, a name and rich text, on an overlay group kept above
 * the rest of the stage. showPopup drops the previous card, makes sure the overlay belongs to the
 * given stage, builds and places the new card, then attaches the actions that fade it and keep it
 * on top. A name that starts with the marker makes the card pinned and for a while suppresses
 * unpinned cards of the same name. The state is static and outlives any stage, so forgetStage has
 * to release the actors of a stage that goes away.
 */
#include "hud/frame/ItemDiscoveredPopup.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "assets/IconLoader.h"
#include "assets/ItemLoader.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegion.h"
#include "framework/graphics/Viewport.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "hud/frame/CardCloseListener.h"
#include "ui/RichText.h"
#include "ui/UiAssets.h"

namespace velmar {

// The one popup's state, shared by all the static methods. No lock guards it, so calls belong on
// the thread that runs the stage.
struct ItemDiscoveredPopup::State {
  std::shared_ptr<fw::Table> card;
  std::shared_ptr<fw::Group> overlay;
  // The stage the overlay was made on; compared only, never followed.
  const fw::Stage* overlayStage = nullptr;
  std::optional<std::string> lastPinnedName;
  // Monotonic: a clock change must not lengthen or cut the window.
  int64_t pinnedUntilNanos = 0;
  // Describes the last popup shown and is not cleared when its card goes, so bringPinnedToFront
  // checks the card as well.
  bool pinned = false;
};

ItemDiscoveredPopup::State& ItemDiscoveredPopup::state() {
  static State s;
  return s;
}

namespace {

// 64-bit, so that the pin duration in nanoseconds does not overflow an int.
constexpr int64_t kNanosPerMilli = 1'000'000;

// Filter and wrap belong to the texture, so the change affects every region cut from the same one.
void useCrispSampling(const fw::TextureRegion& region) {
  if (const auto& texture = region.getTexture()) {
    texture->setFilter(fw::TextureFilter::Nearest, fw::TextureFilter::Nearest);
    texture->setWrap(fw::TextureWrap::ClampToEdge, fw::TextureWrap::ClampToEdge);
  }
}

// Only the icon kind reads the icon loader; any other kind is looked up as an item. The result is
// the first frame, or null when the loader or the id is missing, and the card then has no picture
// column.
const fw::TextureRegion* pictureFor(int id, int kind) {
  if (kind == ItemDiscoveredPopup::kIconPictureKind) {
    auto icons = Assets::getIconLoader();
    const IconAnimation* icon = icons ? icons->getIcon(id) : nullptr;
    return icon ? icon->getFrameAt(0) : nullptr;
  }
  auto items = Assets::getItemLoader();
  const ItemAnimation* item = items ? items->getItem(id) : nullptr;
  return item ? item->getFrameAt(0) : nullptr;
}

bool isTouchDevice() { return fw::Application::hasCurrent() && fw::Application::current().isMobile(); }

// The window's shorter side divided by 512, kept between 1 and 3.5: 1024 pixels give 2, 400 give 1
// and 2048 give 3.5. It needs a current application, which isTouchDevice has already checked.
float touchScale() {
  const auto& app = fw::Application::current();
  const float side = static_cast<float>(std::min(app.getWidth(), app.getHeight()));
  return std::clamp(side * 0.125f * 0.015625f, 1.0f, 3.5f);
}

std::shared_ptr<fw::Label> plainLabel(const std::string& text, const fw::LabelStyle& style) {
  auto label = std::make_shared<fw::Label>(text, style);
  label->setWrap(false);
  return label;
}

}  // namespace

void ItemDiscoveredPopup::show(fw::Stage& stage, int pictureId, int pictureKind, const std::string& name,
                               const std::string& rightText, const std::string& description,
                               const ClientSettings& settings) {
  showPopup(stage, pictureId, pictureKind, name, rightText, description, settings, false);
}

void ItemDiscoveredPopup::showPopup(fw::Stage& stage, int pictureId, int pictureKind, const std::string& rawName,
                                    const std::string& rightText, const std::string& description,
                                    const ClientSettings& settings, bool tapToClose) {
  State& s = state();
  std::string name = rawName;
  // The marker is only a signal and is cut off before the name is stored or shown, so a later
  // unpinned popup compares equal to the bare name.
  const bool pinned = !name.empty() && name.front() == kPinnedMarker;
  const int64_t now = fw::Time::nanoTime();
  if (pinned) {
    name.erase(0, 1);
    s.lastPinnedName = name;
    s.pinnedUntilNanos = now + kPinnedMillis * kNanosPerMilli;
  } else if (s.lastPinnedName && *s.lastPinnedName == name && s.pinnedUntilNanos > now) {
    // Returns before anything is touched, so the card on screen stays as it is. A popup with
    // another name passes and replaces even a pinned card, but the pin window for the old name
    // keeps running.
    return;
  }
  s.pinned = pinned;

  if (s.card) {
    s.card->remove();
    s.card.reset();
  }
  ensureOverlay(stage);

  const bool touch = isTouchDevice();
  // Used twice: to divide the minimum text width below and to scale the finished card. It may
  // still shrink once the card's width is known.
  float scale = touch ? touchScale() : 1.0f;

  fw::LabelStyle style(Assets::getUiFont(), fw::Color(1, 1, 1, 1));
  const float lineHeight = style.font ? style.font->getLineHeight() : 16.0f;

  const fw::TextureRegion* picture = pictureFor(pictureId, pictureKind);
  if (picture) useCrispSampling(*picture);

  const float stageWidth = stage.getViewport().getWorldWidth();
  const float stageHeight = stage.getViewport().getWorldHeight();
  const float shorter = std::min(stageWidth, stageHeight);
  const float widthShare = touch ? 0.8f : 0.35f;

  auto card = std::make_shared<fw::Table>();
  card->setTransform(touch);
  if (auto patch = UiAssets::smallBoxPatch()) card->setBackground(std::make_shared<fw::NinePatchDrawable>(patch));
  card->pad(6);
  card->setTouchable(fw::Touchable::disabled);

  if (pinned) {
    auto title = plainLabel(kPinnedTitle, fw::LabelStyle(style.font, fw::Color(1, 0.85f, 0.2f, 1)));
    title->setFontScale(1.12f);
    title->setAlignment(fw::Align::center);
    card->add(title).colspan(2).center().padBottom(4);
    card->row();
  }

  const float tile = static_cast<float>(settings.getTileSize());
  if (picture) {
    // Without upscaling, a picture smaller than the tile keeps its own size and is centred in the
    // tile-sized cell.
    fw::Vector2 fitted = fitSize(static_cast<float>(picture->getRegionWidth()),
                                 static_cast<float>(picture->getRegionHeight()), tile, tile, false);
    auto image = std::make_shared<fw::Image>(*picture, fw::Scaling::stretch);
    image->setSize(fitted.x, fitted.y);
    auto frame = std::make_shared<fw::Table>();
    frame->add(image).size(fitted.x, fitted.y).center();
    fw::Cell& cell = card->add(frame).width(tile).height(tile).padRight(8);
    if (pinned) {
      cell.top();
    } else {
      cell.expandY().center();
    }
  }

  // Divided by the scale because the whole card is enlarged later: on touch, a shorter side of
  // 1000 at scale 2 gives 400 here and 800 on screen. Eight line heights are the lower limit.
  const float minTextWidth = std::max(shorter * widthShare / scale, 8 * lineHeight);
  auto text = std::make_shared<fw::Table>();
  auto nameLabel = plainLabel(name, style);
  nameLabel->setAlignment(fw::Align::left);
  text->add(nameLabel).expandX().left();
  if (!rightText.empty()) text->add(buildRichLine(rightText, style, lineHeight)).right().padRight(4);
  text->row();
  if (description.empty()) {
    // An empty cell carries the minimum width, so a card without a description is not narrower
    // than one with it.
    text->add().colspan(2).minWidth(minTextWidth);
    text->row();
  } else {
    size_t start = 0;
    bool first = true;
    // Splits at line feeds. Empty pieces add no row, so "a\n\nb" gives two rows, and the <= lets a
    // trailing line feed end in one empty piece that is skipped.
    while (start <= description.size()) {
      size_t end = description.find('\n', start);
      if (end == std::string::npos) end = description.size();
      std::string_view piece(description.data() + start, end - start);
      if (!piece.empty()) {
        text->add(buildRichLine(piece, style, lineHeight)).colspan(2).minWidth(minTextWidth).left().padTop(
            first ? 6.0f : 5.0f);
        text->row();
      }
      first = false;
      start = end + 1;
    }
  }
  fw::Cell& textCell = card->add(text).expandY();
  if (pinned) {
    textCell.top();
  } else {
    textCell.center();
  }
  card->row();
  card->pack();
  // Keeps the card at least one tile high, after pack has set its natural size.
  if (card->getHeight() < tile) card->setHeight(tile);

  if (touch) {
    card->setTransform(true);
    // Leaves 10 units at each side: on a stage 400 wide, a card of 300 at scale 2 would take 600,
    // so the scale drops to 380 / 300 and the card starts at x = 10.
    if (stageWidth - 20 < card->getWidth() * scale) scale = (stageWidth - 20) / card->getWidth();
    // Scaling from the lower left corner makes the position below the corner of the scaled card.
    card->setOrigin(0, 0);
    card->setScale(scale);
    card->setPosition((stageWidth - card->getWidth() * scale) / 2,
                      std::max(10.0f, stageHeight / 2 - card->getHeight() * scale / 2));
  } else {
    card->setPosition((stageWidth - card->getWidth()) / 2 - 63, (stageHeight - card->getHeight()) / 2 - 90);
  }

  // Starts invisible, since the fade-in raises the alpha from here.
  card->getColor().a = 0;
  s.overlay->addActor(card);
  s.overlay->toFront();
  card->toFront();
  s.card = card;

  // The card owns its actions, so a strong reference in their lambdas would form a cycle and keep
  // the card alive.
  std::weak_ptr<fw::Table> weak = card;
  std::shared_ptr<fw::Action> life;
  if (tapToClose) {
    card->row();
    auto close = plainLabel(kCloseText, fw::LabelStyle(style.font, fw::Color::valueOf("FFDD55")));
    close->setAlignment(fw::Align::center);
    card->add(close).colspan(2).center().padTop(6);
    // A disabled parent would hide the card from touches, so the overlay has to be enabled along
    // with it.
    s.overlay->setTouchable(fw::Touchable::enabled);
    card->setTouchable(fw::Touchable::enabled);
    card->addListener(std::make_shared<CardCloseListener>(card.get()));
    // Only the fade-in: this card has no timer and stays until it is tapped, replaced or its stage
    // is forgotten.
    life = fw::Actions::fadeIn(0.05f);
  } else {
    // Visible for about 4.4 seconds in all; the last step removes the card once it has faded out.
    life = fw::Actions::sequence(fw::Actions::fadeIn(0.05f), fw::Actions::delay(4.0f), fw::Actions::fadeOut(0.35f),
                                 fw::Actions::run([weak] {
                                   if (auto c = weak.lock()) removePopup(c.get());
                                 }));
  }
  // Runs beside the fade and repeats for as long as the card is acted on, so actors added to the
  // stage later do not stay above it.
  card->addAction(fw::Actions::parallel(life, fw::Actions::forever(fw::Actions::run([weak] {
                                          if (auto c = weak.lock()) keepOnTop(c.get());
                                        }))));
}

void ItemDiscoveredPopup::bringPinnedToFront() {
  State& s = state();
  if (!s.overlay || !s.card || !s.pinned || !s.overlay->getStage()) return;
  s.overlay->toFront();
}

void ItemDiscoveredPopup::ensureOverlay(fw::Stage& stage) {
  State& s = state();
  // Also true for an overlay that was taken off its stage, since its stage is then null; a new one
  // is made in both cases.
  if (s.overlay && s.overlay->getStage() != &stage) {
    s.overlay->remove();
    s.overlay.reset();
  }
  if (!s.overlay) {
    s.overlay = std::make_shared<fw::Group>();
    s.overlay->setName(kOverlayName);
    s.overlay->setTransform(false);
    s.overlay->setTouchable(fw::Touchable::disabled);
    stage.addActor(s.overlay);
    s.overlayStage = &stage;
  }
  s.overlay->toFront();
}

void ItemDiscoveredPopup::forgetStage(const fw::Stage* stage) {
  State& s = state();
  if (!stage) return;
  // The recorded pointer still matches when the overlay has already been detached and no longer
  // reports a stage.
  if (s.card && (s.card->getStage() == stage || (s.overlay && s.overlayStage == stage))) {
    s.card->remove();
    s.card.reset();
  }
  if (s.overlay && s.overlayStage == stage) {
    s.overlay->remove();
    s.overlay.reset();
    s.overlayStage = nullptr;
  }
}

// Maps a code to a number from 0 to kIconCodes - 1, or to -1 when it lies outside that range,
// which buildRichLine treats as ordinary text.
int ItemDiscoveredPopup::iconNumberOf(char16_t code) {
  const int n = static_cast<int>(code) - kFirstIconCode;
  return n >= 0 && n < kIconCodes ? n : -1;
}

// Numbers run through two tables in sequence: those below kSymbolIcons index the symbols, and the
// rest start again at 0 in the skill icons. Null when the index is past the table or the region
// has no texture.
const fw::TextureRegion* ItemDiscoveredPopup::iconRegion(int number) {
  if (number < 0) return nullptr;
  const auto& table = number < kSymbolIcons ? UiAssets::symbolIcons() : UiAssets::skillIcons();
  const size_t index = static_cast<size_t>(number < kSymbolIcons ? number : number - kSymbolIcons);
  if (index >= table.size()) return nullptr;
  const fw::TextureRegion& region = table[index];
  return region.getTexture() ? &region : nullptr;
}

std::shared_ptr<fw::Table> ItemDiscoveredPopup::buildRichLine(std::string_view utf8, const fw::LabelStyle& style,
                                                              float lineHeight) {
  auto line = std::make_shared<fw::Table>();
  line->align(fw::Align::top | fw::Align::left);
  if (utf8.empty()) return line;
  const std::u16string text = fw::TextUtil::toUtf16(utf8);
  std::u16string pending;
  // Turns the text gathered so far into one label, so that text and icons enter the row in reading
  // order.
  auto flush = [&] {
    if (pending.empty()) return;
    line->add(plainLabel(fw::TextUtil::fromUtf16(pending), style)).left();
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    // An icon is marked by three units, 0xEE, 0x80 and its code. An incomplete marker or an
    // unknown code falls through and is kept as text, one unit at a time.
    const int number = i + 2 < text.size() && text[i] == 0xEE && text[i + 1] == 0x80 ? iconNumberOf(text[i + 2]) : -1;
    if (number < 0) {
      pending.push_back(text[i]);
      ++i;
      continue;
    }
    flush();
    if (const fw::TextureRegion* region = iconRegion(number)) {
      useCrispSampling(*region);
      const float side = lineHeight * (isSizedIconCode(number) ? iconSizeFactor(number) : 1.0f);
      auto image = std::make_shared<fw::Image>(*region, fw::Scaling::fit);
      line->add(image).size(side, side).padRight(number < kSymbolIcons ? 2.0f : 5.0f).left();
    }
    // The marker is skipped even when its icon has no region, so its units never show as text.
    i += 3;
  }
  flush();
  return line;
}

// Keeps the proportions, rounds to whole units and never returns less than 1 for a valid size: 64
// x 32 into 32 x 32 gives 32 x 16, and 100 x 1 gives 32 x 1. An empty source gives 0 x 0.
fw::Vector2 ItemDiscoveredPopup::fitSize(float width, float height, float maxWidth, float maxHeight, bool upscale) {
  if (width <= 0 || height <= 0) return {0, 0};
  float k = std::min(maxWidth / width, maxHeight / height);
  if (!upscale) k = std::min(1.0f, k);
  return {std::max(1.0f, std::round(k * width)), std::max(1.0f, std::round(k * height))};
}

void ItemDiscoveredPopup::removePopup(fw::Actor* card) {
  if (!card) return;
  State& s = state();
  // Holds the card until the end of the call, because remove may drop the stage's reference while
  // the card's own action is running.
  auto keep = card->shared_from_this();
  card->remove();
  // A newer card may already be current, and removing an old one must not clear it.
  if (s.card.get() == card) s.card.reset();
}

// The overlay rises among the stage's actors first, then the card within its parent. A card
// already removed has no parent and is left alone.
void ItemDiscoveredPopup::keepOnTop(fw::Actor* card) {
  State& s = state();
  if (s.overlay && s.overlay->getStage()) s.overlay->toFront();
  if (card && card->hasParent()) card->toFront();
}

bool ItemDiscoveredPopup::isSizedIconCode(int number) { return RichText::isLargeIcon(number); }

float ItemDiscoveredPopup::iconSizeFactor(int number) { return RichText::largeIconScale(number); }

fw::Table* ItemDiscoveredPopup::currentCard() { return state().card.get(); }

fw::Group* ItemDiscoveredPopup::overlayGroup() { return state().overlay.get(); }

bool ItemDiscoveredPopup::isPinned() { return state().pinned; }

}  // namespace velmar
