#pragma once
// How the engine takes file paths apart, and the small services asked of the operating system:
// the clipboard, opening files and web pages, the user's folders and the system version.
// '/' and '\\' are both separators in every path function.
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
constexpr Int PathBufferSize = 1024;
// A caller's buffer for the path functions that copy; they never write more than it holds.
using PathBuffer = Char[PathBufferSize];

inline Bool IsPathSeparator(Char c) { return c == '/' || c == '\\'; }

// A drive letter and ':', or a leading separator.
Bool PathIsAbsolute(const Char *path);
// "C:", "C:\\", a lone separator, or "/Volumes/<name>" with at most one trailing separator.
Bool PathIsDriveRoot(const Char *path);
// A run of a-z, A-Z, 0-9 and '-' (possibly empty) followed directly by "://".
Bool PathIsUrl(const String &path);

// The last component, pointing into path, or copied into buffer when a trailing separator must
// be left out (keep_trailing false). Null for a null or empty path.
const Char *PathFileName(const Char *path, Bool keep_trailing, PathBuffer &buffer);
// The last component without a trailing separator.
String PathFileName(const String &path);
// The folder part in buffer. separator: 1 keeps the separator before the last component, 0 drops
// it, -1 keeps it exactly when the path ends with a separator. Drive roots have none.
const Char *PathFolder(const Char *path, Int separator, PathBuffer &buffer);
String PathFolder(const String &path);
// The text after the last '.' of the last component, pointing into path (or copied into buffer
// when the path ends with a separator); null when there is no '.'.
const Char *PathExtension(const Char *path, PathBuffer &buffer);
String PathExtension(const String &path);
// The characters before the first separator, at most 1023.
String PathFirstComponent(const String &path);
// A copy with each ".." component removed together with the component before it. A ".." with
// no name before it to remove is kept.
String NormalizePath(const String &path);

// A name the player typed, made safe as one component of a file name: separators, ':' (drive
// prefixes), control characters and ".." runs are replaced with '_', and the ends are trimmed.
// Empty (refused) when nothing but blanks and dots is left.
String CleanFileName(const String &name);

// A parameter text split as a command line is: spaces and tabs separate, double quotes group
// (and are dropped), nothing else is special.
Memc<String> SplitParameters(const String &parameters);

// Clipboard text without carriage returns; empty when there is none or it cannot be reached.
String ClipboardGet();
// False when the clipboard cannot be reached.
Bool ClipboardSet(const String &text);

// Starts a program file with the parameters, in its own folder (hide: its output goes nowhere);
// opens any other file, a folder or an address of any scheme with the desktop's opener, without
// parameters. True when it started. Raised rights are not offered: false, logged. The program
// and the opener are started directly, never through a shell.
Bool Run(const String &path, const String &parameters = String(), Bool hide = false, Bool elevate = false);
// Shows a file (its folder), a folder or a web page. False for a path that does not exist.
Bool Explore(const String &path, Bool select = false);

enum KNOWN_FOLDER : Byte {
  KNOWN_FOLDER_DESKTOP,
  KNOWN_FOLDER_DOCUMENTS,
  KNOWN_FOLDER_CONFIG,        // the user's settings folder
  KNOWN_FOLDER_DATA,          // the user's data folder
  KNOWN_FOLDER_STARTUP,       // programs started at log-in
  KNOWN_FOLDER_APPLICATIONS,  // the menu's program entries
  KNOWN_FOLDER_ONE_DRIVE,     // none on this system
  KNOWN_FOLDER_SAVED_GAMES,   // none on this system
};
// The folder's path (created when missing), or empty.
String KnownFolderPath(KNOWN_FOLDER folder);
// The path of a system folder by code: 1 desktop, 2 programs, 3 system libraries, 4 and 5 menu
// entries, 6 startup, 7 favourites, 8 cloud folder, 9 documents, 10 saved games (documents +
// "/My Games" when there is no folder of its own), 11 and 12 application data, 13 shared
// application data. Empty for other codes and for folders this system lacks.
String SystemPath(Int code);
// The code of the running Windows version; 1 (not recognised) elsewhere.
Int OSVersion();
}  // namespace Ko
