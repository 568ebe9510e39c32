/*
 * Moves a file or folder into the user's trash and writes the record of where it came from.
 * MoveToTrash checks the path, makes the folders, claims a free name by creating the record, fills
 * it and then moves the item, by rename or, across devices, by copy and delete. A failure after
 * the claim removes the record again.
 */
#include "engine/platform/os/trash_xdg.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/platform/os/files_posix.h"
#include "engine/platform/os/folders_xdg.h"

namespace Ko::Platform {
namespace {
// The old path as the record stores it: percent-encoded, '/' kept.
std::string EncodePath(const std::string &path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // unsigned char keeps bytes above 127 from giving a negative index: a space becomes %20, the
  // byte C3 becomes %C3.
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

Bool WriteRecord(int fd, const std::string &text) {
  const char *p = text.data();
  std::size_t n = text.size();
  while (n) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

// Moves across devices: a copy, then the original removed.
Bool CopyAway(const std::string &from, const std::string &to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    fs::remove_all(to, ec);
    return false;
  }
  fs::remove_all(from, ec);
  return !ec;
}
}  // namespace

std::u16string TrashFolder() {
  std::u16string data = XdgFolder(XDG_FOLDER_DATA);
  return data.empty() ? data : data + u"/Trash";
}

Bool MoveToTrash(const Char *path) {
  std::string source = NativePath(path);
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  struct stat st;
  if (source.size() < 2 || source[0] != '/' || lstat(source.c_str(), &st) != 0) return false;
  std::u16string trash = TrashFolder();
  if (trash.empty() || !MakeFolders(trash + u"/files") || !MakeFolders(trash + u"/info")) return false;
  // The prefix has to end at a separator: /a/b covers /a/b/Trash but not /a/bc/Trash.
  std::string root = NativePath(trash.c_str());
  // The trash itself is never put into the trash.
  if (root.compare(0, source.size(), source) == 0 && (root.size() == source.size() || root[source.size()] == '/'))
    return false;

  std::string name = source.substr(source.rfind('/') + 1), base = name, ext;
  // A second a.txt becomes a.2.txt. A leading dot starts no extension and a folder has none, so
  // .rc becomes .rc.2 and a folder v1.5 becomes v1.5.2.
  if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0 && !S_ISDIR(st.st_mode)) {
    base = name.substr(0, dot);
    ext = name.substr(dot);
  }
  // The record is created first and exclusively: it claims the name in the trash.
  std::string info, target;
  int fd = -1;
  for (int n = 1; n < 10000 && fd < 0; ++n) {
    std::string candidate = n == 1 ? name : base + "." + std::to_string(n) + ext;
    info = root + "/info/" + candidate + ".trashinfo";
    target = root + "/files/" + candidate;
    struct stat taken;
    // An item without a record would be overwritten by the rename, so its name counts as taken
    // too. When creating the record fails, EEXIST moves on to the next number and another error
    // gives up.
    if (lstat(target.c_str(), &taken) == 0) continue;
    fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  char date[32] = "";
  std::time_t now = std::time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  std::string record = "[Trash Info]\nPath=" + EncodePath(source) + "\nDeletionDate=" + date + "\n";
  Bool ok = WriteRecord(fd, record);
  // close can report a write error that write did not, so it is checked before the item moves.
  if (close(fd) != 0) ok = false;
  if (ok) {
    if (rename(source.c_str(), target.c_str()) != 0) ok = errno == EXDEV && CopyAway(source, target);
  }
  if (!ok) unlink(info.c_str());
  return ok;
}
}  // namespace Ko::Platform
