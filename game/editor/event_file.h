#pragma once
// Event files: scripted events moved between scenarios together with the conversations and
// scripts they reach. The rows the load and save windows list, what a file held, the set an
// export gathers by following the records' keys, and the file's writer and reader.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "game/content/scenario.h"

namespace Ko {
class File;
}

// The record kinds of an event file and of the windows' rows.
enum EVENT_FILE_KIND : Ko::Int {
  EVENT_FILE_EVENT = 0,
  EVENT_FILE_CONVERSATION = 1,
  EVENT_FILE_SCRIPT = 3,
};

struct HubElem {
  Ko::String name;
  Ko::String key;
  Ko::Int kind = -1;
  Ko::Byte marked = 0;
  Ko::CacheRef<Ko::Image> markIcon, kindIcon, image3;

  // Name, kind and key, the kind's icon, no third image; then toggled, so a new row is marked.
  void set(const Ko::String &name, Ko::Int kind, const Ko::String &key);
  // Flips the mark and shows it.
  void toggle();
};

// The records read from the last event file loaded.
struct EventFileContents {
  ContentMap<EventDef> events;
  ContentMap<Conversation> conversations;
  ContentMap<Script> scripts;
  void clear();
};
extern EventFileContents eventFileContents;

// The keys an export holds, each once, in the order they were reached.
struct EventExportSet {
  Ko::Memc<Ko::String> events, conversations, scripts;

  // The event, then its conversation.
  void collectEvent(const Ko::String &key);
  // The conversation, then the script of each of its lines in key order.
  void collectConversation(const Ko::String &key);
  // The script, then what its code starts by name.
  void collectScript(const Ko::String &key);
  // Every line naming TimerScript, TimerConversation or TimerEvent (letter case ignored) gives
  // its quoted text as the key reached.
  void scanScriptCalls(const Ko::String &code);
};

// The characters inside double quotes, every quoted run of the text joined.
Ko::String quotedText(const Ko::String &text);

// The file: the int32 version 1, then per marked row whose key its scenario map still holds the
// int32 kind, the key and the record. Always true on a memory file.
Ko::Bool writeEventFile(Ko::File &f, const Ko::Memc<HubElem> &rows, const Scenario &from);
// Reads a whole file into fresh maps: false, the maps emptied, for a file cut short, an unknown
// kind or a record that fails; nothing of a damaged file is kept.
Ko::Bool readEventFile(Ko::File &f, EventFileContents &into);

// The save window's marked rows written to the file through "@new"; false when the write failed
// and the old file stays.
Ko::Bool saveEventFile(const Ko::String &path);
// The file read into eventFileContents in place of the last one and listed in the load window;
// false, logged, nothing listed, for a file that does not open or is damaged.
Ko::Bool loadEventFile(const Ko::String &path);
