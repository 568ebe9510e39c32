/*
 * Runs a file dialog: helpers that work on slash-separated path strings, and a window that lists a
 * folder and turns its name line into a path for a load or save callback. The folder shown is
 * rootPath followed by subPath, each either empty or ending in a slash, so that names can simply
 * be appended; with both empty the drives are listed. Moving to another folder changes subPath and
 * then calls refresh, which refills files and hands them to the list. confirm decides whether the
 * typed name opens a folder, ends the dialog or first asks about overwriting. Rename, recycle and
 * overwrite store their target in itemPath, disable the dialog and finish later, when the small
 * window is answered.
 */
#include "engine/gui/controls/window_io.h"

#include "engine/core/chars.h"
#include "engine/core/exit.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/touch.h"
#include "engine/graphics/display.h"
#include "engine/io/filesystem.h"

namespace Ko {
namespace FileDialog {
namespace {
constexpr Byte Polish = 21;

String Slashed(const String &path) { return TextReplaceChar(path, u'\\', u'/'); }

// An empty path is refused before the disk is asked, and a drive counts as a folder.
Bool IsFolderThere(const String &path) {
  FileInfo info;
  return path.is() && info.get(path) && (info.kind == FILE_INFO_FOLDER || info.kind == FILE_INFO_DRIVE);
}

String ShownRelative(const String &path) { return SkipStartPath(path, DataPath); }
// A menu row names the data folder itself by its full path rather than by nothing.
String RowText(const String &path) {
  String text = ShownRelative(path);
  return text.is() ? text : path;
}
}  // namespace

// Turns "png|jpg" into ".png" and ".jpg". Empty parts are skipped, so an empty text gives an empty
// list, which refresh takes as no filter at all.
void Extensions(MemPtr<String> list, const String &text) {
  list.clear();
  for (const String &part : TextSplit(text, u'|'))
    if (part.is()) list.New() = String(u".") + part;
}

// Starts at character 1 to drop the dot that Extensions put in front, so ".png" and ".jpg" read
// "png, jpg".
String ExtensionsText(const Memc<String> &list) {
  String out;
  for (Int i = 0; i < list.count(); ++i) {
    if (i) out += u", ";
    out += Substring(list[i], 1, list[i].length() - 1);
  }
  return out;
}

// The form folder paths are kept in: forward slashes and a closing slash. An empty path stays
// empty rather than becoming "/", because empty stands for the drive list.
String Folder(const String &folder) {
  String out = Slashed(NormalizePath(folder));
  if (out.is() && out.last() != u'/') out += u'/';
  return out;
}

// A start folder that still begins with ".." after normalising would lead out of the root, so it
// is dropped and the dialog starts at the root itself.
String SubFolder(const String &folder) {
  String out = Folder(folder);
  if (TextStartsWith(out, u"..", true)) out.clear();
  return out;
}

// Joins the three parts, or takes name alone when it is absolute: "C:/Data/", "a/" and "b.txt"
// give "C:/Data/a/b.txt". With a root set, a result outside it comes back empty, and confirm,
// makeDir and applyRename treat empty as a refusal. Normalising comes before the check so that the
// check sees the final path.
String FullPath(const String &root, const String &sub, const String &name) {
  String path = PathIsAbsolute(name()) ? name : root + sub + name;
  path = Slashed(NormalizePath(path));
  if (root.is()) {
    // The folder itself, written without its trailing separator, is inside too.
    String probe = path;
    if (probe.last() != u'/') probe += u'/';
    // The root has to end in a slash here: "C:/Data2" then does not pass as lying inside
    // "C:/Data/".
    if (!TextStartsWith(probe, root(), true)) path.clear();
  }
  return path;
}

// Takes the root off a full path and closes the rest with a slash, ready to be a subPath: root
// "C:/Data/" and path "C:/Data/a" give "a/".
String SubOf(const String &root, const String &path) {
  String below = TextStartsWith(path, root(), true) ? Substring(path, root.length(), path.length() - root.length())
                                                     : path;
  if (below.is() && below.last() != u'/') below += u'/';
  return below;
}

// Returns the parent and puts the name of the folder just left in left: "a/b/" gives "a/" and "b".
// left may be null, but must not be the same string as sub, since it is cleared before sub is
// read.
String UpFolder(const String &sub, String *left) {
  if (left) left->clear();
  if (!sub.is()) return String();
  Int end = sub.length();
  // Without stepping over the closing separator the scan below would stop at once and return the
  // same folder again.
  if (sub.last() == u'/' || sub.last() == u'\\') --end;
  if (end <= 0) return String();  // the drive "/" itself: up is the drive list
  Int start = end;
  while (start > 0 && !IsPathSeparator(sub[start - 1])) --start;
  if (left) *left = Substring(sub, start, end - start);
  return Substring(sub, 0, start);
}

// Cuts at the first question mark, which stays with the parameters: "a.png?x" gives "a.png" and
// "?x", so path + params is the name again. path must not be name itself, as name is read again
// after path is written.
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

// Adds the first extension when the path ends in none of the listed ones. Saving with ".png" and
// ".jpg" turns "a" into "a.png" and leaves "a.jpg" alone. Loading does this only with a single
// extension, because with several there is no telling which file was meant.
String WithExtension(const String &path, const Memc<String> &extensions, Byte mode) {
  if (!path.is() || mode == MODE_FOLDER || !extensions.count()) return path;
  if (mode != MODE_SAVE && extensions.count() != 1) return path;
  for (const String &ext : extensions)
    if (TextEndsWith(path, ext())) return path;
  return path + extensions[0];
}

// Hides the extension only when there is just one, the case in which WithExtension can put it back
// for loading as well as for saving.
String ShownName(const String &name, const Memc<String> &extensions) {
  if (extensions.count() != 1 || !TextEndsWith(name, extensions[0]())) return name;
  return Substring(name, 0, name.length() - extensions[0].length());
}

// Rounds up to whole kilobytes, so a file of 1 byte shows 1 KB and only an empty one shows 0; a
// negative size also gives 0. 1234567 bytes become "1 206 KB".
String SizeText(Long size) {
  ULong kb = size > 0 ? (ULong(size) + 1023) / 1024 : 0;
  Char digits[24];
  Int n = 0;
  // A do loop, so that zero still yields one digit. The digits come out lowest first and are
  // written backwards below.
  do {
    digits[n++] = Char(u'0' + kb % 10);
    kb /= 10;
  } while (kb);
  String out;
  for (Int i = n - 1; i >= 0; --i) {
    out += digits[i];
    // i is the number of digits still to come, so the space falls before each full group of three:
    // for 1206 it follows the 1, where i is 3.
    if (i && i % 3 == 0) out += u' ';
  }
  return out + u" KB";
}

// In folder mode the title is the path that the name line currently leads to. The other modes give
// the action, the extensions and the folder, as in "Save png, jpg - maps/".
String Title(Byte mode, const Memc<String> &extensions, const String &shown, const String &name) {
  if (mode == MODE_FOLDER) return ShownRelative(PathIsAbsolute(name()) ? name : shown + name);
  String title = mode == MODE_SAVE ? LangText(u"Save ", Polish, u"Zapisz ") : LangText(u"Load ", Polish, u"Wczytaj ");
  return title + ExtensionsText(extensions) + u" - " + ShownRelative(shown);
}

// Refusing separators as well as "." and ".." keeps a rename inside its folder, so it cannot turn
// into a move.
Bool RenameAllowed(const String &name) {
  if (!name.is() || Equal(name, u".", true) || Equal(name, u"..", true)) return false;
  for (Int i = 0; i < name.length(); ++i)
    if (IsPathSeparator(name[i])) return false;
  return true;
}

Bool SameFolder(const String &a, const String &b) { return ComparePaths(a(), b(), true) == 0; }

// One list shared by all dialogs, built on the first call. Callers edit it in place through the
// reference.
Memc<String> &Favorites() {
  static Memc<String> list;
  return list;
}

// Shared in the same way, with the newest folder first and at most RecentMax entries.
Memc<String> &Recent() {
  static Memc<String> list;
  return list;
}

// Moves a known folder to the front instead of listing it twice: adding c to a, b, c gives c, a,
// b. folder must not refer to an entry of the list, since the old entry is removed before folder
// is copied in.
void AddRecent(const String &folder) {
  if (!folder.is()) return;
  Memc<String> &recent = Recent();
  for (Int i = recent.count() - 1; i >= 0; --i)
    if (SameFolder(recent[i], folder)) recent.remove(i, true);
  recent.insertNew(0) = folder;
  while (recent.count() > RecentMax) recent.removeLast();
}

// True only when an entry was added. Duplicates are refused, and so is the data folder, which has
// a row of its own in the menu.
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

// Builds the rows in menu order. A row is later identified by its index here, so the list must
// stay as it is from rebuild until QuickChosen has looked the row up.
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
  for (const String &f : Favorites()) add(QUICK_PATH, RowText(f), f);
  add(QUICK_SEPARATOR, String());
  add(QUICK_HEADING, String(u"Recent:"));
  for (const String &f : Recent()) add(QUICK_PATH, RowText(f), f);
  add(QUICK_SEPARATOR, String());
  add(QUICK_ADD_FAVORITE, String(u"Add to Favorites"));
  add(QUICK_REMOVE_FAVORITE, String(u"Remove from Favorites"));
}

// A relative entry is taken from the data folder: "maps" with "C:/Data" gives "C:/Data/maps/". The
// inner Folder call supplies the slash between the two.
String QuickTarget(const String &path) {
  if (!path.is() || PathIsAbsolute(path()) || !DataPath.is()) return Folder(path);
  return Folder(Folder(DataPath) + path);
}
}  // namespace FileDialog

namespace {
using namespace FileDialog;
constexpr Byte Polish = 21;
// Windows key numbers the dialog answers to.
enum : Byte { VK_DELETE = 0x2E, VK_F2 = 0x71, VK_F4 = 0x73, VK_BROWSER_BACK = 0xA6 };
enum : Byte { MOUSE_FOURTH = 3 };

String L(const Char *english, const Char *polish) { return String(LangText(english, Polish, polish)); }
String Quoted(const Char *title, const String &name) { return String(title) + u" \"" + name + u"\""; }

// Asks for the first-push flag too, so that holding Backspace does not climb folder after folder.
Bool FirstPush(const KeyEvent &k, Byte key) { return k.key == key && (k.flags & KEY_FLAG_FIRST); }

// The list columns pass rows as untyped pointers; they have to be the WindowIO::File entries that
// refresh hands over with setData.
String NameText(const void *r) { return static_cast<const WindowIO::File *>(r)->name; }
// Only files, type 3, have a size to show; drives and folders leave the column blank.
String SizeOf(const void *r) {
  const WindowIO::File &f = *static_cast<const WindowIO::File *>(r);
  return f.type == 3 ? SizeText(f.size) : String();
}

// The callbacks get the dialog's address as their user value from create, so the dialog must not
// be moved in memory while its controls are in use.
WindowIO &Of(void *user) { return *static_cast<WindowIO *>(user); }
void OkPushed(void *u) { Of(u).confirm(); }
void CancelPushed(void *u) { Of(u).hide(); }
void MakeDirPushed(void *u) { Of(u).makeDir(); }
void UpPushed(void *u) { Of(u).goUp(); }
void RenamePushed(void *u) { Of(u).renameItem(); }
void DeletePushed(void *u) { Of(u).recycleItem(); }
void ExplorePushed(void *u) { Of(u).exploreFolder(); }
void NameChanged(void *u) { Of(u).updateTitle(); }

// The list is read again only if the recycle worked, but the question closes and the dialog is
// enabled in either case; otherwise a failure would leave it disabled.
void RecycleYes(void *u) {
  WindowIO &w = Of(u);
  if (FRecycle(w.itemPath)) {
    w.textline.clearText(QUIET);
    w.refresh();
  }
  w.recycleWindow.hide();
  w.enabled(true);
  w.list.activate();
}
void RecycleNo(void *u) {
  WindowIO &w = Of(u);
  w.recycleWindow.hide();
  w.enabled(true);
  w.list.activate();
}
// The question is not hidden here because saveNow does it, together with the dialog.
void OverwriteYes(void *u) {
  WindowIO &w = Of(u);
  w.enabled(true);
  w.saveNow();
}
// The keyboard goes to the name line, not the list, as another name is the likely next step.
void OverwriteNo(void *u) {
  WindowIO &w = Of(u);
  w.overwriteWindow.hide();
  w.enabled(true);
  w.textline.activate();
}

void QuickPushed(void *u) {
  auto &q = *static_cast<WindowIO::QPS *>(u);
  // The rows are made afresh when the box opens, so favorites and recent folders changed since the
  // last time show up.
  if (q.on) q.rebuild();
  ComboBox::ToggleMenu(&q);
}
void QuickChosen(const String &path, void *u) {
  auto &q = *static_cast<WindowIO::QPS *>(u);
  // The button and the menu are reset before the choice is examined, so that the early returns
  // below leave both closed.
  q.Button::set(false, QUIET);
  q.menu.hide();
  Int i = -1;
  // Rows are named by their index.
  if (path.is()) {
    i = 0;
    for (Int c = 0; c < path.length(); ++c) {
      if (path[c] < u'0' || path[c] > u'9') return;
      i = i * 10 + (path[c] - u'0');
    }
  }
  // As an unsigned number the -1 of an empty path is larger than any count, so one test covers
  // both ends of the range.
  if (UInt(i) >= UInt(q.entries.count())) return;
  const QuickEntry &e = q.entries[i];
  switch (e.kind) {
    case QUICK_PATH: q.setPath(QuickTarget(e.path)); break;
    case QUICK_ADD_FAVORITE: AddFavorite(q.path()); break;
    case QUICK_REMOVE_FAVORITE: RemoveFavorite(q.path()); break;
    default: break;
  }
}

}  // namespace

// Quick paths.
String WindowIO::QPS::path() const { return owner ? owner->shownFolder() : String(); }

// Drops the root, since the chosen place may lie outside it. subPath then holds the whole path,
// and going up can reach the drive list.
void WindowIO::QPS::setPath(const String &path) {
  if (!owner) return;
  owner->rootPath.clear();
  owner->subPath = Folder(path);
  owner->refresh();
}

// Headings and separators use up an index as well, which keeps row names equal to positions in
// entries. They are disabled, and QuickChosen ignores their kinds besides.
void WindowIO::QPS::rebuild() {
  QuickEntries(entries);
  MenuNode node;
  for (Int i = 0; i < entries.count(); ++i) {
    const QuickEntry &e = entries[i];
    MenuElm &m = node.add(String(i)).elm;
    m.text = e.text;
    if (e.kind == QUICK_HEADING || e.kind == QUICK_SEPARATOR) m.disabled = 1;
  }
  menu.setData(node);
}

// The dialog.
WindowIO::WindowIO() = default;
WindowIO::~WindowIO() { WindowIO::clear(); }

// Controls are cleared before the window that holds them, and the dialog's own window after all of
// them. Resetting mode matters for reuse: selectDir returns early when the mode is already
// MODE_FOLDER, so after another create it would hide nothing.
WindowIO &WindowIO::clear() {
  renameLine.clear();
  renameWindow.clear();
  recycleText.clear();
  recycleYes.clear();
  recycleNo.clear();
  recycleWindow.clear();
  overwriteText.clear();
  overwriteYes.clear();
  overwriteNo.clear();
  overwriteWindow.clear();
  quickPath.clear();
  quickPath.entries.clear();
  list.clear();
  region.clear();
  textline.clear();
  for (Button *b : {&buttonOk, &buttonCancel, &buttonMakeDir, &buttonUp, &buttonRename, &buttonDelete, &buttonExplore})
    b->clear();
  extText.clear();
  rootPath.clear();
  subPath.clear();
  itemPath.clear();
  extList.clear();
  files.clear();
  ClosableWindow::clear();
  mode = MODE_LOAD;
  loadFunc = saveFunc = nullptr;
  funcUser = nullptr;
  lastCursor_ = -1;
  return *this;
}

// Starts from clear, so it can be called again on a used dialog. The dialog ends up hidden, and
// the folder is first read when it is shown.
WindowIO &WindowIO::create(const String &extensions, const String &rootFolder, const String &subFolder, Func load,
                           Func save, void *user) {
  clear();
  Window::create(String());
  flags = WIN_MOVABLE | WIN_RESIZABLE;
  buttons[2].show();
  GuiManager &g = GUI;

  ListColumn columns[2];
  columns[0].create(NameText, 0.5f, L(u"Name", u"Nazwa"));
  columns[1].create(SizeOf, 0.29f, L(u"Size", u"Rozmiar"));
  list.create();
  list.setColumns(columns, 2);
  region.create();
  region.add(list);
  add(region);

  // The table itself is temporary, but it holds references, so the loop sets up the member
  // buttons. An empty tip means no tooltip.
  struct ButtonDef {
    Button &b;
    String text, tip;
    GuiCallback func;
  } defs[] = {
      {buttonOk, String(u"OK"), String(), OkPushed},
      {buttonCancel, L(u"Cancel", u"Anuluj"), String(), CancelPushed},
      {buttonMakeDir, L(u"Create Directory", u"Utwórz Katalog"),
       L(u"Create Directory using name specified above", u"Utwórz Katalog na podstawie podanej nazwy"), MakeDirPushed},
      {buttonUp, L(u"Up", u"Wstecz"), String(), UpPushed},
      {buttonRename, L(u"Rename", u"Zmień Nazwę"), L(u"Rename (F2)", u"Zmień nazwę (F2)"), RenamePushed},
      {buttonDelete, L(u"Delete", u"Usuń"), L(u"Move to Trash (Del)", u"Przenieś do kosza (Del)"), DeletePushed},
      {buttonExplore, L(u"Explore", u"Eksploruj"),
       L(u"Open in file manager (F4)", u"Otwórz w menedżerze plików (F4)"), ExplorePushed},
  };
  for (ButtonDef &d : defs) {
    d.b.create(d.text);
    d.b.func(d.func, this);
    if (d.tip.is()) d.b.setTooltip(d.tip);
    add(d.b);
  }
  textline.create();
  textline.func(NameChanged, this);
  add(textline);

  quickPath.create();
  quickPath.owner = this;
  quickPath.comboFlags = COMBO_KEEP_TEXT;
  // These two callbacks get the quick path box, not the dialog, as their user value, to match the
  // casts in QuickPushed and QuickChosen. The compiler would not notice a mix-up.
  quickPath.Button::func(QuickPushed, &quickPath);
  quickPath.menu.func(QuickChosen, &quickPath);
  quickPath.setTooltip(String(u"Quick select path by using Favorites"));
  add(quickPath);

  // The small windows, hidden on the current desktop above the dialog.
  renameWindow.create(L(u"Rename", u"Zmień nazwę"));
  renameWindow.rect(Rect(-0.6f, -0.07f, 0.6f, 0.07f));
  renameWindow.hide();
  renameLine.create();
  {
    Rect c = renameWindow.clientRect();
    // Client coordinates run from 0 at the top down to -h, so this fills the client area with a
    // margin of 0.01.
    renameLine.rect(Rect(0.01f, -c.h() + 0.01f, c.w() - 0.01f, -0.01f));
  }
  renameWindow.add(renameLine);

  struct Ask {
    Window &w;
    Text &t;
    Button &yes, &no;
    String title, question;
    GuiCallback onYes, onNo;
  } asks[] = {
      {recycleWindow, recycleText, recycleYes, recycleNo, L(u"Move to Trash", u"Przenieś do kosza"),
       L(u"Are you sure you wish to recycle selected item?",
         u"Czy jesteś pewien że chcesz przenieść\nwybrany element do kosza?"),
       RecycleYes, RecycleNo},
      {overwriteWindow, overwriteText, overwriteYes, overwriteNo, L(u"Overwrite", u"Nadpisz"),
       L(u"Are you sure you wish to overwrite selected item?", u"Czy jesteś pewien że chcesz nadpisać\nwybrany element?"),
       OverwriteYes, OverwriteNo},
  };
  for (Ask &a : asks) {
    a.w.create(a.title);
    a.w.rect(Rect(-0.5f, -0.2f, 0.5f, 0.2f));
    a.w.hide();
    // Read only after the rect is set, because the client area follows from it.
    Rect c = a.w.clientRect();
    Flt w = c.w();
    a.t.create(a.question);
    a.t.rect(Rect(0, -0.2f, w, 0));
    a.w.add(a.t);
    a.yes.create(L(u"Yes", u"Tak"));
    a.no.create(L(u"No", u"Nie"));
    // The two buttons are 0.28 wide and centred on a quarter and three quarters of the width: for
    // a width of 1 they span 0.11 to 0.39 and 0.61 to 0.89.
    a.yes.rect(Rect(w * 0.25f - 0.14f, -0.285f, w * 0.25f + 0.14f, -0.215f));
    a.no.rect(Rect(w * 0.75f - 0.14f, -0.285f, w * 0.75f + 0.14f, -0.215f));
    a.yes.func(a.onYes, this);
    a.no.func(a.onNo, this);
    a.w.add(a.yes);
    a.w.add(a.no);
  }

  Vec2 screen = D.half * 2;
  Flt w = Min(screen.x, 1.3f), h = Min(screen.y, 1.28f);
  hide();
  if (g.desktop) {
    g.desktop->add(*this);
    g.desktop->add(renameWindow);
    g.desktop->add(recycleWindow);
    g.desktop->add(overwriteWindow);
  }
  // Sets the dialog's own level once more to place the three small windows one level above it.
  setLevel(level);
  rect(Rect(-w / 2, -h / 2, w / 2, h / 2));
  // rect lays out only when the size changes, so this call covers the case where it was already
  // the same.
  layout();

  setExtensions(extensions);
  funcs(load, save, user);
  // Reads nothing from disk yet, since setFolders refreshes only a visible dialog.
  setFolders(rootFolder, subFolder);
  return *this;
}

WindowIO &WindowIO::setExtensions(const String &extensions) {
  extText = extensions;
  Extensions(extList, extensions);
  return *this;
}

WindowIO &WindowIO::setFolders(const String &rootFolder, const String &subFolder) {
  rootPath = Folder(rootFolder);
  subPath = SubFolder(subFolder);
  if (visible) refresh();
  return *this;
}

WindowIO &WindowIO::funcs(Func load, Func save, void *user) {
  loadFunc = load;
  saveFunc = save;
  funcUser = user;
  return *this;
}

WindowIO &WindowIO::setLevel(Int l) {
  Window::setLevel(l);
  renameWindow.setLevel(l + 1);
  recycleWindow.setLevel(l + 1);
  overwriteWindow.setLevel(l + 1);
  return *this;
}

WindowIO &WindowIO::load() {
  // An overwrite question left from an earlier save would otherwise stay open, and its Yes would
  // still save.
  overwriteWindow.hide();
  // Set before activate, which may show the dialog and list the folder according to the mode.
  mode = MODE_LOAD;
  updateTitle();
  activate();
  focusName();
  return *this;
}

WindowIO &WindowIO::save() {
  mode = MODE_SAVE;
  updateTitle();
  activate();
  focusName();
  return *this;
}

void WindowIO::focusName() {
  // A name can be typed at once; an open question keeps the keys.
  if (!smallOpen()) textline.activate();
}

// Only switches the dialog over; the caller still has to show it. The layout comes last because it
// spaces the top row by the buttons that are still visible.
WindowIO &WindowIO::selectDir() {
  if (mode == MODE_FOLDER) return *this;
  mode = MODE_FOLDER;
  buttonRename.hide();
  buttonDelete.hide();
  list.setColumnsHidden(true);
  layout();
  return *this;
}

// Reads the folder again at each opening, so changes made on disk while the dialog was hidden
// appear.
GuiObj &WindowIO::show() {
  if (visible) return *this;
  ClosableWindow::show();
  String shown = ShownName(textline.text, extList);
  if (!Equal(shown, textline.text, true)) textline.set(shown, QUIET);
  refresh();
  return *this;
}

// The small windows are added to the desktop, not to the dialog, so they have to be hidden by
// hand. A dialog hidden during a question is enabled here, or it would come back disabled.
GuiObj &WindowIO::hide() {
  renameWindow.hide();
  recycleWindow.hide();
  overwriteWindow.hide();
  if (disabled_) enabled(true);
  ClosableWindow::hide();
  return *this;
}

GuiObj &WindowIO::activate() {
  if (!visible) show();
  ClosableWindow::activate();
  // An open small window is activated after the dialog, so that it ends up as the active one.
  for (Window *w : {&renameWindow, &recycleWindow, &overwriteWindow})
    if (w->visible) w->activate();
  return *this;
}

GuiObj &WindowIO::rect(const Rect &r) {
  Vec2 before(rect_.w(), rect_.h());
  ClosableWindow::rect(r);
  // Compares the size the base class stored, not the one asked for, and skips the layout for a
  // plain move.
  if (rect_.w() != before.x || rect_.h() != before.y) layout();
  return *this;
}

// out needs room for five pointers. The order here is the order in the row, left to right.
Int WindowIO::visibleTopButtons(GuiObj **out) const {
  const GuiObj *all[] = {&buttonUp, &buttonRename, &buttonDelete, &buttonExplore, &quickPath};
  Int n = 0;
  for (const GuiObj *o : all)
    if (o->visible) out[n++] = const_cast<GuiObj *>(o);
  return n;
}

namespace {
Flt TopWidth(const WindowIO &w, const GuiObj *o) {
  if (o == &w.buttonUp) return 0.16f;
  if (o == &w.buttonRename) return 0.28f;
  if (o == &w.buttonDelete) return 0.24f;
  if (o == &w.buttonExplore) return 0.26f;
  return 0.06f;
}
}  // namespace

// The minimum width fits the visible top row. With all five controls the widths add up to 1.00,
// giving 1.15; in folder mode three remain with 0.48, so the floor of 0.7 applies and gives 0.82.
// The 0.12 is the two side margins of layout.
Rect WindowIO::sizeLimit() const {
  GuiObj *top[5];
  Int n = visibleTopButtons(top);
  Flt widths = 0;
  for (Int i = 0; i < n; ++i) widths += TopWidth(*this, top[i]);
  Vec2 screen = D.half * 2;
  return Rect(Max(0.7f, widths + 0.03f) + 0.12f, 0.6f, Max(screen.x, 4.0f), Max(screen.y, 4.0f));
}

void WindowIO::layout() {
  // rect can be called before the window has been set up; there is nothing to place then.
  if (!kind) return;
  Rect c = clientRect();
  Flt left = 0.06f, right = c.w() - 0.06f, top = -0.03f, bottom = -c.h() + 0.06f;
  GuiObj *row[5];
  Int n = visibleTopButtons(row);
  Flt widths = 0;
  for (Int i = 0; i < n; ++i) widths += TopWidth(*this, row[i]);
  // The free width is shared among the n - 1 gaps, so the row touches both margins: five controls
  // in a client width of 1.3 leave 0.18, or 0.045 per gap. A single control must skip the division
  // by zero.
  Flt gap = n > 1 ? (right - left - widths) / (n - 1) : 0;
  Flt x = left;
  for (Int i = 0; i < n; ++i) {
    Flt w = TopWidth(*this, row[i]);
    row[i]->rect(Rect(x, top - 0.06f, x + w, top));
    x += w + gap;
  }
  buttonMakeDir.rect(Rect(left, bottom, left + 0.38f, bottom + 0.06f));
  buttonCancel.rect(Rect(right - 0.3f, bottom, right, bottom + 0.07f));
  // The bottom is built upwards: Cancel, then OK with the name line beside it, and the list gets
  // the height that remains below the top row.
  Flt okBottom = bottom + 0.07f + 0.02f;
  buttonOk.rect(Rect(right - 0.3f, okBottom, right, okBottom + 0.07f));
  textline.rect(Rect(left, okBottom, right - 0.3f - 0.06f, okBottom + 0.07f));
  region.rect(Rect(left, okBottom + 0.07f + 0.04f, right, top - 0.06f - 0.03f));
  // The name column takes what region.area.size and the size column leave. The 0.29 must match the
  // width given in create.
  Flt nameWidth = region.rect_.w() - region.area.size - (mode == MODE_FOLDER ? 0 : 0.29f);
  list.setColumnWidth(0, Max(nameWidth, 0.0f));
  if (mode == MODE_FOLDER) list.setColumnWidth(1, 0);
}

// Fills files from disk and gives them to the list. Pointers obtained from cursorFile before the
// call must not be used after it, since the entries they refer to are cleared.
WindowIO &WindowIO::refresh() {
  files.clear();
  String folder = shownFolder();
  FileFind find;
  if (folder.is()) find.find(folder);
  else find.findDrives();
  while (find()) {
    if (find.hidden()) continue;
    if (find.kind == FILE_INFO_DRIVE) {
      if (find.driveKind() != DRIVE_KIND_FIXED) continue;
      String name = find.name;
      // "/" is the root itself and keeps its separator.
      if (name.length() > 1) name.setTrailingSlash(false);
      File &f = files.New();
      f.type = 1;
      f.name = name;
    } else if (find.kind == FILE_INFO_FOLDER) {
      File &f = files.New();
      f.type = 2;
      f.name = find.name;
    } else if (find.kind == FILE_INFO_FILE && mode != MODE_FOLDER) {
      // Without extensions each file is wanted; otherwise one matching ending is enough.
      Bool wanted = !extList.count();
      for (const String &ext : extList) wanted = wanted || TextEndsWith(find.name, ext());
      if (!wanted) continue;
      File &f = files.New();
      f.type = 3;
      f.size = find.size;
      f.name = find.name;
    }
  }
  list.setData(files);
  // Old row numbers mean nothing in the new list. lastCursor_ is reset with them so that the next
  // row picked counts as a change.
  list.cursor = list.lit = -1;
  lastCursor_ = -1;
  updateTitle();
  return *this;
}

// Takes a full path, where enter takes a name inside the current folder. The list scrolls to the
// top because the old offset belonged to another folder.
void WindowIO::enterPath(const String &path) {
  if (!path.is()) return;
  subPath = SubOf(rootPath, path);
  refresh();
  region.area.vertical.setOffset(0, true, QUIET);
}

// "a/" and "b" give "a/b/", and from the drive list "C:" gives "C:/". The drive "/" already ends
// in a slash and must not get a second one.
WindowIO &WindowIO::enter(const String &name) {
  String sub = subPath + name;
  if (sub.last() != u'/') sub += u'/';
  subPath = sub;
  refresh();
  region.area.vertical.setOffset(0, true, QUIET);
  return *this;
}

// The path without the parameters after a question mark, and without adding an extension; empty if
// it lies outside the root.
String WindowIO::fullPath() const {
  String path, params;
  SplitParams(textline.text, path, params);
  return FullPath(rootPath, subPath, path);
}

WindowIO &WindowIO::updateTitle() {
  setTitle(Title(mode, extList, shownFolder(), textline.text));
  return *this;
}

// May be null, so callers check it.
const WindowIO::File *WindowIO::cursorFile() const { return list.visToData(list.cursor); }

void WindowIO::confirm() {
  String name, params;
  SplitParams(textline.text, name, params);
  String path = FullPath(rootPath, subPath, name);
  // An empty path was refused by FullPath; the dialog stays open with the name unchanged.
  if (!path.is()) return;
  if (mode == MODE_FOLDER) {
    // Folder picking reports through the load callback.
    if (loadFunc) loadFunc(path, funcUser);
    hide();
    return;
  }
  FileInfo info;
  // Tested before an extension is added: with the single extension ".map", typing the folder
  // "maps" would otherwise become "maps.map" and not open.
  if (info.get(path) && (info.kind == FILE_INFO_FOLDER || info.kind == FILE_INFO_DRIVE)) {
    enterPath(path);
    textline.clearText(QUIET);
    updateTitle();
    return;
  }
  path = WithExtension(path, extList, mode);
  String folder = Folder(PathFolder(path));
  if (mode == MODE_LOAD) {
    AddRecent(folder);
    // The parameters return only here, for the callback; the checks above need the bare path.
    if (loadFunc) loadFunc(path + params, funcUser);
    hide();
    return;
  }
  if (!saveFunc) {
    hide();
    return;
  }
  // Kept in a member because the answer to the overwrite question arrives in a later callback.
  itemPath = path;
  FCreateDirs(folder);
  if (!FExistSystem(path)) {
    saveNow();
    return;
  }
  overwriteWindow.setTitle(Quoted(L(u"Overwrite", u"Nadpisz")(), PathFileName(path)));
  disabled(true);
  overwriteWindow.activate();
  overwriteYes.activate();
}

// The callback, its user value and the path are copied and the windows hidden first, so the
// callback runs last and may reopen or clear the dialog.
void WindowIO::saveNow() {
  AddRecent(Folder(PathFolder(itemPath)));
  Func f = saveFunc;
  void *u = funcUser;
  String path = itemPath;
  overwriteWindow.hide();
  hide();
  if (f) f(path, u);
}

void WindowIO::cursorTo(const String &name) {
  for (Int v = 0; v < list.visCount; ++v)
    if (const File *f = list.visToData(v); f && Equal(f->name, name, true)) {
      list.cursor = v;
      // Marks the move as already seen, so update does not copy the row's name into the name line.
      lastCursor_ = v;
      list.scrollTo(v, true);
      return;
    }
}

void WindowIO::goUp() {
  // An empty subPath is the root, or the drive list when there is no root; there is no way up from
  // either.
  if (!subPath.is()) return;
  String left;
  Bool drive = Equal(subPath, u"/", true) && !rootPath.is();
  subPath = UpFolder(subPath, &left);
  // UpFolder gives no name for "/", yet its row in the drive list is called "/", and cursorTo
  // needs that name to find it.
  if (drive) left = u"/";
  refresh();
  cursorTo(left);
}

// Creates the folder named in the name line and opens it. If that fails, the name stays for
// another try.
void WindowIO::makeDir() {
  if (!textline.text.is()) {
    GUI.msgBox(String(u"Information"), String(u"Please first enter the folder name in the textline."));
    return;
  }
  String path = fullPath();
  if (!path.is() || !FCreateDirs(path)) return;
  enterPath(path);
  textline.clearText(QUIET);
  updateTitle();
}

void WindowIO::renameItem() {
  const File *f = cursorFile();
  // Drives, type 1, cannot be renamed.
  if (!f || f->type == 1) return;
  itemPath = shownFolder() + f->name;
  renameWindow.setTitle(Quoted(L(u"Rename", u"Zmień nazwę")(), f->name));
  renameLine.set(f->name, QUIET);
  Int dot = -1;
  for (Int i = 0; i < f->name.length(); ++i)
    if (f->name[i] == u'.') dot = i;
  renameLine.edit.selection = 0;
  // Selects the name up to its last dot: in "photo.old.png" that is "photo.old". A dot at position
  // 0, as in ".cfg", does not count, and the whole name is selected.
  renameLine.edit.cursor = dot > 0 ? dot : f->name.length();
  disabled(true);
  renameWindow.activate();
  renameLine.activate();
}

// itemPath holds the old path. After a rename the list is read again and the cursor is put on the
// new name, as the row may have moved.
void WindowIO::applyRename() {
  const String &name = renameLine.text;
  if (!RenameAllowed(name)) return;
  String to = FullPath(rootPath, subPath, name);
  if (!to.is() || !FRename(itemPath, to)) return;
  refresh();
  cursorTo(name);
}

// Only asks; the recycling itself happens in RecycleYes, using itemPath.
void WindowIO::recycleItem() {
  const File *f = cursorFile();
  if (!f || f->type == 1) return;
  itemPath = shownFolder() + f->name;
  recycleWindow.setTitle(Quoted(L(u"Move to Trash", u"Przenieś do kosza")(), f->name));
  disabled(true);
  recycleWindow.activate();
  recycleYes.activate();
}

void WindowIO::exploreFolder() {
  String folder = shownFolder();
  if (folder.is()) Explore(folder);
}

Bool WindowIO::smallOpen() const { return renameWindow.visible || recycleWindow.visible || overwriteWindow.visible; }

void WindowIO::closeSmall(Window &w) {
  w.hide();
  enabled(true);
  list.activate();
}

void WindowIO::update(const GuiContext &ctx) {
  ClosableWindow::update(ctx);
  // The base update may just have closed the dialog.
  if (!visible) return;
  GuiManager &g = GUI;
  const KeyEvent &k = Keyboard.current;

  // 1. A small window open keeps the dialog disabled and closes on the closing keys.
  if (smallOpen()) {
    if (!disabled_) disabled(true);
    Window *open = renameWindow.visible ? &renameWindow : recycleWindow.visible ? &recycleWindow : &overwriteWindow;
    Bool close = FirstPush(k, KEY_ESCAPE) || FirstPush(k, VK_BROWSER_BACK) || Mouse.bp(MOUSE_MIDDLE);
    if (open == &renameWindow && g.keyboard == &renameLine && FirstPush(k, KEY_ENTER)) {
      // The window closes after Enter even if the name was refused or the rename failed.
      if (renameLine.text.is()) applyRename();
      close = true;
    }
    if (close) {
      // Takes the key and the click away, so that the same press does not also close or trigger
      // something else.
      Keyboard.eat();
      Mouse.eat(MOUSE_MIDDLE);
      closeSmall(*open);
    }
    return;
  }
  if (disabled_ || g.keyboardWindow != this) return;

  Bool listFocus = g.keyboard == &list;
  Bool overList = g.mouseObject && list.isAncestorOf(g.mouseObject);
  // 2. Up, rename, recycle, explore.
  if ((listFocus && FirstPush(k, KEY_BACK)) || (overList && (Mouse.bp(MOUSE_RIGHT) || Mouse.bp(MOUSE_FOURTH)))) {
    // Backspace counts only with the list focused, because in the name line it deletes text.
    Keyboard.eat();
    if (mode == MODE_FOLDER) textline.clearText(QUIET);
    goUp();
    return;
  }
  if (FirstPush(k, VK_F2)) {
    Keyboard.eat();
    renameItem();
    return;
  }
  if (FirstPush(k, VK_DELETE) && g.keyboard != &textline) {
    // In the name line this key deletes text, so it is left alone there.
    Keyboard.eat();
    recycleItem();
    return;
  }
  if (FirstPush(k, VK_F4)) {
    Keyboard.eat();
    exploreFolder();
    return;
  }

  Bool enterKey = FirstPush(k, KEY_ENTER);
  if (mode != MODE_FOLDER) {
    // 3. The name line follows the cursor onto files; Enter or a double click opens.
    if (list.cursor != lastCursor_) {
      lastCursor_ = list.cursor;
      // Folders are passed over, so a name typed for saving survives moving the cursor across
      // them.
      if (const File *f = cursorFile(); f && f->type == 3) textline.set(f->name);
    }
    Bool open = (listFocus && enterKey) || (overList && Mouse.bd(MOUSE_LEFT));
    for (Int i = Touches.count() - 1; i >= 0 && !open; --i)
      open = Touches[i].db() && Touches[i].guiObject && list.isAncestorOf(Touches[i].guiObject);
    if (open) {
      if (listFocus && enterKey) Keyboard.eat();
      const File *f = cursorFile();
      if (f && f->type != 3) {
        // Copied because entering a folder clears files, which f points into.
        String name = f->name;
        textline.clearText(QUIET);
        enter(name);
      } else {
        confirm();
      }
      return;
    }
  } else {
    // 4. Picking a folder: a click enters it; Enter enters the row and confirms.
    Bool click = overList && Mouse.bp(MOUSE_LEFT) && !Mouse.bd(MOUSE_LEFT);
    for (Int i = Touches.count() - 1; i >= 0 && !click; --i)
      click = Touches[i].tapped() && Touches[i].guiObject && list.isAncestorOf(Touches[i].guiObject);
    // The second press of a double click is left out above; it would enter a row of the folder
    // that the first press has just opened.
    if (click) {
      if (const File *f = list.visToData(list.cursor)) {
        String name = f->name;
        textline.clearText(QUIET);
        enter(name);
      }
      return;
    }
    if (listFocus && enterKey) {
      Keyboard.eat();
      // Without a cursor the highlighted row is used. If there is a row, it is entered and the
      // name line emptied, so confirm then returns that folder; with neither, the name line
      // decides.
      Int row = list.cursor >= 0 ? list.cursor : list.lit;
      if (const File *f = list.visToData(row)) {
        String name = f->name;
        textline.clearText(QUIET);
        enter(name);
      }
      confirm();
      return;
    }
  }
  // 5. Enter anywhere else in the dialog.
  if (enterKey && isAncestorOf(g.keyboard)) {
    Keyboard.eat();
    confirm();
  }
}
}  // namespace Ko
