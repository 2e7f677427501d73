#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CrashScreenStyle.h"
#include "framework/core/Screen.h"

namespace fw {
class ScrollPane;
class SpriteBatch;
class Stage;
class Table;
}  // namespace fw

namespace velmar {

class ClientGame;

// The last screen of a crashed process: a heading, a hint, the whole crash
// report in a scrolling box, and Copy (to the clipboard; also Ctrl+C) and
// Close (ends the application; also Escape). It never leaves.
class CrashScreen : public fw::ScreenAdapter {
 public:
  static constexpr const char* kNoDetails = "(no crash details)";
  static constexpr const char* kHeading = "An unexpected error occurred";
  static constexpr const char* kHint = "Copy the details below and send them to support.";

  using StyleSource = std::function<CrashScreenStyle()>;

  // styles: the look (CrashScreenStyle::codeBuilt unless given); asked in show.
  CrashScreen(ClientGame& game, std::optional<std::string> report, StyleSource styles = {});
  ~CrashScreen() override;

  void show() override;
  void render(float delta) override;
  void resize(int width, int height) override;
  void dispose() override;

  const std::string& getReport() const { return report_; }
  // Puts the report on the system clipboard; failures are swallowed.
  void copyReport();
  // Asks the application to exit; failures are swallowed.
  void close();

  fw::Stage* getStage() const { return stage_.get(); }
  fw::ScrollPane* getScrollPane() const { return scrollPane_.get(); }

 private:
  ClientGame& game_;
  std::string report_;
  StyleSource styleSource_;
  std::optional<CrashScreenStyle> style_;
  std::shared_ptr<fw::Stage> stage_;
  std::shared_ptr<fw::SpriteBatch> batch_;
  std::shared_ptr<fw::ScrollPane> scrollPane_;
};

}  // namespace velmar
