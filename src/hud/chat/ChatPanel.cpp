/*
 * Builds and runs the chat: a tab column, a scrolling history, a text input and a recipient box,
 * all driven by the channel that ChatHistory holds as shown. Incoming lines are coloured, stored
 * and then added to the view if their channel is shown; typed text goes through submit, which
 * sends it before echoing it as a line. The input's look is derived from the shown channel, the
 * recipient state and the stack's visibility, so code that changes one of these refreshes the
 * texts afterwards. buildChatPanel comes first, then buildChatHistory, then layoutDesktop, which
 * gives tabs and rows their sizes.
 */
#include "hud/chat/ChatPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "assets/Assets.h"
#include "assets/UiFonts.h"
#include "core/ClientSettings.h"
#include "framework/core/Application.h"
#include "framework/core/Clock.h"
#include "framework/graphics/Align.h"
#include "framework/graphics/BitmapFont.h"
#include "framework/graphics/NinePatchDrawable.h"
#include "framework/graphics/Pixmap.h"
#include "framework/graphics/Scaling.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureRegionDrawable.h"
#include "framework/scene/Cell.h"
#include "framework/scene/Container.h"
#include "framework/scene/Group.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageButton.h"
#include "framework/scene/Label.h"
#include "framework/scene/ScrollPane.h"
#include "framework/scene/Stack.h"
#include "framework/scene/Stage.h"
#include "framework/scene/Table.h"
#include "framework/scene/TextField.h"
#include "hud/chat/ChatChannelCommand.h"
#include "hud/chat/ChatDismissClickListener.h"
#include "hud/chat/ChatInputChangeListener.h"
#include "hud/chat/ChatInputFocusListener.h"
#include "hud/chat/ChatInputKeyListener.h"
#include "hud/chat/ChatRecipientClickListener.h"
#include "hud/chat/ChatTabListener.h"
#include "hud/chat/ChatText.h"
#include "hud/frame/GameUI.h"
#include "net/game/GameClient.h"
#include "render/PlayerAvatar.h"
#include "ui/ClientUtilsUi.h"
#include "world/WorldState.h"

namespace velmar {

namespace {

// Lao then Thai: the font that draws both scripts' placeholders.
constexpr const char* kInputFontSample = "\xE0\xBA\x81\xE0\xB8\x81";
constexpr float kInputHeightTiles = 0.7f;

// Sizes below one pixel are raised to one: a cap height of 0.4 floors to 0 and still gives a 1
// pixel high cursor.
std::shared_ptr<fw::Texture> filledTexture(int width, int height, const fw::Color& color) {
  fw::Pixmap pixmap(std::max(1, width), std::max(1, height));
  pixmap.setColor(color);
  pixmap.fill();
  return std::make_shared<fw::Texture>(pixmap);
}

// A missing texture gives a null drawable instead of a drawable wrapped around nothing.
std::shared_ptr<fw::Drawable> drawableOf(const std::shared_ptr<fw::Texture>& texture) {
  if (!texture) return nullptr;
  return std::make_shared<fw::TextureRegionDrawable>(texture);
}

std::shared_ptr<fw::Drawable> drawableOf(const std::shared_ptr<fw::NinePatch>& patch) {
  if (!patch) return nullptr;
  return std::make_shared<fw::NinePatchDrawable>(patch);
}

struct TabImages {
  std::shared_ptr<fw::Texture> idle;
  std::shared_ptr<fw::Texture> active;
};

TabImages tabImagesOf(ChatChannel channel) {
  switch (channel) {
    case ChatChannel::LOCAL: return {Assets::getChatPublicIdle(), Assets::getChatPublicActive()};
    case ChatChannel::PRIVATE: return {Assets::getChatPrivateIdle(), Assets::getChatPrivateActive()};
    case ChatChannel::GUILD: return {Assets::getChatGuildIdle(), Assets::getChatGuildActive()};
    case ChatChannel::GLOBAL: return {Assets::getChatGlobalIdle(), Assets::getChatGlobalActive()};
    case ChatChannel::TRADE: return {Assets::getChatTradeIdle(), Assets::getChatTradeActive()};
    case ChatChannel::PARTY: return {Assets::getChatPartyIdle(), Assets::getChatPartyActive()};
  }
  // Reached only by a value outside the enumerators; the tab would then have no images.
  return {};
}

// The log text of a failed send, by channel.
const char* failureTextOf(ChatChannel channel) {
  switch (channel) {
    case ChatChannel::GLOBAL: return "Falha ao enviar global";
    case ChatChannel::LOCAL: return "Falha ao enviar chat local";
    case ChatChannel::PRIVATE: return "Falha ao enviar private";
    case ChatChannel::GUILD: return "Falha ao enviar guild";
    case ChatChannel::TRADE: return "trade send failed";
    case ChatChannel::PARTY: return "party send failed";
  }
  return "send failed";
}

// Asks for the present key state, since the key event in onInputKeyDown carries only the keycode.
// Without a running application no key counts as held.
bool controlHeld() {
  if (!fw::Application::hasCurrent()) return false;
  const fw::Input& input = fw::Application::current().getInput();
  return input.isKeyPressed(ChatPanel::kControlLeft) || input.isKeyPressed(ChatPanel::kControlRight);
}

}  // namespace

// Makes no widgets: until the build methods run the widget pointers are null, which is why so many
// methods test them. The client may be null too; send then reports a failure.
ChatPanel::ChatPanel(fw::Stage& stage, ClientSettings& settings, GameClient* client, PlayerAvatar& avatar,
                     const WorldState& world, ChatPanelHooks hooks)
    : stage_(stage), settings_(settings), client_(client), avatar_(avatar), world_(world), hooks_(std::move(hooks)) {}

ChatPanel::~ChatPanel() {
  // The stage may outlive the HUD: nothing on it may call back into the
  // chat once it is gone.
  clearFocusIfChat();
  // The listeners hold a reference to this panel, so a touch already in progress is cancelled
  // before they are removed. A widget that was never built is skipped.
  auto detach = [this](fw::Actor* actor) {
    if (actor == nullptr) return;
    stage_.cancelTouchFocus(actor);
    actor->clearListeners();
  };
  detach(textInput_.get());
  detach(recipientBox_.get());
  detach(chatBar_.get());
  for (const auto& tab : tabs_) detach(tab.get());
  if (chatBar_) chatBar_->remove();
}

// ---------------------------------------------------------------- building

void ChatPanel::buildChatPanel() {
  chatBar_ = std::make_shared<fw::Group>();
  chatBar_->setName("chatBar");
  chatBar_->setTouchable(fw::Touchable::enabled);
  // The bar starts hidden; openChatInput and openPrivateChat show it.
  chatBar_->setVisible(false);
  stage_.addActor(chatBar_);

  background_ = std::make_shared<fw::Image>(drawableOf(Assets::getChatBackdrop()));
  chatBar_->addActor(background_);

  // Radio order; LOCAL is checked once all are in.
  tabGroup_.setMinCheckCount(1);
  tabGroup_.setMaxCheckCount(1);
  // With one as both minimum and maximum, checking a new tab has to release the old one; this
  // setting allows that.
  tabGroup_.setUncheckLast(true);
  for (ChatChannel channel : {ChatChannel::GLOBAL, ChatChannel::LOCAL, ChatChannel::PRIVATE, ChatChannel::GUILD,
                              ChatChannel::TRADE, ChatChannel::PARTY}) {
    TabImages images = tabImagesOf(channel);
    fw::ImageButtonStyle style(Assets::getGridCellIdle(), Assets::getGridCellActive(), Assets::getGridCellActive(),
                               drawableOf(images.idle), drawableOf(images.active), drawableOf(images.active));
    auto button = std::make_shared<fw::ImageButton>(style);
    button->addListener(std::make_shared<ChatTabListener>(*this, channel));
    tabGroup_.add(*button);
    // Stored by ordinal, not by loop position: LOCAL is added second but lies at index 0, where
    // checkTab and rebuildChannelTabs look for it.
    tabs_[ordinalOf(channel)] = button;
  }
  // Matches the channel ChatHistory shows at the start, so tab and view agree before any click.
  checkTab(ChatChannel::LOCAL);

  tabColumn_ = std::make_shared<fw::Table>();
  tabColumn_->defaults().space(0).pad(0);
  tabPane_ = std::make_shared<fw::ScrollPane>(tabColumn_);
  tabPane_->setScrollingDisabled(true, false);
  tabPane_->setFadeScrollBars(false);
  tabPane_->setOverscroll(false, false);
  tabPane_->setScrollBarPositions(false, false);
  chatBar_->addActor(tabPane_);
  rebuildChannelTabs();

  // Recipient box and input.
  std::shared_ptr<fw::BitmapFont> defaultFont = Assets::fonts().getDefaultFont();
  // The label's font falls back in steps: the default font, then the UI font, then whatever
  // newLabel chooses.
  if (!defaultFont) defaultFont = Assets::getUiFont();
  if (defaultFont) {
    recipientLabel_ = std::make_shared<fw::Label>("", fw::LabelStyle(defaultFont, fw::Color(1, 1, 1, 1)));
  } else {
    recipientLabel_ = ClientUtilsUi::newLabel("", fw::Color(1, 1, 1, 1), false, fw::Align::left);
  }
  recipientLabel_->setAlignment(fw::Align::left);
  // The label lets touches through, so a click on the name reaches the box, which carries the
  // listener.
  recipientLabel_->setTouchable(fw::Touchable::disabled);
  recipientBox_ = std::make_shared<fw::Container>(recipientLabel_);
  recipientBox_->setName("chatRecipient");
  recipientBox_->setBackground(drawableOf(Assets::getCurrencyStatusBackdrop()));
  recipientBox_->pad(4, 8, 4, 8);
  recipientBox_->setTouchable(fw::Touchable::enabled);
  recipientBox_->addListener(std::make_shared<ChatRecipientClickListener>(*this));

  const float capHeight = defaultFont ? defaultFont->getCapHeight() : 12.0f;
  // The cursor is as high as the font's capitals, rounded down: 12.8 gives 12 pixels, and 12 is
  // also used when there is no font.
  cursorTexture_ = filledTexture(1, static_cast<int>(std::floor(capHeight)), fw::Color(1, 1, 1, 1));
  selectionTexture_ = filledTexture(1, 1, fw::Color(1, 1, 1, 0.35f));
  std::shared_ptr<fw::BitmapFont> inputFont = Assets::fontFor(std::string_view(kInputFontSample));
  unfocusedStyle_ = fw::TextFieldStyle(inputFont, fw::Color(1, 1, 1, 1), drawableOf(cursorTexture_),
                                       drawableOf(selectionTexture_), drawableOf(Assets::getTextFieldIdle()));
  unfocusedStyle_.messageFont = inputFont;
  unfocusedStyle_.messageFontColor = fw::Color(1, 1, 1, 0.5f);
  // Copied only after the message font and colour are set, so the two styles differ in nothing but
  // the background.
  focusedStyle_ = unfocusedStyle_;
  focusedStyle_.background = drawableOf(Assets::getTextFieldActive());

  textInput_ = std::make_shared<fw::TextField>("", unfocusedStyle_);
  textInput_->setName("chatInput");
  textInput_->setMaxLength(kMaxInputLength);
  textInput_->setFocusTraversal(false);
  // Characters missing from the current font must be accepted, because refreshChatInputFont picks
  // a fitting font only after the text has changed.
  textInput_->setOnlyFontChars(false);
  // Disabled until showInput(true) or enableInput opens the input.
  textInput_->setDisabled(true);
  textInput_->addListener(std::make_shared<ChatInputFocusListener>(*this));
  textInput_->addListener(std::make_shared<ChatInputChangeListener>(*this));
  textInput_->addListener(std::make_shared<ChatInputKeyListener>(*this));

  placeholderLabel_ = ClientUtilsUi::newLabel("", fw::Color(1, 1, 1, 0.5f), false, fw::Align::left);
  placeholderLabel_->setTouchable(fw::Touchable::disabled);
  placeholderBox_ = std::make_shared<fw::Container>(placeholderLabel_);
  placeholderBox_->setTouchable(fw::Touchable::disabled);
  placeholderBox_->align(fw::Align::left);
  placeholderBox_->padLeft(8).padBottom(1);

  inputStack_ = std::make_shared<fw::Stack>();
  inputStack_->setName("chatInputStack");
  inputStack_->setVisible(false);
  inputStack_->setTouchable(fw::Touchable::childrenOnly);
  inputStack_->add(textInput_);
  // Added after the field, so it is drawn over it; being untouchable, it does not keep clicks from
  // the field.
  inputStack_->add(placeholderBox_);
  chatBar_->addActor(inputStack_);
  // One step above the input in drawing order.
  chatBar_->addActor(recipientBox_);
  recipientBox_->setVisible(false);

  // Clicks on the bar's children arrive here as well, so onBarClicked has to sort them out by
  // target.
  chatBar_->addListener(std::make_shared<ChatDismissClickListener>(*this));
  updateChatPlaceholder();
  updateChatPlaceholderVisibility();
}

// Runs after buildChatPanel, whose tab pane is the anchor for the drawing order. No rows are made
// here; refillChatHistory adds them, and their width comes from the pane.
void ChatPanel::buildChatHistory() {
  historyTable_ = std::make_shared<fw::Table>();
  historyTable_->align(fw::Align::topLeft);
  historyTable_->pad(4);
  historyPane_ = std::make_shared<fw::ScrollPane>(historyTable_);
  historyPane_->setName("chatHistory");
  historyPane_->setScrollingDisabled(true, false);
  historyPane_->setFadeScrollBars(false);
  historyPane_->setFlickScroll(true);
  historyPane_->setTouchable(fw::Touchable::enabled);
  if (chatBar_) {
    // Under the input and the recipient box, over the tabs.
    chatBar_->addActorAfter(tabPane_.get(), historyPane_);
  } else {
    stage_.addActor(historyPane_);
  }
}

// ---------------------------------------------------------------- channels

std::string ChatPanel::translate(const std::string& key) const { return Assets::translate(settings_.getLanguage(), key); }

// The own name and the creatures are read when the line arrives. The coloured result is what gets
// stored, so a later change in the world does not recolour old lines.
std::string ChatPanel::colorSpeaker(std::string_view line) const {
  return ChatText::colorSpeaker(line, settings_.getCharacterName(), world_.creatures());
}

// storeLine has already put the line into the history, so back() is the new line in its coloured
// form and the queue cannot be empty.
void ChatPanel::addLine(ChatChannel channel, const std::string& line) {
  switch (storeLine(channel, line)) {
    case ChatHistory::ViewChange::none: break;
    case ChatHistory::ViewChange::appendLine: appendHistoryLine(history_.lines(channel).back()); break;
    case ChatHistory::ViewChange::refill: scrollHistoryOn(history_.lines(channel).back()); break;
  }
}

// Trade and party lines are coloured as a whole by their channel, the others by their speaker.
ChatHistory::ViewChange ChatPanel::storeLine(ChatChannel channel, const std::string& line) {
  const bool wholeLine = channel == ChatChannel::TRADE || channel == ChatChannel::PARTY;
  return history_.add(channel, wholeLine ? ChatText::colorChannelLine(line, channel) : colorSpeaker(line));
}

// The hook receives the line uncoloured, as addLine expects it. Without a hook the line goes
// straight into this panel.
void ChatPanel::addThroughHud(ChatChannel channel, const std::string& line) {
  if (hooks_.addLine) {
    hooks_.addLine(channel, line);
  } else {
    addLine(channel, line);
  }
}

// The tab is made visible before it is checked, so the column already contains it. "+party" stops
// after showing the tab, while "Party" goes on to check it and switch the channel. A null or
// unknown text changes nothing.
void ChatPanel::applyChannelCommand(std::optional<std::string_view> command) {
  std::optional<ChatChannelCommand> parsed = ChatChannelCommand::parse(command);
  if (!parsed) return;
  setChannelTabVisible(parsed->channel, parsed->visible);
  if (parsed->select) {
    checkTab(parsed->channel);
    setChatChannel(parsed->channel);
  }
}

void ChatPanel::setChannelTabVisible(ChatChannel channel, bool visible) {
  if (!history_.setTabVisible(channel, visible)) return;
  // The shown channel must keep a tab: "-trade" while TRADE is shown moves the view to LOCAL,
  // whereas the same command with GUILD shown only removes the tab.
  if (!visible && history_.shown() == channel) {
    checkTab(ChatChannel::LOCAL);
    setChatChannel(ChatChannel::LOCAL);
  }
  rebuildChannelTabs();
}

// Changes the button alone; callers set the shown channel themselves.
void ChatPanel::checkTab(ChatChannel channel) {
  if (fw::ImageButton* button = tabs_[ordinalOf(channel)].get()) button->setChecked(true);
}

// The channel is set first because the refill and the input texts both read it from the history.
// The input closes on this path, but the text typed so far is not cleared.
void ChatPanel::setChatChannel(ChatChannel channel) {
  history_.setShown(channel);
  if (historyTable_) refillChatHistory();
  closeChatInput();
  refreshInputTexts();
}

void ChatPanel::onTabClicked(ChatChannel channel) {
  if (channel != ChatChannel::PRIVATE) {
    setChatChannel(channel);
    return;
  }
  history_.setShown(ChatChannel::PRIVATE);
  refillChatHistory();
  // With nobody to write to, the next text entered is taken as the recipient's name. The flag is
  // set before the texts are refreshed, so the placeholder asks for a name. An earlier recipient
  // is kept.
  if (!recipient_) enteringRecipient_ = true;
  focusChatInput();
  refreshInputTexts();
}

// Builds the column anew from the visible channels. The buttons themselves live on in tabs_, so a
// hidden tab comes back with its listener and group membership.
void ChatPanel::rebuildChannelTabs() {
  if (!tabColumn_) return;
  tabColumn_->clearChildren();
  for (ChatChannel channel : history_.tabColumn()) {
    fw::ImageButton* button = tabs_[ordinalOf(channel)].get();
    if (button == nullptr) continue;
    fw::Cell& cell = tabColumn_->add(tabs_[ordinalOf(channel)]);
    // No tile size is known before the first layoutDesktop, which stores it and calls this method
    // again.
    if (tabSize_ > 0) {
      cell.width(tabSize_).height(tabSize_);
      button->getImageCell().expand().fill();
      button->getImage().setScaling(fw::Scaling::fit);
    }
    tabColumn_->row();
  }
  tabColumn_->invalidate();
  tabColumn_->pack();
  if (tabPane_) tabPane_->layout();
}

void ChatPanel::refillChatHistory() {
  if (!historyTable_) return;
  // A refill function, when set, takes over the whole rebuild, so none of the rows below are made.
  if (historyRefill_) {
    historyRefill_();
    return;
  }
  historyTable_->clearChildren();
  // One layout for all the rows, not one per row.
  for (const std::string& line : history_.lines(history_.shown())) addHistoryRow(line);
  settleHistoryAtBottom();
}

void ChatPanel::scrollHistoryOn(const std::string& newest) {
  // The view shows the lines before this one when it has a row for each:
  // the oldest row goes and the new one comes, ending as a refill would.
  // Anything else (a HUD with rows of its own) is refilled.
  if (historyRefill_ || !historyTable_ ||
      historyTable_->getRows() != static_cast<int>(history_.lines(history_.shown()).size())) {
    refillChatHistory();
    return;
  }
  // Room is made at the top before the new row goes in: 25 rows become 24, then 25 again, matching
  // the stored lines.
  historyTable_->removeRow(0);
  addHistoryRow(newest);
  settleHistoryAtBottom();
}

void ChatPanel::addHistoryRow(const std::string& coloredLine) {
  std::shared_ptr<fw::Label> label = ClientUtilsUi::newLabel(coloredLine, fw::Color(1, 1, 1, 1), true, fw::Align::left);
  label->setMarkup(true);
  // The width is fixed when the row is made: a pane 378 wide gives rows of 353. That is why
  // layoutDesktop refills the history when the pane's width changes.
  historyTable_->add(label).width(historyPane_->getWidth() - 25).expandX().fillX().left().padBottom(2);
  historyTable_->row();
}

void ChatPanel::settleHistoryAtBottom() {
  // The table needs its new height and the pane its new scroll range before 1, the bottom, means
  // the right place. The last call makes the view jump there at once.
  historyTable_->pack();
  historyPane_->layout();
  historyPane_->setScrollPercentY(1);
  historyPane_->updateVisualScroll();
}

void ChatPanel::appendHistoryLine(const std::string& coloredLine) {
  if (!historyTable_) return;
  // Measured before the row goes in. A view with nothing to scroll counts
  // as at the bottom: otherwise the first overflowing line would leave it
  // stuck at the top.
  const bool atBottom = historyPane_->getMaxY() <= 0 || historyPane_->getScrollPercentY() >= kFollowThreshold;
  addHistoryRow(coloredLine);
  historyTable_->layout();
  // Someone reading older lines keeps their place; the view follows only if it was at the bottom
  // before the row came.
  if (atBottom) {
    historyPane_->layout();
    historyPane_->setScrollPercentY(1);
  }
}

bool ChatPanel::isChatBarVisible() const { return chatBar_ && chatBar_->isVisible(); }

// ---------------------------------------------------------------- input

void ChatPanel::showInput(bool focus) {
  // Hiding the stack hides the field and placeholder inside it, so the field itself can stay
  // visible in both cases.
  if (inputStack_) inputStack_->setVisible(focus);
  if (textInput_) {
    textInput_->setVisible(true);
    textInput_->setDisabled(!focus);
  }
  if (focus) {
    if (textInput_) stage_.setKeyboardFocus(textInput_.get());
  } else {
    // A closed input must give up the keyboard, or keys would still go to a field nobody sees.
    clearFocusIfChat();
  }
}

// Opens the input without giving it focus or setting inputOpen_; callers set the focus once the
// texts are up to date.
void ChatPanel::enableInput() {
  if (inputStack_) inputStack_->setVisible(true);
  if (textInput_) {
    textInput_->setVisible(true);
    textInput_->setDisabled(false);
  }
}

// Call it after changing the shown channel, the recipient, enteringRecipient_ or the stack's
// visibility, as these texts and the recipient box are derived from them.
void ChatPanel::refreshInputTexts() {
  updateChatPlaceholder();
  updateChatPlaceholderVisibility();
  updateRecipientBoxVisibility();
}

void ChatPanel::clearFocusIfChat() {
  // Only the chat's own focus: a menu's field keeps its focus when the
  // map is touched.
  if (textInput_ && stage_.getKeyboardFocus() == textInput_.get()) stage_.setKeyboardFocus(nullptr);
}

void ChatPanel::openChatInput() {
  if (chatBar_) chatBar_->setVisible(true);
  refillChatHistory();
  // Brings the input back as hideChatBar left it: open if it was open when the bar was hidden.
  showInput(inputOpen_);
  refreshInputTexts();
  if (hooks_.relayout) hooks_.relayout();
}

void ChatPanel::focusChatInput() {
  enableInput();
  refreshInputTexts();
  if (textInput_) stage_.setKeyboardFocus(textInput_.get());
  inputOpen_ = true;
  if (hooks_.relayout) hooks_.relayout();
}

// Unlike hideChatBar, this forgets that the input was open, so the next openChatInput shows the
// bar with the input closed.
void ChatPanel::closeChatInput() {
  showInput(false);
  inputOpen_ = false;
  refreshInputTexts();
}

void ChatPanel::hideChatBar() {
  if (!isChatBarVisible()) return;
  // Read before showInput(false) hides the stack; afterwards the value would be false every time
  // and the input would not reopen with the bar.
  inputOpen_ = inputStack_ && inputStack_->isVisible();
  chatBar_->setVisible(false);
  showInput(false);
  refreshInputTexts();
}

void ChatPanel::openPrivateChat(const std::string& name) {
  if (chatBar_ && !chatBar_->isVisible()) chatBar_->setVisible(true);
  history_.setShown(ChatChannel::PRIVATE);
  checkTab(ChatChannel::PRIVATE);
  recipient_ = name;
  if (recipientLabel_) Assets::setLabelText(recipientLabel_.get(), translate("id_chat_with") + ": " + name);
  refillChatHistory();
  // The name is already known, so a name entry in progress ends here.
  enteringRecipient_ = false;
  // Text half typed for another channel or recipient is dropped, so it cannot go to this one by
  // mistake.
  emptyInput();
  showInput(true);
  refreshInputTexts();
  inputOpen_ = true;
  // The new name changes the recipient box's natural size, which layoutDesktop measures.
  if (hooks_.relayout) hooks_.relayout();
}

void ChatPanel::updateRecipientBoxVisibility() {
  if (!recipientBox_) return;
  // The box needs an open input, the private channel and a settled name; while a name is being
  // typed it stays hidden, even if an older recipient is still stored.
  recipientBox_->setVisible(inputStack_ && inputStack_->isVisible() && history_.shown() == ChatChannel::PRIVATE &&
                            recipient_.has_value() && !enteringRecipient_);
}

void ChatPanel::updateChatPlaceholder() {
  const bool askName = history_.shown() == ChatChannel::PRIVATE && enteringRecipient_;
  const std::string text = translate(askName ? "id_enter_name" : "id_enter_message");
  if (placeholderLabel_) Assets::setLabelText(placeholderLabel_.get(), text);
  if (textInput_) {
    textInput_->setMessageText(text);
    textInput_->invalidate();
  }
  // Comes last because an empty input takes its font from the placeholder text set above.
  refreshChatInputFont();
}

void ChatPanel::updateChatPlaceholderVisibility() {
  if (placeholderLabel_ && textInput_) placeholderLabel_->setVisible(textInput_->getText().empty());
}

void ChatPanel::refreshChatInputFont() {
  if (!textInput_ || !unfocusedStyle_.font || !focusedStyle_.font) return;
  const std::string text = textInput_->getText();
  const std::string placeholder = placeholderLabel_ ? placeholderLabel_->getText() : std::string();
  // Typed text decides the font. Once the last character is deleted, the placeholder decides
  // again.
  std::shared_ptr<fw::BitmapFont> font = Assets::fontFor(text.empty() ? placeholder : text);
  if (!font) return;
  bool replaced = false;
  // Both styles are changed, not only the one in use, so the next focus change does not bring the
  // old font back.
  for (fw::TextFieldStyle* style : {&unfocusedStyle_, &focusedStyle_}) {
    // If both fonts already match, the style is left alone, which spares the field a restyle on
    // each key press.
    if (style->font != font || style->messageFont != font) {
      fw::TextFieldStyle copy = *style;
      copy.font = font;
      copy.messageFont = font;
      *style = std::move(copy);
      replaced = true;
    }
  }
  if (replaced) {
    textInput_->setStyle(textInput_->hasFocus() ? focusedStyle_ : unfocusedStyle_);
    textInput_->invalidate();
  }
}

// Reading clears the mark, so one submission is reported once; a second call gives false until the
// next mark.
bool ChatPanel::consumeChatSubmitted() {
  const bool submitted = chatSubmitted_;
  chatSubmitted_ = false;
  return submitted;
}

void ChatPanel::onInputFocusChanged(bool focused) {
  if (!textInput_) return;
  // The style is chosen from the new focus state before the font is checked, so a font change then
  // works on the right background.
  textInput_->setStyle(focused ? focusedStyle_ : unfocusedStyle_);
  textInput_->invalidate();
  updateChatPlaceholderVisibility();
  refreshChatInputFont();
}

void ChatPanel::onInputChanged() {
  updateChatPlaceholderVisibility();
  refreshChatInputFont();
}

// The old recipient stays stored until a new name is submitted. Setting the entry flag first makes
// the placeholder ask for a name and hides the box that was clicked.
void ChatPanel::onRecipientClicked() {
  if (history_.shown() != ChatChannel::PRIVATE) return;
  startRecipientEntry();
  enableInput();
  updateChatPlaceholder();
  updateChatPlaceholderVisibility();
  refreshChatInputFont();
  updateRecipientBoxVisibility();
  if (textInput_) stage_.setKeyboardFocus(textInput_.get());
}

void ChatPanel::onBarClicked(fw::Actor* target) {
  // These parts handle their own clicks. Without this test, clicking into the open input would
  // close it again.
  if (GameUI::isSameOrInside(target, inputStack_.get()) || GameUI::isSameOrInside(target, textInput_.get()) ||
      GameUI::isSameOrInside(target, tabPane_.get()) || GameUI::isSameOrInside(target, recipientBox_.get())) {
    return;
  }
  if (inputStack_ && inputStack_->isVisible()) {
    closeChatInput();
  } else {
    focusChatInput();
  }
}

bool ChatPanel::onInputKeyDown(int keycode) {
  if (keycode != kEnterKey) {
    // Only A together with Control is used up here; a plain A returns false like other keys.
    if (keycode == kAKey && controlHeld()) {
      if (textInput_) textInput_->selectAll();
      return true;
    }
    return false;
  }
  submit();
  return true;
}

void ChatPanel::startRecipientEntry() {
  enteringRecipient_ = true;
  emptyInput();
}

// Callers refresh the placeholder themselves afterwards, since the field is now empty.
void ChatPanel::emptyInput() {
  if (textInput_) textInput_->setText("");
}

// A result of zero or less means posting is allowed. Elapsed nanoseconds are cut down to whole
// milliseconds, so 1,999,999 ns count as 1 ms and the wait never ends early.
int64_t ChatPanel::tradeWaitMillis() const {
  if (!lastTradePostNanos_) return 0;
  const int64_t elapsedMillis = (fw::Time::nanoTime() - *lastTradePostNanos_) / 1'000'000;
  return kTradeIntervalMillis - elapsedMillis;
}

// True means only that the client call did not throw. LOCAL has a call of its own, PRIVATE is
// addressed by the recipient's name and the rest by fixed channel names.
bool ChatPanel::send(ChatChannel channel, const std::string& text) {
  try {
    // A missing client is thrown as an error too, so it shares the logging and the false result
    // with failed sends.
    if (client_ == nullptr) throw std::runtime_error("no game connection");
    switch (channel) {
      case ChatChannel::LOCAL: client_->sendLocalSpeech(text); break;
      case ChatChannel::PRIVATE: client_->sendChannelMessage(recipient_.value_or(""), text); break;
      case ChatChannel::GUILD: client_->sendChannelMessage("*g", text); break;
      case ChatChannel::GLOBAL: client_->sendChannelMessage("World", text); break;
      case ChatChannel::TRADE: client_->sendChannelMessage("*t", text); break;
      case ChatChannel::PARTY: client_->sendChannelMessage("party", text); break;
    }
    return true;
  } catch (const std::exception& failure) {
    if (fw::Application::hasCurrent()) {
      fw::Application::current().error(kTag, std::string(failureTextOf(channel)) + ": " + failure.what());
    }
    return false;
  }
}

// Handles Enter in stages, each of which may end it: empty text, a recipient's name, a missing
// recipient, the trade wait, the send. Only a text that passes them all is echoed and cleared as
// said.
void ChatPanel::submit() {
  if (!textInput_) return;
  const std::string text = ChatText::cleanTyped(textInput_->getText());
  const ChatChannel channel = history_.shown();

  // Text with nothing left after cleaning closes the input instead of sending.
  if (text.empty()) {
    closeChatInput();
    markChatSubmitted();
    return;
  }
  if (channel == ChatChannel::PRIVATE && enteringRecipient_) {
    // Cut by code points rather than bytes, so a multi-byte character in the name is not split.
    // Nothing is sent yet; the next Enter sends the message.
    recipient_ = ChatText::firstCodePoints(text, ChatText::kRecipientCodePoints);
    enteringRecipient_ = false;
    if (recipientLabel_) Assets::setLabelText(recipientLabel_.get(), translate("id_chat_with") + ": " + *recipient_);
    updateRecipientBoxVisibility();
    if (hooks_.relayout) hooks_.relayout();
    emptyInput();
    updateChatPlaceholder();
    updateChatPlaceholderVisibility();
    return;
  }
  // A name that cleans down to nothing counts as no recipient. The typed text is discarded and the
  // input asks for a name.
  if (channel == ChatChannel::PRIVATE && (!recipient_ || ChatText::cleanTyped(*recipient_).empty())) {
    startRecipientEntry();
    updateChatPlaceholder();
    updateChatPlaceholderVisibility();
    updateRecipientBoxVisibility();
    return;
  }
  if (channel == ChatChannel::TRADE) {
    const int64_t wait = tradeWaitMillis();
    // The wait is rounded up to whole seconds: 1 ms shows as 1s and 1001 ms as 2s, so the notice
    // never says 0s.
    if (wait > 0) {
      // The typed text stays for a later try.
      addThroughHud(ChatChannel::TRADE,
                    "You can post in trade chat again in " + std::to_string((wait + 999) / 1000) + "s.");
      return;
    }
  }

  // Sent first: a line the server never got is not shown as said, and the
  // player keeps the text to try again.
  if (!send(channel, text)) {
    // The notice goes into the channel the text was meant for, and returning here leaves the input
    // untouched.
    addThroughHud(channel, translate("id_chat_not_sent"));
    return;
  }
  // Recorded only after a successful send, so a failed attempt does not start a new wait.
  if (channel == ChatChannel::TRADE) lastTradePostNanos_ = fw::Time::nanoTime();
  const std::string own = settings_.getCharacterName();
  addThroughHud(channel, own + ": " + text);
  // Only local speech also appears at the player's own avatar.
  if (channel == ChatChannel::LOCAL) avatar_.setSpeech(own, text, 0);
  // The input stays open and keeps its focus, ready for the next message.
  emptyInput();
  updateChatPlaceholder();
  updateChatPlaceholderVisibility();
}

// ---------------------------------------------------------------- layout

void ChatPanel::layoutDesktop(float toggleX, float toggleY, float slotPanelX, float tile) {
  // With toggleX 10, toggleY 12, slotPanelX 500 and tile 40, the bar lies at 52, 10 and measures
  // 438 by 128. Children are placed relative to the bar.
  if (!chatBar_) return;
  const float x = toggleX + tile + 2;
  const float y = toggleY - 2;
  const float width = slotPanelX - x - 10;
  const float height = 3 * tile + 8;
  chatBar_->setBounds(x, y, width, height);
  if (background_) background_->setBounds(0, 0, width, height);
  if (tabPane_) tabPane_->setBounds(2, 2, tile + 14, 3 * tile);
  // Stored before the rebuild, which reads it for the size of each tab cell.
  tabSize_ = tile;
  rebuildChannelTabs();

  // The tab pane ends at 2 + tile + 14, so the history starts 2 further on: tile 40 gives 56 and
  // 58. A bar 438 wide then leaves 378 for the history and input.
  const float side = tile + 18;
  const float inputWidth = width - side - 2;
  const float inputHeight = kInputHeightTiles * tile;
  if (historyPane_) {
    historyPane_->setBounds(side, 2, inputWidth, height - 4);
    // Rows take their width from the pane.
    if (historyPane_->getWidth() != laidOutHistoryWidth_) {
      laidOutHistoryWidth_ = historyPane_->getWidth();
      refillChatHistory();
    }
  }
  if (inputStack_) {
    // The input begins where the bar's height ends, outside the bar's own bounds: at 128 with a
    // height of 28 for tile 40.
    inputStack_->setBounds(side, height, inputWidth, inputHeight);
    if (textInput_) textInput_->setSize(inputWidth, inputHeight);
    if (placeholderBox_) placeholderBox_->setSize(inputWidth, inputHeight);
  }
  if (recipientBox_) {
    // Packing first gives the box its natural size for the present name; the limits below then
    // keep it at least two tiles wide and as high as the input.
    recipientBox_->pack();
    const float boxWidth = std::max(recipientBox_->getWidth(), 2 * tile);
    const float boxHeight = std::max(recipientBox_->getHeight(), inputHeight);
    recipientBox_->setSize(boxWidth, boxHeight);
    // Right-aligned with the input and 2 beyond it: at tile 40, an 80 wide box lies at x 356, y
    // 158 in the example above.
    recipientBox_->setPosition(side + inputWidth - boxWidth, height + inputHeight + 2);
  }
}

}  // namespace velmar
