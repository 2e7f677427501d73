#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/scene/ButtonGroup.h"
#include "framework/scene/TextFieldStyle.h"
#include "hud/chat/ChatChannel.h"
#include "hud/chat/ChatHistory.h"

namespace fw {
class Actor;
class Container;
class Drawable;
class Group;
class Image;
class ImageButton;
class Label;
class ScrollPane;
class Stack;
class Stage;
class Table;
class TextField;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;
class GameClient;
class PlayerAvatar;
class WorldState;

// What the chat asks of the HUD that holds it.
struct ChatPanelHooks {
  // The HUD's layout pass for the stage's size.
  std::function<void()> relayout;
  // The HUD's adder of a channel (the touch HUD shows lines its own way);
  // unset: the panel's own addLine.
  std::function<void(ChatChannel, const std::string&)> addLine;
};

// The chat bar of the HUD: the six channels with their last lines, the tab
// column, the history view, the one-line input with its placeholder and
// the private recipient, and sending what Enter takes to the shown
// channel's target (30 s between trade posts).
//
// Render thread only.
class ChatPanel {
 public:
  static constexpr const char* kTag = "GameUI";
  static constexpr int kMaxInputLength = 40;
  static constexpr int64_t kTradeIntervalMillis = 30000;
  static constexpr float kFollowThreshold = 0.95f;
  static constexpr int kEnterKey = 66;
  static constexpr int kAKey = 29;
  static constexpr int kControlLeft = 129;
  static constexpr int kControlRight = 130;

  // client may be null (no connection): nothing can be sent.
  ChatPanel(fw::Stage& stage, ClientSettings& settings, GameClient* client, PlayerAvatar& avatar,
            const WorldState& world, ChatPanelHooks hooks);
  ~ChatPanel();
  ChatPanel(const ChatPanel&) = delete;
  ChatPanel& operator=(const ChatPanel&) = delete;

  // The bar with tabs and input, then the history view, on the stage.
  void buildChatPanel();
  void buildChatHistory();

  // --- channels and history ---
  // Colours the line for its channel, stores it and updates the view.
  void addLine(ChatChannel channel, const std::string& line);
  // Colours and stores the line only; says what the view would need.
  ChatHistory::ViewChange storeLine(ChatChannel channel, const std::string& line);
  // Replaces the desktop refill of the history view (a HUD that draws the
  // rows its own way); unset: the desktop rows.
  void setHistoryRefill(std::function<void()> refill) { historyRefill_ = std::move(refill); }
  std::string colorSpeaker(std::string_view line) const;
  void applyChannelCommand(std::optional<std::string_view> command);
  void setChannelTabVisible(ChatChannel channel, bool visible);
  void setChatChannel(ChatChannel channel);
  void rebuildChannelTabs();
  void refillChatHistory();
  void appendHistoryLine(const std::string& coloredLine);
  bool isChatBarVisible() const;
  // A click on a tab button.
  void onTabClicked(ChatChannel channel);

  // --- input ---
  void openChatInput();
  void focusChatInput();
  void closeChatInput();
  void hideChatBar();
  void openPrivateChat(const std::string& name);
  void updateChatPlaceholder();
  void updateChatPlaceholderVisibility();
  void refreshChatInputFont();
  void updateRecipientBoxVisibility();
  void markChatSubmitted() { chatSubmitted_ = true; }
  bool consumeChatSubmitted();

  // Listener entry points.
  void onInputFocusChanged(bool focused);
  void onInputChanged();
  void onRecipientClicked();
  void onBarClicked(fw::Actor* target);
  // True when the key was the chat's (Enter, Ctrl+A).
  bool onInputKeyDown(int keycode);

  // The desktop place of the bar: right of the chat toggle button at
  // (toggleX, toggleY), up to 10 left of the slot panel.
  void layoutDesktop(float toggleX, float toggleY, float slotPanelX, float tile);
  // Edge of each tab cell for the next rebuild of the tab column.
  void setTabSize(float size) { tabSize_ = size; }

  // --- what layouts and tests read ---
  const ChatHistory& history() const { return history_; }
  ChatChannel shownChannel() const { return history_.shown(); }
  bool isInputOpen() const { return inputOpen_; }
  bool isEnteringRecipient() const { return enteringRecipient_; }
  const std::optional<std::string>& recipient() const { return recipient_; }
  fw::Group* chatBar() const { return chatBar_.get(); }
  fw::Image* background() const { return background_.get(); }
  fw::Container* placeholderBox() const { return placeholderBox_.get(); }
  fw::ScrollPane* tabPane() const { return tabPane_.get(); }
  fw::Table* tabColumn() const { return tabColumn_.get(); }
  fw::ScrollPane* historyPane() const { return historyPane_.get(); }
  fw::Table* historyTable() const { return historyTable_.get(); }
  fw::Stack* inputStack() const { return inputStack_.get(); }
  fw::TextField* textInput() const { return textInput_.get(); }
  fw::Label* placeholderLabel() const { return placeholderLabel_.get(); }
  fw::Container* recipientBox() const { return recipientBox_.get(); }
  fw::Label* recipientLabel() const { return recipientLabel_.get(); }
  fw::ImageButton* tabButton(ChatChannel channel) const { return tabs_[ordinalOf(channel)].get(); }
  const fw::ButtonGroup& tabGroup() const { return tabGroup_; }

 private:
  std::string translate(const std::string& key) const;
  void addThroughHud(ChatChannel channel, const std::string& line);
  // The shown channel's oldest line fell off as `newest` came.
  void scrollHistoryOn(const std::string& newest);
  // A label row for the line, not laid out yet.
  void addHistoryRow(const std::string& coloredLine);
  // Packed, laid out and scrolled to the end at once.
  void settleHistoryAtBottom();
  void checkTab(ChatChannel channel);
  void showInput(bool focus);
  // Input stack shown, text input visible and enabled (focus unchanged).
  void enableInput();
  // Placeholder text and visibility, recipient box.
  void refreshInputTexts();
  void clearFocusIfChat();
  void startRecipientEntry();
  void emptyInput();
  void submit();
  // Sends text to the shown channel's target; false (logged) on a failure.
  bool send(ChatChannel channel, const std::string& text);
  // Milliseconds until the next trade post, 0 or less when allowed.
  int64_t tradeWaitMillis() const;

  fw::Stage& stage_;
  ClientSettings& settings_;
  GameClient* client_;
  PlayerAvatar& avatar_;
  const WorldState& world_;
  ChatPanelHooks hooks_;
  std::function<void()> historyRefill_;

  ChatHistory history_;
  float tabSize_ = 0;
  float laidOutHistoryWidth_ = -1;
  bool inputOpen_ = false;
  bool enteringRecipient_ = false;
  std::optional<std::string> recipient_;
  // Monotonic: a clock set back does not lengthen the wait.
  std::optional<int64_t> lastTradePostNanos_;
  bool chatSubmitted_ = false;

  std::shared_ptr<fw::Group> chatBar_;
  std::shared_ptr<fw::Image> background_;
  std::array<std::shared_ptr<fw::ImageButton>, kChatChannelCount> tabs_;
  fw::ButtonGroup tabGroup_;
  std::shared_ptr<fw::Table> tabColumn_;
  std::shared_ptr<fw::ScrollPane> tabPane_;
  std::shared_ptr<fw::Table> historyTable_;
  std::shared_ptr<fw::ScrollPane> historyPane_;
  std::shared_ptr<fw::Texture> cursorTexture_;
  std::shared_ptr<fw::Texture> selectionTexture_;
  fw::TextFieldStyle unfocusedStyle_;
  fw::TextFieldStyle focusedStyle_;
  std::shared_ptr<fw::TextField> textInput_;
  std::shared_ptr<fw::Label> placeholderLabel_;
  std::shared_ptr<fw::Container> placeholderBox_;
  std::shared_ptr<fw::Stack> inputStack_;
  std::shared_ptr<fw::Label> recipientLabel_;
  std::shared_ptr<fw::Container> recipientBox_;
};

}  // namespace velmar
