#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/Screen.h"
#include "screens/FrontEndPanelFrame.h"
#include "ui/StageScreen.h"

namespace fw {
class Actor;
class Batch;
class Container;
class Stage;
}  // namespace fw

namespace velmar {

class FrontEndHost;

// A screen before the world: its stage on the client's scaled viewport, the
// background batch and the shared panel frame. Subclasses build their panel
// and rebuild its content when the orientation changes. Screens are shared
// objects: workers and posted tasks keep the screen they belong to.
class FrontEndScreen : public fw::ScreenAdapter, public StageScreen, public std::enable_shared_from_this<FrontEndScreen> {
 public:
  ~FrontEndScreen() override;

  fw::Stage& getStage() override { return *stage_; }
  void render(float delta) override;
  void resize(int width, int height) override;
  void dispose() override;

  FrontEndPanelFrame& getFrame() { return frame_; }
  bool isPortrait() const { return frame_.isPortrait(); }
  bool isDisposed() const { return disposed_; }
  FrontEndHost& getHost() const { return host_; }

  static constexpr int kSoundOpen = 1;
  static constexpr int kSoundClick = 3;

 protected:
  FrontEndScreen(FrontEndHost& host, FrontEndPanelFrame::Options frame);

  // Builds the content again for the current orientation.
  virtual void rebuildForOrientation() = 0;

  // Makes the stage the application's input processor.
  void takeInput();
  std::string language() const;
  // The translation of a key (the key itself when there is none).
  std::string text(const std::string& key) const;
  // The translation, or the fallback when the lookup gives nothing.
  std::string textOr(const std::string& key, const std::string& fallback) const;
  // Input, the skin, the orientation and the backdrop: the first steps of
  // every screen's construction.
  void startFrame();
  // A container on the panel background, filled by the content.
  static std::shared_ptr<fw::Container> newPanel(std::shared_ptr<fw::Actor> content);
  // Shows a new main menu.
  void showMainMenu();

  FrontEndHost& host_;
  std::shared_ptr<fw::Batch> batch_;
  std::unique_ptr<fw::Stage> stage_;
  FrontEndPanelFrame frame_;
  bool disposed_ = false;
};

}  // namespace velmar
