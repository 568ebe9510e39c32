#pragma once
// The system clipboard's text, through the window system. It is reachable only while the
// video subsystem runs.
#include <string>

#include "engine/core/types.h"

namespace Ko::Platform {
// The clipboard's text without carriage returns; false when the clipboard cannot be read.
Bool ClipboardText(std::u16string &text);
// Puts the text on the clipboard (an empty text empties it); false when it cannot be reached.
Bool SetClipboardText(const Char *text);
// Starts the video subsystem for programs without a window (tools, tests); false when it cannot
// start. Each successful start is ended by one ClipboardVideoQuit.
Bool ClipboardVideoInit();
void ClipboardVideoQuit();
}  // namespace Ko::Platform
