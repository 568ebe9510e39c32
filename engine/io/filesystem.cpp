#include "engine/io/filesystem.h"

#include <atomic>

#include "engine/core/chars.h"
#include "engine/core/memc.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/platform/os/files_posix.h"
#include "engine/platform/os/trash_xdg.h"

namespace Ko {
String DataPath;
Bool (*PakSetFind)(const String &name) = nullptr;

namespace {
SyncLock fault_lock;
std::atomic<Bool> fault_armed{false};
FILE_FAULT fault_kind = FILE_FAULT_NONE;
Int fault_times = 0;
Long fault_bytes = -1;

// True when a test asked for this fault and it is not used up.
Bool Fault(FILE_FAULT fault) {
  if (!fault_armed.load(std::memory_order_acquire)) return false;
  SyncLocker locker(fault_lock);
  if (fault_kind != fault || fault_times <= 0) return false;
  if (--fault_times == 0) {
    fault_kind = FILE_FAULT_NONE;
    fault_armed.store(false, std::memory_order_release);
  }
  return true;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar, and back.
Long DaysFromCivil(Long y, Int m, Int d) {
  y -= m <= 2;
  Long era = (y >= 0 ? y : y - 399) / 400;
  Long yoe = y - era * 400;
  Long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  Long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime FromUnix(Long seconds) {
  Long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  Long rest = seconds - days * 86400;
  Long z = days + 719468;
  Long era = (z >= 0 ? z : z - 146096) / 146097;
  Long doe = z - era * 146097;
  Long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  Long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  Long mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = Byte(doy - (153 * mp + 2) / 5 + 1);
  t.month = Byte(mp < 10 ? mp + 3 : mp - 9);
  t.year = Int(yoe + era * 400 + (t.month <= 2));
  t.hour = Byte(rest / 3600);
  t.minute = Byte(rest / 60 % 60);
  t.second = Byte(rest % 60);
  return t;
}

// A file time for a date that exists, within the years a file time can hold; false for any
// other (30 February, hour 24, the all-zero date ...).
Bool ToUnix(const DateTime &t, Long &seconds) {
  static const Byte kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 ||
      t.second > 59)
    return false;
  Bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  Int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  if (t.day < 1 || t.day > days) return false;
  seconds = DaysFromCivil(t.year, t.month, t.day) * 86400 + Long(t.hour) * 3600 + Long(t.minute) * 60 + t.second;
  return true;
}

void FillInfo(FileInfo &info, const Platform::NativeInfo &native) {
  info.kind = native.kind == Platform::NATIVE_FOLDER ? FILE_INFO_FOLDER : FILE_INFO_FILE;
  info.attributes = Byte((native.read_only ? FATTRIB_READ_ONLY : 0) | (native.hidden ? FATTRIB_HIDDEN : 0));
  info.modified = FromUnix(native.mtime);
  info.size = info.kind == FILE_INFO_FILE ? native.size : 0;
}

String FromNative(const std::u16string &text) { return String(text.c_str()); }

class OptionalLock {
 public:
  void hold(SyncLock *lock) {
    if (lock && !lock_) (lock_ = lock)->on();
  }
  ~OptionalLock() {
    if (lock_) lock_->off();
  }

 private:
  SyncLock *lock_ = nullptr;
};
}  // namespace

Bool FileInfo::get(const String &path) {
  zero();
  if (!path.is()) return false;
  if (PathIsDriveRoot(path())) {
    Memc<DriveInfo> drives;
    ListDrives(drives);
    for (const DriveInfo &d : drives) {
      if (ComparePaths(d.name(), path()) == 0) {
        kind = FILE_INFO_DRIVE;
        return true;
      }
    }
  }
  Platform::NativeInfo native;
  if (!Platform::Stat(path(), native)) return false;
  FillInfo(*this, native);
  return true;
}

void FileFind::close() {
  delete static_cast<Platform::FolderList *>(search_);
  search_ = nullptr;
}

FileFind &FileFind::del() {
  close();
  name.free();
  folder.free();
  extension.free();
  state_ = 0;
  drive_ = 0;
  drive_kind_ = DRIVE_KIND_OTHER;
  zero();
  return *this;
}

FileFind &FileFind::find(const String &folder_name, const String &filter) {
  close();
  state_ = 0;
  drive_ = 0;
  extension = filter;
  folder = folder_name;
  folder.setTrailingSlash(true);
  auto *list = new Platform::FolderList;
  search_ = list;
  if (!list->open(folder())) close();
  else if (accept()) state_ = 1;
  return *this;
}

FileFind &FileFind::findDrives() {
  close();
  folder.clear();
  extension.clear();
  state_ = 2;
  drive_ = 1;
  return *this;
}

Bool FileFind::accept() {
  auto *list = static_cast<Platform::FolderList *>(search_);
  Platform::FolderEntry entry;
  while (list && list->next(entry)) {
    const std::u16string &n = entry.name;
    if (n == u"." || n == u"..") continue;
    String entry_name = FromNative(n);
    if (extension.is() && !Equal(PathExtension(entry_name), extension)) continue;
    name = entry_name;
    FillInfo(*this, entry.info);
    return true;
  }
  close();
  return false;
}

Bool FileFind::operator()() {
  if (state_ == 1) {
    state_ = 2;
    return true;
  }
  if (state_ == 2) {
    if (drive_) {
      Memc<DriveInfo> drives;
      ListDrives(drives);
      if (drive_ <= drives.count()) {
        const DriveInfo &d = drives[drive_ - 1];
        zero();
        kind = FILE_INFO_DRIVE;
        name = d.name;
        drive_kind_ = d.kind;
        ++drive_;
        return true;
      }
    } else if (accept()) {
      return true;
    }
    state_ = 0;
  }
  return false;
}

void ListDrives(MemPtr<DriveInfo> drives) {
  drives.clear();
  // One tree holds every mounted volume.
  DriveInfo &root = drives.New();
  root.kind = DRIVE_KIND_FIXED;
  root.name = u"/";
  root.label.clear();
}

Bool FExistSystem(const String &name) { return name.is() && Platform::Exists(name()); }

Bool FExist(const String &name) {
  if (!name.is()) return false;
  Bool relative = !PathIsAbsolute(name());
  if (relative && PakSetFind && PakSetFind(name)) return true;
  if (FExistSystem(name)) return true;
  return relative && DataPath.is() && FExistSystem(MakeFullPath(name, 1));
}

Bool FCreateDir(const String &name) { return name.is() && Platform::MakeFolder(name()); }

Bool FCreateDirs(const String &name) {
  if (!name.is()) return true;
  String path = name;
  if (IsPathSeparator(path.last())) path.removeLastChars(1);
  Int n = path.length() < PathBufferSize ? path.length() : PathBufferSize;
  for (Int i = 1; i < n; ++i) {
    if (IsPathSeparator(path[i]) && path[i - 1] != ':') FCreateDir(Substring(path, 0, i));
  }
  if (path.length() >= PathBufferSize) return false;
  return FCreateDir(path);
}

Bool FDelFile(const String &name) { return name.is() && Platform::DeleteFile(name()); }

Bool FRecycle(const String &name, Bool quiet) {
  (void)quiet;  // the trash asks nothing either way
  String full = MakeFullPath(name);
  if (!PathIsAbsolute(full())) return false;
  return Platform::MoveToTrash(full());
}

Bool FReplace(const String &source, const String &destination) {
  if (Fault(FILE_FAULT_REPLACE)) return false;
  String from = MakeFullPath(source), to = MakeFullPath(destination);
  // Names that differ only in case are two files on this system, so only the very same path
  // is the same file.
  if (ComparePaths(from(), to(), true) == 0) return true;
  return Platform::ReplaceFile(from(), to());
}

Bool FRename(const String &source, const String &destination) {
  if (!source.is() || !destination.is()) return false;
  String from = MakeFullPath(source), to = MakeFullPath(destination);
  from.setTrailingSlash(false);
  to.setTrailingSlash(false);
  if (ComparePaths(from(), to(), true) == 0) return FExistSystem(from);
  return Platform::MoveNoReplace(from(), to());
}

Bool FTimeUTC(const String &name, const DateTime &time) {
  Long seconds;
  return name.is() && ToUnix(time, seconds) && Platform::SetFileTime(name(), seconds);
}

Bool FReadOnly(const String &name, Bool read_only) { return name.is() && Platform::SetReadOnly(name(), read_only); }

String FUniqueName(const String &base, const String &extension) {
  for (Int i = 0; i < 10000; ++i) {
    String name = base + i;
    if (extension.is()) name = name + '.' + extension;
    if (!FExistSystem(name)) return name;
  }
  return String();
}

String MakeFullPath(const String &name, Int base, Bool keep_empty) {
  if (base >= 2 || (keep_empty && !name.is()) || PathIsAbsolute(name())) return name;
  String full = base == 1 ? DataPath : CurrentFolder();
  if (full.is() && !IsPathSeparator(full.last())) full += '/';
  return full + name;
}

String CurrentFolder() { return FromNative(Platform::CurrentFolder()); }

Bool SetCurrentFolder(const String &folder) { return folder.is() && Platform::SetCurrentFolder(folder()); }

namespace {
String SafeTemporary(const String &target, const Char *suffix) {
  return !suffix || !suffix[0] ? target : target + suffix;
}

// The end of a safe save whose bytes are in `out`: flushed, closed and synced, then moved over
// the target; on any failure the temporary is deleted.
Bool FinishSafe(File &out, const String &target, const String &temp, Bool ok, const DateTime *time, Bool in_place,
                OptionalLock &guard, SyncLock *lock) {
  if (ok) ok = !Fault(FILE_FAULT_FLUSH) && out.flush();
  if (!out.close()) ok = false;
  if (ok) ok = Platform::SyncFile(temp());
  if (!ok) {
    FDelFile(temp);
    return false;
  }
  if (time) FTimeUTC(temp, *time);
  if (in_place) return true;

  guard.hold(lock);
  FileInfo old;
  Bool read_only = old.get(target) && old.readOnly();
  // The moved file keeps its own permissions, so it takes over the target's read-only bit.
  if (read_only) FReadOnly(temp, true);
  Bool replaced = FReplace(temp, target);
  if (!replaced && read_only && FReadOnly(target, false)) {
    replaced = FReplace(temp, target);
    if (!replaced) FReadOnly(target, true);
  }
  if (!replaced) {
    FDelFile(temp);
    return false;
  }
  return true;
}

Long FaultBytes() {
  SyncLocker locker(fault_lock);
  return fault_bytes;
}
}  // namespace

Bool CopyToSafe(File &data, const String &target, const DateTime *time, Cipher *cipher, const Char *suffix,
                SyncLock *lock) {
  if (!target.is()) return false;
  Bool in_place = !suffix || !suffix[0];
  String temp = SafeTemporary(target, suffix);
  OptionalLock guard;
  if (in_place) guard.hold(lock);

  File out;
  if (Fault(FILE_FAULT_CREATE) || !out.write(temp, cipher)) return false;
  Bool ok;
  Long cut = FaultBytes();
  if (Fault(FILE_FAULT_WRITE)) {
    data.copyTo(out, cut >= 0 ? (cut < data.left() ? cut : data.left()) : data.left() / 2);
    ok = false;
  } else {
    ok = data.copyTo(out);
  }
  return FinishSafe(out, target, temp, ok, time, in_place, guard, lock);
}

Bool BeginSafeSave(File &out, const String &target, Cipher *cipher, const Char *suffix) {
  out.del();
  if (!target.is() || Fault(FILE_FAULT_CREATE)) return false;
  return out.write(SafeTemporary(target, suffix), cipher);
}

Bool EndSafeSave(File &out, const String &target, Bool ok, const DateTime *time, const Char *suffix) {
  if (!target.is()) return false;
  Bool in_place = !suffix || !suffix[0];
  String temp = SafeTemporary(target, suffix);
  if (out.kind() != FILE_KIND_DISK_WRITE) {
    // Nothing was opened, or it was closed already: there is no temporary of ours to finish.
    out.del();
    return false;
  }
  Long cut = FaultBytes();
  if (Fault(FILE_FAULT_WRITE)) {
    // The write stops there: the file holds no more than that.
    out.setSize(cut >= 0 ? (cut < out.size() ? cut : out.size()) : out.size() / 2);
    ok = false;
  }
  OptionalLock guard;
  return FinishSafe(out, target, temp, ok && out.ok, time, in_place, guard, nullptr);
}

void FailNextFileOp(FILE_FAULT fault, Int times, Long bytes) {
  SyncLocker locker(fault_lock);
  fault_bytes = bytes;
  fault_kind = times > 0 ? fault : FILE_FAULT_NONE;
  fault_times = fault_kind == FILE_FAULT_NONE ? 0 : times;
  fault_armed.store(fault_kind != FILE_FAULT_NONE, std::memory_order_release);
}
}  // namespace Ko
