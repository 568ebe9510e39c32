#pragma once
// Modal message boxes.
#include "engine/core/types.h"

namespace Ko::Platform {
// Shows a box when a display is up and KO_NO_MSGBOX=1 is not set; returns whether one was shown.
Bool ShowMessageBox(const Char *title, const Char *text, Bool error);
}  // namespace Ko::Platform
