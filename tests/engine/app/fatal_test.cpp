/*
 * Runs Exit in death-test child processes and matches the exit code 255 and the text on stderr, so
 * the flags and callbacks set inside each EXPECT_EXIT statement stay in the child. The last two
 * tests call ErrorTitle, LangText and the stack capture in the test process itself, which is why
 * the language has to be put back by hand.
 */
#include "engine/core/exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/callstack.h"
#include "engine/core/string.h"

namespace Ko::FatalTest {
// Outside an anonymous namespace, so the functions have symbols the stack walk can name.
__attribute__((noinline)) void FailDeepInside() {
  MainApp.flags |= CallStackOnFatalError;
  Exit(String(u"Something broke"));
}

__attribute__((noinline)) Bool CaptureHere(String &out) {
  Bool ok = CaptureCallStack(out);
  // A statement after the call keeps it from becoming a tail call, which would take CaptureHere's
  // frame off the stack; the last test expects that frame first.
  asm volatile("");
  return ok;
}
}  // namespace Ko::FatalTest

namespace Ko {
namespace {
using FatalTest::CaptureHere;
using FatalTest::FailDeepInside;

TEST(FatalDeathTest, CallStackFollowsTheMessage) {
  EXPECT_EXIT(FailDeepInside(), ::testing::ExitedWithCode(255),
              "^Something broke\nCurrent Call Stack:\nKo::Exit\\(Ko::String const&\\)\nKo::FatalTest::FailDeepInside\\(\\)\n.*testing::");
}

TEST(FatalDeathTest, MessageEndingWithLineFeedGetsNoBlankLine) {
  // The message brings its own line feed, so the heading must follow directly, and the closing
  // [^\n] asks for a stack line right under the heading.
  EXPECT_EXIT(
      {
        MainApp.flags |= CallStackOnFatalError;
        Exit(String(u"Broken\n"));
      },
      ::testing::ExitedWithCode(255), "^Broken\nCurrent Call Stack:\n[^\n]");
}

TEST(FatalDeathTest, EmptyMessageStillShowsTheStack) {
  EXPECT_EXIT(
      {
        MainApp.flags |= CallStackOnFatalError;
        Exit(String());
      },
      ::testing::ExitedWithCode(255), "^Current Call Stack:\n");
}

TEST(FatalDeathTest, WithoutTheFlagOnlyTheMessage) {
  EXPECT_EXIT(
      {
        MainApp.flags &= ~UInt(CallStackOnFatalError);
        Exit(u"Plain failure");
      },
      ::testing::ExitedWithCode(255), "^Plain failure\n$");
}

// A fatal error on a worker ends the process on the spot: the main thread stays in its join
// and no static destructor runs, so neither can hang or add to the report.
TEST(FatalDeathTest, WorkerThreadEndsTheProcessWithoutStaticDestructors) {
  EXPECT_EXIT(
      {
        MainApp.flags = 0;
        MainApp.exitCallback = nullptr;
        static struct Noisy {
          // Prints only if static destructors run; the extra line would then break the $ that ends
          // the expected text.
          ~Noisy() { std::fputs("static destructor ran\n", stderr); }
        } noisy;
        (void)noisy;
        std::thread worker([] { Exit(u"Worker failed"); });
        worker.join();
      },
      ::testing::ExitedWithCode(255), "^Worker failed\n$");
}

void WriteCallbackMark(const Char *text) {
  std::fprintf(stderr, "callback saw %d characters\n", int(String(text).length()));
}

TEST(FatalDeathTest, ExitCallbackRunsFirst) {
  EXPECT_EXIT(
      {
        MainApp.flags = 0;
        MainApp.exitCallback = WriteCallbackMark;
        Exit(u"12345");
      },
      ::testing::ExitedWithCode(255), "^callback saw 5 characters\n12345\n");
}

TEST(Fatal, ErrorTitleFollowsTheLanguage) {
  Byte saved = MainApp.language;
  struct Case {
    Byte language;
    const Char *title;
  } cases[] = {{21, u"Błąd"}, {25, u"Ошибка"}, {22, u"Erro"}, {4, u"错误"}, {9, u"Error"}, {7, u"Error"}};
  for (const Case &c : cases) {
    // Languages 9 and 7 both give the plain "Error", so a language without its own title falls
    // back to English.
    MainApp.language = c.language;
    EXPECT_EQ(String(ErrorTitle()), String(c.title)) << int(c.language);
  }
  MainApp.language = 21;
  // The translation is used only when the current language equals the second argument: 21 picks
  // the Polish text, 9 the first one.
  EXPECT_EQ(String(LangText(u"Can't create DirectInput", 21, u"Nie można utworzyć DirectInput")),
            String(u"Nie można utworzyć DirectInput"));
  MainApp.language = 9;
  EXPECT_EQ(String(LangText(u"Can't create DirectInput", 21, u"Nie można utworzyć DirectInput")),
            String(u"Can't create DirectInput"));
  MainApp.language = saved;
}

TEST(CallStack, StartsWithTheCallerAndSkipsStartFunctions) {
  String stack;
  ASSERT_TRUE(CaptureHere(stack));
  String8 text = stack;
  std::string lines(text());
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(lines.rfind("Ko::FatalTest::CaptureHere(Ko::String&)\n", 0), 0u) << lines;
  EXPECT_EQ(lines.find("Ko::CaptureCallStack"), std::string::npos);
  EXPECT_EQ(lines.find("__libc_start_main"), std::string::npos);
  EXPECT_NE(lines.find("testing::"), std::string::npos);
}

}  // namespace
}  // namespace Ko
