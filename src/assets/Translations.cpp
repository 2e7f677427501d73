/*
 * Builds key-to-text tables per language from XML files and answers look-ups from them. Loading
 * goes from a language code to a relative path, to the file's text, to a parsed table laid over
 * the English one; the finished set is then swapped in as one shared pointer. A look-up takes that
 * pointer and searches it with no lock held, and the first look-up of a language left out so far
 * reads its file and publishes an enlarged copy. When both mutexes are needed, buildMutex_ comes
 * first and is held through file reading, while mutex_ covers only the pointer.
 */
#include "assets/Translations.h"

#include "framework/core/Application.h"
#include "framework/core/Log.h"
#include "framework/core/XmlReader.h"

namespace velmar {

namespace {

// Characters up to and including the space go at both ends.
std::string trimControls(const std::string& text) {
  // Bytes are compared as unsigned: a UTF-8 byte such as 0xE0 is negative where char is signed and
  // would be trimmed as if it were a control.
  size_t start = 0;
  size_t end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= 32) ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(start, end - start);
}

}  // namespace

std::string Translations::relativeName(const std::string& code) {
  return "lang/" + code + "/velmar_lang_" + code + ".xml";
}

Translations::Table Translations::loadLanguageFile(const std::string& code) {
  Table table;
  const std::string relative = relativeName(code);
  const fw::Files& files = fw::Application::current().getFiles();
  fw::FileHandle file = files.local("VELMAR/" + relative);
  if (!file.exists() || file.isDirectory()) file = files.internal(relative);
  if (!file.exists() || file.isDirectory()) {
    fw::Log::error(kTag, "Arquivo de idioma nao encontrado: " + relative);
    return table;
  }
  try {
    return parseLanguageFile(file.readString());
  } catch (const std::exception&) {
    // An unreadable file contributes nothing; English fills in.
    return Table{};
  }
}

Translations::Table Translations::parseLanguageFile(std::string_view document) {
  Table table;
  try {
    auto root = fw::XmlReader::parse(document);
    fw::XmlElement* fileElement = root->getChildByName("file");
    fw::XmlElement* body = fileElement ? fileElement->getChildByName("body") : nullptr;
    if (!body) return table;
    for (fw::XmlElement* unit : body->getChildrenByName("trans-unit")) {
      auto id = unit->findAttribute("id");
      fw::XmlElement* source = unit->getChildByName("source");
      if (!id || !source) continue;
      // A repeated id keeps its last text; a unit without an id or source was skipped above.
      table[*id] = trimControls(source->getText());
    }
  } catch (const std::exception&) {
    return Table{};
  }
  return table;
}

std::string Translations::nextLanguageCode(const std::optional<std::string>& code) {
  size_t position = 0;
  if (code) {
    for (size_t i = 0; i < kLanguageCodes.size(); ++i) {
      if (*code == kLanguageCodes[i]) {
        position = i;
        break;
      }
    }
  }
  // With seven codes, "es" at index 6 gives (6 + 1) % 7 = 0, which is "en"; an absent code stays
  // at position 0 and gives "id".
  return kLanguageCodes[(position + 1) % kLanguageCodes.size()];
}

bool Translations::isLanguageCode(const std::string& code) {
  for (const char* known : kLanguageCodes) {
    if (code == known) return true;
  }
  return false;
}

Translations::Table Translations::tableOver(const Table& english, const std::string& code) {
  Table table = english;
  // Keys the file lacks keep their English text, so a missing file leaves a plain copy of English.
  for (auto& [key, text] : loadLanguageFile(code)) table[key] = std::move(text);
  return table;
}

void Translations::loadLanguage() {
  std::lock_guard building(buildMutex_);
  auto fresh = std::make_shared<Tables>();
  Table english = loadLanguageFile(kBaseLanguage);
  for (const char* code : kLanguageCodes) {
    if (std::string(code) == kBaseLanguage) continue;
    (*fresh)[code] = tableOver(english, code);
  }
  (*fresh)[kBaseLanguage] = std::move(english);
  publish(std::move(fresh));
}

void Translations::loadLanguageAndBase(const std::string& code) {
  std::lock_guard building(buildMutex_);
  auto fresh = std::make_shared<Tables>();
  Table english = loadLanguageFile(kBaseLanguage);
  // An unknown code adds no table, so translate answers it with the key and not with English.
  if (code != kBaseLanguage && isLanguageCode(code)) (*fresh)[code] = tableOver(english, code);
  (*fresh)[kBaseLanguage] = std::move(english);
  publish(std::move(fresh));
}

std::shared_ptr<const Translations::Tables> Translations::tablesWith(const std::string& code) const {
  std::shared_ptr<const Tables> snapshot = tables();
  if (snapshot->count(code) || !snapshot->count(kBaseLanguage) || !isLanguageCode(code)) return snapshot;
  std::lock_guard building(buildMutex_);
  // While this thread waited for buildMutex_, another may have added the table or replaced the
  // whole set; copying the older snapshot would undo that.
  snapshot = tables();
  if (snapshot->count(code)) return snapshot;
  // Readers may still hold the published set, so the new table goes into a copy and the set itself
  // is never changed.
  auto fresh = std::make_shared<Tables>(*snapshot);
  (*fresh)[code] = tableOver(snapshot->at(kBaseLanguage), code);
  publish(fresh);
  return fresh;
}

void Translations::publish(std::shared_ptr<const Tables> fresh) const {
  std::lock_guard lock(mutex_);
  tables_ = std::move(fresh);
}

std::string Translations::translate(const std::string& code, const std::string& key) const {
  std::shared_ptr<const Tables> snapshot = tablesWith(code);
  auto table = snapshot->find(code);
  if (table == snapshot->end()) return key;
  auto entry = table->second.find(key);
  return entry == table->second.end() ? key : entry->second;
}

std::shared_ptr<const Translations::Tables> Translations::tables() const {
  std::lock_guard lock(mutex_);
  return tables_;
}

}  // namespace velmar
