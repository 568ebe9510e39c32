/*
 * Gathers events, conversations and scripts with what they refer to, and writes and reads them as
 * a binary event file. Collecting follows the links from an event to its conversation, from a
 * conversation's lines to their scripts, and from script text to further timers, with key lists
 * that stop repeats. The writer stores a version and then a kind, a key and a body for each marked
 * row, and the reader expects that same order up to the end of the file.
 */
#include "game/editor/event_file.h"

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/io/file.h"

using namespace Ko;

EventFileContents eventFileContents;

namespace {
constexpr Int EventFileVersion = 1;

// These lookups also end the recursion: a script and a conversation that start each other would
// otherwise be collected forever.
Bool Listed(const Memc<String> &keys, const String &key) {
  for (const String &k : keys)
    if (Compare(k, key) == 0) return true;
  return false;
}

// Fixed at four bytes to match the four that readEventFile takes for the version and for each
// kind.
void PutInt(File &f, Int v) { f.put(&v, 4); }
}  // namespace

// Ends in toggle, so a row whose mark is 0 comes out marked, with the icon to match. An unknown
// kind keeps the icon it had.
void HubElem::set(const String &name_, Int kind_, const String &key_) {
  name = name_;
  kind = kind_;
  key = key_;
  switch (kind) {
    case EVENT_FILE_EVENT: kindIcon = AssetIds::Image::eventFile_event; break;
    case EVENT_FILE_CONVERSATION: kindIcon = AssetIds::Image::icon_talk; break;
    case EVENT_FILE_SCRIPT: kindIcon = AssetIds::Image::eventFile_script; break;
    default: break;
  }
  image3.clear();
  toggle();
}

void HubElem::toggle() {
  marked = marked ? 0 : 1;
  markIcon = marked ? AssetIds::Image::eventFile_marked : AssetIds::Image::eventFile_unmarked;
}

void EventFileContents::clear() {
  events.clear();
  conversations.clear();
  scripts.clear();
}

void EventExportSet::collectEvent(const String &key) {
  if (Listed(events, key)) return;
  const EventDef *event = scenario.events.find(key);
  if (!event) return;
  events.add(event->key.is() ? event->key : key);
  collectConversation(event->c_key);
}

void EventExportSet::collectConversation(const String &key) {
  if (Listed(conversations, key)) return;
  const Conversation *talk = scenario.conversations.find(key);
  if (!talk) return;
  // Recorded before the lines are walked, so a script that leads back to this conversation finds
  // it listed and returns.
  conversations.add(scenario.conversations.dataKey(talk));
  for (Int i = 0; i < talk->lines.count(); ++i) collectScript(talk->lines[i].scriptKey);
}

void EventExportSet::collectScript(const String &key) {
  if (Listed(scripts, key)) return;
  const Script *script = scenario.scripts.find(key);
  if (!script) return;
  scripts.add(scenario.scripts.dataKey(script));
  scanScriptCalls(String(script->source));
}

// A plain text search by line, not a parse: a call is found only when its name and its quoted key
// share a line, and one in a script comment counts too.
void EventExportSet::scanScriptCalls(const String &code) {
  const Char *text = code();
  // With "a\nb" the length is 3: the passes start at 0 and 2, then start becomes 4 and the loop
  // ends. An empty text gets one pass over an empty line.
  Int start = 0, length = code.length();
  while (start <= length) {
    Int end = start;
    while (end < length && text[end] != u'\n') ++end;
    String line;
    line.reserve(end - start);
    for (Int i = start; i < end; ++i) line += text[i];
    if (TextContains(line, u"TimerScript")) {
      String key = quotedText(line);
      if (scenario.scripts.contains(key)) collectScript(key);
    }
    if (TextContains(line, u"TimerConversation")) {
      String key = quotedText(line);
      if (scenario.conversations.contains(key)) collectConversation(key);
    }
    if (TextContains(line, u"TimerEvent")) {
      String key = quotedText(line);
      if (const EventDef *event = scenario.events.find(key); event && !Listed(events, key)) {
        events.add(key);
        collectConversation(event->c_key);
      }
    }
    start = end + 1;
  }
}

// TimerScript("intro", 5) gives intro. The quotes are dropped, and a line without any gives an
// empty string.
String quotedText(const String &text) {
  String out;
  Bool inside = false;
  for (Int i = 0; i < text.length(); ++i) {
    Char c = text()[i];
    if (c == u'"') inside = !inside;
    else if (inside) out += c;
  }
  return out;
}

Bool writeEventFile(File &f, const Memc<HubElem> &rows, const Scenario &from) {
  PutInt(f, EventFileVersion);
  for (const HubElem &row : rows) {
    if (!row.marked) continue;
    switch (row.kind) {
      case EVENT_FILE_EVENT:
        // The record is looked up before anything is written, so a row whose key is gone leaves no
        // stray kind number in the file.
        if (const EventDef *event = from.events.find(row.key)) {
          PutInt(f, EVENT_FILE_EVENT);
          f.putStr(event->key);
          event->save(f);
        }
        break;
      case EVENT_FILE_CONVERSATION:
        if (const Conversation *talk = from.conversations.find(row.key)) {
          PutInt(f, EVENT_FILE_CONVERSATION);
          f.putStr(talk->key.is() ? talk->key : from.conversations.dataKey(talk));
          talk->save(f);
        }
        break;
      case EVENT_FILE_SCRIPT:
        if (const Script *script = from.scripts.find(row.key)) {
          PutInt(f, EVENT_FILE_SCRIPT);
          f.putStr(script->key.is() ? script->key : from.scripts.dataKey(script));
          script->save(f);
        }
        break;
      default: break;
    }
  }
  return f.ok;
}

// Records go into a local set first, so a file that fails part-way leaves the target empty instead
// of half filled.
Bool readEventFile(File &f, EventFileContents &into) {
  into.clear();
  EventFileContents read;
  Int version = 0;
  Bool ok = f.left() >= 4 && f.get(&version, 4);
  while (ok && f.left() > 0) {
    Int kind = -1;
    // One to three bytes left over cannot hold a kind, so the file is refused; ending exactly
    // after a record is the normal finish.
    if (f.left() < 4 || !f.get(&kind, 4)) {
      ok = false;
      break;
    }
    String key;
    f.getStr(key);
    if (!f.ok) {
      ok = false;
      break;
    }
    switch (kind) {
      case EVENT_FILE_EVENT: {
        EventDef &event = *read.events.getOrCreate(key);
        event.key = key;
        ok = event.load(f) && f.ok;
        // Set again because load may have replaced it, and the record's key has to agree with the
        // key it is stored under.
        event.key = key;
        break;
      }
      case EVENT_FILE_CONVERSATION: {
        Conversation &talk = *read.conversations.getOrCreate(key);
        talk.key = key;
        ok = talk.load(f) && f.ok;
        break;
      }
      case EVENT_FILE_SCRIPT: {
        Script &script = *read.scripts.getOrCreate(key);
        script.key = key;
        ok = script.load(f) && f.ok;
        break;
      }
      // Records carry no length, so an unknown kind cannot be skipped and reading has to stop.
      default: ok = false; break;
    }
  }
  if (!ok) return false;
  into.events = read.events;
  into.conversations = read.conversations;
  into.scripts = read.scripts;
  return true;
}
