#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmar {

// The translation tables: one table of key -> text per language, English
// under every other language. Built on the render thread, read from any
// thread; a rebuild publishes the whole new set at once, so a reader never
// sees a half-built or emptied table.
//
// Texts are data (a downloaded copy may override the shipped one): callers
// fill placeholders with PlaceholderFormatter, never with printf.
class Translations {
 public:
  using Table = std::unordered_map<std::string, std::string>;
  using Tables = std::map<std::string, Table>;

  static constexpr std::array<const char*, 7> kLanguageCodes = {"en", "id", "ms", "pt", "th", "pl", "es"};
  static constexpr const char* kBaseLanguage = "en";
  static constexpr const char* kTag = "Assets";

  // "lang/<code>/velmar_lang_<code>.xml"
  static std::string relativeName(const std::string& code);
  // Reads one translation file: the copy in the local data folder
  // ("VELMAR/" + relative name) when there is one, else the internal file.
  // Missing: logged, empty. Unparsable or without file/body: empty, silent.
  static Table loadLanguageFile(const std::string& code);
  // The entries of one translation document; empty when it does not parse
  // or has no file/body.
  static Table parseLanguageFile(std::string_view document);
  // The first code after the given one, wrapping; an unknown code counts as "en".
  static std::string nextLanguageCode(const std::optional<std::string>& code);

  static bool isLanguageCode(const std::string& code);

  // Rebuilds every table from the files and publishes them together.
  void loadLanguage();
  // Rebuilds the English table and the one of `code` only (at start-up only
  // those are needed); each other language's file is read, and its table
  // published, the first time it is asked for.
  void loadLanguageAndBase(const std::string& code);
  // The text, or the key itself when the language or key has none.
  std::string translate(const std::string& code, const std::string& key) const;
  // A snapshot of the published tables (empty before the first load).
  std::shared_ptr<const Tables> tables() const;

 private:
  // English plus the file of `code` over it.
  static Table tableOver(const Table& english, const std::string& code);
  // The published tables with the one of `code` added when it is a
  // language not read yet (and the tables have been loaded at all).
  std::shared_ptr<const Tables> tablesWith(const std::string& code) const;
  void publish(std::shared_ptr<const Tables> fresh) const;

  mutable std::mutex mutex_;
  // Held while tables are built, so an added language never races a rebuild.
  mutable std::mutex buildMutex_;
  mutable std::shared_ptr<const Tables> tables_ = std::make_shared<Tables>();
};

}  // namespace velmar
