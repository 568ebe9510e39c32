// Start to menu: the real executable started in a folder of its own on the built archive, a key
// pushed in every frame through the splashes and the intro (each splash may be left once a second
// of it has passed), up to the main menu on screen; then a click on its "Sandbox" that brings up
// the campaign recommendation. The time is from the process's start to the menu on screen: the
// start-up, the three splashes' minimum second each and the menu's init. The counter "answered"
// is the time to the menu's answer to that first click, the driver's own frames for the click
// included.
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
    "wait shown GUI_MainMenu Sandbox 1 60\n"
    "report shown.txt\n"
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

struct Times {
  double shown = -1, answered = -1;  // seconds from the start; negative when not reached
};

// One run and its times.
Times OneRun() {
  Times t;
  Folder folder;
  if (folder.path.empty()) return t;
  std::error_code ec;
  fs::create_directories(folder.path / "Bin");
  for (const char *d : {"data", "config", "cache"}) fs::create_directories(folder.path / d);
  fs::copy_file(KO_GAME_PROGRAM, folder.path / "quellmarsh", ec);
  if (!ec) fs::copy_file(KO_PROJECT_PAK, folder.path / "Bin/Project.pak", ec);
  if (ec) return t;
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
  if (rc != 0) return t;
  const fs::path shown = folder.path / "shown.txt", answered = folder.path / "answered.txt";
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    if (t.shown < 0 && fs::exists(shown, ec)) t.shown = now;
    if (t.answered < 0 && fs::exists(answered, ec)) t.answered = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return t;
}

void StartToMenu(benchmark::State &state) {
  for (auto _ : state) {
    const Times t = OneRun();
    if (t.shown < 0 || t.answered < 0) {
      state.SkipWithError("the game did not reach an answering menu");
      return;
    }
    state.SetIterationTime(t.shown);
    state.counters["beyondSplashes"] = t.shown - kSplashMinimum;
    state.counters["answered"] = t.answered;
  }
}
BENCHMARK(StartToMenu)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
