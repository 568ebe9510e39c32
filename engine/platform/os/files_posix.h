#pragma once
// Files and folders of the operating system. Engine paths cross in here: '\\' becomes '/' and
// UTF-16 becomes UTF-8 on the way in, UTF-8 becomes UTF-16 on the way out.
#include <string>

#include "engine/core/types.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
// The engine's path as a native path: UTF-8 with '/' separators.
std::string NativePath(const Char *path);

enum NATIVE_KIND : Byte {
  NATIVE_NONE = 0,
  NATIVE_FOLDER = 1,
  NATIVE_FILE = 2,
};

struct NativeInfo {
  NATIVE_KIND kind = NATIVE_NONE;
  Bool read_only = false;  // no write permission for the owner
  Bool hidden = false;     // the name starts with '.'
  Long size = 0;           // 0 for folders
  Long mtime = 0;          // seconds since 1970 (UTC)
};

// Information on a path, following symbolic links (a dangling link counts as a file).
Bool Stat(const Char *path, NativeInfo &info);
Bool Exists(const Char *path);

// One folder; false when it exists already or cannot be made.
Bool MakeFolder(const Char *path);
// Removes a file (never a folder).
Bool DeleteFile(const Char *path);
// Moves from over to, replacing a file there: a rename, or across devices a copy next to the
// target that is synced and then renamed over it. The result is on disk when this returns.
Bool ReplaceFile(const Char *from, const Char *to);
// Moves from to to only when nothing exists at to, in one step, so that no existing item is
// ever replaced; false when one does, or when the paths lie on different devices.
Bool MoveNoReplace(const Char *from, const Char *to);
// Writes a file's data through to the disk.
Bool SyncFile(const Char *path);
// Sets the last-write time only.
Bool SetFileTime(const Char *path, Long mtime);
// Clears or sets the owner's write permission.
Bool SetReadOnly(const Char *path, Bool read_only);

// The process's current folder without a trailing separator; empty when it cannot be read.
std::u16string CurrentFolder();
Bool SetCurrentFolder(const Char *path);

// Folder listing. Entries come in the order the system gives them, "." and ".." included.
struct FolderEntry {
  std::u16string name;
  NativeInfo info;
};
class FolderList {
 public:
  FolderList() = default;
  FolderList(const FolderList &) = delete;
  FolderList &operator=(const FolderList &) = delete;
  ~FolderList() { close(); }

  // An empty folder lists the current folder.
  Bool open(const Char *folder);
  Bool next(FolderEntry &entry);
  void close();
  Bool isOpen() const { return dir_ != nullptr; }

 private:
  void *dir_ = nullptr;
  std::string folder_;
};

// Test hook: the next rename fails with this error number (0 turns it off), as when the two
// paths lie on different devices.
void FailNextRename(Int error);
}  // namespace Ko::Platform
