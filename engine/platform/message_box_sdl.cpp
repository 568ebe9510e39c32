#include "engine/platform/message_box_sdl.h"

#include <SDL.h>

#include <string>

#include "engine/platform/system_linux.h"

namespace Ko::Platform {
namespace {
std::string Utf8(const Char *text) {
  Long n = 0;
  while (text && text[n]) ++n;
  std::string out(size_t(n * 3 + 1), '\0');
  out.resize(size_t(Utf16ToUtf8(text, out.data(), Long(out.size()))));
  return out;
}
}  // namespace

Bool ShowMessageBox(const Char *title, const Char *text, Bool error) {
  if (EnvFlag("KO_NO_MSGBOX") || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  return SDL_ShowSimpleMessageBox(flags, Utf8(title).c_str(), Utf8(text).c_str(), nullptr) == 0;
}
}  // namespace Ko::Platform
