#pragma once
// The lists the save window, the scenario chooser and the template window show: the save games,
// scenario files and tavern templates found on disk, each with its header fields and picture.
// Also the tavern template itself (a layout of pieces and furniture) and the loaders of a
// scenario record from a file or from the archives.
#include "engine/core/datetime.h"
#include "engine/core/memc.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

class Scenario;
namespace Ko {
class File;
}

struct SaveLoadElement {
  Ko::String name;
  Ko::Int version = 0;
  Ko::Image picture;
  Ko::DateTime time;
  Ko::String path;
};

struct ScenarioElement {
  Ko::String title, description;
  Ko::Int value1 = 0, value2 = 0;
  Ko::Image picture;
  Ko::String path;
};

struct tavernElement {
  Ko::String name, description, author, path;
};

class SaveList {
 public:
  Ko::Byte loadRequested = 0;
  Ko::String chosenSavePath;
  Ko::Memx<SaveLoadElement> saves;
  Ko::Memx<ScenarioElement> scenarios;
  Ko::Memx<tavernElement> taverns;
  Ko::Memc<Ko::String> files;

  // Every "sav" file of the save folder and its subfolders whose header reads (any version: the
  // save window tells which it offers).
  void scanSaves();
  void scanScenarios();  // "scenario" files of "Scenarios/"
  void scanTaverns();    // "tavern" files of "Taverns/"
  // Adds the files of the folder and, recursively, its subfolders that have the extension.
  void collectFiles(const Ko::String &folder, const Ko::String &extension);
  void clearSavesAndFiles();
  void clearTavernsAndFiles();
  void del();
};
inline SaveList saveList;

// The header fields a list shows, read from the file's start; false when they do not read (the
// scenario's and the save's picture is left empty when none follows).
Ko::Bool readSaveListEntry(Ko::File &f, SaveLoadElement &entry);
Ko::Bool readScenarioListEntry(Ko::File &f, ScenarioElement &entry);
Ko::Bool readTavernListEntry(Ko::File &f, tavernElement &entry);

// "Taverns/" + the cleaned name + ".tavern": name, author, description and the world objects.
// False, logged, for a name that cleans to nothing or a file that cannot be written.
Ko::Bool saveTavernTemplate(const Ko::String &name, const Ko::String &author, const Ko::String &description);
// Replaces the pieces and furniture with the template's; false when it does not open or read.
Ko::Bool loadTavernTemplate(const Ko::String &path);
Ko::Bool loadTavernTemplate(Ko::File &f);

// False when the file does not open or its record does not read; a record that does not read
// leaves the scenario as it was and is logged and alerted.
Ko::Bool loadScenarioFile(Scenario &scenario, const Ko::String &path);
Ko::Bool loadScenarioAsset(Scenario &scenario, const Ko::UID &id);
Ko::Bool loadScenarioFile(const Ko::String &path);  // into the running scenario
Ko::Bool loadScenarioAsset(const Ko::UID &id);
