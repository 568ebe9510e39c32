#pragma once
// Descriptors of open files. Paths are engine paths (UTF-16, '\\' or '/' between components);
// they reach the system as UTF-8 with '/'. A descriptor of -1 is none.
#include "engine/core/types.h"

namespace Ko::Platform {
// Opens an existing file for reading. When the exact name is missing, the path's components are
// matched without regard to case, so content named on a case-blind system still opens.
// Folders are refused.
Int FileOpenRead(const Char *path);
// Opens for reading and writing, creating the file (and truncating it when asked).
Int FileOpenWrite(const Char *path, Bool truncate);

// Bytes read into dst (up to n; fewer only at the end of the file), or -1 on an error.
Long FileRead(Int fd, void *dst, Long n);
// Bytes written (n unless the system refused part of it), or -1 when nothing could be written.
Long FileWrite(Int fd, const void *src, Long n);
// Moves to pos from the start; the new position or -1.
Long FileSeek(Int fd, Long pos);
// Length in bytes or -1.
Long FileLength(Int fd);
Bool FileSetLength(Int fd, Long length);
void FileClose(Int fd);
}  // namespace Ko::Platform
