// A sandbox day played in the real executable by its step file, as a player plays it with mouse
// and keys: a room built, furnished and staffed, the menu priced, the tavern open to midnight,
// the game saved and left by its menu, drawn one frame in ten; at the same time the same day
// drawn one frame in sixty beside busy processes, and its morning drawn every frame, which must
// report the same game; then the save loaded by another run, which must report what the first
// one saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/driven_game.h"
#include "support/report_lines.h"
#include "support/sandbox_steps.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

using Play::ReadFile;

// The game run in the folder on the steps; its exit status.
int RunSteps(const Ko::Test::TempFolder &folder, const std::string &steps) {
  std::ofstream(folder.path("steps.txt"), std::ios::binary) << steps;
  return Play::RunDriven(folder, KO_GAME_PROGRAM, KO_PROJECT_PAK);
}

// The game run in the folder on the step file, after the lines given first; its exit status.
int RunGame(const Ko::Test::TempFolder &folder, const char *steps, const std::string &first = std::string()) {
  return RunSteps(folder, first + ReadFile(steps));
}

// The day's reports, in the order the step file writes them; the first kMorning of them by noon.
const char *const kReports[] = {"start.txt", "room.txt",   "furnished.txt", "hired.txt", "menu.txt", "ring.txt",
                                "ringClosed.txt", "shopped.txt", "open.txt", "noon.txt", "day.txt", "saved.txt"};
constexpr int kMorning = 10;

// The day's steps to the noon report, then the game left by its menu.
std::string MorningSteps() {
  std::istringstream in(ReadFile(KO_STEPS_DIR "/sandbox_day.steps"));
  std::string steps;
  for (std::string line; std::getline(in, line);) {
    steps += line + "\n";
    if (line == "report noon.txt")
      return steps + "key Escape\nclick GUI_GameMenu exit 1 30\nwait shown GUI_Alert yes 1 30\nclick GUI_Alert yes 1 30\n"
                     "wait state ExitState 60\n";
  }
  return std::string();
}

// Processes that spin, one on each of so many processors, beside the game while they live, as a
// loaded machine's do.
class BusyProcesses {
 public:
  explicit BusyProcesses(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile unsigned long spin = 0;
        for (;;) {
          spin = spin + 1;
        }
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyProcesses() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  size_t count() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};

using Play::Values;

// The report's lines of a kind, in their order.
std::vector<std::string> Lines(const std::string &report, const std::string &kind) {
  std::vector<std::string> found;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kind + " ", 0) == 0) found.push_back(line);
  return found;
}

double Number(const std::map<std::string, std::string> &v, const char *name) {
  auto it = v.find(name);
  return it == v.end() ? -1e9 : std::atof(it->second.c_str());
}

void ExpectCleanLog(const fs::path &log) {
  const std::string text = ReadFile(log);
  EXPECT_FALSE(text.empty());
  for (const char *bad : {"NULL POINTER ERROR", "Action not built", "No look mesh", "no data in area"})
    EXPECT_EQ(text.find(bad), std::string::npos) << "the log has \"" << bad << "\"";
}

// Guests that must come by midnight. The chance guests of an open tavern come when their
// countdown runs out: it runs at 0.2, 0.4 and 0.8 of the game's time in the day's second, third
// and last quarter, and is set anew to at most 2 x G / fame seconds, G the guests present. From
// 8 o'clock to midnight that is 4 h x 25 s x 0.2 + 6 h x 25 s x (0.4 + 0.8) = 200 seconds of
// countdown; with A arrivals G stays at most A, so A x 2A >= 200 and at least 10 come.
constexpr double kLeastEntered = 10;
// Guests that must get what they ordered. Every drink leaves in a clean mug, and with no
// dishwasher the day has only the starting pack's ten. A seated guest orders again while he
// stays, so the ten drinks go to fewer guests than that (seven in the days played here); the
// test holds a third of them.
constexpr double kLeastServed = 3;

// Under the sanitizers, whose frames cost several times more, the day is played once: its
// repeats show that the game repeats itself, which the plain build shows.
#ifdef KO_SANITIZED
constexpr bool kRepeats = false;
#else
constexpr bool kRepeats = true;
#endif

TEST(SandboxDay, APlayedDayBringsGuestsBooksItsIncomeAndItsSaveLoadsBack) {
  // Three runs at once: the day drawn one frame in ten; the same day drawn as long waits are,
  // beside busy processes on every processor; and its morning drawn every frame, which costs some
  // times more, to its noon report.
  Ko::Test::TempFolder played("ko_day_"), loaded_machine("ko_busy_"), morning("ko_morning_");
  int status = -1, loadedStatus = -1, morningStatus = -1;
  size_t busyCount = 0;
  const std::string morningSteps = MorningSteps();
  ASSERT_FALSE(morningSteps.empty()) << "the day's step file has no noon report";
  if (kRepeats) {
    // The busy processes are forked before any game is copied into its folder: one forked while
    // a copy is open for writing would keep it open, and that game could not start.
    std::promise<void> forked;
    std::thread besideBusy([&] {
      BusyProcesses busy(15);
      busyCount = busy.count();
      forked.set_value();
      loadedStatus = RunGame(loaded_machine, KO_STEPS_DIR "/sandbox_day.steps", Play::kWaitDraw);
    });
    forked.get_future().wait();
    std::thread drawnEveryFrame([&] { morningStatus = RunSteps(morning, morningSteps); });
    status = RunGame(played, KO_STEPS_DIR "/sandbox_day.steps", "draw 10\n");
    besideBusy.join();
    drawnEveryFrame.join();
  } else {
    status = RunGame(played, KO_STEPS_DIR "/sandbox_day.steps", "draw 10\n");
  }
  ASSERT_EQ(status, 0) << ReadFile(played.path("err.txt"));
  const auto menu = Values(ReadFile(played.path("menu.txt")));
  const std::string shoppedText = ReadFile(played.path("shopped.txt"));
  const auto shopped = Values(shoppedText);
  const auto day = Values(ReadFile(played.path("day.txt")));
  const auto saved = Values(ReadFile(played.path("saved.txt")));
  ASSERT_FALSE(day.empty());
  ASSERT_FALSE(saved.empty());
  SCOPED_TRACE(ReadFile(played.path("day.txt")));

  // A click on a table opened its ring, the right button closed it (the game's shut-down must let
  // go of what the ring held).
  const auto ring = Values(ReadFile(played.path("ring.txt")));
  const auto closed = Values(ReadFile(played.path("ringClosed.txt")));
  EXPECT_EQ(ring.count("ring") ? ring.at("ring").substr(0, 2) : "<none>", "1 ");
  EXPECT_EQ(closed.count("ring") ? closed.at("ring").substr(0, 2) : "<none>", "0 ");
  // The merchant's goods were paid and set out for home: two packs of lager on one caravan, which
  // had arrived by midnight.
  EXPECT_LT(Number(shopped, "gold"), Number(menu, "gold"));
  EXPECT_EQ(shopped.count("caravans") ? shopped.at("caravans") : "<none>", "1 2");
  size_t lager = 0;
  for (size_t at = shoppedText.find("cargo lager\n"); at != std::string::npos; at = shoppedText.find("cargo lager\n", at + 1))
    ++lager;
  EXPECT_EQ(lager, 2u) << shoppedText;
  EXPECT_EQ(day.count("caravans") ? day.at("caravans") : "<none>", "0 0");

  auto field = [&](const char *name) { return day.count(name) ? day.at(name) : std::string("-"); };
  std::printf("entered %s, served %s, book %s, costs %s, characters %s, lowest %s\n", field("entered").c_str(),
              field("served").c_str(), field("book").c_str(), field("costs").c_str(), field("characters").c_str(),
              field("lowest").c_str());
  // Midnight was passed: day 2 runs.
  EXPECT_EQ(Number(day, "day"), 2);
  EXPECT_GE(Number(day, "entered"), kLeastEntered);
  EXPECT_GE(Number(day, "served"), kLeastServed);
  EXPECT_GE(Number(day, "entered"), Number(day, "served"));
  // The served guests paid into the book, and the day's building and furniture stand in the costs.
  EXPECT_GT(Number(day, "book"), 0);
  EXPECT_GT(Number(day, "costs"), 0);
  // Every character stands on the ground or above it.
  EXPECT_GT(Number(day, "characters"), 0);
  EXPECT_GE(Number(day, "lowest"), -0.05);
  ExpectCleanLog(played.path("log.txt"));

  // One frame in ten, one in sixty beside busy processes, and every frame: the game goes the same,
  // report for report, to the last digit of every position.
  if (kRepeats) {
    ASSERT_EQ(busyCount, 15u);
    ASSERT_EQ(loadedStatus, 0) << ReadFile(loaded_machine.path("err.txt"));
    ASSERT_EQ(morningStatus, 0) << ReadFile(morning.path("err.txt"));
    auto hash = [](const std::string &text) {
      unsigned long long h = 14695981039346656037ull;
      for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
      return h;
    };
    std::printf("midnight's report %016llx, beside busy processes %016llx; noon's %016llx, drawn every frame %016llx\n",
                hash(ReadFile(played.path("day.txt"))), hash(ReadFile(loaded_machine.path("day.txt"))),
                hash(ReadFile(played.path("noon.txt"))), hash(ReadFile(morning.path("noon.txt"))));
    for (int i = 0; i < int(std::size(kReports)); ++i) {
      const char *report = kReports[i];
      const std::string alone = ReadFile(played.path(report));
      EXPECT_FALSE(alone.empty()) << report;
      EXPECT_TRUE(alone == ReadFile(loaded_machine.path(report)))
          << report << " differs beside the busy processes, drawn one frame in " << Play::kWaitDrawEvery;
      if (i < kMorning) {
        EXPECT_TRUE(alone == ReadFile(morning.path(report))) << report << " differs drawn every frame";
      }
    }
  }

  // The save alone, without the day's autosave, in a second folder, loaded from the main menu.
  Ko::Test::TempFolder loaded("ko_load_");
  fs::create_directories(loaded.path("Save"));
  int saves = 0;
  for (const auto &entry : fs::directory_iterator(played.path("Save"))) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".sav" || name.rfind("Autosave", 0) == 0) continue;
    fs::copy_file(entry.path(), loaded.path("Save") / name);
    ++saves;
  }
  ASSERT_EQ(saves, 1);
  const int again = RunGame(loaded, KO_STEPS_DIR "/sandbox_day_load.steps");
  ASSERT_EQ(again, 0) << ReadFile(loaded.path("err.txt"));
  const std::string backText = ReadFile(loaded.path("loaded.txt")), savedText = ReadFile(played.path("saved.txt"));
  const auto back = Values(backText);
  // What the save keeps comes back: the day, the gold, the guests and the statistics, the books
  // of income and costs day by day, the portions sold and the groups' visits among them.
  for (const char *name : {"day", "entered", "served", "satisfied", "book", "costs", "gold"})
    EXPECT_EQ(back.count(name) ? back.at(name) : "<none>", saved.count(name) ? saved.at(name) : "<none>") << name;
  for (const char *kind : {"daybook", "daycost", "sold", "group"}) {
    EXPECT_FALSE(Lines(savedText, kind).empty()) << kind;
    EXPECT_EQ(Lines(backText, kind), Lines(savedText, kind)) << kind;
  }
  EXPECT_EQ(Number(back, "lowest") >= -0.05, true);
  ExpectCleanLog(loaded.path("log.txt"));
}
}  // namespace
