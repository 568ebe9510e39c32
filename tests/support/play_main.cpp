// The main of the test programs that run the real game in their own process. The game starts
// from its executable's folder, where it finds "Bin/Project.pak" and writes its saves, settings
// and log; so the program copies itself and the built archive into a fresh folder and runs the
// copy there (its home and data folders in it too), then removes the folder. A failed run's log
// is kept under the build's test output, named after its test.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char **environ;

namespace {
namespace fs = std::filesystem;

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

int RunInFolder(int argc, char **argv) {
  Ko::Test::TempFolder folder("ko_play_");
  std::error_code ec;
  fs::create_directories(folder.path("Bin"));
  fs::copy_file("/proc/self/exe", folder.path("game"), ec);
  if (ec) {
    std::fprintf(stderr, "play: cannot copy the program: %s\n", ec.message().c_str());
    return 2;
  }
  fs::permissions(folder.path("game"), fs::perms::owner_all, fs::perm_options::add);
  fs::copy_file(KO_PROJECT_PAK, folder.path("Bin/Project.pak"), ec);
  if (ec) {
    std::fprintf(stderr, "play: cannot copy the archive %s: %s\n", KO_PROJECT_PAK, ec.message().c_str());
    return 2;
  }
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path(d));
  const std::string dir = folder.str();
  setenv("KO_PLAY_FOLDER", dir.c_str(), 1);
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);

  const std::string program = folder.path("game").string();
  std::vector<char *> args;
  args.push_back(const_cast<char *>(program.c_str()));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "play: cannot start the copy: %s\n", std::strerror(rc));
    return 2;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (code != 0) {
    std::string name = FilterOf(argc, argv);
    for (char &c : name)
      if (c == '/' || c == '*' || c == ':') c = '_';
    const fs::path out = fs::path(KO_TEST_OUTPUT) / "play";
    fs::create_directories(out, ec);
    fs::copy_file(folder.path("log.txt"), out / (name + ".log"), fs::copy_options::overwrite_existing, ec);
    std::fprintf(stderr, "play: the run ended with %d; its log: %s\n", code, (out / (name + ".log")).c_str());
  }
  return code;
}
}  // namespace

int main(int argc, char **argv) {
  if (!std::getenv("KO_PLAY_FOLDER") && !Listing(argc, argv)) return RunInFolder(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
