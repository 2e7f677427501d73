/*
 * Checks how stored crash reports are chosen, cut, sent and deleted, and where the crash folder
 * lies on each platform. The upload tests fill a temporary folder with files of chosen ages and
 * pass a callback that records each text or throws. They then compare the returned count, the
 * recorded texts and the names left on disk, which together show whether a file was sent, dropped
 * or kept. The folder rules run on supplied inputs instead of the real environment.
 */
#include <chrono>
#include <stdexcept>

#include "CrashTestSupport.h"
#include "TempDir.h"
#include "core/CrashFolder.h"
#include "core/PendingCrashReports.h"

namespace velmar::crashtest {
namespace {

// In milliseconds and 64 bits wide: 31 days are 2678400000, already too many for a 32-bit int.
constexpr int64_t kDay = 24LL * 3600 * 1000;

void setModified(const fs::path& file, int64_t millis) {
  auto sys = std::chrono::system_clock::time_point(std::chrono::milliseconds(millis));
  // The file clock may count from a different epoch than the system clock, so the time has to be
  // converted.
  fs::last_write_time(file, std::chrono::file_clock::from_sys(sys));
}

class PendingCrashReportsTest : public ::testing::Test {
 protected:
  // Taken once per test and used both to date the files and as the upload's current time, so ages
  // are exact however slowly the test runs.
  int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  test::TempDir dir{"velmar-crashes"};
  std::vector<std::string> sent;
  int failOn = -1;  // the n-th send (from 0) fails

  fs::path add(const std::string& name, const std::string& text, int64_t ageMillis = 0) {
    fs::path file = dir.path() / name;
    writeFile(file, text);
    // Must follow the write, which would set the modification time to the present.
    setModified(file, now - ageMillis);
    return file;
  }
  int run() {
    return PendingCrashReports::upload(
        dir.path(),
        [this](const std::string& text) {
          // The number of texts sent so far is the index of this send. Throwing before push_back
          // keeps the failed text out of `sent`, and the default of -1 matches no index.
          if (static_cast<int>(sent.size()) == failOn) throw std::runtime_error("not connected");
          sent.push_back(text);
        },
        now);
  }
};

TEST_F(PendingCrashReportsTest, AgeingAndTheFiveFileLimit) {
  // Name order is age order; the 30-day test comes before the limit.
  add("crash_01.log", "r01", 31 * kDay);            // too old: deleted unsent
  add("crash_02.log", "r02", 29 * kDay);
  fs::path unknown = add("crash_03.log", "r03");  // no modification time: never aged
  // A time of zero stands for unknown. Taken as a real date it would be decades old and the file
  // would be deleted unsent.
  setModified(unknown, 0);
  add("crash_04.log", "r04");
  add("crash_05.log", "r05", 45 * kDay);  // old: deleted even among the first five
  add("crash_06.log", "r06");
  add("crash_07.log", "r07");
  add("crash_08.log", "r08");              // sixth eligible: the run stops here
  add("crash_09.log", "r09", 40 * kDay);  // not examined, so not aged out this time
  // Files 01 and 05 are deleted for age and don't count toward the limit, so the five sends are
  // 02, 03, 04, 06 and 07. The run stops at 08 and never looks at 09.
  EXPECT_EQ(run(), 5);
  EXPECT_EQ(sent, (std::vector<std::string>{"r02", "r03", "r04", "r06", "r07"}));
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"crash_08.log", "crash_09.log"}));
  // The next process sends what is left and ages out the old one.
  sent.clear();
  // Only 08 is sent and counted; 09 is now reached and deleted for its age.
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(sent, std::vector<std::string>{"r08"});
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST_F(PendingCrashReportsTest, LongReportsAreCutAndEmptyOrUnreadableOnesDeleted) {
  add("crash_1.log", std::string(20000, 'x'));
  add("crash_2.log", "");
  add("crash_3.log", " \n\t \r\n");
  // A link to nothing is still listed in the folder but fails to open, which gives an unreadable
  // report whatever rights the tests run with.
  fs::create_symlink(dir.path() / "missing-target", dir.path() / "crash_4.log");  // cannot be read
  std::string accented;
  for (int i = 0; i < 15010; ++i) accented += "\xC3\xA9";  // é, two bytes, one character
  add("crash_5.log", accented);
  std::string pairs;
  // The limit counts UTF-16 units, and this character takes two. 7501 of them make 15002, so the
  // cut at 15000 leaves 7500 whole characters of four bytes each.
  for (int i = 0; i < 7501; ++i) pairs += "\xF0\x9F\x98\x80";  // one pair each: 15002 characters
  add("crash_6.log", pairs);
  // Six files but three sends: the empty, blank and unreadable ones are deleted without being
  // counted.
  EXPECT_EQ(run(), 3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], std::string(15000, 'x'));
  // 15000 characters of two bytes each, which shows that the limit is not measured in bytes.
  EXPECT_EQ(sent[1].size(), 30000u);
  EXPECT_EQ(sent[2].size(), 7500u * 4);  // a pair is never split
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST_F(PendingCrashReportsTest, AFailedSendKeepsThatFileAndTheRest) {
  add("crash_a.log", "ra");
  add("crash_b.log", "rb");
  add("crash_c.log", "rc");
  // The first send passes and the second throws, so the run ends at crash_b and crash_c is never
  // tried.
  failOn = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(run(), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(sent, std::vector<std::string>{"ra"});
  // The failed file is kept for a later run, while crash_a was deleted as soon as it had been
  // sent.
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"crash_b.log", "crash_c.log"}));
  EXPECT_NE(out.find("[CrashReporter] uploaded crash_a.log"), std::string::npos) << out;
  EXPECT_NE(out.find("[CrashReporter] upload failed, keeping crash_b.log: std::runtime_error: not connected"),
            std::string::npos)
      << out;
}

TEST_F(PendingCrashReportsTest, OnlyCrashLogFilesAreTouched) {
  // At 90 days this is past the age limit, so its survival shows that ageing applies only to
  // crash_ files ending in .log.
  add("sent_20260101_000000_1.log", "kept", 90 * kDay);
  add("crash_20260101_000000_2.txt", "kept", 90 * kDay);
  add("notes.log", "kept");
  // A folder whose name fits the pattern must be neither read nor removed.
  fs::create_directories(dir.path() / "crash_folder.log");
  add("crash_20260101_000000_3.log", "sent");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(sent, std::vector<std::string>{"sent"});
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"crash_20260101_000000_2.txt", "crash_folder.log",
                                                           "notes.log", "sent_20260101_000000_1.log"}));
  // A missing folder counts as no reports: the result is 0 and the callback is not called.
  EXPECT_EQ(PendingCrashReports::upload(dir.path() / "absent", [](const std::string&) { FAIL(); }, now), 0);
}

TEST(CrashFolderRulesTest, PerPlatformFromTheEnvironment) {
  struct Case {
    const char* os;
    std::map<std::string, std::string> env;
    const char* expected;
  };
  // An empty variable counts as unset in these rows. On Windows LOCALAPPDATA comes before APPDATA,
  // and the home folder is the last resort; on the Mac XDG_DATA_HOME is ignored, and an unknown
  // system follows the Linux rule.
  const std::vector<Case> cases = {
      {"Linux", {}, "/home/p/.local/share/VelMar/crashes"},
      {"Linux", {{"XDG_DATA_HOME", ""}}, "/home/p/.local/share/VelMar/crashes"},
      {"Linux", {{"XDG_DATA_HOME", "/xdg"}}, "/xdg/VelMar/crashes"},
      {"iOS", {{"XDG_DATA_HOME", "/xdg"}}, "/xdg/VelMar/crashes"},
      {"iOS", {}, "/home/p/.local/share/VelMar/crashes"},
      {"Mac OS X", {{"XDG_DATA_HOME", "/xdg"}}, "/home/p/Library/Application Support/VelMar/crashes"},
      {"Darwin", {}, "/home/p/Library/Application Support/VelMar/crashes"},
      {"Windows 11", {{"LOCALAPPDATA", "/local"}, {"APPDATA", "/roaming"}}, "/local/VelMar/crashes"},
      {"Windows 11", {{"LOCALAPPDATA", ""}, {"APPDATA", "/roaming"}}, "/roaming/VelMar/crashes"},
      {"Windows 11", {{"APPDATA", ""}}, "/home/p/AppData/Local/VelMar/crashes"},
      {"", {}, "/home/p/.local/share/VelMar/crashes"},
  };
  for (const Case& c : cases) {
    CrashFolder::Inputs in;
    in.home = "/home/p";
    in.osName = c.os;
    auto env = c.env;
    in.env = [env](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      // Keeps a missing variable apart from an empty one, so that both cases reach the rules under
      // test.
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(CrashFolder::resolve(in), fs::path(c.expected)) << c.os;
  }
  CrashFolder::Inputs android;
  // The flag decides over the system name, which is "Linux" here too. The app's own storage is
  // used directly, without a VelMar folder in between.
  android.android = true;
  android.localStorage = "/data/app/files";
  android.osName = "Linux";
  EXPECT_EQ(CrashFolder::resolve(android), fs::path("/data/app/files/crashes"));
  // A relative home becomes absolute.
  CrashFolder::Inputs relative;
  relative.home = ".";
  relative.osName = "Linux";
  // The full path depends on the working directory of the test run, so only its being absolute is
  // checked.
  EXPECT_TRUE(CrashFolder::resolve(relative).is_absolute());
}

}  // namespace
}  // namespace velmar::crashtest
