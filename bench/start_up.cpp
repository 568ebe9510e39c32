// Start to menu: the real executable started in a folder of its own on the built archive, a key
// pushed on every other frame through the splashes and the intro (each splash may be left once
// a second of it has passed), up to a click on the main menu's "Sandbox" that brings up the
// campaign recommendation. The time is from the process's start to that message on screen,
// so it holds the start-up, the three splashes' minimum second each, the menu's init and
// the menu's answer to the first click.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a player's fastest way to the menu adds up to: three splashes left after one second.
constexpr double kSplashMinimum = 3.0;

const char kSteps[] =
    "press Space until MenuState 120\n"
    "click GUI_MainMenu Sandbox 1 60\n"
    "wait shown GUI_Alert yes 1 60\n"
    "report answered.txt\n"
    "click GUI_Alert yes 1 30\n"
    "click GUI_MainMenu exit 1 30\n"
    "wait state ExitState 60\n";

struct Folder {
  fs::path path;
  Folder() {
    char name[] = "/tmp/ko_start_XXXXXX";
    path = mkdtemp(name) ? fs::path(name) : fs::path();
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// One run; the seconds to the answered menu, or a negative value when the run failed.
double OneRun() {
  Folder folder;
  if (folder.path.empty()) return -1;
  std::error_code ec;
  fs::create_directories(folder.path / "Bin");
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path / d);
  fs::copy_file(KO_GAME_PROGRAM, folder.path / "quellmarsh", ec);
  if (!ec) fs::copy_file(KO_PROJECT_PAK, folder.path / "Bin/Project.pak", ec);
  if (ec) return -1;
  std::ofstream(folder.path / "steps.txt") << kSteps;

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
  if (rc != 0) return -1;
  double seconds = -1;
  const fs::path answered = folder.path / "answered.txt";
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (seconds < 0 && fs::exists(answered, ec))
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return seconds;
}

void StartToMenu(benchmark::State &state) {
  for (auto _ : state) {
    const double seconds = OneRun();
    if (seconds < 0) {
      state.SkipWithError("the game did not reach an answering menu");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["beyondSplashes"] = seconds - kSplashMinimum;
  }
}
BENCHMARK(StartToMenu)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
