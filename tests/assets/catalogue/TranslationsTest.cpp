#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "CatalogueFixture.h"
#include "assets/Translations.h"
#include "core/PlaceholderFormatter.h"
#include "framework/core/Log.h"

namespace velmar::test {
namespace {

std::string unit(const std::string& id, const std::string& source) {
  return "<trans-unit id=\"" + id + "\"><source>" + source + "</source></trans-unit>";
}

std::string document(const std::string& units) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xliff><file><body>" + units + "</body></file></xliff>";
}

class TranslationsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    std::filesystem::remove_all(internal("lang"));
  }
  void writeInternal(const std::string& code, const std::string& text) {
    writeFile(internal(Translations::relativeName(code)), text);
  }
  void writeLocal(const std::string& code, const std::string& text) {
    writeFile(local("VELMAR/" + Translations::relativeName(code)), text);
  }
};

TEST_F(TranslationsTest, EnglishIsTheBaseUnderEveryLanguage) {
  writeInternal("en", document(unit("id_yes", "Yes") + unit("id_only_english", "Only English")));
  writeInternal("th", document(unit("id_yes", "ใช่")));
  Translations translations;
  translations.loadLanguage();
  EXPECT_EQ(translations.translate("th", "id_yes"), "ใช่");
  EXPECT_EQ(translations.translate("th", "id_only_english"), "Only English");
  EXPECT_EQ(translations.translate("en", "id_yes"), "Yes");
  // Codes match exactly; unknown keys and codes show the key.
  EXPECT_EQ(translations.translate("EN", "id_yes"), "id_yes");
  EXPECT_EQ(translations.translate("de", "id_yes"), "id_yes");
  EXPECT_EQ(translations.translate("en", "id_nothing"), "id_nothing");
  // Every language of the list has a table, even without its own file.
  for (const char* code : Translations::kLanguageCodes) EXPECT_EQ(translations.tables()->count(code), 1u) << code;
}

TEST_F(TranslationsTest, TheLocalCopyWinsOverTheInternalFile) {
  writeInternal("en", document(unit("id_yes", "Yes")));
  writeLocal("en", document(unit("id_yes", "Yep")));
  Translations translations;
  translations.loadLanguage();
  EXPECT_EQ(translations.translate("en", "id_yes"), "Yep");
}

TEST_F(TranslationsTest, SourcesAreTrimmedEmptyStaysATextLaterUnitsWin) {
  writeInternal("en", document(unit("id_spaced", "\n   Hello world \t\n") + unit("id_empty", "") +
                               "<trans-unit id=\"id_bare\"><source/></trans-unit>" + unit("id_twice", "first") +
                               unit("id_twice", "second") + "<trans-unit><source>no id</source></trans-unit>" +
                               "<trans-unit id=\"id_no_source\"><target>x</target></trans-unit>" +
                               unit("id_entity", "Fish &amp; chips")));
  Translations translations;
  translations.loadLanguage();
  EXPECT_EQ(translations.translate("en", "id_spaced"), "Hello world");
  EXPECT_EQ(translations.translate("en", "id_empty"), "");
  EXPECT_EQ(translations.translate("en", "id_bare"), "");
  EXPECT_EQ(translations.translate("en", "id_twice"), "second");
  EXPECT_EQ(translations.translate("en", "id_no_source"), "id_no_source");
  EXPECT_EQ(translations.translate("en", "id_entity"), "Fish & chips");
}

TEST_F(TranslationsTest, MissingEnglishFileLeavesOtherLanguagesTheirOwnEntries) {
  writeInternal("pl", document(unit("id_yes", "Tak")));
  fw::ScopedLogCapture log;
  Translations translations;
  translations.loadLanguage();
  EXPECT_TRUE(log.contains("Assets", "Arquivo de idioma nao encontrado: lang/en/velmar_lang_en.xml"));
  EXPECT_EQ(translations.translate("pl", "id_yes"), "Tak");
  EXPECT_EQ(translations.translate("pl", "id_no"), "id_no");
  EXPECT_EQ(translations.translate("en", "id_yes"), "id_yes");
}

TEST_F(TranslationsTest, BrokenFilesContributeNothingAndLogNothing) {
  writeInternal("en", document(unit("id_yes", "Yes")));
  const std::string broken[] = {"<xliff><file><body><trans-unit id=\"id_yes\"><source>Ja",  // truncated
                                "<xliff><body>" + unit("id_yes", "Ja") + "</body></xliff>",  // no file
                                "<xliff><file>" + unit("id_yes", "Ja") + "</file></xliff>",  // no body
                                std::string("\x00\x01\x02", 3)};
  for (const auto& text : broken) {
    writeInternal("pt", text);
    fw::ScopedLogCapture log;
    Translations translations;
    translations.loadLanguage();
    EXPECT_EQ(translations.translate("pt", "id_yes"), "Yes");
    EXPECT_FALSE(log.contains("Assets", "velmar_lang_pt")) << text;
  }
}

TEST(TranslationsCodes, NextLanguageCodeWraps) {
  EXPECT_EQ(Translations::nextLanguageCode(std::string("en")), "id");
  EXPECT_EQ(Translations::nextLanguageCode(std::string("th")), "pl");
  EXPECT_EQ(Translations::nextLanguageCode(std::string("es")), "en");
  EXPECT_EQ(Translations::nextLanguageCode(std::nullopt), "id");
  EXPECT_EQ(Translations::nextLanguageCode(std::string("xx")), "id");
  EXPECT_EQ(Translations::nextLanguageCode(std::string("EN")), "id");
}

struct ExpectedText {
  const char* code;
  const char* key;
  const char* text;
};

// Three reader threads look the texts up over and over while the calling
// thread runs `rebuild` thirty times; the number of wrong answers.
int wrongReadsDuring(const Translations& translations, const std::vector<ExpectedText>& expected,
                     const std::function<void()>& rebuild) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::atomic<long> reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        for (const ExpectedText& e : expected) {
          if (translations.translate(e.code, e.key) != e.text) ++wrong;
        }
        ++reads;
      }
    });
  }
  for (int i = 0; i < 30; ++i) rebuild();
  while (reads.load() < 1000) std::this_thread::yield();
  stop = true;
  for (auto& reader : readers) reader.join();
  return wrong.load();
}

// Readers on other threads (the connections) never see a half-built or
// emptied table while the render thread rebuilds.
TEST_F(TranslationsTest, ConcurrentReadersNeverSeeAnEmptyTableDuringRebuilds) {
  std::string units;
  for (int i = 0; i < 300; ++i) units += unit("id_key_" + std::to_string(i), "Text " + std::to_string(i));
  writeInternal("en", document(units));
  writeInternal("th", document(unit("id_key_7", "เจ็ด")));
  Translations translations;
  translations.loadLanguage();
  EXPECT_EQ(wrongReadsDuring(translations, {{"th", "id_key_7", "เจ็ด"}, {"th", "id_key_299", "Text 299"}},
                             [&] { translations.loadLanguage(); }),
            0);
}

// At start-up only English and the player's language are read; any other
// language is read the first time it is asked for, with English under it
// and its own file's log line then.
TEST_F(TranslationsTest, OtherLanguagesAreReadWhenFirstAskedFor) {
  writeInternal("en", document(unit("id_yes", "Yes") + unit("id_no", "No")));
  writeInternal("pt", document(unit("id_yes", "Sim")));
  writeInternal("th", document(unit("id_yes", "ใช่")));
  Translations translations;
  EXPECT_EQ(translations.translate("th", "id_yes"), "id_yes") << "nothing is read before the first load";
  fw::ScopedLogCapture log;
  translations.loadLanguageAndBase("pt");
  EXPECT_EQ(translations.tables()->size(), 2u);
  EXPECT_EQ(translations.translate("pt", "id_yes"), "Sim");
  EXPECT_FALSE(log.contains("Assets", "velmar_lang_pl"));

  struct Row {
    const char* code;
    const char* key;
    const char* text;
  };
  const Row rows[] = {
      {"th", "id_yes", "ใช่"},    // its own file
      {"th", "id_no", "No"},      // English under it
      {"pl", "id_yes", "Yes"},    // no file of its own
      {"de", "id_yes", "id_yes"}, // not a language of the list
  };
  for (const Row& row : rows) EXPECT_EQ(translations.translate(row.code, row.key), row.text) << row.code;
  EXPECT_TRUE(log.contains("Assets", "Arquivo de idioma nao encontrado: lang/pl/velmar_lang_pl.xml"));
  EXPECT_EQ(translations.tables()->count("de"), 0u);
  EXPECT_EQ(translations.tables()->size(), 4u);

  // A full rebuild still makes every table.
  translations.loadLanguage();
  for (const char* code : Translations::kLanguageCodes) EXPECT_EQ(translations.tables()->count(code), 1u) << code;
}

// Readers on other threads that ask for a language not read yet, while the
// render thread rebuilds the start-up tables (which drop it again), always
// get its text.
TEST_F(TranslationsTest, ALanguageReadOnDemandNeverRacesARebuild) {
  writeInternal("en", document(unit("id_yes", "Yes") + unit("id_no", "No")));
  writeInternal("th", document(unit("id_yes", "ใช่")));
  Translations translations;
  translations.loadLanguageAndBase("en");
  EXPECT_EQ(wrongReadsDuring(translations, {{"th", "id_yes", "ใช่"}, {"th", "id_no", "No"}},
                             [&] { translations.loadLanguageAndBase("en"); }),
            0);
}

// Placeholders in a translated text are filled by the number formatter, so a
// text with printf directives from a downloaded file stays inert.
TEST_F(TranslationsTest, PlaceholdersInTranslatedTextsAreFilledSafely) {
  writeInternal("en", document(unit("id_downloading_game_data_counter_d_of_maxcounter_d",
                                    "Downloading %d of %d %s %n %x")));
  Translations translations;
  translations.loadLanguage();
  std::string text = translations.translate("en", "id_downloading_game_data_counter_d_of_maxcounter_d");
  EXPECT_EQ(PlaceholderFormatter::fillNumbers(text, {3, 9}), "Downloading 3 of 9 %s %n %x");
}

// Every key the code looks up has an English text in the shipped file, and
// every shipped language file parses with the same keys or fewer.
TEST_F(TranslationsTest, EveryKeyUsedInTheCodeHasAnEnglishText) {
  std::filesystem::copy(generatedAssets() / "lang", internal("lang"), std::filesystem::copy_options::recursive);
  Translations translations;
  translations.loadLanguage();
  auto tables = translations.tables();
  const auto& english = tables->at("en");
  std::set<std::string> used;
  const std::regex key("\"(id_[A-Za-z0-9_]+)\"");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VELMAR_SOURCE_DIR) / "src")) {
    auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) used.insert((*it)[1]);
  }
  ASSERT_FALSE(used.empty());
  for (const auto& id : used) {
    if (id.back() == '_') {
      // A prefix the code completes ("id_action_" + action name).
      bool any = std::any_of(english.begin(), english.end(), [&](const auto& entry) { return entry.first.rfind(id, 0) == 0; });
      EXPECT_TRUE(any) << "no English text starts with " << id;
      continue;
    }
    auto found = english.find(id);
    ASSERT_NE(found, english.end()) << id << " has no English text";
    EXPECT_FALSE(found->second.empty()) << id;
  }
  for (const char* code : Translations::kLanguageCodes) {
    EXPECT_EQ(tables->at(code).size(), english.size()) << code << " has keys English lacks";
    EXPECT_TRUE(std::filesystem::exists(internal(Translations::relativeName(code)))) << code;
  }
  // The shipped languages really are translated, not English copies.
  EXPECT_NE(translations.translate("th", "id_yes"), translations.translate("en", "id_yes"));
  EXPECT_NE(translations.translate("pl", "id_cancel"), translations.translate("en", "id_cancel"));
}

}  // namespace
}  // namespace velmar::test
