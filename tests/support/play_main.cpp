// The main of the test programs that run the real game in their own process. The game starts
// from its executable's folder, where it finds "Bin/Project.pak" and writes its saves, settings
// and log; so the program copies itself and the built archive into a fresh folder and runs the
// copy there (its home and data folders in it too), then removes the folder. A failed run's log
// is kept under the build's test output, named after its test. The game starts once per
// process, so a filter that matches several tests runs each in a folder of its own.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/play_folder.h"

namespace {
std::string FilterOf(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_filter=", 15) == 0) return argv[i] + 15;
  return "all";
}

bool Listing(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}

// The full names of the tests the arguments select, as the program lists them.
std::vector<std::string> Selected(int argc, char **argv) {
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  std::vector<std::string> names;
  if (ec || self.find('\'') != std::string::npos) return names;
  std::string command = "'" + self + "' --gtest_list_tests";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--gtest_", 8) != 0) continue;
    command += " '";
    for (const char *c = argv[i]; *c; ++c) command += *c == '\'' ? std::string("'\\''") : std::string(1, *c);
    command += "'";
  }
  FILE *list = popen(command.c_str(), "r");
  if (!list) return names;
  std::string suite;
  for (char line[1024]; std::fgets(line, sizeof line, list);) {
    std::string text(line);
    text.erase(text.find_last_not_of("\r\n") + 1);
    if (text.empty()) continue;
    const bool test = text[0] == ' ';
    text.erase(0, text.find_first_not_of(' '));
    text.erase(std::min(text.size(), text.find("  #")));
    if (test)
      names.push_back(suite + text);
    else
      suite = text;
  }
  pclose(list);
  return names;
}

// A game that crashes in a test says where, on the test's output, before it dies of the signal:
// a crash seen once on a loaded machine is seldom seen again. The sanitizers print their own.
void PrintStackAndDie(int signal) {
  static const char head[] = "play: the game crashed; its stack:\n";
  if (write(STDERR_FILENO, head, sizeof head - 1) < 0) {
  }
  void *frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void ReportCrashes() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  void *frames[1];
  backtrace(frames, 1);  // loads the unwinder now, not inside the handler
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(s, PrintStackAndDie);
#endif
}
}  // namespace

int main(int argc, char **argv) {
  if (!std::getenv("KO_PLAY_FOLDER") && !Listing(argc, argv)) {
    const std::string logs = std::string(KO_TEST_OUTPUT) + "/play";
    const std::vector<std::string> tests = Selected(argc, argv);
    if (tests.size() <= 1) return Play::RunInOwnFolder(argc, argv, KO_PROJECT_PAK, logs, FilterOf(argc, argv));
    std::vector<char *> args(argv, argv + argc);
    int code = 0;
    for (const std::string &test : tests) {
      std::string filter = "--gtest_filter=" + test;
      std::vector<char *> own;
      for (char *a : args)
        if (std::strncmp(a, "--gtest_filter=", 15) != 0) own.push_back(a);
      own.push_back(filter.data());
      const int result = Play::RunInOwnFolder(int(own.size()), own.data(), KO_PROJECT_PAK, logs, test);
      if (result != 0 && code == 0) code = result;
    }
    return code;
  }
  ReportCrashes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
