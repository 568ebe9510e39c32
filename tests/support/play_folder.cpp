/*
 * Starts the running executable again as a child process inside a temporary folder and returns its
 * exit code. The program and the archive are placed first, then the environment is pointed at the
 * folder, and the child inherits it when spawned. On a non-zero result the log is copied out and
 * its tail printed while the TempFolder local is still alive. Failures before the child runs
 * return 2.
 */
#include "support/play_folder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char **environ;

namespace Play {
namespace fs = std::filesystem;

namespace {
// The last lines of a failed run's log, on the test's output: a CI log keeps that, not the file.
void PrintLogTail(const fs::path &log, std::size_t lines) {
  std::ifstream in(log);
  if (!in) return;
  std::deque<std::string> tail;
  for (std::string line; std::getline(in, line);) {
    tail.push_back(line);
    // Dropping from the front as lines arrive holds at most `lines` of them, however long the log
    // is.
    if (tail.size() > lines) tail.pop_front();
  }
  std::fprintf(stderr, "play: the log's last %zu lines:\n", tail.size());
  for (const std::string &line : tail) std::fprintf(stderr, "  %s\n", line.c_str());
}

// A link where the folder shares the file system with the build, a copy elsewhere: a sanitizer
// build's program and archive are a third of a GB, and several runs play at once. Both are
// only read while the game plays.
bool PlaceFile(const fs::path &from, const fs::path &to, std::error_code &ec) {
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  ec.clear();
  // `ec` now tells of the copy's failure, not the link's, and callers print it.
  return fs::copy_file(from, to, ec);
}
}  // namespace

int RunInOwnFolder(int argc, char **argv, const char *archive, const std::string &logFolder,
                   const std::string &logName) {
  Ko::Test::TempFolder folder("ko_play_");
  std::error_code ec;
  fs::create_directories(folder.path("Bin"));
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !PlaceFile(self, folder.path("game"), ec)) {
    std::fprintf(stderr, "play: cannot copy the program: %s\n", ec.message().c_str());
    return 2;
  }
  fs::permissions(folder.path("game"), fs::perms::owner_all, fs::perm_options::add);
  if (!PlaceFile(archive, folder.path("Bin/Project.pak"), ec)) {
    std::fprintf(stderr, "play: cannot copy the archive %s: %s\n", archive, ec.message().c_str());
    return 2;
  }
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path(d));
  const std::string dir = folder.str();
  // play_main's main looks for this variable: with it set, the child runs the tests instead of
  // copying itself again.
  setenv("KO_PLAY_FOLDER", dir.c_str(), 1);
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);

  const std::string program = folder.path("game").string();
  std::vector<char *> args;
  args.push_back(const_cast<char *>(program.c_str()));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  // posix_spawn finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the child changes folder, so a relative `logFolder` still resolves against the caller's
  // own.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns the error number itself, so the message comes from `rc`, not errno.
    std::fprintf(stderr, "play: cannot start the copy: %s\n", std::strerror(rc));
    return 2;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A death by signal becomes 128 plus its number, as shells report it: SIGABRT, 6 on Linux, gives
  // 134.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  if (code != 0) {
    std::string name = logName;
    // Parameterized test names hold slashes, which would read as folders: "A/B.c/0" becomes
    // "A_B.c_0".
    for (char &c : name)
      if (c == '/' || c == '*' || c == ':') c = '_';
    const fs::path out = fs::path(logFolder);
    fs::create_directories(out, ec);
    // A failed copy lands in `ec` and leaves the run's own code to be returned.
    fs::copy_file(folder.path("log.txt"), out / (name + ".log"), fs::copy_options::overwrite_existing, ec);
    std::fprintf(stderr, "play: the run ended with %d; its log: %s\n", code, (out / (name + ".log")).c_str());
    PrintLogTail(folder.path("log.txt"), 40);
  }
  return code;
}
}  // namespace Play
