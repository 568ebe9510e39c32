/*
 * Writes through the log functions and compares the resulting file, and where echo is on the
 * captured standard output, with the exact text expected. The log name, the prefix switches and
 * the main thread's id are global state, so the fixture sets them before each test and puts the
 * name and switches back afterwards. Each test turns on just the switches it needs and reads the
 * file back through Text, which also checks the mark at its start.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/program.h"
#include "engine/platform/os/threads_posix.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;

const std::string kMark = "\xEF\xBB\xBF";

std::string Hex16(ULong v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v));
  return buf;
}

void AllSwitches(Bool on) {
  LogThreadIdPrefix = LogDatePrefix = LogTimePrefix = LogRunTimePrefix = LogEchoToConsole = on;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is shared by the whole process, so this catches a test that did not put it back
    // before its name is overwritten here.
    ASSERT_TRUE(Equal(LogFileName(), u"log.txt", true)) << "a test left another log name";
    file_ = dir_.path("log.txt");
    SetLogFileName(dir_.name("log.txt"));
    AllSwitches(false);
    // The thread prefix says Main or Secondary by comparing with this id.
    ProgramServices.mainThreadId = Platform::CurrentThreadId();  // tests run on the main thread
  }
  void TearDown() override {
    AllSwitches(false);
    SetLogFileName(u"log.txt");
  }
  std::string Read() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The file without its UTF-8 mark.
  std::string Text() const {
    std::string all = Read();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a string.
    EXPECT_EQ(all.compare(0, 3, kMark), 0) << "a new log starts with the UTF-8 mark";
    return all.size() >= 3 ? all.substr(3) : all;
  }

  // GoogleTest makes a new fixture object for each test, so no test sees the folder of another.
  Ko::Test::TempFolder dir_{"ko_log_"};
  fs::path file_;
};

TEST_F(LogTest, WithEverySwitchOffTheFileHoldsExactlyTheText) {
  WriteLog(u"first");
  WriteLog(u" part");  // continues the same line
  WriteLogLine(u"Zażółć gęślą jaźń");
  WriteLogLine(u"TimeClass.create");
  // Only WriteLogLine ends a line, so three calls make up the first one.
  EXPECT_EQ(Text(), "first partZażółć gęślą jaźń\nTimeClass.create\n");
}

TEST_F(LogTest, EmptyTextWritesNothingEvenWithPrefixes) {
  AllSwitches(true);
  ::testing::internal::CaptureStdout();
  WriteLog(u"");
  WriteLog(String());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // Not even the UTF-8 mark is written for an empty text.
  EXPECT_FALSE(fs::exists(file_));

  // The line break alone is text: the prefixes come with it.
  AllSwitches(false);
  LogThreadIdPrefix = true;
  WriteLogLine(u"");
  EXPECT_EQ(Text(), "ThreadID: Main      (0x" + Hex16(Platform::CurrentThreadId()) + "), \n");
}

TEST_F(LogTest, ThreadPrefixNamesMainAndSecondaryThreads) {
  LogThreadIdPrefix = true;
  WriteLogLine(u"main");
  ULong other_id = 0;
  std::thread other([&] {
    other_id = Platform::CurrentThreadId();
    WriteLogLine(u"other");
  });
  // The join comes before the reads of other_id and of the file, so both are complete by then.
  other.join();
  EXPECT_EQ(Text(), "ThreadID: Main      (0x" + Hex16(ProgramServices.mainThreadId) + "), main\n" +
                        "ThreadID: Secondary (0x" + Hex16(other_id) + "), other\n");
}

TEST_F(LogTest, DateAndTimePrefixes) {
  struct Case {
    Bool date, time;
    const char *pattern;
  };
  const Case cases[] = {
      {true, false, R"(Date \((\d+)-(\d\d)-(\d\d)\), x\n)"},
      {false, true, R"(Time \(([01]\d|2[0-3]):[0-5]\d:[0-5]\d\), x\n)"},
      {true, true, R"(DateTime \((\d+)-(\d\d)-(\d\d) \d\d:\d\d:\d\d\), x\n)"},
  };
  for (const Case &c : cases) {
    // The pattern has to match the whole file, so the line of the case before must be gone; the
    // next write starts a new file with its own mark.
    fs::remove(file_);
    LogDatePrefix = c.date;
    LogTimePrefix = c.time;
    // The clock is read on both sides of the write, as midnight may fall in between.
    DateTime before;
    before.getLocal();
    WriteLogLine(u"x");
    DateTime after;
    after.getLocal();
    std::string text = Text();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, std::regex(c.pattern))) << text;
    if (c.date) {
      // The date of the moment of writing: the day before or after the call.
      auto matches = [&](const DateTime &d) {
        return std::stoi(m[1]) == d.year && std::stoi(m[2]) == d.month && std::stoi(m[3]) == d.day;
      };
      EXPECT_TRUE(matches(before) || matches(after)) << text;
      // Compares as many digits as were written: "02019" would be held against "2019" and fail.
      EXPECT_EQ(m[1].str(), std::to_string(before.year).substr(0, m[1].length())) << "year without leading zeros";
    }
  }
}

TEST_F(LogTest, AllPrefixesInOrder) {
  LogThreadIdPrefix = LogDatePrefix = LogTimePrefix = LogRunTimePrefix = true;
  WriteLogLine(u"CPU.create");
  // Thread id, date with time, and run time come in this fixed order. The run time has nine
  // decimals and may be negative.
  std::regex line(R"(ThreadID: Main      \(0x[0-9A-F]{16}\), DateTime \(\d+-\d\d-\d\d \d\d:\d\d:\d\d\), )"
                  R"(CurTime \(-?\d+\.\d{9}\), CPU\.create\n)");
  std::string text = Text();
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST_F(LogTest, EchoGoesToStandardOutputAsIs) {
  LogEchoToConsole = true;
  ::testing::internal::CaptureStdout();
  WriteLog(u"Gospoda ");
  WriteLogLine(u"żółw");
  // The echo carries no UTF-8 mark; the mark belongs to the file alone.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Gospoda żółw\n");
  EXPECT_EQ(Text(), "Gospoda żółw\n");
}

TEST_F(LogTest, AFileThatCannotOpenIsSkippedAndEmptyNameTurnsTheFileOff) {
  // A folder in place of the file: nothing is written there, the echo still happens.
  fs::create_directories(file_);
  LogEchoToConsole = true;
  ::testing::internal::CaptureStdout();
  WriteLogLine(u"lost");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "lost\n");
  EXPECT_TRUE(fs::is_directory(file_));

  SetLogFileName(String());
  EXPECT_TRUE(LogFileName().length() == 0);
  // The folder standing in for the file is removed, so that the checks below can tell whether
  // anything was created.
  fs::remove(file_);
  ::testing::internal::CaptureStdout();
  WriteLogLine(u"console only");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "console only\n");
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_TRUE(fs::is_empty(dir_.root()));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 4, kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // The line is put together first and handed over in one call; the log keeps single calls
      // whole, not sequences of them.
      for (int i = 0; i < kLines; ++i) WriteLogLine(String(u"thread ") + Int(t) + u" line " + Int(i));
    });
  for (std::thread &t : threads) t.join();
  std::istringstream in(Text());
  std::string line;
  int count = 0;
  // Lines of different threads may mix in any order, so the next expected number is kept for each
  // thread separately.
  std::vector<int> next(kThreads, 0);
  std::regex form(R"(thread (\d) line (\d+))");
  while (std::getline(in, line)) {
    std::smatch m;
    // A line cut or joined by another thread fails to match the form.
    ASSERT_TRUE(std::regex_match(line, m, form)) << line;
    int t = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[t]++) << "each thread's lines in its order";
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}
}  // namespace
}  // namespace Ko
