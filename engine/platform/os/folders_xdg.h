#pragma once
// The user's known folders, from the XDG base-directory and user-directory variables.
#include <string>

#include "engine/core/types.h"

namespace Ko::Platform {
enum XDG_FOLDER : Byte {
  XDG_FOLDER_HOME,
  XDG_FOLDER_DESKTOP,       // XDG_DESKTOP_DIR, else ~/Desktop
  XDG_FOLDER_DOCUMENTS,     // XDG_DOCUMENTS_DIR, else ~/Documents
  XDG_FOLDER_CONFIG,        // $XDG_CONFIG_HOME, else ~/.config
  XDG_FOLDER_DATA,          // $XDG_DATA_HOME, else ~/.local/share
  XDG_FOLDER_SHARED_DATA,   // the first of $XDG_DATA_DIRS, else /usr/local/share
  XDG_FOLDER_AUTOSTART,     // the config folder's "autostart"
  XDG_FOLDER_APPLICATIONS,  // the data folder's "applications"
};

// The folder's absolute path without a trailing separator; empty when no home is known.
// The user-directory entries are read from the environment first, then from
// $XDG_CONFIG_HOME/user-dirs.dirs.
std::u16string XdgFolder(XDG_FOLDER folder);
// Creates the folder and its missing parents; true when it exists afterwards.
Bool MakeFolders(const std::u16string &path);
}  // namespace Ko::Platform
