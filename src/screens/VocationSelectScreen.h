#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "screens/FrontEndScreen.h"
#include "screens/LoginWorkers.h"
#include "screens/VocationEntry.h"

namespace fw {
class Container;
class Drawable;
class ImageButton;
class Label;
class Table;
class TextButton;
}  // namespace fw

namespace velmar {

// The first step of a new character: one of four pictures (a vocation with
// a gender), its description and OK. OK signs in to the login server on a
// worker and asks for the default world's game server; then the account
// form opens. Back and Escape slide out to a new main menu.
class VocationSelectScreen : public FrontEndScreen {
 public:
  static constexpr const char* kFailureKey = "id_connection_to_login_server_failed";

  static std::shared_ptr<VocationSelectScreen> create(FrontEndHost& host);

  void show() override { takeInput(); }
  void hide() override {}

  void select(int index);
  // OK: the choice into the settings, then the sign-in. A press while a
  // sign-in runs is ignored.
  void confirm();
  void goBack();
  void closeAnimated(std::function<void()> then);

  const std::vector<VocationEntry>& getEntries() const { return entries_; }
  const std::vector<std::shared_ptr<fw::ImageButton>>& getEntryButtons() const { return entryButtons_; }
  int getSelectedIndex() const { return selectedIndex_; }
  // The picture shows the active background.
  bool isHighlighted(int index) const;
  bool isSigningIn() const { return signingIn_; }
  fw::Label& getDescriptionLabel() const { return *descriptionLabel_; }
  fw::TextButton& getOkButton() const { return *okButton_; }
  fw::Container& getPanel() const { return *panel_; }

 protected:
  explicit VocationSelectScreen(FrontEndHost& host);
  void rebuildForOrientation() override;

 private:
  void build();
  void createEntries();
  std::shared_ptr<fw::Table> buildContent();
  std::shared_ptr<fw::Actor> buildVocationStrip(float scale);
  std::shared_ptr<fw::Table> buildHeader(bool large);
  void highlight(int index);
  // Render thread, after the worker: only while this screen is current and
  // the attempt is the latest one.
  void openCreateCharacter(uint64_t attempt);
  void signInFailed(uint64_t attempt);
  bool isStillWaitingFor(uint64_t attempt) const;

  std::shared_ptr<fw::Drawable> idleBackground_;
  std::shared_ptr<fw::Drawable> activeBackground_;
  std::vector<VocationEntry> entries_;
  std::vector<std::shared_ptr<fw::ImageButton>> entryButtons_;
  int selectedIndex_ = -1;
  std::shared_ptr<fw::Label> descriptionLabel_;
  std::shared_ptr<fw::TextButton> okButton_;
  std::shared_ptr<fw::Container> panel_;
  std::shared_ptr<fw::Table> content_;
  bool signingIn_ = false;
  bool leaving_ = false;
  LoginWorkers::Attempt attempt_ = 0;
};

}  // namespace velmar
