/*
 * Builds two views into one panel: a trade request with a countdown, and the two offers with item
 * details and buttons. Showing either stores its data, builds the view and keeps a rebuild
 * function, which a resize runs again on the same data. Each build starts with beginView, which
 * clears the panel, and ends with makeVisible, which measures, scales and centres it. Clicks on
 * items change only the local selection and redraw; button presses go to the listener as a menu id
 * and a code, and the offers change when the owner passes in new ones.
 */
#include "windows/TradeWindow.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "assets/Assets.h"
#include "framework/graphics/Align.h"
#include "framework/core/Application.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Image.h"
#include "framework/scene/Label.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "render/WhitePixel.h"
#include "ui/ClientUtilsUi.h"
#include "ui/GameMenuOverlay.h"
#include "ui/UiAssets.h"
#include "windows/ItemPicture.h"
#include "windows/TradeItemClickListener.h"
#include "windows/TradeOfferButtonListener.h"
#include "windows/TradeOptionListener.h"
#include "windows/TradeRequestButtonListener.h"
#include "windows/TradeRootGroup.h"
#include "windows/WindowDrawables.h"
#include "windows/WindowLayout.h"

namespace velmar {

const fw::Color TradeWindow::kAccept(0.45f, 0.95f, 0.45f, 1);
const fw::Color TradeWindow::kDecline(1.0f, 0.5f, 0.45f, 1);
const fw::Color TradeWindow::kNoRarity(0.22f, 0.19f, 0.14f, 1);

namespace {

const fw::Color kWhite(1, 1, 1, 1);
const fw::Color kGold(1.0f, 0.8f, 0.2f, 1);
const fw::Color kNotice(1, 0.9f, 0.6f, 1);
const fw::Color kBronze(0.85f, 0.6f, 0.35f, 1);
const fw::Color kNote(0.75f, 0.85f, 1.0f, 1);
const fw::Color kChipOn(0.18f, 0.55f, 0.2f, 1);
const fw::Color kChipOff(0.25f, 0.22f, 0.18f, 1);

std::shared_ptr<fw::Label> label(const std::string& text, const fw::Color& colour, float scale, bool wrap = false,
                                 int alignment = fw::Align::left) {
  auto l = ClientUtilsUi::newLabel(text, colour, wrap, alignment);
  l->setFontScale(scale);
  return l;
}

// Full case mapping: a name keeps its letters in every script.
std::string upperCase(const std::string& text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.toUpper(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

// A failed load gives null instead of an exception, and the request header is then built without
// an icon.
std::shared_ptr<fw::Texture> tradeIcon() {
  try {
    return Assets::getTexture("pack1/tile_button_chat-trade_active_175.png");
  } catch (const std::exception&) {
    return nullptr;
  }
}

float baseLineHeight() {
  auto font = Assets::getUiFont();
  return font ? font->getLineHeight() : 16.0f;
}

}  // namespace

// Ranks 1 to 4 have their own colours; 0 and values outside that range get the dark kNoRarity,
// which also frames empty cells.
fw::Color TradeWindow::rarityColour(int rarity) {
  switch (rarity) {
    case 1: return fw::Color(0.72f, 0.74f, 0.78f, 1);
    case 2: return fw::Color(0.30f, 0.62f, 1.0f, 1);
    case 3: return kGold;
    case 4: return fw::Color(1.0f, 0.28f, 0.28f, 1);
    default: return kNoRarity;
  }
}

// Text scale grows with the panel, from 1 at a width of 620: 400 would give 0.65 and is raised to
// 0.85, 2000 would give 3.2 and is cut to 2.6.
float TradeWindow::scaleFor(float panelWidth) { return std::min(2.6f, std::max(0.85f, panelWidth / 620.0f)); }

// The panel is made once and kept for the window's life; the views only replace what is inside it.
TradeWindow::TradeWindow(fw::Stage& stage, std::unique_ptr<TradeOptionListener> listener)
    : stage_(stage), listener_(std::move(listener)) {
  content_ = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::menuPanelPatch()));
}

// Clearing the flag stops a rebuild that is already posted from using this window. The root has to
// leave the stage because it holds a reference to the window and uses it in act.
TradeWindow::~TradeWindow() {
  *alive_ = false;
  if (root_) root_->remove();
}

// Null until a view has been shown for the first time; hiding keeps the root and only makes it
// invisible.
fw::Actor* TradeWindow::root() const { return root_.get(); }

// The countdown starts here and not in buildRequestView, so a rebuild after a resize goes on with
// the seconds that are left.
void TradeWindow::showRequest(const std::string& partnerName, const std::string& text) {
  requestName_ = partnerName;
  requestText_ = text;
  secondsLeft_ = kRequestSeconds;
  buildRequestView();
  rebuild_ = [this] { buildRequestView(); };
}

// The stage flag has to be set before setOffers, which builds the view at once and takes headings,
// buttons and chip texts from it.
void TradeWindow::refreshOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                                const std::string& status) {
  confirmStage_ = false;
  setOffers(title, own, partner, status);
  rebuild_ = [this] { buildOfferView(); };
}

void TradeWindow::showOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                             const std::string& status) {
  confirmStage_ = true;
  setOffers(title, own, partner, status);
  rebuild_ = [this] { buildOfferView(); };
}

void TradeWindow::setOffers(const std::string& title, const TradeOffer& own, const TradeOffer& partner,
                            const std::string& status) {
  // The same item in the new offers stays selected: in its own cell when
  // that still holds it, else the last cell that does.
  const std::optional<TradeItem> shown = selectedItem() != nullptr ? std::optional(*selectedItem()) : std::nullopt;
  // The slot is kept beside a copy of the item, because selectedItem points into the offers that
  // are replaced next.
  const std::optional<ItemSlot> before = selected_;
  own_ = own;
  partner_ = partner;
  selected_.reset();
  if (shown) {
    // A shown item implies a slot, so before holds a value here. If the new list is shorter than
    // the old index, itemAt gives null and the search below runs.
    if (const TradeItem* same = itemAt(*before); same != nullptr && *same == *shown) {
      selected_ = before;
    } else {
      // The own side is searched first and later matches overwrite earlier ones: an item now at
      // own 1 and partner 0 ends up selected at partner 0. With no match the selection stays
      // empty.
      for (bool side : {true, false}) {
        const TradeOffer& offer = side ? own_ : partner_;
        for (size_t i = 0; i < offer.items.size(); ++i) {
          if (offer.items[i] == *shown) selected_ = ItemSlot{side, i};
        }
      }
    }
  }
  title_ = title;
  status_ = status;
  buildOfferView();
}

// Sends nothing to the listener. The rebuild function stays set, but open_ being false keeps a
// posted rebuild from bringing the window back.
void TradeWindow::hide() {
  content_->clearActions();
  open_ = false;
  if (root_) root_->setVisible(false);
  content_->clearChildren();
  countdown_.reset();
}

// Dropping the actions ends the countdown of an earlier request view; otherwise its last tick
// would hide the offer view that replaced it.
void TradeWindow::beginView() {
  content_->clearChildren();
  content_->clearActions();
  countdown_.reset();
  open_ = true;
}

// Must run after the view's content is complete, since it measures that content. It creates the
// root on first use and puts it back on the stage if it has been taken off.
void TradeWindow::makeVisible(float panelWidth) {
  const float width = stage_.getWidth();
  const float height = stage_.getHeight();
  if (!root_) {
    root_ = std::make_shared<TradeRootGroup>(*this);
    root_->addActor(content_);
  }
  if (root_->getStage() != &stage_) stage_.addActor(root_);
  // Records the stage size this layout fits and forgets the posted size, so that a later resize
  // can post a rebuild again.
  layoutWidth_ = width;
  layoutHeight_ = height;
  postedWidth_ = postedHeight_ = -1;
  content_->pack();
  const float prefHeight = content_->getPrefHeight();
  content_->setSize(panelWidth, prefHeight);
  content_->validate();
  // Only shrinks, never enlarges. On a 1000 by 500 stage, a panel 760 wide and 600 high gets
  // min(1, 0.78, 1.29) = 0.78, which makes it 470 high with 15 left above and below.
  const float scale = std::min({1.0f, 0.94f * height / prefHeight, 0.98f * width / panelWidth});
  content_->setTransform(scale < 1);
  // With the origin at the lower left corner the panel shrinks towards its position, so the
  // centring below uses the scaled width and height.
  content_->setOrigin(0, 0);
  content_->setScale(scale);
  content_->setPosition((width - panelWidth * scale) / 2, (height - prefHeight * scale) / 2);
  root_->setSize(width, height);
  root_->setVisible(true);
  root_->toFront();
}

std::shared_ptr<fw::Table> TradeWindow::button(const std::string& text, const fw::Color& colour, float scale,
                                               float padY, float padX, std::shared_ptr<fw::EventListener> listener) {
  auto b = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::headerPatch()));
  b->add(label(text, colour, scale, false, fw::Align::center));
  b->pad(padY, padX, padY, padX);
  // The table itself takes touches, so the padding around the text belongs to the button too.
  b->setTouchable(fw::Touchable::enabled);
  b->addListener(std::move(listener));
  return b;
}

void TradeWindow::buildRequestView() {
  beginView();
  const float width = stage_.getWidth();
  const bool compact = WindowLayout::isCompact();
  // A compact layout takes 86 percent of the stage width. Otherwise it is 60 percent up to 520: a
  // width of 800 gives 480, and 1000 gives 520.
  const float panel = compact ? 0.86f * width : std::min(0.6f * width, 520.0f);
  const float inner = panel - 20;
  const float k = scaleFor(panel);

  auto header = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::headerPatch()));
  if (auto icon = tradeIcon()) {
    header->add(std::make_shared<fw::Image>(icon, fw::Scaling::fit)).size(30 * k).padLeft(10);
  }
  header->add(label("Trade Request", kWhite, 1.05f * k)).pad(8).expandX();
  content_->add(header).growX().padBottom(10);
  content_->row();

  auto nameBox = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::listItemHighlightedPatch()));
  nameBox->add(label(requestName_, kGold, 1.35f * k, false, fw::Align::center)).padTop(10);
  nameBox->row();
  if (!requestText_.empty()) {
    nameBox->add(label(requestText_, fw::Color::LIGHT_GRAY, 0.8f * k, false, fw::Align::center)).padBottom(4);
    nameBox->row();
  }
  nameBox->add(label("wants to trade with you", kWhite, 0.9f * k, false, fw::Align::center)).padBottom(10);
  content_->add(nameBox).width(inner);
  content_->row();

  content_->add(label("You both choose what to give. Nothing moves until you both agree and then both confirm.",
                      fw::Color::LIGHT_GRAY, 0.72f * k, true, fw::Align::center))
      .width(inner)
      .padTop(10);
  content_->row();

  countdown_ = label("Expires in " + std::to_string(secondsLeft_) + "s", kNotice, 0.76f * k, false, fw::Align::center);
  content_->add(countdown_).padTop(8);
  content_->row();

  auto buttons = std::make_shared<fw::Table>();
  // The lower bounds keep buttons large enough to hit on narrow panels: a width of 300 would give
  // 7.5 and 18 and gets 10 and 22, while 520 gives 13 and 31.2.
  const float padY = std::max(10.0f, 0.025f * panel);
  const float padX = std::max(22.0f, 0.06f * panel);
  buttons->add(button("ACCEPT", kAccept, 0.95f * k, padY, padX, std::make_shared<TradeRequestButtonListener>(*this, 1)))
      .pad(8);
  buttons->add(button("DECLINE", kDecline, 0.95f * k, padY, padX, std::make_shared<TradeRequestButtonListener>(*this, 6)))
      .pad(8);
  content_->add(buttons).padTop(8).padBottom(10);

  // One tick a second, as many as there are seconds left, so a rebuild at 12 seconds queues 12
  // ticks. The lower bound of 1 keeps the repeat count positive.
  content_->addAction(fw::Actions::repeat(
      std::max(1, secondsLeft_), fw::Actions::delay(1.0f, fw::Actions::run([this] { tick(); }))));
  makeVisible(panel);
}

// Going from 2 to 1 changes the text; going from 1 to 0 hides the window without telling the
// listener, so expiry sends no decline.
void TradeWindow::tick() {
  --secondsLeft_;
  if (secondsLeft_ <= 0) {
    hide();
  } else if (countdown_) {
    countdown_->setText("Expires in " + std::to_string(secondsLeft_) + "s");
  }
}

// Ends the countdown, so that tick does not hide the window after the player has answered.
void TradeWindow::pressRequestButton(int code) {
  // The window waits for the server's next menu as it is.
  content_->clearActions();
  if (listener_) listener_->option(kRequestMenu, code);
}

// The same code goes to a different menu at each stage: 1 agrees on the offers menu and confirms
// on the confirm menu. The view does not change here; the waiting texts appear once new offers
// arrive with accepted set.
void TradeWindow::pressOfferButton(int code) {
  if (listener_) listener_->option(confirmStage_ ? kConfirmMenu : kOffersMenu, code);
}

// A second click on the selected item clears the selection, and so does a click on an empty cell,
// which passes no slot. The slot refers to a member of the clicked cell's listener, so it is used
// before the rebuild drops that cell.
void TradeWindow::clickItem(const std::optional<ItemSlot>& slot) {
  selected_ = selected_ == slot ? std::nullopt : slot;
  buildOfferView();
}

// The pointer leads into the stored offers and holds only until they are replaced. An index past
// the end gives null.
const TradeItem* TradeWindow::itemAt(const ItemSlot& slot) const {
  const std::vector<TradeItem>& items = slot.own ? own_.items : partner_.items;
  return slot.index < items.size() ? &items[slot.index] : nullptr;
}

const TradeItem* TradeWindow::selectedItem() const { return selected_ ? itemAt(*selected_) : nullptr; }

void TradeWindow::buildOfferView() {
  beginView();
  const float width = stage_.getWidth();
  const float height = stage_.getHeight();
  const bool compact = WindowLayout::isCompact();
  const float panel = compact ? (width > height ? 0.8f * width : 0.92f * width) : std::min(0.85f * width, 760.0f);
  // The stage's shape alone decides whether the panels are stacked, not the compact flag, so a
  // tall desktop window stacks them too.
  stacked_ = height > width;
  const float largestCell = compact ? 120.0f : 74.0f;
  const float column = stacked_ ? panel - 20 : (panel - 30) / 2;
  // Fits four cells in a row, each with 3 of padding on both sides; the four has to match half of
  // kShownItems, where offerPanel breaks the row. A 760 panel side by side has columns of 365,
  // giving 81.25, cut to 74; a compact stacked 368 panel has 348 and gives 77.
  const float cell = std::min(largestCell, (column - 16) / 4 - 6);
  const float inner = panel - 20;
  const float k = scaleFor(panel);

  auto header = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::headerPatch()));
  header->add(label(title_, kWhite, 1.0f * k)).pad(8);
  // The content has two columns for the side by side panels, so each full-width row spans both.
  content_->add(header).colspan(2).growX().padBottom(6);
  content_->row();

  const std::string partnerHeading = confirmStage_ ? "YOU RECEIVE" : upperCase(partner_.name) + " GIVES";
  auto ownPanel = offerPanel(own_, "YOU GIVE", true, cell, k);
  auto partnerPanel = offerPanel(partner_, partnerHeading, false, cell, k);
  if (stacked_) {
    content_->add(partnerPanel).colspan(2).width(column).padLeft(10).padRight(10);
    content_->row();
    content_->add(ownPanel).colspan(2).width(column).padLeft(10).padRight(10).padTop(6);
  } else {
    // Both panels align at the top, since a note can make one of them taller than the other.
    content_->add(ownPanel).width(column).padLeft(10).top();
    content_->add(partnerPanel).width(column).padLeft(10).padRight(10).top();
  }
  content_->row();

  content_->add(detailsBox(inner, cell, k, compact)).colspan(2).width(inner).padTop(8);
  content_->row();

  if (!status_.empty()) {
    // At the confirm stage the status is larger and in the decline colour, so that it stands out
    // before the final step.
    auto status = confirmStage_ ? label(status_, kDecline, 0.82f * k, true) : label(status_, kNotice, 0.74f * k, true);
    content_->add(status).colspan(2).width(inner).padTop(6);
    content_->row();
  }

  const float padY = std::max(9.0f, 0.016f * panel);
  const float padX = std::max(14.0f, 0.03f * panel);
  auto offerButton = [&](const std::string& text, const fw::Color& colour, int code) {
    return button(text, colour, 0.84f * k, padY, padX, std::make_shared<TradeOfferButtonListener>(*this, code));
  };
  if (confirmStage_) {
    auto row = std::make_shared<fw::Table>();
    // After the player has confirmed, only the text and colour change: the button stays active and
    // still sends code 1. The agree button below works the same way.
    row->add(own_.accepted ? offerButton("CONFIRMED - waiting", fw::Color::LIGHT_GRAY, 1)
                           : offerButton("CONFIRM TRADE", kAccept, 1))
        .pad(6);
    row->add(offerButton("Back to offers", kWhite, 6)).pad(6);
    content_->add(row).colspan(2).padTop(8).padBottom(10);
  } else {
    auto first = std::make_shared<fw::Table>();
    first->add(offerButton("Add item", kWhite, 3)).pad(4);
    first->add(offerButton("Gold", kGold, 4)).pad(4);
    first->add(offerButton("Bronze", kBronze, 5)).pad(4);
    first->add(offerButton("Clear", fw::Color::LIGHT_GRAY, 7)).pad(4);
    content_->add(first).colspan(2).padTop(8);
    content_->row();
    auto second = std::make_shared<fw::Table>();
    second->add(own_.accepted ? offerButton("AGREED - waiting", fw::Color::LIGHT_GRAY, 1)
                              : offerButton("AGREE", kAccept, 1))
        .pad(6);
    second->add(offerButton("Cancel", kDecline, 6)).pad(6);
    content_->add(second).colspan(2).padTop(2).padBottom(10);
  }
  makeVisible(panel);
}

std::shared_ptr<fw::Table> TradeWindow::offerPanel(const TradeOffer& offer, const std::string& heading, bool own,
                                                   float cell, float k) {
  auto panel = std::make_shared<fw::Table>(
      WindowDrawables::patch(own ? UiAssets::listItemPatch() : UiAssets::listItemHighlightedPatch()));

  auto headingRow = std::make_shared<fw::Table>();
  headingRow->add(label(heading, kWhite, 0.82f * k)).left().expandX();
  auto chip = std::make_shared<fw::Table>(WindowDrawables::solid(offer.accepted ? kChipOn : kChipOff));
  const std::string chipText = offer.accepted ? (confirmStage_ ? "CONFIRMED" : "AGREED") : "not yet";
  chip->add(label(chipText, offer.accepted ? kWhite : fw::Color::LIGHT_GRAY, 0.66f * k)).pad(3, 8, 3, 8);
  headingRow->add(chip).right();
  panel->add(headingRow).growX().padTop(6).padLeft(8).padRight(8).padBottom(4);
  panel->row();

  auto grid = std::make_shared<fw::Table>();
  // The number of cells is fixed, so the panel keeps its size as items come and go. Missing items
  // become empty cells, and items beyond kShownItems get no cell.
  for (size_t i = 0; i < kShownItems; ++i) {
    const TradeItem* item = i < offer.items.size() ? &offer.items[i] : nullptr;
    grid->add(itemCell(item, ItemSlot{own, i}, cell, k)).size(cell).pad(3);
    if (i == kShownItems / 2 - 1) grid->row();
  }
  panel->add(grid).padTop(2).padLeft(6).padRight(6).padBottom(4);
  panel->row();

  // One fixed height for rich text and plain lines keeps the amounts of both panels level. A font
  // line of 16 at scale 1 gives about 18.1.
  const float lineHeight = baseLineHeight() * 0.78f * k * 1.45f;
  auto amounts = std::make_shared<fw::Table>();
  auto amountLine = [&](const std::optional<std::string>& text, const std::string& name) {
    std::shared_ptr<fw::Actor> line;
    // An absent amount and an empty one look the same: the name with a dash, as in "Gold: -".
    if (text && !text->empty()) {
      line = GameMenuOverlay::buildRichText(*text, fw::Align::left, false, 0.78f * k);
    } else {
      line = label(name + ": -", fw::Color::GRAY, 0.74f * k);
    }
    amounts->add(line).left().expandX().height(lineHeight);
    amounts->row();
  };
  amountLine(offer.goldText, "Gold");
  amountLine(offer.bronzeText, "Bronze");
  if (offer.note && !offer.note->empty()) {
    amounts->add(label(*offer.note, kNote, 0.72f * k)).left().expandX().height(lineHeight);
    amounts->row();
  }
  panel->add(amounts).growX().padTop(4).padLeft(10).padRight(10).padBottom(10);
  return panel;
}

std::shared_ptr<fw::Table> TradeWindow::itemCell(const TradeItem* item, ItemSlot slot, float cell, float k) {
  // An empty cell is not drawn as selected, even if its slot equals the selection.
  const bool selected = item != nullptr && selected_ == slot;
  const int rarity = item != nullptr ? item->rarity : 0;
  auto frame = std::make_shared<fw::Table>(WindowDrawables::solid(selected ? kWhite : rarityColour(rarity)));
  frame->pad(rarity > 0 ? 3.0f : 2.0f);
  auto inner = std::make_shared<fw::Table>(WindowDrawables::gridCell(selected));
  inner->pad(2);
  // The 10 covers the frame's 3 and the inner padding's 2 on both sides, so a cell of 74 holds a
  // picture of 64. Without a rarity the frame is 2 wide and 2 units stay free.
  const float picture = cell - 10;
  if (item == nullptr) {
    inner->add().size(picture);
    inner->getColor().a = 0.45f;
  } else if (auto region = ItemPicture::of(item->itemId)) {
    inner->add(std::make_shared<fw::Image>(*region, fw::Scaling::fit)).size(picture);
  } else {
    inner->add(label("?", fw::Color::GRAY, 0.9f * k, false, fw::Align::center)).size(picture);
  }
  frame->add(inner).grow();
  frame->setTouchable(fw::Touchable::enabled);
  // An empty cell still listens, but without a slot, so clicking it clears the selection.
  frame->addListener(std::make_shared<TradeItemClickListener>(
      *this, item != nullptr ? std::optional<ItemSlot>(slot) : std::nullopt));
  return frame;
}

std::shared_ptr<fw::Table> TradeWindow::detailsBox(float inner, float cell, float k, bool compact) {
  auto box = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::listItemPatch()));
  const TradeItem* selected = selectedItem();
  if (selected == nullptr) {
    box->add(label("Tap an item to see its rarity and stats.", fw::Color::LIGHT_GRAY, 0.72f * k, true))
        .width(inner - 24)
        .pad(8)
        .left();
    return box;
  }
  // Slightly larger than a grid cell, up to a limit: 60 gives 69, while 74 would give 85.1 and is
  // cut to 84 when not compact.
  const float side = std::min(1.15f * cell, compact ? 130.0f : 84.0f);
  auto frame = std::make_shared<fw::Table>(WindowDrawables::solid(rarityColour(selected->rarity)));
  frame->pad(selected->rarity == 0 ? 2.0f : 3.0f);
  auto picture = std::make_shared<fw::Table>(WindowDrawables::gridCell(false));
  if (auto region = ItemPicture::of(selected->itemId)) {
    picture->add(std::make_shared<fw::Image>(*region, fw::Scaling::fit)).size(side - 12).pad(3);
  } else {
    // The space is kept when there is no picture, so the frame and the text beside it do not move.
    picture->add().size(side - 12).pad(3);
  }
  frame->add(picture).grow();
  box->add(frame).size(side).pad(8).top();
  std::string text = selected->text;
  if (!selected->source.empty()) text += "\nFrom: " + selected->source;
  // The width leaves room for the picture and the padding of both cells, 32 in all, with 8 to
  // spare: an inner width of 740 and a side of 84 leave 616 for the text.
  box->add(GameMenuOverlay::buildRichText(text, fw::Align::left, true, 0.78f * k))
      .width(inner - side - 40)
      .pad(8)
      .top()
      .left();
  return box;
}

// Runs from the root's act, so it has to be cheap: it returns at once while the stage still has
// the size of the last layout.
void TradeWindow::rebuildIfResized() {
  if (!rebuild_) return;
  const float width = stage_.getWidth();
  const float height = stage_.getHeight();
  if (width == layoutWidth_ && height == layoutHeight_) return;
  // Posts one rebuild for each new size; without this check, every act before the posted call runs
  // would add another.
  if (width == postedWidth_ && height == postedHeight_) return;
  if (!fw::Application::hasCurrent()) return;
  postedWidth_ = width;
  postedHeight_ = height;
  std::weak_ptr<bool> alive = alive_;
  // The rebuild is posted because it replaces the panel's children and actions, which should not
  // happen while the stage is walking its actors.
  fw::Application::current().postRunnable([this, alive] {
    auto token = alive.lock();
    // By the time this runs the window may be destroyed or hidden, so the token is checked before
    // any member is read.
    if (!token || !*token || !open_ || !rebuild_) return;
    rebuild_();
  });
}

}  // namespace velmar
