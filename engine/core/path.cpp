/*
 * Takes path text apart with plain character scans, then builds on that to open files, folders and
 * web addresses through the platform layer. PathFileName and PathExtension return a pointer into
 * the caller's text when the answer is its tail and copy into the buffer otherwise, so a result
 * lasts only as long as the text or buffer behind it; the String overloads use a local buffer and
 * return their own copy. Run and Explore pass addresses on unchanged, and make other targets
 * absolute with forward slashes before taking their folder. Clipboard calls go through the hooks
 * in ProgramServices.
 */
#include "engine/core/path.h"

#include "engine/core/log.h"
#include "engine/core/program.h"
#include "engine/core/text.h"
#include "engine/platform/os/files_posix.h"
#include "engine/platform/os/folders_xdg.h"
#include "engine/platform/os/shell_posix.h"
#include "engine/platform/os/system_linux.h"

namespace Ko {
namespace {
Bool IsLetter(Char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Stops at the first difference, so a text shorter than n ends the comparison at its terminator
// and nothing behind it is read. The word must have at least n characters.
Bool EqualNoCase(const Char *text, const char *word, Int n) {
  for (Int i = 0; i < n; ++i) {
    Char a = text[i], b = Char(word[i]);
    if (a >= 'A' && a <= 'Z') a = Char(a + 32);
    if (b >= 'A' && b <= 'Z') b = Char(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Copies n characters into the buffer, cut so that the terminator fits.
const Char *CopyPart(const Char *text, Int n, PathBuffer &buffer) {
  // The limit of 1023 leaves room for the zero written at buffer[n]; n must not be negative.
  if (n > PathBufferSize - 1) n = PathBufferSize - 1;
  for (Int i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = 0;
  return buffer;
}

// Only a pointer is handed over, so the text ends at its first zero character.
String FromNative(const std::u16string &text) { return String(text.c_str()); }

// The current folder followed by the name, unless the name is absolute already.
String AbsolutePath(const String &name) {
  if (PathIsAbsolute(name())) return name;
  String full = FromNative(Platform::CurrentFolder());
  // Without a current folder the name stays relative instead of being turned into a path under the
  // root.
  if (!full.is()) return name;
  if (!IsPathSeparator(full.last())) full += u'/';
  return full + name;
}
}  // namespace

Bool PathIsAbsolute(const Char *path) {
  if (!path) return false;
  return (IsLetter(path[0]) && path[1] == ':') || IsPathSeparator(path[0]);
}

Bool PathIsDriveRoot(const Char *path) {
  if (!path || !path[0]) return false;
  if (IsLetter(path[0]) && path[1] == ':')
    return !path[2] || (IsPathSeparator(path[2]) && !path[3]);
  if (!IsPathSeparator(path[0])) return false;
  if (!path[1]) return true;
  // The order of the tests matters: path[8] is read only after seven characters have matched, so
  // it lies within the text or on its terminator.
  if (!EqualNoCase(path + 1, "Volumes", 7) || !IsPathSeparator(path[8])) return false;
  Int i = 9, start = 9;
  while (path[i] && !IsPathSeparator(path[i])) ++i;
  // "/Volumes/" without a name is an ordinary folder, not a root.
  if (i == start) return false;
  return !path[i] || (IsPathSeparator(path[i]) && !path[i + 1]);
}

Bool PathIsUrl(const String &path) {
  const Char *p = path();
  Int i = 0;
  while (IsLetter(p[i]) || (p[i] >= '0' && p[i] <= '9') || p[i] == '-') ++i;
  return p[i] == ':' && p[i + 1] == '/' && p[i + 2] == '/';
}

// With "a/b/" the trailing separator is left out of the scan: end is 3, start stops at 2, and "b"
// is copied. With keep_trailing the same call returns "b/" as a pointer into path, without
// touching the buffer.
const Char *PathFileName(const Char *path, Bool keep_trailing, PathBuffer &buffer) {
  if (!path || !path[0]) return nullptr;
  Int len = Length(path);
  Bool trailing = IsPathSeparator(path[len - 1]);
  if (PathIsDriveRoot(path)) {
    if (keep_trailing || !trailing) return path;
    return CopyPart(path, len - 1, buffer);
  }
  Int end = trailing ? len - 1 : len, start = end;
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  if (keep_trailing || !trailing) return path + start;
  return CopyPart(path + start, end - start, buffer);
}

String PathFileName(const String &path) {
  PathBuffer buffer;
  return String(PathFileName(path(), false, buffer));
}

// The buffer is emptied before path is read, so path must not point into it. It holds a terminated
// text on every return, which lets Run ignore the returned pointer.
const Char *PathFolder(const Char *path, Int separator, PathBuffer &buffer) {
  buffer[0] = 0;
  if (!path || PathIsDriveRoot(path)) return buffer;
  CopyPart(path, Length(path), buffer);
  Int n = Length(buffer);
  Bool trailing = n > 0 && IsPathSeparator(buffer[n - 1]);
  if (trailing) --n;
  Int sep = n - 1;
  while (sep >= 0 && !IsPathSeparator(buffer[sep])) --sep;
  if (sep < 0) {
    buffer[0] = 0;
  } else if (sep <= 1 && buffer[0] == '\\' && buffer[1] == '\\') {
    // A network path keeps its two leading backslashes.
    buffer[n > 2 ? 2 : 0] = 0;
  } else if (sep == 0) {
    // The separator is the root itself here, so "/usr" gives "/" whatever the separator argument
    // says.
    buffer[1] = 0;
  } else {
    // With -1, "/a/b/" gives "/a/" and "/a/b" gives "/a".
    Bool keep = separator > 0 || (separator < 0 && trailing);
    buffer[keep ? sep + 1 : sep] = 0;
  }
  return buffer;
}

String PathFolder(const String &path) {
  PathBuffer buffer;
  return String(PathFolder(path(), -1, buffer));
}

// The search runs backwards and stops at a separator, so "a.b/c" has no extension. "a.tar.gz"
// gives "gz", ".profile" gives "profile", and "a." gives an empty text rather than null.
const Char *PathExtension(const Char *path, PathBuffer &buffer) {
  if (!path || !path[0]) return nullptr;
  Int len = Length(path);
  Bool trailing = IsPathSeparator(path[len - 1]);
  Int end = trailing ? len - 1 : len;
  for (Int i = end - 1; i >= 0 && !IsPathSeparator(path[i]); --i) {
    if (path[i] != '.') continue;
    if (!trailing) return path + i + 1;
    return CopyPart(path + i + 1, end - i - 1, buffer);
  }
  return nullptr;
}

String PathExtension(const String &path) {
  PathBuffer buffer;
  return String(PathExtension(path(), buffer));
}

// A path that starts with a separator gives an empty text.
String PathFirstComponent(const String &path) {
  const Char *p = path();
  Int n = 0;
  while (p[n] && !IsPathSeparator(p[n]) && n < PathBufferSize - 1) ++n;
  String out;
  out.appendRaw(p, n);
  return out;
}

// Each component is copied together with its separator, so removing one leaves the output ending
// in the separator before it. For "a/b/../c" the output grows to "a/b/", shrinks to "a/" and ends
// as "a/c".
String NormalizePath(const String &path) {
  const Char *p = path();
  String out;
  out.reserve(path.length());
  // Components at the start of the output that are ".." themselves: those are never removed.
  Int kept_up = 0;
  while (*p) {
    Int n = 0;
    while (p[n] && !IsPathSeparator(p[n])) ++n;
    Int with_sep = p[n] ? n + 1 : n;
    Bool up = n == 2 && p[0] == '.' && p[1] == '.';
    // The first length test keeps a lone leading separator; the second keeps the leading ".."
    // components counted in kept_up.
    if (up && out.length() > 1 && out.length() > kept_up) {
      if (IsPathSeparator(out.last())) out.removeLastChars(1);
      while (out.length() && !IsPathSeparator(out.last())) out.removeLastChars(1);
    } else {
      out.appendRaw(p, with_sep);
      // The lengths agree only when nothing but kept ".." components came before. "../../a/.."
      // raises kept_up to 3 and then 6, so the last ".." removes "a/" and stops there.
      if (up && out.length() == kept_up + with_sep) kept_up = out.length();
    }
    p += with_sep;
  }
  return out;
}

String CleanFileName(const String &name) {
  String out;
  out.reserve(name.length());
  for (Int i = 0; i < name.length(); ++i) {
    Char c = name[i];
    if (IsPathSeparator(c) || c == ':' || c < 32 || (c >= 0x7F && c <= 0x9F)) c = '_';
    else if (c == '.' && out.last() == '.') c = '_';
    out.pushChar(c);
  }
  out.trim();
  // Runs after the trim, so a dot with blanks around it is refused too.
  if (out.length() == 1 && out[0] == '.') out.clear();
  return out;
}

Memc<String> SplitParameters(const String &parameters) {
  Memc<String> out;
  const Char *p = parameters();
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    // The entry is added before its characters are read, so a pair of quotes with nothing inside
    // gives an empty argument. Quotes may also start mid-word: a"b c"d becomes one argument, ab
    // cd. An unclosed quote runs to the end of the text.
    String &arg = out.New();
    Bool quoted = false;
    for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
      if (*p == '"') quoted = !quoted;
      else arg.pushChar(*p);
    }
  }
  return out;
}

String ClipboardGet() {
  std::u16string text;
  // The hook stays null until the application object fills it, so it is tested before the call.
  if (!ProgramServices.clipboardGet || !ProgramServices.clipboardGet(text)) return String();
  return FromNative(text);
}

Bool ClipboardSet(const String &text) {
  return ProgramServices.clipboardSet && ProgramServices.clipboardSet(text());
}

Bool Run(const String &path, const String &parameters, Bool hide, Bool elevate) {
  // An empty path counts as success, though nothing is started.
  if (!path.is()) return true;
  if (elevate) {
    WriteLogLine(String(u"Can't run with raised rights: ") + path);
    return false;
  }
  // Whatever the text holds goes to the opener as one argument; no shell ever reads it.
  if (PathIsUrl(path)) return Platform::ShellOpen(path(), nullptr);
  // An absolute target can never be taken for one of the opener's options.
  String file = AbsolutePath(path).replaceChar('\\', '/');
  // With no trailing slash left, PathFolder's -1 mode gives the folder without one as well.
  file.setTrailingSlash(false);
  if (!Platform::Exists(file())) return false;
  PathBuffer folder;
  PathFolder(file(), -1, folder);
  // Parameters and hide have no effect from here on for a file that is not executable.
  if (!Platform::IsExecutableFile(file())) return Platform::ShellOpen(file(), folder);
  std::vector<std::string> args;
  for (const String &arg : SplitParameters(parameters)) args.push_back(Platform::ToUtf8(arg()));
  return Platform::ShellRun(file(), args, folder, hide);
}

Bool Explore(const String &path, Bool select) {
  Platform::NativeInfo info;
  Bool exists = path.is() && Platform::Stat(path(), info);
  Bool url = PathIsUrl(path);
  if (!exists && !url) return false;
  // Leaves before info.kind is read, since Stat may have failed for an address.
  if (url) return Platform::ShellOpen(path(), nullptr);
  // The file manager cannot be asked to select an item, so the item's folder is shown.
  String target = AbsolutePath(path).replaceChar('\\', '/');
  target.setTrailingSlash(false);
  if (select || info.kind == Platform::NATIVE_FILE) target = PathFolder(target);
  // Reached with an empty target when a root is to be selected: it has no folder above it, and the
  // call reports success without opening anything.
  if (!target.is()) return true;
  PathBuffer folder;
  return Platform::ShellOpen(target(), PathFolder(target(), -1, folder));
}

String KnownFolderPath(KNOWN_FOLDER folder) {
  Platform::XDG_FOLDER xdg;
  // Every case must set xdg or return, because it has no initial value. The two folders that have
  // no counterpart here end in the default.
  switch (folder) {
    case KNOWN_FOLDER_DESKTOP: xdg = Platform::XDG_FOLDER_DESKTOP; break;
    case KNOWN_FOLDER_DOCUMENTS: xdg = Platform::XDG_FOLDER_DOCUMENTS; break;
    case KNOWN_FOLDER_CONFIG: xdg = Platform::XDG_FOLDER_CONFIG; break;
    case KNOWN_FOLDER_DATA: xdg = Platform::XDG_FOLDER_DATA; break;
    case KNOWN_FOLDER_STARTUP: xdg = Platform::XDG_FOLDER_AUTOSTART; break;
    case KNOWN_FOLDER_APPLICATIONS: xdg = Platform::XDG_FOLDER_APPLICATIONS; break;
    default: return String();
  }
  std::u16string path = Platform::XdgFolder(xdg);
  // A folder that cannot be created is reported as empty, so a caller never gets a path that was
  // not made ready.
  if (path.empty() || !Platform::MakeFolders(path)) return String();
  return FromNative(path);
}

// Unlike KnownFolderPath, the XDG folders looked up here are not created, so the returned path may
// not exist yet.
String SystemPath(Int code) {
  Platform::XDG_FOLDER xdg;
  switch (code) {
    case 1: xdg = Platform::XDG_FOLDER_DESKTOP; break;
    case 2: return String(u"/opt");
    case 3: return String(u"/usr/lib");
    case 4:
    case 5: xdg = Platform::XDG_FOLDER_APPLICATIONS; break;
    case 6: xdg = Platform::XDG_FOLDER_AUTOSTART; break;
    case 8: return KnownFolderPath(KNOWN_FOLDER_ONE_DRIVE);
    case 9: xdg = Platform::XDG_FOLDER_DOCUMENTS; break;
    case 10: {
      // KnownFolderPath has no case for this folder and returns empty, so the result comes from
      // the documents folder below.
      String saved = KnownFolderPath(KNOWN_FOLDER_SAVED_GAMES);
      if (saved.is()) return saved;
      String documents = SystemPath(9);
      if (documents.is()) {
        documents += u"/My Games";
        documents.truncate(260);
      }
      return documents;
    }
    case 11:
    case 12: xdg = Platform::XDG_FOLDER_DATA; break;
    case 13: xdg = Platform::XDG_FOLDER_SHARED_DATA; break;
    default: return String();  // 7 favourites: no such folder here
  }
  return FromNative(Platform::XdgFolder(xdg));
}

Int OSVersion() { return 1; }
}  // namespace Ko
