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

  // Rebuilds every table from the files and publishes them together.
  void loadLanguage();
  // The text, or the key itself when the language or key has none.
  std::string translate(const std::string& code, const std::string& key) const;
  // A snapshot of the published tables (empty before the first load).
  std::shared_ptr<const Tables> tables() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Tables> tables_ = std::make_shared<Tables>();
};

}  // namespace velmar
