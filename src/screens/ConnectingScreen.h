#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "net/login/LoginProgressListener.h"
#include "screens/FrontEndScreen.h"

namespace fw {
class Container;
class Label;
class ProgressBar;
class Table;
class TextButton;
}  // namespace fw

namespace velmar {

class LoginClient;

// Watches the login: status and progress while it connects and downloads,
// the message of the day with OK to go on, or an error. The only progress
// listener of the login road: a report from any thread becomes one task on
// the render thread, applied in posting order. Leaving closes the login
// connection quietly: the player's own cancel is not a failure.
class ConnectingScreen : public FrontEndScreen, public LoginProgressListener {
 public:
  // loginClient may be none: the calls on it are then skipped.
  static std::shared_ptr<ConnectingScreen> create(FrontEndHost& host, LoginClient* loginClient,
                                                  std::string characterName, int worldNumber);
  // Made, remembered by the host, registered with the login connection and
  // shown, in that order, as every creator of one does.
  static std::shared_ptr<ConnectingScreen> showFor(FrontEndHost& host, std::string characterName, int worldNumber);

  void show() override;
  void dispose() override;

  // Any thread.
  void onStatus(const std::string& text) override;
  void onProgress(float share) override;
  void onMessageOfTheDay(int number, const std::string& text) override;
  void onError(int code, const std::string& text) override;

  // Render thread.
  void showStatus(const std::string& text);
  void showProgress(float share);
  void handleMessageOfTheDay(int number, const std::string& text);
  void showError(int code, const std::string& text);
  void acknowledgeMessage();
  // Cancel, Back, Escape and the back arrow: the login closes quietly, then
  // the panel slides out to a new main menu.
  void leave(bool withClickSound);

  enum class View { Progress, Message, Error };
  View getView() const;
  bool isLeaving() const { return leaving_; }
  const std::string& getStatusText() const { return statusText_; }
  const std::string& getMessageText() const { return messageText_; }
  float getProgress() const { return progress_; }
  const std::string& getCharacterName() const { return characterName_; }
  int getWorldNumber() const { return worldNumber_; }
  fw::Label& getStatusLabel() const { return *statusLabel_; }
  fw::Label& getMessageLabel() const { return *messageLabel_; }
  fw::Table& getMessageBox() const { return *messageBox_; }
  fw::ProgressBar& getProgressBar() const { return *progressBar_; }
  fw::TextButton& getCancelButton() const { return *cancelButton_; }
  fw::TextButton& getOkButton() const { return *okButton_; }

 protected:
  ConnectingScreen(FrontEndHost& host, LoginClient* loginClient, std::string characterName, int worldNumber);
  void rebuildForOrientation() override;

 private:
  void build();
  std::shared_ptr<fw::Table> buildContent();
  void updateViews();
  // Runs the step on the render thread with this screen kept alive.
  void post(std::function<void(ConnectingScreen&)> step);

  LoginClient* loginClient_;
  std::string characterName_;
  int worldNumber_;
  std::shared_ptr<fw::Container> panel_;
  std::shared_ptr<fw::Table> content_;
  std::shared_ptr<fw::ProgressBar> progressBar_;
  std::shared_ptr<fw::Label> statusLabel_;
  std::shared_ptr<fw::Label> messageLabel_;
  std::shared_ptr<fw::Table> messageBox_;
  std::shared_ptr<fw::TextButton> cancelButton_;
  std::shared_ptr<fw::TextButton> okButton_;
  std::atomic<bool> disposedFlag_{false};
  int messageNumber_ = 0;
  std::string statusText_;
  std::string messageText_;
  float progress_ = 0;
  bool messageShown_ = false;
  bool errorShown_ = false;
  bool seriousErrorSeen_ = false;
  bool leaving_ = false;
};

}  // namespace velmar
