/*
 * Shows a conversation over the whole stage: a title bar, a scrolling text box and a scrolling
 * list of answers. show makes the window and build lays it out; update later refills the same
 * widgets. Presses only report to the callbacks through choose and requestClose. The window leaves
 * through close, which slides it away and then runs finish; while closing_ is set, updates and
 * presses are ignored.
 */
#include "windows/NpcDialogWindow.h"

#include <algorithm>

#include "assets/Assets.h"
#include "core/ClientSettings.h"
#include "core/ClientUtils.h"
#include "framework/graphics/Align.h"
#include "framework/core/Application.h"
#include "framework/core/TextUtil.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/Interpolation.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Actions.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/ScrollPaneStyle.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextButton.h"
#include "render/WhitePixel.h"
#include "ui/BackdropTouchBlocker.h"
#include "ui/ClientUtilsUi.h"
#include "ui/MenuKeyListener.h"
#include "ui/UiAssets.h"
#include "windows/InlineIconText.h"
#include "windows/WindowDrawables.h"
#include "windows/WindowFrame.h"
#include "ui/MenuButtonClickListener.h"

namespace velmar {

namespace {

const fw::Color kWhite(1, 1, 1, 1);

// A portrait stage gets the mobile layout on any platform, for example 1080 by 1920 in a desktop
// window. Without a current application the shape alone decides, and a square stage then counts as
// desktop.
bool mobileFor(const fw::Stage& stage) {
  if (fw::Application::hasCurrent() && fw::isMobile(fw::Application::current().getType())) return true;
  return stage.getHeight() > stage.getWidth();
}

// The close picture, or a white pixel where the catalogue has none.
std::shared_ptr<fw::Drawable> closeDrawable() {
  if (auto texture = UiAssets::closeButtonTexture()) return std::make_shared<fw::TextureRegionDrawable>(texture);
  return std::make_shared<fw::TextureRegionDrawable>(WhitePixel::region());
}

}  // namespace

NpcDialogWindow::NpcDialogWindow(const ClientSettings& settings, std::function<void()> closeRequest,
                                 std::function<void(int)> replyConsumer, std::function<void()> onClosed)
    : settings_(settings),
      closeRequest_(std::move(closeRequest)),
      replyConsumer_(std::move(replyConsumer)),
      onClosed_(std::move(onClosed)) {}

std::shared_ptr<NpcDialogWindow> NpcDialogWindow::show(fw::Stage& stage, const ClientSettings& settings,
                                                       const std::string& npcName,
                                                       const std::vector<std::string>& textLines,
                                                       const std::vector<std::string>& replies,
                                                       std::function<void()> closeRequest,
                                                       std::function<void(int)> replyConsumer,
                                                       std::function<void()> onClosed) {
  // Building is a second step because it calls weak_from_this and, through close,
  // shared_from_this. Both need a shared_ptr owner, which does not exist yet inside the
  // constructor.
  auto window = std::make_shared<NpcDialogWindow>(settings, std::move(closeRequest), std::move(replyConsumer),
                                                  std::move(onClosed));
  window->build(stage, npcName, textLines, replies);
  return window;
}

void NpcDialogWindow::build(fw::Stage& stage, const std::string& npcName, const std::vector<std::string>& textLines,
                            const std::vector<std::string>& replies) {
  close();
  mobileLayout_ = mobileFor(stage);
  fontScale_ = mobileLayout_ ? 1.6f : 1.0f;
  const float width = stage.getWidth();
  const float height = stage.getHeight();

  root_ = std::make_shared<fw::Group>();
  root_->setSize(width, height);
  root_->setTouchable(fw::Touchable::enabled);
  stage.addActor(root_);
  root_->toFront();

  backdrop_ = WindowFrame::addBackdrop(*root_, width, height);

  const float panelWidth = width * (mobileLayout_ ? 0.98f : 0.5f);
  const float panelHeight = height * (mobileLayout_ ? 0.85f : 0.8f);
  const float pad = mobileLayout_ ? 20.0f : 10.0f;
  const float bar = std::max(ClientUtils::compactUiSize(&settings_), mobileLayout_ ? 80.0f : 32.0f);
  // What remains for the two scroll areas after the title bar, the padding and the two gaps of 8.
  // On a desktop stage of 1920 by 1080 the panel is 864 high; with a bar of 32 this leaves 864 -
  // 32 - 20 - 16 = 796, of which the text gets 517.4 and the answers 278.6.
  const float available = panelHeight - bar - 2 * pad - 16;

  panel_ = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::menuPanelPatch()));
  panel_->setTouchable(fw::Touchable::enabled);
  panel_->pad(pad);
  panel_->top();
  root_->addActor(panel_);

  panel_->add(buildTitleBar(bar)).growX().height(bar);
  panel_->row();

  auto textBox = std::make_shared<fw::Table>(WindowDrawables::patch(Assets::getConversationBackdrop()));
  textBox->pad(mobileLayout_ ? 15.0f : 10.0f);
  linesTable_ = std::make_shared<fw::Table>();
  linesTable_->top();
  textBox->add(WindowFrame::scrollPane(linesTable_, false)).grow();
  panel_->add(textBox).growX().height(available * (mobileLayout_ ? 0.45f : 0.65f)).padTop(8);
  panel_->row();

  repliesTable_ = std::make_shared<fw::Table>();
  repliesTable_->top().left();
  panel_->add(WindowFrame::scrollPane(repliesTable_, false)).growX().height(available * (mobileLayout_ ? 0.55f : 0.35f)).padTop(8);

  setName(npcName);
  fillLines(textLines);
  fillReplies(replies);
  panel_->pack();
  // pack gives the panel its preferred size, so the intended size is set after it, and validate
  // lays the children out before the slide starts.
  panel_->setSize(panelWidth, panelHeight);
  panel_->validate();

  WindowFrame::slideIn(*panel_, width, height);

  // The window holds the root and the root holds this listener, so a shared pointer here would
  // form a ring that keeps both alive. With the weak one, a late key press does nothing once the
  // window is gone.
  auto self = weak_from_this();
  root_->addListener(std::make_shared<MenuKeyListener>([self] {
    if (auto window = self.lock()) window->requestClose();
  }));
  stage.setKeyboardFocus(root_.get());
}

std::shared_ptr<fw::Table> NpcDialogWindow::buildTitleBar(float bar) {
  auto title = std::make_shared<fw::Table>(WindowDrawables::patch(UiAssets::headerPatch()));
  // An empty square as wide as the close button balances it, so the name is centred on the bar and
  // not on the space left of the button.
  auto spacer = std::make_shared<fw::Actor>();
  spacer->setTouchable(fw::Touchable::disabled);
  title->add(spacer).size(bar, bar).left().padLeft(-5);

  nameLabel_ = ClientUtilsUi::newLabel(std::string(), kWhite, false, fw::Align::center);
  title->add(nameLabel_).expandX().fillX().height(bar);

  auto close = std::make_shared<fw::ImageButton>(closeDrawable());
  close->getImageCell().size(0.85f * bar).pad(0);
  auto self = weak_from_this();
  close->addListener(std::make_shared<MenuButtonClickListener>([self] {
    if (auto window = self.lock()) window->requestClose();
  }));
  title->add(close).size(bar, bar).right().padRight(-5);
  title->setHeight(bar);
  return title;
}

void NpcDialogWindow::setName(const std::string& npcName) {
  if (!nameLabel_) return;
  Assets::setLabelText(nameLabel_.get(), npcName);
  nameLabel_->setWrap(false);
  nameLabel_->setAlignment(fw::Align::center);
  nameLabel_->setFontScale(fontScale_);
}

void NpcDialogWindow::fillLines(const std::vector<std::string>& textLines) {
  linesTable_->clearChildren();
  for (const std::string& line : textLines) {
    // Spoken lines lose their icons and show gaps as blanks; only answers get the row with
    // pictures.
    auto label = ClientUtilsUi::newLabel(InlineIconText::plainLine(line), kWhite, true, fw::Align::center);
    label->setFontScale(fontScale_);
    linesTable_->add(label).growX().padBottom(mobileLayout_ ? 12.0f : 6.0f);
    linesTable_->row();
  }
  linesTable_->invalidateHierarchy();
}

void NpcDialogWindow::fillReplies(const std::vector<std::string>& replies) {
  repliesTable_->clearChildren();
  for (size_t i = 0; i < replies.size(); ++i) {
    // Answers are numbered from 1 in list order, because 0 is kept for the farewell below. Two
    // replies give 1, 2 and then 0; with no replies the farewell alone remains.
    repliesTable_->add(answerButton(replies[i], static_cast<int>(i) + 1)).growX().padBottom(mobileLayout_ ? 8.0f : 4.0f);
    repliesTable_->row();
  }
  const std::string farewell = Assets::translate(settings_.getLanguage(), "id_npc_farewell");
  repliesTable_->add(answerButton(farewell, 0)).growX();
  repliesTable_->invalidateHierarchy();
}

std::shared_ptr<fw::Actor> NpcDialogWindow::answerButton(const std::string& text, int reply) {
  fw::TextButtonStyle style;
  style.font = Assets::fontFor(text);
  style.up = style.over = style.checked = WindowDrawables::patch(UiAssets::listItemPatch());
  auto down = UiAssets::listItemActivePatch();
  style.down = down ? WindowDrawables::patch(down) : style.up;
  style.fontColor = kWhite;

  const bool rich = InlineIconText::needsRichRow(text);
  auto button = std::make_shared<fw::TextButton>(rich ? std::string() : text, style);
  const float vertical = mobileLayout_ ? 25.0f : 6.0f;
  const float horizontal = mobileLayout_ ? 20.0f : 10.0f;
  button->pad(vertical, horizontal, vertical, horizontal);
  fw::Label& label = button->getLabel();
  label.setAlignment(fw::Align::left);
  label.setWrap(true);
  label.setFontScale(fontScale_);
  button->getLabelCell().growX();
  if (rich) {
    // The rich row takes the place of the button's own label, which was created empty for this
    // case; the label settings above therefore matter only for plain answers.
    button->clearChildren();
    const float lineHeight = style.font ? style.font->getLineHeight() : 16.0f;
    button->add(richRow(text, lineHeight)).left().growX();
  }
  auto self = weak_from_this();
  button->addListener(std::make_shared<MenuButtonClickListener>([self, reply] {
    if (auto window = self.lock()) window->choose(reply);
  }));
  return button;
}

std::shared_ptr<fw::Table> NpcDialogWindow::richRow(const std::string& text, float lineHeight) {
  auto row = std::make_shared<fw::Table>();
  row->left();
  const std::u16string t = fw::TextUtil::toUtf16(text);
  std::u16string buffer;
  // Text collects in the buffer until an icon, a gap or the end turns it into one label. The
  // letter A, an icon and the letter B become label, picture, label; an empty buffer adds nothing,
  // so neighbouring icons get no blank label between them.
  auto flush = [&] {
    if (buffer.empty()) return;
    const std::string piece = fw::TextUtil::fromUtf16(buffer);
    auto label = ClientUtilsUi::newLabel(piece, kWhite, false, fw::Align::left);
    label->setFontScale(fontScale_);
    row->add(label).left();
    buffer.clear();
  };
  for (size_t i = 0; i < t.size(); ++i) {
    const int icon = InlineIconText::iconAt(t, i);
    if (icon >= 0) {
      flush();
      auto image = std::make_shared<fw::Image>(UiAssets::symbolIcons()[static_cast<size_t>(icon)], fw::Scaling::fit);
      const float size = lineHeight * fontScale_ * 0.9f;
      row->add(image).size(size).padLeft(2).padRight(2);
      // The triple is three units long: two are skipped here and the third by the loop.
      i += 2;
    } else if (t[i] == InlineIconText::kGap) {
      flush();
      // The empty cell takes the spare width and pushes what follows to the right; several gaps in
      // one answer share it.
      row->add().expandX();
    } else {
      buffer.push_back(t[i]);
    }
  }
  flush();
  return row;
}

void NpcDialogWindow::update(const std::string& npcName, const std::vector<std::string>& textLines,
                             const std::vector<std::string>& replies) {
  // Before build and after finish there is no panel to refill, and a window already sliding away
  // keeps its old content.
  if (!root_ || closing_) return;
  setName(npcName);
  fillLines(textLines);
  fillReplies(replies);
  panel_->invalidateHierarchy();
  panel_->validate();
}

void NpcDialogWindow::bringToFront() {
  if (root_) root_->toFront();
}

void NpcDialogWindow::close() {
  // The window stays alive, and its backdrop keeps the touches, until the slide ends.
  auto self = shared_from_this();
  WindowFrame::close(root_.get(), panel_.get(), closing_, [self] { self->finish(); });
}

void NpcDialogWindow::finish() {
  if (root_) root_->remove();
  root_.reset();
  panel_.reset();
  backdrop_.reset();
  if (!onClosed_) return;
  // Once only.
  std::function<void()> onClosed = std::move(onClosed_);
  // A moved-from function has no specified content, so it is cleared explicitly. The callback runs
  // last, after the root has left the stage, and an exception from it ends here.
  onClosed_ = nullptr;
  try {
    onClosed();
  } catch (...) {
  }
}

// Asks the owner and closes nothing itself: the window stays until close is called. Presses during
// the slide are dropped, so the owner is not asked again.
void NpcDialogWindow::requestClose() {
  if (!closeRequest_ || closing_) return;
  try {
    closeRequest_();
  } catch (...) {
  }
}

// The farewell's 0 is reported like any other answer. The window does not close by itself
// afterwards; it waits for update or close.
void NpcDialogWindow::choose(int reply) {
  if (!replyConsumer_ || closing_) return;
  try {
    replyConsumer_(reply);
  } catch (...) {
  }
}

}  // namespace velmar
