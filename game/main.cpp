// Quellmarsh Inn.
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/services.h"
#include "engine/app/window.h"
#include "game/frame/engine_parts.h"
#include "game/frame/game_hooks.h"

namespace {
// Tests end the game after that many frames, as if its window had been closed.
int quit_after_frames = 0;
int frames = 0;

// Queued again every frame, whatever state runs.
void CountFrame() {
  if (++frames == quit_after_frames) Ko::PostCloseMessage();
  else Ko::MainApp.calls.add(CountFrame);
}

Ko::Bool InitAndCount() {
  if (!Init()) return false;
  if (quit_after_frames > 0) Ko::MainApp.calls.add(CountFrame);
  return true;
}
}  // namespace

int main(int argc, char **argv) {
  if (const char *n = std::getenv("KO_TEST_QUIT_AFTER_FRAMES")) quit_after_frames = std::atoi(n);
  InstallGameHooks();
  Ko::GameServices.init = InitAndCount;
  InstallEngineParts();
  return Ko::Main(argc, argv);
}
