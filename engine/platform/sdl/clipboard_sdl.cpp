/*
 * Carries text between the system clipboard and the engine's UTF-16 strings, converting through
 * UTF-8, and gives up early while the video subsystem is not running.
 */
#include "engine/platform/sdl/clipboard_sdl.h"

#include <SDL.h>

#include "engine/platform/os/files_posix.h"

namespace Ko::Platform {
Bool ClipboardText(std::u16string &text) {
  text.clear();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  char *utf8 = SDL_GetClipboardText();
  if (!utf8) return false;
  text = FromUtf8(utf8);
  SDL_free(utf8);
  // A line end of 13, 10 is left as 10 alone.
  std::erase(text, Char(13));
  return true;
}

Bool SetClipboardText(const Char *text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(ToUtf8(text).c_str()) == 0;
}

Bool ClipboardVideoInit() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

void ClipboardVideoQuit() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
}  // namespace Ko::Platform
