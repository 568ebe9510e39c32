// Quellmarsh Inn.
#include <cstdlib>

#include "engine/app/application.h"
#include "engine/app/input_devices.h"
#include "engine/app/services.h"
#include "engine/app/window.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/image_icon.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/sound/sound_install.h"
#include "engine/video/video.h"
#include "game/frame/game_hooks.h"
#include "game/world/mesh_pieces.h"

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
  Ko::RegisterInputDevices();
  Ko::DisplayInstall();
  // Textures and the cursor come from image files in the archives.
  Ko::ImageFilesInstall();
  Ko::CursorImagesInstall();
  // Meshes and materials come from their files; physics and the world reach them through links.
  Ko::MeshesInstall();
  Ko::MeshPiecesInstall();
  Ko::GuiInstall();
  Ko::GuiRegisterClasses();
  Ko::SoundInstall();
  Ko::VideoInstall();
  return Ko::Main(argc, argv);
}
