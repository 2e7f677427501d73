/*
 * Checks the text of a log line and how log lines mix with ordinary output on a shared terminal.
 * The writer is given both streams, because pending output has to reach the file before a log line
 * does. One test checks that order on a single thread; another lets two threads write at once and
 * looks for torn lines.
 */
#include "framework/core/LogLineWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

namespace {

using fw::LogLevel;
using fw::LogLineWriter;
using fw::LogRecord;

std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Two streams on one file, as standard output and standard error share one
// terminal: the output buffered as the program sets it up, the log not.
struct SharedTerminal : ::testing::Test {
  SharedTerminal() {
    // Append mode puts each write at the current end of the file. With separate offsets the two
    // streams would overwrite each other.
    output = std::fopen(path.string().c_str(), "a");
    log = std::fopen(path.string().c_str(), "a");
    std::setvbuf(log, nullptr, _IONBF, 0);
  }
  // The streams are closed before the members, and with them the temporary folder, are destroyed.
  ~SharedTerminal() override {
    std::fclose(output);
    std::fclose(log);
  }
  // Must come before path, which is initialised from it.
  velmar::test::TempDir dir{"velmar-log"};
  std::filesystem::path path = dir / "terminal.txt";
  std::FILE* output = nullptr;
  std::FILE* log = nullptr;
};

struct FormatCase {
  LogRecord record;
  const char* line;
};

class LogLineFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LogLineFormat, OneRecordIsOneLine) { EXPECT_EQ(LogLineWriter::format(GetParam().record), GetParam().line); }

// An empty fourth field leaves out the parentheses, as in the first case, while an empty message
// still keeps the colon and the space, as in the third.
INSTANTIATE_TEST_SUITE_P(
    Records, LogLineFormat,
    ::testing::Values(FormatCase{{LogLevel::Info, "LoginClient", "Connected", ""}, "[I] LoginClient: Connected\n"},
                      FormatCase{{LogLevel::Error, "Net", "Send failed", "broken pipe"},
                                 "[E] Net: Send failed (broken pipe)\n"},
                      FormatCase{{LogLevel::Debug, "HITCH", "", ""}, "[D] HITCH: \n"}));

TEST_F(SharedTerminal, OutputWrittenBeforeALogLineComesBeforeIt) {
  // Full buffering holds the first line in memory, as it is far shorter than 4096 bytes. Unless
  // write() flushes output first, the log line would precede it in the file. setvbuf() has to run
  // before anything is written to the stream.
  std::setvbuf(output, nullptr, _IOFBF, 4096);
  LogLineWriter writer(log, output);
  std::fputs("[MULTI] 10,12 = [3, 4]\n", output);
  writer.write({LogLevel::Info, "GameScreen", "Map window applied", ""});
  std::fputs("[MULTI] 11,12 = [5, 6]\n", output);
  // The last line is still in the buffer and would be missing when the file is read.
  std::fflush(output);
  EXPECT_EQ(readLines(path), (std::vector<std::string>{"[MULTI] 10,12 = [3, 4]", "[I] GameScreen: Map window applied",
                                                       "[MULTI] 11,12 = [5, 6]"}));
}

TEST_F(SharedTerminal, LinesFromTheLogAndTheOutputNeverCutIntoEachOther) {
  std::setvbuf(output, nullptr, _IOLBF, 4096);
  LogLineWriter writer(log, output);
  constexpr int kLines = 1500;
  const std::string padding(90, 'x');
  std::thread printer([&] {
    for (int i = 0; i < kLines; ++i) std::fprintf(output, "[MULTI] %d,0 = [%s]\n", i, padding.c_str());
  });
  std::thread logger([&] {
    for (int i = 0; i < kLines; ++i) {
      writer.write({LogLevel::Error, "OutfitShop", "dump " + std::to_string(i) + " " + padding, "no such part"});
    }
  });
  printer.join();
  logger.join();
  std::fflush(output);
  const std::regex printed("\\[MULTI\\] \\d+,0 = \\[x{90}\\]");
  const std::regex logged("\\[E\\] OutfitShop: dump \\d+ x{90} \\(no such part\\)");
  const auto lines = readLines(path);
  // 1500 lines from each thread make 3000. A line break that is lost or added changes the count.
  EXPECT_EQ(lines.size(), 2u * kLines);
  for (const std::string& line : lines) {
    // regex_match() must cover the entire line, so a fragment fails, and so do two lines run
    // together.
    ASSERT_TRUE(std::regex_match(line, printed) || std::regex_match(line, logged)) << "cut line: " << line;
  }
}

}  // namespace
