/*
 * Keeps the local world's accounts in memory and mirrors them to a text file. The built-in demo
 * account is placed first, then the constructor loads the file; create appends an account and
 * rewrites the file. Public calls take the mutex, while findLocked and save expect their caller to
 * hold it.
 */
#include "AccountBook.h"

#include <fstream>
#include <sstream>

#include "framework/core/TextUtil.h"

namespace velmar::localworld {

namespace {

// Changes A to Z alone, so name comparison does not depend on the locale.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Passwords are kept as hex of their scrambled bytes, one account a line.
std::string fromHex(const std::string& hex) {
  std::string out;
  // An odd length gives an empty password, which checkPassword can never match.
  if (hex.size() % 2 != 0) return out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

}  // namespace

AccountBook::AccountBook(std::filesystem::path file, std::string demoScrambledPassword) : file_(std::move(file)) {
  // Must stay at index 0: save skips that entry, and load then drops a file line with the same
  // name.
  accounts_.push_back(LocalAccount{kDemoName, std::move(demoScrambledPassword), 1, 1});
  load();
}

void AccountBook::load() {
  std::ifstream in(file_);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    LocalAccount account;
    std::string hex;
    if (!(fields >> account.name >> hex >> account.vocation >> account.gender)) continue;
    try {
      account.scrambledPassword = fromHex(hex);
    } catch (const std::exception&) {
      continue;  // a damaged line is dropped, the rest stays
    }
    if (!findLocked(account.name)) accounts_.push_back(std::move(account));
  }
}

// Writes a temporary file and renames it over the real one, so the old list stays in place until
// then. The inner block closes the stream before the rename.
void AccountBook::save() const {
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (size_t i = 1; i < accounts_.size(); ++i) {  // the demo account is built in
      const LocalAccount& a = accounts_[i];
      out << a.name << ' ' << fw::TextUtil::toHex(reinterpret_cast<const uint8_t*>(a.scrambledPassword.data()), a.scrambledPassword.size()) << ' ' << a.vocation << ' ' << a.gender << '\n';
    }
  }
  std::filesystem::rename(temporary, file_);
}

// Returns a copy, so the result stays valid after the lock is released.
std::optional<LocalAccount> AccountBook::findLocked(const std::string& name) const {
  const std::string key = lowerAscii(name);
  for (const auto& account : accounts_) {
    if (lowerAscii(account.name) == key) return account;
  }
  return std::nullopt;
}

std::optional<LocalAccount> AccountBook::find(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return findLocked(name);
}

bool AccountBook::checkPassword(const std::string& name, const std::string& scrambledPassword) const {
  auto account = find(name);
  return account && !scrambledPassword.empty() && account->scrambledPassword == scrambledPassword;
}

bool AccountBook::create(const LocalAccount& account) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Fields in the file are split at whitespace, so a name containing any would shift the fields
  // after it.
  if (account.name.empty() || account.name.find_first_of(" \t\r\n") != std::string::npos) return false;
  // Calls findLocked because find would lock the same mutex again.
  if (findLocked(account.name)) return false;
  accounts_.push_back(account);
  save();
  return true;
}

std::vector<std::string> AccountBook::proposalsFor(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  static const char* const kSuffixes[] = {"an", "or", "el", "ia", "us", "en"};
  for (const char* suffix : kSuffixes) {
    std::string candidate = name + suffix;
    // Taken names are skipped, so fewer than three proposals, or none, may come back.
    if (!findLocked(candidate)) out.push_back(candidate);
    if (out.size() == 3) break;
  }
  return out;
}

}  // namespace velmar::localworld
