#pragma once
// The user's trash as desktops share it: the item goes to $XDG_DATA_HOME/Trash/files and a
// ".trashinfo" record of its old path and the deletion time goes to Trash/info.
#include <string>

#include "engine/core/types.h"

namespace Ko::Platform {
// The trash folder (without a trailing separator); empty when no data folder is known.
std::u16string TrashFolder();
// Moves the file or folder at an absolute path into the trash. On failure nothing is moved and
// no record is left behind.
Bool MoveToTrash(const Char *path);
}  // namespace Ko::Platform
