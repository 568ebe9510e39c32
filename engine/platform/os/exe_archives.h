#pragma once
// Package archives linked into the executable at build time. The build generates a table of
// them; an executable without embedded archives has an empty one.
#include "engine/core/types.h"

namespace Ko::Platform {
struct ExeArchive {
  const char *name;  // the embedded file's name, UTF-8
  const void *data;  // lives as long as the process
  ULong size;
};

// The embedded archives in link order; count receives how many.
const ExeArchive *ExeArchives(Int &count);
}  // namespace Ko::Platform
