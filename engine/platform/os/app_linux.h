#pragma once
// What the application object asks of the process itself.
#include "engine/core/types.h"

namespace Ko::Platform {
// The process runs with the rights of the superuser.
Bool ProcessElevated();
// Removes the running program's file, found through the kernel's link to it (the file stays
// mapped until the process ends). False when it is gone already or cannot be removed.
Bool DeleteOwnExecutable();
}  // namespace Ko::Platform
