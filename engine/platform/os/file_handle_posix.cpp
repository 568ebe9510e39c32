#include "engine/platform/os/file_handle_posix.h"

#include "engine/platform/os/files_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <string>
#include <vector>

#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
namespace {
// The largest count one system call is asked for; the kernel takes at most about 2 GB anyway.
constexpr Long kMaxCall = Long(1) << 30;

// Case forms from a fixed UTF-8 locale, so matching does not depend on the user's settings.
locale_t FoldLocale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  return locale;
}

// Next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
UInt NextCodePoint(const std::string &s, size_t &i) {
  Byte b = Byte(s[i]);
  Int extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (i + size_t(extra) >= s.size()) extra = 0;
  UInt c = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
  for (Int k = 1; k <= extra; ++k) {
    Byte t = Byte(s[i + size_t(k)]);
    if ((t & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    c = (c << 6) | (t & 0x3Fu);
  }
  i += size_t(extra) + 1;
  return c;
}

UInt Fold(UInt c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  locale_t locale = FoldLocale();
  return locale ? UInt(towlower_l(wint_t(c), locale)) : c;
}

Bool EqualNoCase(const std::string &a, const std::string &b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Fold(NextCodePoint(a, i)) != Fold(NextCodePoint(b, j))) return false;
  return i == a.size() && j == b.size();
}

Bool PathExists(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The on-disk path whose components equal those of `path` without regard to case. An exact
// component wins; among several that differ only in case the smallest name is taken, so the
// choice does not depend on the folder's order.
Bool ResolveNoCase(const std::string &path, std::string &out) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) parts.emplace_back(path, start, i - start);
      start = i + 1;
    }
  }
  if (parts.empty()) return false;
  std::string base = !path.empty() && path[0] == '/' ? "/" : "";
  for (const std::string &part : parts) {
    std::string exact = base + part;
    if (part == "." || part == ".." || PathExists(exact)) {
      base = exact + "/";
      continue;
    }
    DIR *dir = ::opendir(base.empty() ? "." : base.c_str());
    if (!dir) return false;
    std::string found;
    while (dirent *entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (EqualNoCase(name, part) && (found.empty() || name < found)) found = name;
    }
    ::closedir(dir);
    if (found.empty()) return false;
    base += found + "/";
  }
  base.pop_back();
  out = base;
  return true;
}

Int OpenReadNative(const std::string &path) {
  Int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

Int FileOpenRead(const Char *path) {
  std::string native = NativePath(path);
  if (native.empty()) return -1;
  Int fd = OpenReadNative(native);
  if (fd >= 0) return fd;
  if (errno != ENOENT && errno != ENOTDIR) return -1;
  std::string resolved;
  if (!ResolveNoCase(native, resolved) || resolved == native) return -1;
  return OpenReadNative(resolved);
}

Int FileOpenWrite(const Char *path, Bool truncate) {
  std::string native = NativePath(path);
  if (native.empty()) return -1;
  Int flags = O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  Int fd;
  do fd = ::open(native.c_str(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  return fd < 0 ? -1 : fd;
}

Long FileRead(Int fd, void *dst, Long n) {
  Byte *d = static_cast<Byte *>(dst);
  Long done = 0;
  while (done < n) {
    Long want = n - done < kMaxCall ? n - done : kMaxCall;
    ssize_t got = ::read(fd, d + done, size_t(want));
    if (got < 0) {
      if (errno == EINTR) continue;
      return done ? done : -1;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

Long FileWrite(Int fd, const void *src, Long n) {
  const Byte *s = static_cast<const Byte *>(src);
  Long done = 0;
  while (done < n) {
    Long want = n - done < kMaxCall ? n - done : kMaxCall;
    ssize_t put = ::write(fd, s + done, size_t(want));
    if (put < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (put == 0) break;
    done += put;
  }
  return done ? done : (n > 0 ? -1 : 0);
}

Long FileSeek(Int fd, Long pos) {
  off_t r = ::lseek(fd, off_t(pos), SEEK_SET);
  return r < 0 ? -1 : Long(r);
}

Long FileLength(Int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return Long(st.st_size);
}

Bool FileSetLength(Int fd, Long length) {
  if (length < 0) return false;
  Int r;
  do r = ::ftruncate(fd, off_t(length));
  while (r != 0 && errno == EINTR);
  return r == 0;
}

void FileClose(Int fd) {
  if (fd >= 0) ::close(fd);
}
}  // namespace Ko::Platform
