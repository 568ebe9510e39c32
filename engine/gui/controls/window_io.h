#pragma once
// The file and folder dialog: browses the disk below an optional root folder and hands the
// chosen path to a callback. Paths use '/' throughout; folders end with '/'.
#include "engine/core/memc.h"
#include "engine/core/memptr.h"
#include "engine/core/string.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"

namespace Ko {
// What the dialog knows of paths, usable without a dialog.
namespace FileDialog {
enum MODE : Byte {
  MODE_LOAD = 0,
  MODE_SAVE = 1,
  MODE_FOLDER = 2,
};

// "png|jpg" as {".png", ".jpg"}; empty parts are dropped.
void Extensions(MemPtr<String> list, const String &text);
// The extensions without their dot, joined by ", ".
String ExtensionsText(const Memc<String> &list);
// The folder normalised, with '/' separators and a trailing '/' when not empty.
String Folder(const String &folder);
// The same for a folder below the root; one that climbs out of it ("../x") is emptied.
String SubFolder(const String &folder);
// The path a typed name stands for: an absolute name as it is, else root + sub + name,
// normalised. With a root, a result outside it is empty (compared with case, as the disk does).
String FullPath(const String &root, const String &sub, const String &name);
// A path below the root as the dialog's sub folder: the part after the root, as a folder.
String SubOf(const String &root, const String &path);
// The sub folder one level up, and the name of the folder left (empty when there is none).
String UpFolder(const String &sub, String *left = nullptr);
// The name line split at its first '?': the path part and the parameters (with their '?').
void SplitParams(const String &name, String &path, String &params);
// The path with the first allowed extension appended, when the mode asks for one (save with any
// allowed extension, or exactly one allowed) and the name ends with none of them.
String WithExtension(const String &path, const Memc<String> &extensions, Byte mode);
// The name line as the dialog shows it: with exactly one allowed extension, that extension is
// taken off its end.
String ShownName(const String &name, const Memc<String> &extensions);
// "1 234 KB": the size in whole kilobytes rounded up, digits grouped by threes.
String SizeText(Long size);
// The dialog's caption: "Load png, jpg - folder", "Save ..." or, when picking a folder, the
// picked path; folders are shown relative to the data path.
String Title(Byte mode, const Memc<String> &extensions, const String &shown, const String &name);
// Whether a new name for an item keeps it in its folder: not empty, no separator, not "." or "..".
Bool RenameAllowed(const String &name);

// The same folder: either separator, a trailing one ignored, letters with case.
Bool SameFolder(const String &a, const String &b);

// Kept for the program's run, never stored. Recent folders: most recent first, at most 8.
constexpr Int RecentMax = 8;
Memc<String> &Favorites();
Memc<String> &Recent();
void AddRecent(const String &folder);
// False when the folder is the data path itself or already listed.
Bool AddFavorite(const String &folder);
void RemoveFavorite(const String &folder);

// The rows of the quick-path menu.
enum QUICK_KIND : Byte {
  QUICK_PATH,        // goes to `path`
  QUICK_HEADING,     // disabled caption
  QUICK_SEPARATOR,
  QUICK_ADD_FAVORITE,
  QUICK_REMOVE_FAVORITE,
};
struct QuickEntry {
  QUICK_KIND kind = QUICK_PATH;
  String text, path;
};
// "Data" when the data path is set, "Desktop" and "OneDrive" when those folders exist (looked up
// without creating them), the favourites and the recent folders under their headings, then the
// favourite actions; separators between the groups.
void QuickEntries(MemPtr<QuickEntry> entries);
// Where a listed path leads: relative paths lie below the data path.
String QuickTarget(const String &path);
}  // namespace FileDialog

// Quick-path box: a combo box that knows the folder its dialog shows.
class QuickPathSelector : public ComboBox {
 public:
  // The folder shown, and going to another one.
  virtual String path() const = 0;
  virtual void setPath(const String &path) = 0;
};

class WindowIO : public ClosableWindow {
 public:
  using Func = void (*)(const String &path, void *user);

  struct File {
    Int type = 0;  // 1 drive, 2 folder, 3 file
    Long size = 0;
    String name;
  };

  class QPS : public QuickPathSelector {
   public:
    WindowIO *owner = nullptr;
    Memc<FileDialog::QuickEntry> entries;  // the rows of the menu as last built

    String path() const override;
    void setPath(const String &path) override;
    // Rebuilds the menu from the current quick paths.
    void rebuild();
  };

  Button buttonOk, buttonCancel, buttonMakeDir, buttonUp, buttonRename, buttonDelete, buttonExplore;
  TextLine textline;
  Region region;
  Window renameWindow;
  TextLine renameLine;
  Window recycleWindow;
  Text recycleText;
  Button recycleYes, recycleNo;
  Window overwriteWindow;
  Text overwriteText;
  Button overwriteYes, overwriteNo;
  Byte mode = FileDialog::MODE_LOAD;
  Func loadFunc = nullptr, saveFunc = nullptr;
  void *funcUser = nullptr;
  String extText, rootPath, subPath, itemPath;  // folders end with '/' when not empty
  Memc<String> extList;                         // each with its leading '.'
  Memc<File> files;
  List<File> list;
  QPS quickPath;

  WindowIO();
  ~WindowIO() override;

  // Extensions as "png|jpg"; callbacks get (path, user).
  WindowIO &create(const String &extensions, const String &rootFolder = String(), const String &subFolder = String(),
                   Func load = nullptr, Func save = nullptr, void *user = nullptr);
  WindowIO &funcs(Func load, Func save, void *user = nullptr);
  // The dialog at that level, its small windows one above.
  WindowIO &setLevel(Int level);
  WindowIO &selectDir();
  WindowIO &setExtensions(const String &extensions);
  WindowIO &setFolders(const String &rootFolder, const String &subFolder);

  using ClosableWindow::load;
  using ClosableWindow::save;
  virtual WindowIO &save();
  virtual WindowIO &load();

  // Lists the folder shown (the drives when it is empty).
  WindowIO &refresh();
  // Goes into a folder of the one shown.
  WindowIO &enter(const String &name);
  // The folder shown: root + sub.
  String shownFolder() const { return rootPath + subPath; }
  // The name line as a full path, empty outside the root.
  String fullPath() const;
  WindowIO &updateTitle();

  // What the buttons and keys do.
  void confirm();
  void goUp();
  void makeDir();
  void renameItem();
  void recycleItem();
  void exploreFolder();
  // Saves to itemPath: its folder goes first in the recent ones, both windows hide, then the
  // callback runs (it may show the dialog again).
  void saveNow();
  // The list row under the cursor, null for none.
  const File *cursorFile() const;

  WindowIO &clear() override;
  GuiObj &hide() override;
  GuiObj &show() override;
  GuiObj &activate() override;
  GuiObj &rect(const Rect &r) override;
  void update(const GuiContext &ctx) override;
  Rect sizeLimit() const override;

 private:
  void layout();
  void focusName();
  void closeSmall(Window &w);
  Bool smallOpen() const;
  Int visibleTopButtons(GuiObj **out) const;
  void enterPath(const String &path);
  void cursorTo(const String &name);
  void applyRename();
  Int lastCursor_ = -1;
};
}  // namespace Ko
