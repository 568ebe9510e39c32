#include "engine/platform/os/exe_archives.h"

// Defined by the object the build generates for an executable that embeds archives. Weak, so
// an executable without one links and sees no archives.
extern "C" {
extern const Ko::Platform::ExeArchive ko_exe_archives[] __attribute__((weak));
extern const Ko::Int ko_exe_archive_count __attribute__((weak));
}

namespace Ko::Platform {
const ExeArchive *ExeArchives(Int &count) {
  if (!&ko_exe_archive_count || !ko_exe_archives) {
    count = 0;
    return nullptr;
  }
  count = ko_exe_archive_count;
  return ko_exe_archives;
}
}  // namespace Ko::Platform
