#pragma once
// Process and machine services of the operating system.
#include <string>

#include "engine/core/types.h"

namespace Ko::Platform {
struct MemoryStatus {
  ULong physical_available = 0, physical_total = 0;
  ULong virtual_available = 0, virtual_total = 0;
  ULong paged_available = 0, paged_total = 0;
};
// Physical memory from the kernel, virtual address space from the process limit, paging from swap.
Bool GetMemoryStatus(MemoryStatus &status);

// 16 random bytes shaped like a version-4 UUID.
void NewUUID(Byte (&bytes)[16]);

// Writes a line of debugger output: to standard error when KO_DEBUG_OUTPUT=1 is set.
void DebugOutput(const Char *text);
// Writes UTF-16 text to standard error as UTF-8.
void WriteStdErr(const Char *text);
Bool DebuggerAttached();
void DebuggerBreak();
[[noreturn]] void ExitNow(Int code);
Bool EnvFlag(const char *name);  // the variable is set to "1"
// Every shared library loaded now stays loaded until the process ends, however often it is
// closed later.
void KeepLoadedLibraries();

// Text crosses into the operating system as UTF-8.
// UTF-16 to UTF-8 into dest (always terminated, whole characters only); returns the bytes
// written. A lone surrogate becomes U+FFFD. Allocates nothing, for the fatal path.
Long Utf16ToUtf8(const Char *text, char *dest, Long dest_size);
std::string ToUtf8(const Char *text);
// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string FromUtf8(const char *text);
}  // namespace Ko::Platform
