/*
 * Hands title and text to SDL's simple message box as UTF-8; a stopped video subsystem and a
 * failure inside SDL both come back as false.
 */
#include "engine/platform/sdl/message_box_sdl.h"

#include <SDL.h>

#include <string>

#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
Bool ShowMessageBox(const Char *title, const Char *text, Bool error) {
  if (EnvFlag("KO_NO_MSGBOX") || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  return SDL_ShowSimpleMessageBox(flags, ToUtf8(title).c_str(), ToUtf8(text).c_str(), nullptr) == 0;
}
}  // namespace Ko::Platform
