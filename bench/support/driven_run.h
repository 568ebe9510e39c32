#pragma once
// The real executable run on a step file (game/frame/test_drive.h) in a folder of its own, beside a
// copy of the built archive, with the display and sound on their null devices: the seconds from
// its start at which each named report file appeared.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace KoBench {
namespace fs = std::filesystem;

// A fresh folder under /tmp, removed with its contents at the end.
struct Folder {
  fs::path path;
  Folder() {
    char name[] = "/tmp/ko_bench_XXXXXX";
    path = mkdtemp(name) ? fs::path(name) : fs::path();
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The game on the steps until it ends; for each report, the seconds from the start at which its
// file was there (negative when it never came). `after` reads the folder once the game has ended.
inline std::vector<double> RunDriven(const std::string &steps, const std::vector<std::string> &reports,
                                     const std::function<void(const fs::path &)> &after = nullptr) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> seen(reports.size(), -1);
  Folder folder;
  if (folder.path.empty()) return seen;
  std::error_code ec;
  fs::create_directories(folder.path / "Bin");
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path / d);
  fs::copy_file(KO_GAME_PROGRAM, folder.path / "quellmarsh", ec);
  if (!ec) fs::copy_file(KO_PROJECT_PAK, folder.path / "Bin/Project.pak", ec);
  if (ec) return seen;
  std::ofstream(folder.path / "steps.txt") << steps;

  const std::string dir = folder.path.string();
  std::vector<std::string> env = {"KO_NO_MSGBOX=1",        "SDL_VIDEODRIVER=offscreen",
                                  "SDL_AUDIODRIVER=dummy", "KO_TEST_DRIVE=steps.txt",
                                  "HOME=" + dir,           "XDG_DATA_HOME=" + dir + "/data",
                                  "XDG_CONFIG_HOME=" + dir + "/config", "XDG_CACHE_HOME=" + dir + "/cache"};
  if (const char *p = std::getenv("PATH")) env.push_back(std::string("PATH=") + p);
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string program = dir + "/quellmarsh";
  char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return seen;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    for (size_t i = 0; i < reports.size(); ++i)
      if (seen[i] < 0 && fs::exists(folder.path / reports[i], ec)) seen[i] = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (after) after(folder.path);
  return seen;
}
}  // namespace KoBench
