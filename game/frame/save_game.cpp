#include "game/base/save_game.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "engine/app/application.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/math/scalar.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_lookups.h"
#include "game/base/game_state.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/base/path_manager.h"
#include "game/base/world_objects.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/objects/game_object.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/world/location.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/content/special_guests.h"
#include "game/objects/object_groups.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/transport.h"

using namespace Ko;

namespace {
void PutInt(File &f, Int v) { f.put(&v, 4); }
Int GetInt(File &f) {
  Int v = 0;
  f.get(&v, 4);
  return v;
}

Bool Failed(const Char *what) {
  LogWarning(String(u"Loading failed at data: ") + what);
  return false;
}

Bool SaveRecord(File &f, const SaveRecordRow &row) { return !row.save || (row.save(f) && f.ok); }
Bool LoadRecord(File &f, const SaveRecordRow &row) { return !row.load || (row.load(f) && f.ok); }

Bool SaveListOf(File &f, const SaveListRow &row) {
  Int n = row.size();
  f.putUInt(UInt(n));
  for (Int i = 0; i < n && f.ok; ++i)
    if (!row.save(i, f)) return false;
  return f.ok;
}

// Read in list order; one element that does not read empties the list.
Bool LoadList(File &f, const SaveListRow &row, const Char *what) {
  UInt n = 0;
  f.getUInt(n);
  if (!f.ok || !CountFits(f, n, ULong(row.leastBytes))) return Failed(what);
  if (n && !row.filled()) return Failed(what);
  if (!row.resize) return true;
  row.resize(Int(n));
  for (Int i = 0; i < Int(n); ++i)
    if (!row.load(i, f) || !f.ok) {
      row.resize(0);
      return Failed(what);
    }
  return true;
}

Bool LoadResidents(File &f) {
  const ResidentsRow &row = gameStateRows.residents;
  Int n = GetInt(f);
  // A name and a record take at least a byte each.
  if (!f.ok || n < 0 || !CountFits(f, ULong(n), 2)) return Failed(u"residents");
  if (n && !row.load) return Failed(u"residents");
  ContentMap<Resident> read;
  for (Int i = 0; i < n; ++i) {
    String name = f.getStr();
    if (!f.ok) return Failed(u"residents");
    Resident *entry = read.getOrCreate(name);
    entry->name = name;
    if (!row.load(*entry, f) || !f.ok) return false;
  }
  if (row.entry)
    for (Int i = 0; i < read.count(); ++i)
      if (Resident *r = row.entry(read.key(i))) *r = read[i];
  return true;
}

// The text the alert box shows next, written by the loading thread and taken by the main thread.
// A fixed buffer: a text whose showing a cancelled load dropped holds no memory at the end.
std::mutex alertMutex;
Char alertText[512] = {};

void ShowAlert() {
  Char text[512];
  {
    std::lock_guard<std::mutex> lock(alertMutex);
    std::copy(std::begin(alertText), std::end(alertText), text);
    alertText[0] = 0;
  }
  if (text[0] && gameWindow(GameWindowId::GUI_Alert).created)
    guiAlert.show(String(text), GUI_Alert::CLOSE_ONLY, false);
}

// Every furniture object from the last to the first.
void EachFurniture(void (*step)(GameObject &)) {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) step(GameObjects[i]);
}

void Relink() {
  EachFurniture([](GameObject &o) { o.relinkAfterLoad(); });
  relinkFurnitureRooms();
  scriptList.rebuild(scenario.scripts);
  GUI_Warehouse::recountAfterLoad();
  applyVisibleFloor();
  relinkCharacterAIs();
  for (Int i = 0; i < Guests.count(); ++i) Guests[i].linkAfterLoad();
  relinkWorkersAfterLoad();
  relinkTransports();
  Memx<Location> &places = scenario.localMap.locations;
  for (Int i = places.count() - 1; i >= 0; --i) places[i].relinkEvents();
  SetUpSpecialResidents();
  for (Int i = scenario.residents.count() - 1; i >= 0; --i) scenario.residents[i].hostess.relink();
  for (Int i = Guests.count() - 1; i >= 0; --i) Guests[i].ai.state.relink();
  for (Int i = Workers.count() - 1; i >= 0; --i) Workers[i].ai.state.relink();
  EachFurniture([](GameObject &o) { o.linkReferences(); });
  taskManager.linkReferences();
  pathManager.resetActiveWorld();
  delayedActionController.linkReferences();
  for (Int i = tavernState.adventurerQuests.count() - 1; i >= 0; --i) tavernState.adventurerQuests[i].relink();
}
}  // namespace

void relinkFurnitureRooms() { EachFurniture([](GameObject &o) { o.updateRoomId(); }); }

void alertLoadFailure(const String &text) {
  LogWarning(text);
  {
    std::lock_guard<std::mutex> lock(alertMutex);
    CopyText(alertText, text(), Int(std::size(alertText)));
  }
  runOnMainThread(ShowAlert);
}

String saveFolder() {
  String exe = MainApp.exePath.is() ? PathFolder(MainApp.exePath) : String();
  return exe.is() ? exe + u"/Save/" : String(u"Save/");
}

String saveFilePath(const String &name) {
  if (!name.is()) return saveFolder() + u"quicksave.sav";
  String clean = CleanFileName(name);
  if (!clean.is()) return String();
  return saveFolder() + clean + u".sav";
}

namespace {
void StartSaveThumbnail(FrameCapture &capture) {
  if (D.created()) Renderer.captureStart(capture, SavePictureWidth, SavePictureHeight);
}

void FinishSaveThumbnail(FrameCapture &capture, Image &image) {
  if (D.created() && Renderer.captureFinish(capture, image, R8G8B8A8, IMAGE_SOFT, 1, false) &&
      image.size.x == SavePictureWidth && image.size.y == SavePictureHeight)
    return;
  image.del();
  if (image.create(SavePictureWidth, SavePictureHeight, 1, R8G8B8A8, IMAGE_SOFT, 1)) image.clear();
}

// The bytes of the picture in the file, the same for a captured one and one of zeros.
Long SavePictureBytes() {
  ImageHeader header;
  header.width = SavePictureWidth;
  header.height = SavePictureHeight;
  header.depth = header.mips = 1;
  header.type = R8G8B8A8;
  header.mode = IMAGE_SOFT;
  return ImageFileBytes(header);
}
}  // namespace

void makeSaveThumbnail(Image &image) {
  FrameCapture capture;
  StartSaveThumbnail(capture);
  FinishSaveThumbnail(capture, image);
}

Bool saveGameState(File &f) {
  const GameStateRows &r = gameStateRows;
  if (!SaveRecord(f, r.scenario) || !SaveRecord(f, r.tavern) || !saveWorldObjects(f)) return false;
  // Residents are merged into the database as they are read, never stored again.
  PutInt(f, 0);
  return SaveRecord(f, r.localMap) && SaveRecord(f, r.jobMarket) && SaveListOf(f, r.portals) &&
         SaveRecord(f, r.statistics) && SaveListOf(f, r.workers) && SaveListOf(f, r.orders) &&
         SaveListOf(f, r.guests) && SaveRecord(f, r.tasks) && f.ok;
}

Bool saveGame(const String &name) {
  String path = saveFilePath(name);
  if (!path.is()) {
    LogWarning(String(u"A save needs a name that can be a file name: \"") + name + u"\"");
    return false;
  }
  return writeSaveFile(path, name.is() ? name : String(u"QuickSave"));
}

Bool writeSaveFile(const String &path, const String &name) {
  // The device shrinks the frame into the picture while the game state is written after the
  // picture's place; the picture, of a size known beforehand, is read back and filled in last.
  FrameCapture capture;
  StartSaveThumbnail(capture);
  // Written straight into the "@new" file: a save as large as the game is never held in memory.
  File f;
  Bool ok = BeginSafeSave(f, path);
  if (ok) {
    PutInt(f, SaveVersion);
    f.putStr(name);
    DateTime now;
    now.getLocal().save(f);
    const FileRegion place = f.reserve(SavePictureBytes());
    ok = f.ok && saveGameState(f) && f.ok;
    Image picture;
    FinishSaveThumbnail(capture, picture);
    // Exactly the bytes reserved for it: a fixed block refuses more, and less is caught here.
    File bytes;
    bytes.writeMemFixed(Int(place.size));
    ok = ok && picture.save(bytes) && bytes.ok && bytes.pos() == place.size &&
         f.fill(place, bytes.memory(), place.size) && f.ok;
    ok = EndSafeSave(f, path, ok);
  } else {
    capture.clear();
  }
  if (!ok) LogWarning(String(u"The game could not be saved to ") + path);
  return ok;
}

Bool readSaveHeader(File &f, SaveHeader &header, Image *picture) {
  header.version = GetInt(f);
  f.getStr(header.name);
  header.time.load(f);
  if (!f.ok || header.version < OldestSaveVersion || header.version > SaveVersion) return false;
  Image discarded;
  Image &into = picture ? *picture : discarded;
  return into.load(f) && f.ok;
}

Bool loadGameState(File &f) {
  const GameStateRows &r = gameStateRows;
  pathManager.resetActiveWorld();
  // The ways are built again for whatever the plot holds after this, loaded whole or not.
  pathManager.areaPathsDirty = 1;
  pathRebuildPending = 1;
  if (!LoadRecord(f, r.scenario)) return Failed(u"scenario");
  ObjectGroups::clear();
  if (!LoadRecord(f, r.tavern)) return Failed(u"tavern");
  if (!loadWorldObjects(f)) return false;
  if (!LoadResidents(f)) return false;
  if (!LoadRecord(f, r.localMap)) return Failed(u"LocalMap");
  if (!LoadRecord(f, r.jobMarket)) return Failed(u"jobMarket");
  if (!LoadList(f, r.portals, u"portal")) return false;
  tavernState.rebuildOpenPortalList();
  if (!LoadRecord(f, r.statistics)) return Failed(u"statistic");
  if (!LoadList(f, r.workers, u"workers") || !LoadList(f, r.orders, u"Order") || !LoadList(f, r.guests, u"guests"))
    return false;
  if (!LoadRecord(f, r.tasks)) return Failed(u"taskManager");
  Relink();
  return true;
}

Bool loadSaveFile(const String &path) {
  File f;
  if (!path.is() || !f.read(path)) {
    alertLoadFailure(String(u"The save could not be opened: ") + path);
    return false;
  }
  SaveHeader header;
  Bool ok = readSaveHeader(f, header) && loadGameState(f);
  if (!ok) alertLoadFailure(String(u"The save could not be loaded: ") + path);
  return ok;
}

Bool quickLoad() {
  File disk;
  if (!disk.read(saveFilePath(String()))) return false;
  // No mode may keep a pointer into what the load replaces.
  if (currentModeId() != ModeId::Play) setMode(ModeId::Play);
  // The whole file in one read, so that the records' many small values come from memory; a file
  // that cannot be read is refused before anything is replaced.
  Mema<Byte> bytes;
  Bool read = disk.getRest(bytes);
  disk.del();
  File f(bytes.data(), bytes.count());
  SaveHeader header;
  if (!read || !readSaveHeader(f, header)) {
    alertLoadFailure(String(u"The quick save could not be loaded"));
    return false;
  }
  // The game as it stands, to go back to when the file does not read: about as large as the
  // file, so in one block (up to 16 MB).
  File before;
  before.writeMem(UInt(Min(Max(bytes.count(), 1 << 16), 1 << 24)));
  Bool kept = saveGameState(before);
  Bool ok = loadGameState(f);
  if (!ok) {
    if (kept) {
      before.pos(0);
      loadGameState(before);
    }
    alertLoadFailure(String(u"The quick save could not be loaded"));
  }
  return ok;
}
