/*
 * Judges a path in one pass, testing each part where it ends.
 */
#include "game/base/data_path.h"

#include "engine/core/path.h"

using namespace Ko;

Bool InsideDataFolder(const String &path) {
  if (!path.is() || PathIsAbsolute(path())) return false;
  Int start = 0;
  // Runs one past the last character so that the last part is tested too: the dots of "a/.." end
  // at 4.
  for (Int i = 0; i <= path.length(); ++i) {
    Char c = path[i];
    if (i < path.length() && c < 32) return false;
    if (c == ':') return false;
    if (i == path.length() || IsPathSeparator(c)) {
      if (i - start == 2 && path[start] == '.' && path[start + 1] == '.') return false;
      start = i + 1;
    }
  }
  return true;
}
