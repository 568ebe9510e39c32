#pragma once
// Thread services of the operating system.
#include "engine/core/types.h"

namespace Ko::Platform {
// Kernel id of the calling thread (never 0).
ULong CurrentThreadId();
}  // namespace Ko::Platform
