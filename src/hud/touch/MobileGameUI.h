#pragma once

#include <deque>
#include <memory>
#include <string>

#include "hud/chat/ChatChannel.h"
#include "hud/frame/GameUI.h"
#include "hud/touch/DirectionPad.h"
#include "hud/touch/DirectionPadToggle.h"
#include "hud/touch/TouchHudSymbols.h"

namespace fw {
class Actor;
class Image;
class ImageButton;
class Label;
}  // namespace fw

namespace velmar {

class RecipientBoxTracker;

// The HUD of a touch screen: the same panels as the desktop frame, laid
// out by one of two passes chosen by the stage's shape (only a stage wider
// than high is landscape). It lays itself out first when the game screen
// reports the viewport size, never from the constructor.
class MobileGameUI : public GameUI {
 public:
  MobileGameUI(fw::Stage& stage, HudHost& host, GameClient* client, ClientSettings& settings, WorldState& world,
               PlayerAvatar& avatar);
  ~MobileGameUI() override;

  void layoutHud(int width, int height) override;
  void relayout(int width, int height) override;
  virtual void layoutLandscape(float width, float height);
  virtual void layoutPortrait(float width, float height);
  virtual void placeCounterBar(float width, float height);

  // The quantities of the pass this stage size takes, with the measures
  // of the panels as they are now. Sets the settings' zoom factor.
  TouchHudSymbols symbolsFor(float width, float height);

  bool isLandscape() const { return landscape_; }
  bool isDirectionPadEnabled() const { return padEnabled_; }
  // Switched on by its toggle, no shop open, the HUD not blocked and the
  // catalogue has the pad face (no face, no pad: the grid keeps the
  // equipment).
  virtual bool isDirectionPadWanted();

  // --- direction pad ---
  virtual void buildDirectionPad();
  virtual void showDirectionPad(float x, float y, float size);
  virtual void showDirectionPadStyled(float x, float y, float size, bool alternative);
  virtual void hideDirectionPad();
  void updateDirectionPad(float x, float y) override;
  void resetDirectionPadCode() override;
  std::function<void()> getStopWalkingAction() override;
  virtual void buildPadToggle();
  virtual void placePadToggle(float x, float y, float size, float scale);
  // What the toggle button does: flip the pad, lay out again.
  virtual void toggleDirectionPad();
  DirectionPad& directionPad() { return pad_; }
  fw::ImageButton* padToggleButton() const { return padToggle_.button(); }
  virtual void setEquipmentShown(bool shown);
  fw::Image* leftPanel() const { return leftPanel_.get(); }
  fw::Image* rightPanel() const { return interfacePanel(); }

  // Size s x s at (x, y), scaled by k about the bottom-left corner,
  // visible, in front and touchable; the image keeps its own size.
  static void placeButton(fw::ImageButton* button, float size, float scale, float x, float y);
  // At (x0 + x * sx, y0 + y * sy) from the bottom-left corner; a label takes
  // sy as its font scale, any other actor the scale (sx, sy). Null: nothing.
  static void placeScaledXY(fw::Actor* actor, float x0, float y0, float x, float y, float sx, float sy);
  static void placeScaled(fw::Actor* actor, float x0, float y0, float x, float y, float scale);
  // Shrinks the font scale so that the label's text fits maxWidth.
  static void fitLabelToWidth(fw::Label* label, float maxWidth, float fontScale);

  // --- relayout on changes ---
  // layoutHud with the stage's size.
  virtual void relayoutForStage();
  void relayoutHud() override;
  void positionStatusInfo() override;
  // The passes place the status info table.
  void layoutStatusInfoTable() override {}
  void setCounterA(int64_t value) override;
  void setCounterB(int64_t value) override;
  void removeTimerBar(const std::string& key) override;
  // A fraction of 0 or less hides the bar at once, not after its delay.
  void showCreatureBar(int creatureId, float fraction) override;

  // --- chat rows ---
  void openChatInput() override;
  void focusChatInput() override;
  void closeChatInput() override;
  void openPrivateChat(const std::string& name) override;
  void addLocalChatLine(const std::string& line) override;
  void addPrivateChatLine(const std::string& line) override;
  void addGuildChatLine(const std::string& line) override;
  void addGlobalChatLine(const std::string& line) override;
  void addTradeChatLine(const std::string& line) override;
  void addPartyChatLine(const std::string& line) override;
  virtual bool isChatBarShown() const;
  // The lines of the shown channel (none without a chat).
  virtual const std::deque<std::string>& shownChannelLines() const;
  virtual void installChatTouchHandling();
  virtual void rebuildChatRows(bool scrollToBottom);
  virtual void rewrapChatRows(float width);
  virtual void applyChatScrollStyle();
  virtual void startRecipientTracking();
  virtual void trackRecipientBox();
  virtual void styleRecipientBox();
  bool isRecipientTrackingStarted() const;

 protected:
  // The touch placement of the counter bar; the desktop one never runs on
  // a phone.
  void layoutCounterBar(int width, int height) override;

 private:
  void addChatLine(ChatChannel channel, const std::string& line);
  void placeLandscapeCounterBar(float width, float height, float slotScale);
  // The chat geometry of the pass and the rows, while the bar is shown.
  void layoutChatBar(const TouchHudSymbols& s, float width, float height);

 private:
  TouchHudMeasures measures(float width) const;
  // The creature bar backdrop's texture width, or missing without one.
  float creatureTextureWidth(float missing) const;
  void layoutEquipmentGrid(float x0, float y0, float tile, float scale, float slot);
  // Returns the lowest y the status panel, portrait and timers reach.
  float layoutLandscapeStatus(const TouchHudSymbols& s, float height);
  void layoutPortraitStatus(const TouchHudSymbols& s, float width, float height);
  struct CreatureGroupPlace {
    float scale, maxStretch, anchor, right, top, infoTop, infoRight;
  };
  void placeCreatureGroup(const CreatureGroupPlace& place);
  void placeStatusTexts(float x0, float y0, float sx, float sy, float font);
  void placeMinimap(float x, float y, float width, float height, float dot);
  void stackAndTouch(float width, float height);
  // The catcher and the shop window while it is open, the world map and
  // the slot menu: over the HUD, with the touch they take.
  void raiseOverTheHud(float width, float height);

  bool landscape_ = false;
  bool padEnabled_ = false;
  bool equipmentShown_ = true;
  bool chatTouchInstalled_ = false;
  bool laidOut_ = false;
  std::unique_ptr<RecipientBoxTracker> recipientTracker_;
  std::shared_ptr<fw::Image> leftPanel_;
  DirectionPad pad_;
  DirectionPadToggle padToggle_;
};

}  // namespace velmar
