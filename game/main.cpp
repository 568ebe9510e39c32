// Quellmarsh Inn.
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/input_devices.h"
#include "engine/app/services.h"
#include "engine/app/state.h"
#include "engine/app/window.h"
#include "engine/graphics/display.h"
#include "engine/io/pak_set.h"
#include "engine/sound/sound_install.h"

namespace {
// Tests end the game after that many frames, as if its window had been closed.
int quit_after_frames = 0;
int frames = 0;

Ko::Bool FirstUpdate() {
  if (quit_after_frames > 0 && ++frames == quit_after_frames) Ko::PostCloseMessage();
  return true;
}
void FirstDraw() {}

Ko::State FirstState(FirstUpdate, FirstDraw);

void InitPre() {
  // The archives linked into the program: the shader files among them.
  Ko::Paks.addExeResources();
  Ko::MainApp.flags = Ko::MinimizeBox | Ko::MaximizeBox | Ko::ResizableFrame | Ko::AltEnterFullScreen |
                      Ko::RunInBackground | Ko::LeakReport | Ko::BreakOnFatalError | Ko::CallStackOnFatalError;
  Ko::DisplayServices.mode(1920, 1080, true);
  Ko::MainApp.name(u"Quellmarsh Inn");
}

Ko::Bool Init() {
  if (const char *n = std::getenv("KO_TEST_QUIT_AFTER_FRAMES")) quit_after_frames = std::atoi(n);
  FirstState.set();
  return true;
}

void Shut() {}
}  // namespace

int main(int argc, char **argv) {
  Ko::GameServices.initPre = InitPre;
  Ko::GameServices.init = Init;
  Ko::GameServices.shut = Shut;
  Ko::RegisterInputDevices();
  Ko::DisplayInstall();
  Ko::SoundInstall();
  return Ko::Main(argc, argv);
}
