/*
 * Fills the lists of saves, scenarios and tavern templates from files on disk, and reads and
 * writes the templates and scenarios themselves. Each scan gathers paths into the shared files
 * list, then opens them one by one and reads just the fields at the front into a row. A tavern
 * template holds three header strings and then the world objects, and saving and loading must keep
 * that order. The one-argument scenario loaders fill the global scenario.
 */
#include "game/base/save_list.h"

#include "engine/core/path.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/base/save_game.h"
#include "game/base/world_objects.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
void PutStrings(File &f, const String &a, const String &b, const String &c) {
  f.putStr(a);
  f.putStr(b);
  f.putStr(c);
}

String WithSeparator(const String &folder) {
  // An empty folder stays empty, because a lone slash would mean the root. "Taverns" becomes
  // "Taverns/", and "Taverns/" stays as it is.
  if (!folder.is() || IsPathSeparator(folder.last())) return folder;
  return folder + u"/";
}
}  // namespace

void SaveList::collectFiles(const String &folder, const String &extension) {
  String base = WithSeparator(folder);
  // Every subfolder is walked, whatever its name; only files need the extension.
  for (FileFind find(base); find();) {
    String path = base + find.name;
    if (find.kind == FILE_INFO_FOLDER) collectFiles(path, extension);
    else if (find.kind == FILE_INFO_FILE && Equal(PathExtension(find.name), extension)) files.add(path);
  }
}

void SaveList::clearSavesAndFiles() {
  saves.clear();
  files.clear();
}

void SaveList::clearTavernsAndFiles() {
  taverns.clear();
  files.clear();
}

void SaveList::del() {
  saves.freeAll();
  scenarios.freeAll();
  taverns.freeAll();
  files.freeAll();
  chosenSavePath.free();
  loadRequested = 0;
}

Bool readSaveListEntry(File &f, SaveLoadElement &e) {
  e.version = 0;
  f.get(&e.version, 4);
  f.getStr(e.name);
  e.time.load(f);
  if (!f.ok) return false;
  // A picture that does not load is dropped and the row kept; a failure in the fields above
  // refuses the file.
  if (!e.picture.load(f)) e.picture.del();
  return true;
}

Bool readScenarioListEntry(File &f, ScenarioElement &e) {
  f.get(&e.value1, 4);
  f.get(&e.value2, 4);
  // This string is not kept, but it has to be read to bring the file to the title behind it.
  f.getStr();
  f.getStr(e.title);
  f.getStr(e.description);
  if (!f.ok) return false;
  // A file whose next bytes are not an engine image keeps no picture.
  if (!e.picture.load(f)) e.picture.del();
  return true;
}

Bool readTavernListEntry(File &f, tavernElement &e) {
  f.getStr(e.name);
  f.getStr(e.author);
  f.getStr(e.description);
  return f.ok;
}

void SaveList::scanSaves() {
  saves.clear();
  // files may still hold paths from an earlier scan, so the loop starts at the first one added
  // here: with 5 paths there before and 3 found, it reads indices 5 to 7.
  Int first = files.count();
  collectFiles(saveFolder(), u"sav");
  for (Int i = first; i < files.count(); ++i) {
    File f;
    if (!f.read(files[i])) continue;
    // A file whose header does not read is no save: it gets no row.
    SaveLoadElement &e = saves.New();
    if (!readSaveListEntry(f, e)) {
      saves.removeLast();
      continue;
    }
    e.path = files[i];
  }
}

void SaveList::scanScenarios() {
  scenarios.clear();
  Int first = files.count();
  collectFiles(u"Scenarios/", u"scenario");
  for (Int i = first; i < files.count(); ++i) {
    File f;
    if (!f.read(files[i])) continue;
    ScenarioElement &e = scenarios.New();
    readScenarioListEntry(f, e);
    e.path = files[i];
  }
}

void SaveList::scanTaverns() {
  taverns.clear();
  Int first = files.count();
  collectFiles(u"Taverns/", u"tavern");
  for (Int i = first; i < files.count(); ++i) {
    File f;
    if (!f.read(files[i])) continue;
    tavernElement &e = taverns.New();
    readTavernListEntry(f, e);
    e.path = files[i];
  }
}

Bool saveTavernTemplate(const String &name, const String &author, const String &description) {
  // Only the path uses the cleaned text; the header keeps the name as given. Two names that clean
  // to the same text share one path.
  String clean = CleanFileName(name);
  if (!clean.is()) {
    LogWarning(String(u"A tavern template needs a name that can be a file name: \"") + name + u"\"");
    return false;
  }
  String path = String(u"Taverns/") + clean + u".tavern";
  File f;
  // The template is built in memory and copied to disk only once the objects are written too, so a
  // failure before that leaves an existing file alone.
  f.writeMem(65536);
  PutStrings(f, name, author, description);
  Bool ok = saveWorldObjects(f) && f.ok;
  // Back to the start, so that the copy takes in the header and not just what follows the last
  // write.
  f.pos(0);
  if (ok) ok = CopyToSafe(f, path);
  if (!ok) LogWarning(String(u"The tavern template could not be saved to ") + path);
  return ok;
}

Bool loadTavernTemplate(const String &path) {
  File f;
  return f.read(path) && loadTavernTemplate(f);
}

Bool loadTavernTemplate(File &f) {
  tavernElement header;
  return readTavernListEntry(f, header) && loadWorldObjects(f);
}

namespace {
// A scenario that does not read leaves the record as it was; the player is told.
Bool ReadScenario(Scenario &record, File &f, const String &what) {
  if (record.load(f) && f.ok) return true;
  alertLoadFailure(String(u"The scenario could not be loaded: ") + what);
  return false;
}
}  // namespace

Bool loadScenarioFile(Scenario &record, const String &path) {
  File f;
  if (!path.is() || !f.read(path)) return false;
  return ReadScenario(record, f, path);
}

Bool loadScenarioAsset(Scenario &record, const UID &id) {
  File f;
  if (!id.valid() || !f.read(id)) return false;
  return ReadScenario(record, f, id.toText());
}

Bool loadScenarioFile(const String &path) { return loadScenarioFile(scenario, path); }
Bool loadScenarioAsset(const UID &id) { return loadScenarioAsset(scenario, id); }
