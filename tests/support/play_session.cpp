#include "support/play_session.h"

#include "support/sandbox_steps.h"

#include <algorithm>
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/state.h"
#include "engine/core/memory.h"
#include "game/frame/start_up.h"
#include "game/frame/test_drive.h"

namespace Play {
namespace {
bool one_game = false;
}

Session::Session(bool driven) {
  if (one_game) {
    // The engine's globals hold one run: a second start in this process would see the first's.
    std::abort();
  }
  one_game = true;
  if (driven) TestDrive::install();
  InstallStartUp();
  static char name[] = "quellmarsh";
  static char *argv[] = {name, nullptr};
  started_ = Ko::MainStart(1, argv);
}

Session::~Session() {
  TestDrive::reset();
  // The test's own blocks (its checks' records, the framework's results) live on past the game
  // in this process, so the count of blocks left says nothing of the game here: the runs of the
  // real executable check that.
  Ko::MainApp.flags &= ~Ko::LeakReport;
  Ko::MainEnd();
}

bool Session::frame() { return Ko::MainApp.turn(); }

bool Session::frames(int count) {
  for (int i = 0; i < count; ++i)
    if (!frame()) return false;
  return true;
}

bool Session::until(const std::function<bool()> &done, int maxFrames) {
  // Nothing looks at the pictures of a wait, which may be long: one frame in ten is drawn, and the
  // game goes on as it would drawn.
  const Ko::Int drawn = Ko::StateDrawEvery;
  Ko::StateDrawEvery = std::max<Ko::Int>(drawn, 10);
  bool ended = false;
  for (int i = 0; i < maxFrames && !ended; ++i) {
    if (done()) break;
    ended = !frame();
  }
  Ko::StateDrawEvery = drawn;
  return !ended && done();
}

bool Session::steps(const std::string &text, std::string *error) {
  std::string why;
  if (!TestDrive::load(text, why)) {
    if (error) *error = why;
    return false;
  }
  while (!TestDrive::finished()) {
    TestDrive::frame();
    if (TestDrive::finished()) break;
    if (!frame()) {
      if (error) *error = "the program quit before the steps' end";
      return false;
    }
  }
  // What the last step queued reaches the game.
  return frame();
}

bool Session::toMenu() {
  return steps(
      // A splash can end on its own clock on a loaded machine, so the key is pushed until the
      // menu runs rather than once per splash.
      "wait state SplashState1 60\n"
      "press Space until MenuState 180\n"
      "wait shown GUI_MainMenu Sandbox 1 60\n"
      // The menu fades in before its buttons take clicks.
      "pause 2\n");
}

bool Session::startSandbox() {
  return steps(std::string(Play::kMenuToSandbox) + "frames 2\n");
}

std::string Folder() {
  const char *f = std::getenv("KO_PLAY_FOLDER");
  return f ? f : ".";
}
}  // namespace Play
