// Quellmarsh Inn.
#include "engine/app/application.h"
#include "engine/core/memory.h"

int main(int, char **) {
  // The engine's globals are built by now; nothing further runs until the frame exists.
  return Ko::MainApp.quit ? 1 : 0;
}
