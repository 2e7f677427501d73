#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmar::localworld {

// One character of the local world: its name, the password in the scrambled
// form the client sends, vocation and gender.
struct LocalAccount {
  std::string name;
  std::string scrambledPassword;
  int vocation = 1;
  int gender = 1;
};

// The local world's characters: the demo account plus every character
// created through the client, kept in a file of the world's folder so that
// they survive a restart. Names compare without regard to ASCII case.
class AccountBook {
 public:
  static constexpr const char* kDemoName = "Demo";
  static constexpr const char* kDemoPassword = "velmar";

  // Reads the file when there is one; the demo account is always there.
  AccountBook(std::filesystem::path file, std::string demoScrambledPassword);

  std::optional<LocalAccount> find(const std::string& name) const;
  bool checkPassword(const std::string& name, const std::string& scrambledPassword) const;
  // False when the name is taken; otherwise keeps the account and saves.
  bool create(const LocalAccount& account);
  // Three free names built on a taken one.
  std::vector<std::string> proposalsFor(const std::string& name) const;

 private:
  void load();
  void save() const;
  std::optional<LocalAccount> findLocked(const std::string& name) const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::vector<LocalAccount> accounts_;
};

}  // namespace velmar::localworld
