#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SavedCharacter.h"
#include "screens/FrontEndScreen.h"

namespace fw {
class Button;
class Event;
class Image;
class Label;
class ImageButton;
class ScrollPane;
class Table;
class TextButton;
}  // namespace fw

namespace velmar {

class GameClient;
class LoginClient;

// The first screen: the characters saved on this device, Play (through the
// password screen), adding an existing character, removing a saved one
// after a confirmation, the language switch, the last message of the day,
// the community link and leaving the application.
class MainMenuScreen : public FrontEndScreen {
 public:
  enum class Portrait { WarriorMale, WarriorFemale, WizardMale, WizardFemale, Generic };

  static constexpr const char* kCommunityLink = "https://www.velmar-game.example/community";
  static constexpr const char* kLoreText =
      "When the Pale Court burned, they say the smoke rose for nine days. The scholars who survived wrote nothing "
      "of it.";
  static constexpr const char* kLoreSignature = "from the margins of a burned ledger";

  static std::shared_ptr<MainMenuScreen> create(FrontEndHost& host);

  void show() override {}
  void hide() override {}
  // The panel and the corner buttons follow the new size.
  void resize(int width, int height) override;

  // Play is enabled, at full alpha, only while a row is selected.
  void updatePlayButton();
  void selectRow(int index);
  // Confirmation, then the entry at the index is removed and saved.
  void askToRemove(int index);
  // Next language, its font, saved; the texts are rebuilt.
  void cycleLanguage();
  void openCommunityLink();
  void closeAnimated(std::function<void()> then);
  void play();
  void openOptions();
  void createCharacter();
  void addExistingCharacter();

  static Portrait portraitFor(const SavedCharacter& character);

  const std::vector<SavedCharacter>& getCharacters() const { return characters_; }
  int getSelectedIndex() const { return selectedIndex_; }
  const std::vector<std::shared_ptr<fw::Button>>& getRowButtons() const { return rowButtons_; }
  fw::TextButton& getPlayButton() const { return *playButton_; }
  fw::TextButton& getCreateButton() const { return *createButton_; }
  fw::TextButton& getAddButton() const { return *addButton_; }
  fw::TextButton& getCommunityButton() const { return *communityButton_; }
  fw::ImageButton& getLanguageButton() const { return *languageButton_; }
  fw::ImageButton& getSettingsButton() const { return *settingsButton_; }
  fw::Table& getPanel() const { return *panel_; }
  // The news body label's text.
  std::string getNewsText() const;

 protected:
  explicit MainMenuScreen(FrontEndHost& host);
  void rebuildForOrientation() override;

 private:
  void build();
  void rebuildContent();
  std::shared_ptr<fw::Table> buildContent();
  std::shared_ptr<fw::Table> buildCharacterList();
  std::shared_ptr<fw::Button> buildCharacterRow(const SavedCharacter& character, int index, float rowHeight);
  std::shared_ptr<fw::Table> buildButtons(bool large);
  std::shared_ptr<fw::Table> buildNewsPanel(bool withHeader);
  void buildCornerButtons();
  void layoutCornerButtons();
  void layout(bool animate);

  LoginClient& loginClient_;
  GameClient& gameClient_;
  std::vector<SavedCharacter> characters_;
  int selectedIndex_ = -1;
  std::vector<std::shared_ptr<fw::Button>> rowButtons_;
  std::shared_ptr<fw::Table> panel_;
  std::shared_ptr<fw::Table> content_;
  std::shared_ptr<fw::ScrollPane> charactersScroll_;
  std::shared_ptr<fw::ImageButton> settingsButton_;
  std::shared_ptr<fw::ImageButton> languageButton_;
  std::shared_ptr<fw::TextButton> playButton_;
  std::shared_ptr<fw::TextButton> createButton_;
  std::shared_ptr<fw::TextButton> addButton_;
  std::shared_ptr<fw::TextButton> communityButton_;
  fw::Label* newsBody_ = nullptr;
};

}  // namespace velmar
