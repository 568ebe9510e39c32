// The program's entry, called by the executable's main.
#include "engine/app/application.h"
#include "engine/core/memory.h"
#include "engine/platform/os/files_posix.h"

namespace Ko {
Bool MainStart(int argc, char **argv) {
  // Globals built before the program keep their blocks until their destructors run, after the
  // shut-down; the application's own text is freed by the shut-down itself.
  MainApp.globalBlocks = MemBlocks() - (MainApp.backgroundText.data() ? 1 : 0);
  Int n = argc > 1 ? argc - 1 : 0;
  MainApp.arguments.setNum(n);
  for (Int i = 0; i < n; ++i) MainApp.arguments[i] = String(Platform::FromUtf8(argv[i + 1]).c_str());
  return MainApp.create();
}

int MainEnd() {
  MainApp.del();
  return 0;
}

int Main(int argc, char **argv) {
  if (MainStart(argc, argv)) MainApp.loop();
  return MainEnd();
}
}  // namespace Ko
