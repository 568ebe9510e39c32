#include "game/frame/engine_parts.h"

#include "engine/app/input_devices.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/image_icon.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/environment.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/sound/sound_install.h"
#include "engine/video/video.h"
#include "game/world/mesh_pieces.h"

void InstallEngineParts() {
  Ko::RegisterInputDevices();
  Ko::DisplayInstall();
  // Textures and the cursor come from image files in the archives.
  Ko::ImageFilesInstall();
  Ko::CursorImagesInstall();
  // Meshes and materials come from their files; physics and the world reach them through links.
  Ko::MeshesInstall();
  Ko::AreaMeshGroupsInstall();
  // The world's "Settings" name its environment in that cache.
  Ko::AreaEnvironmentsInstall();
  Ko::MeshPiecesInstall();
  Ko::GuiInstall();
  Ko::GuiRegisterClasses();
  Ko::SoundInstall();
  Ko::VideoInstall();
}
