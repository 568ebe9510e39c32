// Quellmarsh Inn.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/app/services.h"
#include "engine/app/window.h"
#include "game/base/game_hooks.h"
#include "game/frame/start_up.h"
#include "game/frame/test_drive.h"

namespace {
// Tests end the game after that many frames, as if its window had been closed.
int quit_after_frames = 0;
int frames = 0;

// Queued again every frame, whatever state runs.
void CountFrame() {
  if (++frames == quit_after_frames) Ko::PostCloseMessage();
  else Ko::MainApp.calls.add(CountFrame);
}

// Tests drive the game by a file of steps, one frame at a time.
const char *drive_file = nullptr;

void DriveFrame() {
  TestDrive::frame();
  Ko::MainApp.calls.add(DriveFrame);
}

// The shut-down the game installed, then the driver's memory given back before the count of
// blocks still held.
void (*game_shut)() = nullptr;
void ShutAndForgetSteps() {
  if (game_shut) game_shut();
  TestDrive::reset();
}

Ko::Bool InitAndCount() {
  if (drive_file) {
    std::string error;
    if (!TestDrive::loadFile(drive_file, error)) {
      std::fprintf(stderr, "Test drive: %s\n", error.c_str());
      std::fflush(stderr);
      std::_Exit(TestDrive::HangExitCode);
    }
  }
  if (!Init()) return false;
  if (quit_after_frames > 0) Ko::MainApp.calls.add(CountFrame);
  if (drive_file) Ko::MainApp.calls.add(DriveFrame);
  return true;
}
}  // namespace

int main(int argc, char **argv) {
  if (const char *n = std::getenv("KO_TEST_QUIT_AFTER_FRAMES")) quit_after_frames = std::atoi(n);
  drive_file = std::getenv("KO_TEST_DRIVE");
  // A driven game repeats itself: its clock, its seeds and its threads' results are the driver's.
  if (drive_file) TestDrive::install();
  InstallStartUp();
  Ko::GameServices.init = InitAndCount;
  game_shut = Ko::GameServices.shut;
  Ko::GameServices.shut = ShutAndForgetSteps;
  return Ko::Main(argc, argv);
}
