/*
 * Checks that CrashReportRedactor masks a password in report text whether it appears plain,
 * scrambled or in either stored encoding. A redactor is told one form, through addStoredPassword
 * or addPassword, and must then recognise the others.
 */
#include <gtest/gtest.h>

#include "app/CrashReportRedactor.h"
#include "core/ClientConfig.h"
#include "core/ClientUtils.h"

namespace velmar {
namespace {

// The scramble key is shared by the whole process, so the fixture sets a known one before each
// test and puts the default back afterwards; otherwise later tests would run with this key.
class CrashReportRedactorTest : public testing::Test {
 protected:
  CrashReportRedactorTest() { ClientUtils::setScrambleKey("QWERTYUIOPASDF"); }
  ~CrashReportRedactorTest() override { ClientUtils::setScrambleKey(ClientConfig::defaults().scrambleKey); }
};

// A saved password is known to the redactor by whichever stored form the
// settings hold; every form of it is masked, the current and the older one.
TEST_F(CrashReportRedactorTest, EveryFormOfASavedPasswordIsMaskedWhicheverStoredFormIsKnown) {
  const std::string thai = "\u0E23\u0E2B\u0E31\u0E2A\u0E1C\u0E48";
  struct Row {
    const char* what;
    std::string plain;
    bool legacyKnown;
  };
  for (const Row& row : {Row{"current form, Thai", thai, false}, Row{"current form, Latin", "hunter2", false},
                         Row{"older form, Latin", "hunter2", true}}) {
    const std::string stored = row.legacyKnown ? ClientUtils::encodeLegacyStoredPassword(row.plain)
                                               : ClientUtils::encodeStoredPassword(row.plain);
    // Made anew for each row, so it knows the password only from this one stored form.
    CrashReportRedactor redactor;
    redactor.addStoredPassword(stored);
    const std::string forms[] = {row.plain, ClientUtils::scramble(row.plain),
                                 ClientUtils::encodeStoredPassword(row.plain),
                                 ClientUtils::encodeLegacyStoredPassword(row.plain)};
    for (const std::string& form : forms) {
      const std::string out = redactor.redact(std::string("before ").append(form).append(" after"));
      // Comparing the whole text also shows that the words around the password survive.
      EXPECT_EQ(out, std::string("before ").append(CrashReportRedactor::kMask).append(" after")) << row.what;
    }
  }
}

TEST_F(CrashReportRedactorTest, APlainPasswordIsMaskedInBothStoredForms) {
  CrashReportRedactor redactor;
  redactor.addPassword("s3cret");
  for (const std::string& form :
       {ClientUtils::encodeStoredPassword("s3cret"), ClientUtils::encodeLegacyStoredPassword("s3cret")}) {
    // Checks only that the full stored form is gone, not what stands in its place.
    EXPECT_EQ(redactor.redact(form).find(form), std::string::npos) << form;
  }
}

}  // namespace
}  // namespace velmar
