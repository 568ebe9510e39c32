#pragma once
// Save games: a header for the save list (version, name, time, picture) and the game state, one
// row after the other in a fixed order, each row written and read by the module that owns it.
// Saves go through the "@new" temporary file. A load checks the header, every count against
// the bytes left, stops at the first record that does not read and re-links what it read.
#include "engine/core/datetime.h"
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "game/base/save_rows.h"

namespace Ko {
class File;
class Image;
}  // namespace Ko

// The version every save writes; loads take the versions above 648 up to it.
constexpr Ko::Int SaveVersion = 2002;
constexpr Ko::Int OldestSaveVersion = 649;
constexpr Ko::Int SavePictureWidth = 256, SavePictureHeight = 192;

// Every furniture object, from the last to the first, looks up the room under it again.
void relinkFurnitureRooms();
// A save, scenario or template the game could not take: logged, then shown in the alert box.
// The box belongs to the main thread: from the loading thread it waits there for the load's end.
void alertLoadFailure(const Ko::String &text);

// "Save/" beside the executable, with its trailing separator.
Ko::String saveFolder();
// The file of a save: "quicksave.sav" for the empty name, else the name kept to the save folder
// and ".sav"; empty for a name with nothing left once cleaned.
Ko::String saveFilePath(const Ko::String &name);

// The unnamed save is the quick save, stored as "QuickSave"; the header keeps the name as given.
// False, logged, for a name that cleans to nothing or a writer or file that fails (the previous
// file stays).
Ko::Bool saveGame(const Ko::String &name);
// The header with that name, the picture and the game state, written to the path through its
// "@new" file; false, logged, when a writer or the file fails (the previous file stays).
Ko::Bool writeSaveFile(const Ko::String &path, const Ko::String &name);
// The last frame scaled to the save picture's size, else a picture of zeros.
void makeSaveThumbnail(Ko::Image &image);
// The game state's rows; false when a writer fails.
Ko::Bool saveGameState(Ko::File &f);

struct SaveHeader {
  Ko::Int version = 0;
  Ko::String name;
  Ko::DateTime time;
};
// Reads the header and the picture (into `picture` when given). False for a version the game
// does not read or a header cut short.
Ko::Bool readSaveHeader(Ko::File &f, SaveHeader &header, Ko::Image *picture = nullptr);
// The rows, then the re-link passes; false at the first row that does not read (nothing is
// re-linked then).
Ko::Bool loadGameState(Ko::File &f);

// A save file read into the running game; false, alerted, when it does not open or read. A file
// that does not read leaves a half-read game: the caller restores or leaves it.
Ko::Bool loadSaveFile(const Ko::String &path);
// F7: play mode, then "quicksave.sav". Nothing happens without the file; a file that does not
// read gives the game back as it was just before, with an alert.
Ko::Bool quickLoad();
