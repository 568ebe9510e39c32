#pragma once
// Process and machine services of the operating system.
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

// Converts UTF-16 to UTF-8 into dest (always terminated); returns the bytes written.
Long Utf16ToUtf8(const Char *text, char *dest, Long dest_size);
}  // namespace Ko::Platform
