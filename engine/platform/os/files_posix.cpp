#include "engine/platform/os/files_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Ko::Platform {
namespace {
std::atomic<Int> rename_fault{0};


// The name part of a native path, for the hidden test.
const char *NativeName(const std::string &path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  std::size_t start = path.rfind('/', end ? end - 1 : 0);
  start = start == std::string::npos ? 0 : start + 1;
  return path.c_str() + start;
}

// A name starting with '.', other than "." and ".."; the name may end with separators.
Bool HiddenName(const char *name) {
  if (name[0] != '.') return false;
  std::size_t n = std::strcspn(name, "/");
  return n > 2 || (n == 2 && name[1] != '.');
}

Bool FillInfo(const std::string &path, const char *name, NativeInfo &info) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
    info = NativeInfo();
    return false;
  }
  info.kind = S_ISDIR(st.st_mode) ? NATIVE_FOLDER : NATIVE_FILE;
  info.read_only = !(st.st_mode & S_IWUSR);
  info.hidden = HiddenName(name);
  info.size = info.kind == NATIVE_FILE ? Long(st.st_size) : 0;
  info.mtime = Long(st.st_mtim.tv_sec);
  return true;
}

std::string ParentOf(const std::string &path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename durable.
void SyncFolder(const std::string &folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

Bool WriteAll(int fd, const char *data, ssize_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, size_t(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= w;
  }
  return true;
}

// Copies a regular file to a fresh file next to `to`, syncs it and renames it over `to`.
Bool CopyOver(const std::string &from, const std::string &to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  std::string temp = to + ".XXXXXX";
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    close(in);
    return false;
  }
  Bool ok = true;
  static thread_local char buffer[65536];
  for (;;) {
    ssize_t r = read(in, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    if (!WriteAll(out, buffer, r)) {
      ok = false;
      break;
    }
  }
  close(in);
  if (ok) fchmod(out, st.st_mode & 07777);  // keeping the permissions is best effort
  if (ok) ok = fsync(out) == 0;
  if (close(out) != 0) ok = false;
  if (ok) ok = rename(temp.c_str(), to.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(ParentOf(to));
  unlink(from.c_str());
  return true;
}
}  // namespace

std::string NativePath(const Char *path) {
  std::string out = ToUtf8(path);
  for (char &c : out)
    if (c == '\\') c = '/';
  return out;
}


Bool Stat(const Char *path, NativeInfo &info) {
  std::string p = NativePath(path);
  if (p.empty()) {
    info = NativeInfo();
    return false;
  }
  return FillInfo(p, NativeName(p), info);
}

Bool Exists(const Char *path) {
  std::string p = NativePath(path);
  struct stat st;
  return !p.empty() && (stat(p.c_str(), &st) == 0 || lstat(p.c_str(), &st) == 0);
}

Bool MakeFolder(const Char *path) {
  std::string p = NativePath(path);
  return !p.empty() && mkdir(p.c_str(), 0777) == 0;
}

Bool DeleteFile(const Char *path) {
  std::string p = NativePath(path);
  return !p.empty() && unlink(p.c_str()) == 0;
}

Bool ReplaceFile(const Char *from, const Char *to) {
  std::string a = NativePath(from), b = NativePath(to);
  if (a.empty() || b.empty()) return false;
  Int error = rename_fault.exchange(0);
  if (!error) {
    if (rename(a.c_str(), b.c_str()) == 0) {
      SyncFolder(ParentOf(b));
      return true;
    }
    error = errno;
  }
  if (error != EXDEV) return false;
  return CopyOver(a, b);
}

Bool MoveNoReplace(const Char *from, const Char *to) {
  std::string a = NativePath(from), b = NativePath(to);
  if (a.empty() || b.empty()) return false;
  Int error = rename_fault.exchange(0);
  if (error) return false;
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) {
    SyncFolder(ParentOf(b));
    return true;
  }
  // File systems without the flag: a hard link cannot replace either, then the old name goes.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st;
  if (lstat(a.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (link(a.c_str(), b.c_str()) != 0) return false;
  if (unlink(a.c_str()) != 0) {
    unlink(b.c_str());
    return false;
  }
  SyncFolder(ParentOf(b));
  return true;
}

Bool SyncFile(const Char *path) {
  std::string p = NativePath(path);
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

Bool SetFileTime(const Char *path, Long mtime) {
  std::string p = NativePath(path);
  if (p.empty()) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = time_t(mtime);
  times[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

Bool SetReadOnly(const Char *path, Bool read_only) {
  std::string p = NativePath(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  mode = read_only ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return chmod(p.c_str(), mode) == 0;
}

std::u16string CurrentFolder() {
  char *cwd = getcwd(nullptr, 0);
  if (!cwd) return {};
  std::u16string out = FromUtf8(cwd);
  std::free(cwd);
  return out;
}

Bool SetCurrentFolder(const Char *path) {
  std::string p = NativePath(path);
  return !p.empty() && chdir(p.c_str()) == 0;
}

Bool FolderList::open(const Char *folder) {
  close();
  folder_ = NativePath(folder);
  DIR *dir = opendir(folder_.empty() ? "." : folder_.c_str());
  if (!dir) return false;
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  dir_ = dir;
  return true;
}

Bool FolderList::next(FolderEntry &entry) {
  if (!dir_) return false;
  struct dirent *d = readdir(static_cast<DIR *>(dir_));
  if (!d) return false;
  entry.name = FromUtf8(d->d_name);
  if (!FillInfo(folder_ + d->d_name, d->d_name, entry.info)) {
    // Gone between the listing and the look-up: still an entry, with what the listing knows.
    entry.info.kind = d->d_type == DT_DIR ? NATIVE_FOLDER : NATIVE_FILE;
    entry.info.hidden = HiddenName(d->d_name);
  }
  return true;
}

void FolderList::close() {
  if (dir_) closedir(static_cast<DIR *>(dir_));
  dir_ = nullptr;
  folder_.clear();
}

void FailNextRename(Int error) { rename_fault.store(error); }
}  // namespace Ko::Platform
