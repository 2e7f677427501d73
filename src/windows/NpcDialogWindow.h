#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/windows/NpcDialogView.h"

namespace fw {
class Actor;
class Group;
class Image;
class Label;
class Stage;
class Table;
class Texture;
}  // namespace fw

namespace velmar {

class ClientSettings;

// A conversation with an NPC as a modal panel over the game: the NPC's
// name and close button, a scrolling box with what it says and a column of
// answer buttons ending with farewell. It knows nothing of the network: a
// chosen answer goes to the reply consumer as a number (0 farewell, i + 1
// answer i), a close request and the end of the slide-out to callbacks.
// Render thread only.
class NpcDialogWindow : public NpcDialogView, public std::enable_shared_from_this<NpcDialogWindow> {
 public:

  NpcDialogWindow(const ClientSettings& settings, std::function<void()> closeRequest,
                  std::function<void(int)> replyConsumer, std::function<void()> onClosed);

  static std::shared_ptr<NpcDialogWindow> show(fw::Stage& stage, const ClientSettings& settings,
                                               const std::string& npcName,
                                               const std::vector<std::string>& textLines,
                                               const std::vector<std::string>& replies,
                                               std::function<void()> closeRequest,
                                               std::function<void(int)> replyConsumer,
                                               std::function<void()> onClosed);

  void update(const std::string& npcName, const std::vector<std::string>& textLines,
              const std::vector<std::string>& replies) override;
  void bringToFront() override;
  // Slides out, then removes the window and runs the on-closed callback.
  // Safe on a window never built or already closed.
  void close() override;
  void requestClose();

  bool isMobileLayout() const { return mobileLayout_; }
  float fontScale() const { return fontScale_; }
  fw::Group* root() const { return root_.get(); }
  fw::Table* panel() const { return panel_.get(); }
  fw::Table* linesTable() const { return linesTable_.get(); }
  fw::Table* repliesTable() const { return repliesTable_.get(); }
  fw::Label* nameLabel() const { return nameLabel_.get(); }

 private:
  void build(fw::Stage& stage, const std::string& npcName, const std::vector<std::string>& textLines,
             const std::vector<std::string>& replies);
  std::shared_ptr<fw::Table> buildTitleBar(float barHeight);
  void fillLines(const std::vector<std::string>& textLines);
  void fillReplies(const std::vector<std::string>& replies);
  std::shared_ptr<fw::Actor> answerButton(const std::string& text, int reply);
  std::shared_ptr<fw::Table> richRow(const std::string& text, float lineHeight);
  void setName(const std::string& npcName);
  void finish();
  void choose(int reply);

  const ClientSettings& settings_;
  std::function<void()> closeRequest_;
  std::function<void(int)> replyConsumer_;
  std::function<void()> onClosed_;
  bool mobileLayout_ = false;
  float fontScale_ = 1.0f;
  bool closing_ = false;
  std::shared_ptr<fw::Group> root_;
  std::shared_ptr<fw::Table> panel_;
  std::shared_ptr<fw::Image> backdrop_;
  std::shared_ptr<fw::Label> nameLabel_;
  std::shared_ptr<fw::Table> linesTable_;
  std::shared_ptr<fw::Table> repliesTable_;
  std::shared_ptr<fw::Texture> whitePixel_;
  std::shared_ptr<fw::Texture> clearPixel_;
};

}  // namespace velmar
