#pragma once
// Folder listing, file information and the file operations that saves go through: folder
// creation, deletion, the trash, moving over a file, file times, unique names, full paths and
// the safe save (write "<name>@new", then move it over the name).
#include "engine/core/datetime.h"
#include "engine/core/memptr.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"

namespace Ko {
class File;
class Cipher;

enum FileInfoKind : Byte {
  FILE_INFO_NONE = 0,
  FILE_INFO_DRIVE = 1,
  FILE_INFO_FOLDER = 2,
  FILE_INFO_FILE = 3,
};

enum FILE_ATTRIBUTE : Byte {
  FATTRIB_READ_ONLY = 0x01,
  FATTRIB_HIDDEN = 0x02,
};

enum DriveKind : Int {
  DRIVE_KIND_OTHER = 0,
  DRIVE_KIND_FIXED = 1,
  DRIVE_KIND_CD = 2,
  DRIVE_KIND_REMOVABLE = 3,
};

struct FileInfo {
  FileInfoKind kind = FILE_INFO_NONE;
  Byte attributes = 0;  // FILE_ATTRIBUTE bits
  DateTime modified;    // last write, UTC
  Long size = 0;        // 0 for folders and drives

  Bool readOnly() const { return attributes & FATTRIB_READ_ONLY; }
  Bool hidden() const { return attributes & FATTRIB_HIDDEN; }
  // False, and the all-zero record, when the path is empty or does not exist.
  Bool get(const String &path);
  FileInfo &zero() { return *this = FileInfo(); }
};

struct DriveInfo {
  DriveKind kind = DRIVE_KIND_OTHER;
  String name;   // as listed: the one file-system root "/"
  String label;  // volume label, empty when unknown
};

// Lists the entries of a folder (never "." and ".."), or the drives. With an extension filter
// only entries whose extension equals it, case ignored, are listed, folders included.
class FileFind : public FileInfo {
 public:
  String name;       // the entry's name without its folder
  String folder;     // the folder being listed, with a trailing separator
  String extension;  // the filter, empty for none

  FileFind() = default;
  FileFind(const String &folder, const String &extension = String()) { find(folder, extension); }
  FileFind(const FileFind &) = delete;
  FileFind &operator=(const FileFind &) = delete;
  ~FileFind() { del(); }

  FileFind &find(const String &folder, const String &extension = String());
  FileFind &findDrives();
  // Fills the entry and returns true while there is one.
  Bool operator()();
  FileFind &del();

  DriveKind driveKind() const { return drive_kind_; }

 private:
  Bool accept();
  void close();

  Byte state_ = 0;  // 0 finished, 1 the first entry is waiting, 2 listing
  Byte drive_ = 0;  // number (from 1) of the next drive, 0 when listing a folder
  DriveKind drive_kind_ = DRIVE_KIND_OTHER;
  void *search_ = nullptr;
};

// Clears the container and adds one entry per drive.
void ListDrives(MemPtr<DriveInfo> drives);

// Where relative names are retried when they are not found as given; empty for nowhere.
extern String DataPath;
// The package set's name look-up for FExist, set by the package set once it exists.
extern Bool (*PakSetFind)(const String &name);

// In the package set (relative names only), on disk, or on disk under the data path.
Bool FExist(const String &name);
// On disk.
Bool FExistSystem(const String &name);

// One folder; false when it cannot be made or exists already.
Bool FCreateDir(const String &name);
// The folder and every missing parent; false when the folder existed already.
Bool FCreateDirs(const String &name);
Bool FDelFile(const String &name);
// Moves a file or folder to the user's trash; quiet has no meaning here, nothing is asked.
Bool FRecycle(const String &name, Bool quiet = true);
// Moves source over destination (replacing it), through to the disk.
Bool FReplace(const String &source, const String &destination);
// Moves source to destination, which must not exist: an item already there is never replaced
// (false). Moving a path onto itself changes nothing and succeeds.
Bool FRename(const String &source, const String &destination);
// Sets the last-write time (taken as UTC).
Bool FTimeUTC(const String &name, const DateTime &time);
// Clears or sets the read-only attribute.
Bool FReadOnly(const String &name, Bool read_only);
// The first of base0 ... base9999 (with "." and the extension when one is given) that does not
// exist; empty when all do.
String FUniqueName(const String &base, const String &extension = String());
// The name made absolute: base 0 against the current folder, 1 against the data path; base 2 or
// more, an absolute name, and with keep_empty an empty name stay as they are.
String MakeFullPath(const String &name, Int base = 0, Bool keep_empty = false);

// The process's current folder, without a trailing separator.
String CurrentFolder();
Bool SetCurrentFolder(const String &folder);

// The safe save: the data from its position to its end is written to target + suffix (through
// the cipher), flushed, given the time when one is given, and moved over the target. On any
// failure the temporary file is deleted and the target is as it was; with an empty suffix the
// target is written in place and removed on failure. The lock, when given, is held around the
// step that touches the target.
Bool CopyToSafe(File &data, const String &target, const DateTime *time = nullptr, Cipher *cipher = nullptr,
                const Char *suffix = u"@new", SyncLock *lock = nullptr);

// The safe save written as it is made, with no copy in memory: BeginSafeSave opens
// target + suffix for writing into out (false when it cannot be made); EndSafeSave then, with
// ok and every write of out good, flushes, syncs and moves it over the target as CopyToSafe
// does. On any failure the temporary is deleted and the target is as it was.
Bool BeginSafeSave(File &out, const String &target, Cipher *cipher = nullptr, const Char *suffix = u"@new");
Bool EndSafeSave(File &out, const String &target, Bool ok, const DateTime *time = nullptr,
                 const Char *suffix = u"@new");

// Test hook: makes the next file operation of the kind fail as the system would.
enum FILE_FAULT : Byte {
  FILE_FAULT_NONE,
  FILE_FAULT_CREATE,   // the safe save cannot create its temporary file
  FILE_FAULT_WRITE,    // the safe save's copy stops half way, or after the byte limit
  FILE_FAULT_FLUSH,    // the safe save's flush fails
  FILE_FAULT_REPLACE,  // FReplace fails
};
// The next `times` operations of that kind fail; FILE_FAULT_NONE turns the hook off. A failed
// write copies `bytes` bytes first when that is not negative (at most what there is).
void FailNextFileOp(FILE_FAULT fault, Int times = 1, Long bytes = -1);
}  // namespace Ko
