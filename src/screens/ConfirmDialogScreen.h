#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/FrontEndScreen.h"

namespace fw {
class Container;
class Label;
class Table;
class TextButton;
}  // namespace fw

namespace velmar {

// Asks the player to confirm one thing: a title, a message and up to two
// buttons. A press slides the panel out, then runs that button's task; the
// task decides what comes next. A long message scrolls inside the panel,
// which never grows past 0.85 of the screen height.
class ConfirmDialogScreen : public FrontEndScreen {
 public:
  // okAction null: no OK button; Cancel only when showCancel and a task.
  static std::shared_ptr<ConfirmDialogScreen> create(FrontEndHost& host, std::optional<std::string> title,
                                                     std::optional<std::string> message,
                                                     std::function<void()> okAction,
                                                     std::function<void()> cancelAction, bool showCancel);

  // The slide-out, then the task; once only, and nothing for no task.
  void closeAndRun(std::function<void()> task);
  void pressOk();
  void pressCancel();

  bool isClosing() const { return closing_; }
  fw::TextButton* getOkButton() const { return okButton_.get(); }
  fw::TextButton* getCancelButton() const { return cancelButton_.get(); }
  fw::Container& getPanel() const { return *panel_; }
  fw::Table& getContent() const { return *content_; }

 protected:
  ConfirmDialogScreen(FrontEndHost& host, std::optional<std::string> title, std::optional<std::string> message,
                      std::function<void()> okAction, std::function<void()> cancelAction, bool showCancel);
  void rebuildForOrientation() override;

 private:
  void build();
  std::shared_ptr<fw::Table> buildContent();
  PanelSize sizeFor(float width, float height, bool portrait);

  std::string title_;
  std::string message_;
  std::function<void()> okAction_;
  std::function<void()> cancelAction_;
  bool showCancel_;
  std::shared_ptr<fw::Container> panel_;
  std::shared_ptr<fw::Table> content_;
  std::shared_ptr<fw::TextButton> okButton_;
  std::shared_ptr<fw::TextButton> cancelButton_;
  bool closing_ = false;
};

}  // namespace velmar
