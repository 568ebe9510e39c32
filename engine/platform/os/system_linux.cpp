/*
 * Answers the platform layer's questions to Linux: memory figures, random ids, environment flags,
 * an attached debugger, pinned libraries and immediate exit. The answers come from system calls or
 * from text files under /proc that are read line by line. Output goes through Utf16ToUtf8 into
 * fixed buffers, so writing to standard error needs no heap. The functions share no state and need
 * no order of calls.
 */
#include "engine/platform/os/system_linux.h"

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Ko::Platform {
namespace {
// MemAvailable includes memory the kernel can reclaim, such as page cache, which freeram leaves
// out. When the file or the line is missing, bytes stays untouched and the caller falls back to
// freeram.
Bool ReadMemAvailable(ULong &bytes) {
  FILE *f = std::fopen("/proc/meminfo", "re");
  if (!f) return false;
  char line[256];
  Bool found = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long kb;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
      bytes = kb * 1024ull;
      found = true;
      break;
    }
  }
  std::fclose(f);
  return found;
}
}  // namespace

Bool GetMemoryStatus(MemoryStatus &status) {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return false;
  ULong unit = info.mem_unit ? info.mem_unit : 1;
  status.physical_total = ULong(info.totalram) * unit;
  if (!ReadMemAvailable(status.physical_available)) status.physical_available = ULong(info.freeram) * unit;
  struct rlimit limit;
  // Without an address space limit, 1 << 47 (128 TiB) is reported, the user half of a 48-bit
  // address space. Mapped memory is not subtracted, so total and available carry the same figure.
  ULong address_space = 1ull << 47;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) address_space = limit.rlim_cur;
  status.virtual_total = address_space;
  status.virtual_available = address_space;
  status.paged_total = ULong(info.totalswap) * unit;
  status.paged_available = ULong(info.freeswap) * unit;
  return true;
}

void NewUUID(Byte (&bytes)[16]) {
  Long got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // resumes behind the bytes it has. Another error leaves got below 16, and the fallback then
  // overwrites all 16 bytes.
  while (got < 16) {
    ssize_t n = getrandom(bytes + got, size_t(16 - got), 0);
    if (n > 0) got += n;
    else if (n < 0 && errno != EINTR) break;
  }
  if (got < 16) {
    // No kernel randomness: mix the clock, the process and an address, so ids still differ.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    ULong mix[2] = {ULong(now.tv_sec) * 1000000007ull ^ ULong(now.tv_nsec), ULong(getpid()) << 32 ^ ULong(reinterpret_cast<uintptr_t>(&now))};
    for (int i = 0; i < 2; ++i) {
      ULong x = mix[i] + 0x9E3779B97F4A7C15ull;
      x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
      x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
      mix[i] = x ^ (x >> 31);
    }
    std::memcpy(bytes, mix, 16);
  }
  // The high four bits of byte 6 become the version and the top two bits of byte 8 the variant:
  // 0xFF turns into 0x4F and 0xBF, 0x00 into 0x40 and 0x80.
  bytes[6] = Byte((bytes[6] & 0x0F) | 0x40);
  bytes[8] = Byte((bytes[8] & 0x3F) | 0x80);
}

std::string ToUtf8(const Char *text) {
  Long n = 0;
  while (text && text[n]) ++n;
  // One UTF-16 unit needs at most three bytes, and a surrogate pair needs four for its two units,
  // so n * 3 plus the terminator cannot run out.
  std::string out(size_t(n * 3 + 1), '\0');
  out.resize(size_t(Utf16ToUtf8(text, out.data(), Long(out.size()))));
  return out;
}

std::u16string FromUtf8(const char *text) {
  std::u16string out;
  const unsigned char *s = reinterpret_cast<const unsigned char *>(text);
  while (s && *s) {
    unsigned c = *s, need, min;
    if (c < 0x80) {
      out += Char(c);
      ++s;
      continue;
    }
    if ((c & 0xE0) == 0xC0) need = 1, min = 0x80, c &= 0x1F;
    else if ((c & 0xF0) == 0xE0) need = 2, min = 0x800, c &= 0x0F;
    else if ((c & 0xF8) == 0xF0) need = 3, min = 0x10000, c &= 0x07;
    else {
      out += Char(0xFFFD);
      ++s;
      continue;
    }
    unsigned i = 1;
    for (; i <= need; ++i) {
      if ((s[i] & 0xC0) != 0x80) break;
      c = (c << 6) | (s[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are refused as well as cut sequences: C0
    // 80 decodes to 0, below min 0x80, and yields U+FFFD for each of its two bytes. The terminator
    // is no continuation byte, so a cut sequence does not read past the end.
    if (i <= need || c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      out += Char(0xFFFD);
      ++s;  // resynchronise on the next byte
      continue;
    }
    s += need + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += Char(0xD800 + (c >> 10));
      out += Char(0xDC00 + (c & 0x3FF));
    } else {
      out += Char(c);
    }
  }
  return out;
}

Long Utf16ToUtf8(const Char *text, char *dest, Long dest_size) {
  if (dest_size <= 0) return 0;
  Long n = 0;
  auto put = [&](unsigned c, int len) -> bool {
    if (n + len >= dest_size) return false;
    if (len == 1) dest[n++] = char(c);
    else if (len == 2) { dest[n++] = char(0xC0 | (c >> 6)); dest[n++] = char(0x80 | (c & 0x3F)); }
    else if (len == 3) { dest[n++] = char(0xE0 | (c >> 12)); dest[n++] = char(0x80 | ((c >> 6) & 0x3F)); dest[n++] = char(0x80 | (c & 0x3F)); }
    else { dest[n++] = char(0xF0 | (c >> 18)); dest[n++] = char(0x80 | ((c >> 12) & 0x3F)); dest[n++] = char(0x80 | ((c >> 6) & 0x3F)); dest[n++] = char(0x80 | (c & 0x3F)); }
    return true;
  };
  for (; text && *text; ++text) {
    unsigned c = *text;
    if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unsigned(text[1]) - 0xDC00);
      ++text;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;  // a lone surrogate
    }
    int len = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (!put(c, len)) break;
  }
  dest[n] = 0;
  return n;
}

void WriteStdErr(const Char *text) {
  char buffer[4096];
  const Char *p = text;
  // Long texts go out in pieces; a piece ends before a surrogate pair is split.
  while (p && *p) {
    Char chunk[1024];
    int i = 0;
    // 1000 units, or 1001 with the second half of a pair, make at most 3003 bytes, so a piece fits
    // the 4096-byte buffer and is not cut.
    while (p[i] && i < 1000) { chunk[i] = p[i]; ++i; }
    if (i && chunk[i - 1] >= 0xD800 && chunk[i - 1] < 0xDC00 && p[i]) { chunk[i] = p[i]; ++i; }
    chunk[i] = 0;
    Long n = Utf16ToUtf8(chunk, buffer, sizeof buffer);
    if (::write(2, buffer, size_t(n)) < 0) return;
    p += i;
  }
}

Bool EnvFlag(const char *name) {
  const char *v = std::getenv(name);
  return v && std::strcmp(v, "1") == 0;
}

void DebugOutput(const Char *text) {
  if (EnvFlag("KO_DEBUG_OUTPUT")) WriteStdErr(text);
}

Bool DebuggerAttached() {
  FILE *f = std::fopen("/proc/self/status", "re");
  if (!f) return false;
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
  std::fclose(f);
  return tracer != 0;
}

void DebuggerBreak() {
  if (DebuggerAttached()) raise(SIGTRAP);
}

void KeepLoadedLibraries() {
  // Names first: opening a library while the loader's list is walked is not allowed.
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *list) -> int {
        if (info->dlpi_name && info->dlpi_name[0]) static_cast<std::vector<std::string> *>(list)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string &name : names)
    if (void *handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
}

void ExitNow(Int code) {
  // _exit skips atexit handlers and static destructors, so buffered output has to be flushed by
  // hand first. The mask keeps the 8 bits a parent sees: -1 becomes 255.
  std::fflush(nullptr);
  _exit(code & 0xFF);
}
}  // namespace Ko::Platform
