#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace velmar {

// One saved character of the main menu. Immutable: a change replaces the
// whole entry in the list.
class SavedCharacter {
 public:
  SavedCharacter(std::string version, std::string name, std::string password, int32_t worldNumber, int32_t level,
                 std::string lastLogin, std::string vocation, std::string gender, std::string savePassword)
      : version_(std::move(version)),
        name_(std::move(name)),
        password_(std::move(password)),
        worldNumber_(worldNumber),
        level_(level),
        lastLogin_(std::move(lastLogin)),
        vocation_(std::move(vocation)),
        gender_(std::move(gender)),
        savePassword_(std::move(savePassword)) {}

  // "1.6" or "102"; empty when read without one.
  const std::string& getVersion() const { return version_; }
  const std::string& getName() const { return name_; }
  // The stored form (ClientUtils::encodeStoredPassword), or empty. The
  // settings document never holds it: it lives in the credential store.
  const std::string& getPassword() const { return password_; }
  int32_t getWorldNumber() const { return worldNumber_; }
  int32_t getLevel() const { return level_; }
  // "0" or "yyyy-MM-dd HH:mm".
  const std::string& getLastLogin() const { return lastLogin_; }
  const std::string& getVocation() const { return vocation_; }
  const std::string& getGender() const { return gender_; }
  // "always" (any letter case) fills the password in on the password screen.
  const std::string& getSavePassword() const { return savePassword_; }

  SavedCharacter withPassword(std::string password) const {
    SavedCharacter copy = *this;
    copy.password_ = std::move(password);
    return copy;
  }

  bool operator==(const SavedCharacter&) const = default;

 private:
  std::string version_;
  std::string name_;
  std::string password_;
  int32_t worldNumber_;
  int32_t level_;
  std::string lastLogin_;
  std::string vocation_;
  std::string gender_;
  std::string savePassword_;
};

}  // namespace velmar
