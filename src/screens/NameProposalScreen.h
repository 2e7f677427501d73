#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/FrontEndScreen.h"

namespace fw {
class Container;
class Table;
class TextButton;
}  // namespace fw

namespace velmar {

class CreateCharacterScreen;

// The names the game server proposes when it refuses a new character's
// name: one button each. A pick goes into the waiting account form's name
// field and that same form is shown again, its other entries as they were;
// Back returns to it unchanged.
class NameProposalScreen : public FrontEndScreen {
 public:
  static std::shared_ptr<NameProposalScreen> create(FrontEndHost& host, std::shared_ptr<CreateCharacterScreen> waiting,
                                                    std::vector<std::string> names);

  void show() override { takeInput(); }
  void hide() override {}

  void pick(const std::string& name);
  void goBack();
  void closeAnimated(std::function<void()> then);

  const std::vector<std::string>& getNames() const { return names_; }
  const std::vector<std::shared_ptr<fw::TextButton>>& getNameButtons() const { return nameButtons_; }
  fw::Container& getPanel() const { return *panel_; }

 protected:
  NameProposalScreen(FrontEndHost& host, std::shared_ptr<CreateCharacterScreen> waiting,
                     std::vector<std::string> names);
  void rebuildForOrientation() override;

 private:
  void build();
  std::shared_ptr<fw::Table> buildContent();
  void returnToWaiting();

  std::shared_ptr<CreateCharacterScreen> waiting_;
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<fw::TextButton>> nameButtons_;
  std::shared_ptr<fw::Container> panel_;
  std::shared_ptr<fw::Table> content_;
  bool leaving_ = false;
};

}  // namespace velmar
