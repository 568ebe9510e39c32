#include "engine/gui/controls/window_io.h"

#include "engine/core/chars.h"
#include "engine/core/exit.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/io/filesystem.h"

namespace Ko {
namespace FileDialog {
namespace {
constexpr Byte Polish = 21;

String Slashed(const String &path) { return TextReplaceChar(path, u'\\', u'/'); }

Bool IsFolderThere(const String &path) {
  FileInfo info;
  return path.is() && info.get(path) && (info.kind == FILE_INFO_FOLDER || info.kind == FILE_INFO_DRIVE);
}

String ShownRelative(const String &path) { return SkipStartPath(path, DataPath); }
}  // namespace

void Extensions(MemPtr<String> list, const String &text) {
  list.clear();
  for (const String &part : TextSplit(text, u'|'))
    if (part.is()) list.New() = String(u".") + part;
}

String ExtensionsText(const Memc<String> &list) {
  String out;
  for (Int i = 0; i < list.count(); ++i) {
    if (i) out += u", ";
    out += Substring(list[i], 1, list[i].length() - 1);
  }
  return out;
}

String Folder(const String &folder) {
  String out = Slashed(NormalizePath(folder));
  if (out.is() && out.last() != u'/') out += u'/';
  return out;
}

String SubFolder(const String &folder) {
  String out = Folder(folder);
  if (TextStartsWith(out, u"..", true)) out.clear();
  return out;
}

String FullPath(const String &root, const String &sub, const String &name) {
  String path = PathIsAbsolute(name()) ? name : root + sub + name;
  path = Slashed(NormalizePath(path));
  if (root.is()) {
    // The folder itself, written without its trailing separator, is inside too.
    String probe = path;
    if (probe.last() != u'/') probe += u'/';
    if (!TextStartsWith(probe, root(), true)) path.clear();
  }
  return path;
}

String SubOf(const String &root, const String &path) {
  String below = TextStartsWith(path, root(), true) ? Substring(path, root.length(), path.length() - root.length())
                                                     : path;
  if (below.is() && below.last() != u'/') below += u'/';
  return below;
}

String UpFolder(const String &sub, String *left) {
  if (left) left->clear();
  if (!sub.is()) return String();
  Int end = sub.length();
  if (sub.last() == u'/' || sub.last() == u'\\') --end;
  if (end <= 0) return String();  // the drive "/" itself: up is the drive list
  Int start = end;
  while (start > 0 && !IsPathSeparator(sub[start - 1])) --start;
  if (left) *left = Substring(sub, start, end - start);
  return Substring(sub, 0, start);
}

void SplitParams(const String &name, String &path, String &params) {
  Int q = TextPosI(name(), u'?');
  if (q < 0) {
    path = name;
    params.clear();
    return;
  }
  path = Substring(name, 0, q);
  params = Substring(name, q, name.length() - q);
}

String WithExtension(const String &path, const Memc<String> &extensions, Byte mode) {
  if (!path.is() || mode == MODE_FOLDER || !extensions.count()) return path;
  if (mode != MODE_SAVE && extensions.count() != 1) return path;
  for (const String &ext : extensions)
    if (TextEndsWith(path, ext())) return path;
  return path + extensions[0];
}

String ShownName(const String &name, const Memc<String> &extensions) {
  if (extensions.count() != 1 || !TextEndsWith(name, extensions[0]())) return name;
  return Substring(name, 0, name.length() - extensions[0].length());
}

String SizeText(Long size) {
  ULong kb = size > 0 ? (ULong(size) + 1023) / 1024 : 0;
  Char digits[24];
  Int n = 0;
  do {
    digits[n++] = Char(u'0' + kb % 10);
    kb /= 10;
  } while (kb);
  String out;
  for (Int i = n - 1; i >= 0; --i) {
    out += digits[i];
    if (i && i % 3 == 0) out += u' ';
  }
  return out + u" KB";
}

String Title(Byte mode, const Memc<String> &extensions, const String &shown, const String &name) {
  if (mode == MODE_FOLDER) return ShownRelative(PathIsAbsolute(name()) ? name : shown + name);
  String title = mode == MODE_SAVE ? LangText(u"Save ", Polish, u"Zapisz ") : LangText(u"Load ", Polish, u"Wczytaj ");
  return title + ExtensionsText(extensions) + u" - " + ShownRelative(shown);
}

Bool RenameAllowed(const String &name) {
  if (!name.is() || Equal(name, u".", true) || Equal(name, u"..", true)) return false;
  for (Int i = 0; i < name.length(); ++i)
    if (IsPathSeparator(name[i])) return false;
  return true;
}

Bool SameFolder(const String &a, const String &b) { return ComparePaths(a(), b(), true) == 0; }

Memc<String> &Favorites() {
  static Memc<String> list;
  return list;
}

Memc<String> &Recent() {
  static Memc<String> list;
  return list;
}

void AddRecent(const String &folder) {
  if (!folder.is()) return;
  Memc<String> &recent = Recent();
  for (Int i = recent.count() - 1; i >= 0; --i)
    if (SameFolder(recent[i], folder)) recent.remove(i, true);
  recent.insertNew(0) = folder;
  while (recent.count() > RecentMax) recent.removeLast();
}

Bool AddFavorite(const String &folder) {
  if (!folder.is() || (DataPath.is() && SameFolder(folder, DataPath))) return false;
  Memc<String> &favorites = Favorites();
  for (const String &f : favorites)
    if (SameFolder(f, folder)) return false;
  favorites.add(folder);
  return true;
}

void RemoveFavorite(const String &folder) {
  Memc<String> &favorites = Favorites();
  for (Int i = favorites.count() - 1; i >= 0; --i)
    if (SameFolder(favorites[i], folder)) favorites.remove(i, true);
}

void QuickEntries(MemPtr<QuickEntry> entries) {
  entries.clear();
  auto add = [&](QUICK_KIND kind, const String &text, const String &path = String()) {
    QuickEntry &e = entries.New();
    e.kind = kind;
    e.text = text;
    e.path = path;
  };
  if (DataPath.is()) add(QUICK_PATH, String(u"Data"), DataPath);
  // The desktop folder is looked up, not made: a missing one gives no entry.
  String desktop = SystemPath(1);
  if (IsFolderThere(desktop)) add(QUICK_PATH, String(u"Desktop"), desktop);
  String cloud = SystemPath(8);
  if (IsFolderThere(cloud)) add(QUICK_PATH, String(u"OneDrive"), cloud);

  add(QUICK_SEPARATOR, String());
  add(QUICK_HEADING, String(u"Favorites:"));
  for (const String &f : Favorites()) add(QUICK_PATH, ShownRelative(f), f);
  add(QUICK_SEPARATOR, String());
  add(QUICK_HEADING, String(u"Recent:"));
  for (const String &f : Recent()) add(QUICK_PATH, ShownRelative(f), f);
  add(QUICK_SEPARATOR, String());
  add(QUICK_ADD_FAVORITE, String(u"Add to Favorites"));
  add(QUICK_REMOVE_FAVORITE, String(u"Remove from Favorites"));
}

String QuickTarget(const String &path) {
  if (!path.is() || PathIsAbsolute(path()) || !DataPath.is()) return Folder(path);
  return Folder(Folder(DataPath) + path);
}
}  // namespace FileDialog
}  // namespace Ko
