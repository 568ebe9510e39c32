#include "support/driven_game.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

extern char **environ;

namespace Play {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
// Held while a copy is written and while a game starts: a game started from another thread while
// a copy is open for writing would keep it open, and the copy would not start ("text file busy").
std::mutex &StartLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

int RunDriven(const Ko::Test::TempFolder &folder, const char *program, const char *archive, const std::string &env) {
  std::unique_lock<std::mutex> starting(StartLock());
  fs::create_directories(folder.path("Bin"));
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path(d));
  const std::string name = fs::path(program).filename().string();
  fs::copy_file(program, folder.path(name), fs::copy_options::overwrite_existing);
  fs::copy_file(archive, folder.path("Bin/Project.pak"), fs::copy_options::overwrite_existing);
  const std::string dir = folder.str();
  const std::string cmd = "cd '" + dir + "' && env KO_NO_MSGBOX=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" +
                          dir + "' XDG_DATA_HOME='" + dir + "/data' XDG_CONFIG_HOME='" + dir +
                          "/config' XDG_CACHE_HOME='" + dir + "/cache' " + env + " KO_TEST_DRIVE=steps.txt ./" + name +
                          " >out.txt 2>err.txt";
  static char shell[] = "/bin/sh", dashC[] = "-c";
  char *argv[] = {shell, dashC, const_cast<char *>(cmd.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, shell, nullptr, nullptr, argv, environ);
  starting.unlock();
  if (spawned != 0) return -1;
  int rc = 0;
  while (waitpid(pid, &rc, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace Play
