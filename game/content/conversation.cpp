/*
 * Stores conversations and their lines in the newest layout and reads the earlier ones by
 * branching on the stored version. Element counts are checked against the bytes left, and a failed
 * check clears the stream's ok flag, which also ends the reading loops of the callers. The end tag
 * closes each record and decides the result of its load. The rest works on loaded data: the text
 * in the current language, the Lua condition, the start line and the editor's list row.
 */
#include "game/content/conversation.h"

#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/settings.h"
#include "game/content/list_elm.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"

using namespace Ko;

namespace {
constexpr Int LineVersion = 6;
constexpr Int ConversationVersion = 3;
const Char8 LineTag[] = "dialogue";
const Char8 ConversationTag[] = "Conversation";
// The fewest bytes a stored language variant takes: two empty strings.
constexpr Long VariantLeastBytes = 2;
// A stored line: its key's length byte, the record's version and its end tag's length byte.
constexpr Long LineLeastBytes = 6;

Int GetInt(File &f) {
  Int v = 0;
  f.get(&v, 4);
  return v;
}
void PutInt(File &f, Int v) { f.put(&v, 4); }

// A count the stream can hold, each element taking at least `least` bytes; otherwise the stream
// fails there.
Bool GetCount(File &f, Long least, Int &n) {
  n = GetInt(f);
  if (!f.ok) return false;
  // With 20 bytes left and at least 6 per element, a count of 3 passes and 4 fails.
  if (n < 0 || Long(n) > f.left() / least) {
    f.ok = false;
    return false;
  }
  return true;
}

// Strings read and dropped, at most as many as the bytes left can hold.
Bool SkipStrings(File &f) {
  Int n = 0;
  // The least size is 1 because even an empty string takes its length byte.
  if (!GetCount(f, 1, n)) return false;
  String dropped;
  for (Int i = 0; i < n && f.ok; ++i) f.getStr(dropped);
  return f.ok;
}

// Nothing is read from a stream that has already failed; a cut stream and a wrong tag give the
// same warning.
Bool EndTag(File &f, const Char8 *tag) {
  if (f.ok) {
    String read = f.getStr();
    if (f.ok && Equal(read, tag)) return true;
  }
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}
}  // namespace

// A stored variant is returned even when it is empty. The reference points into this line, so it
// must not be kept across a change to the line's text or variants.
const String &DialogueLine::localizedText() const {
  if (userSettings.languageName.is())
    if (const String *variant = variants.find(userSettings.languageName)) return *variant;
  return text;
}

Bool DialogueLine::conditionHolds() const {
  if (!condition.is()) return true;
  return scriptRunner.testCondition(String8(condition), key);
}

Bool DialogueLine::save(File &f) const {
  PutInt(f, LineVersion);
  f.put(&answer, 1);
  PutInt(f, tries);
  PutInt(f, answers.count());
  for (const String &a : answers) f.putStr(a);
  // The order of these strings is the stored format. Load walks the same list for version 4 and
  // later, so a string added here needs a new version and a branch there.
  for (const String *s : {&reservedText1, &text, &reservedText2, &imageKey, &infoIconKey, &comment, &displayedName,
                          &tipScript, &condition, &scriptKey})
    f.putStr(*s);
  PutInt(f, variants.count());
  for (Int i = 0; i < variants.count(); ++i) {
    f.putStr(variants.key(i));
    f.putStr(variants[i]);
  }
  f.putStr(LineTag);
  return true;
}

Bool DialogueLine::load(File &f) {
  const Int version = GetInt(f);
  // A version outside this range reads no fields and goes straight to the tag check.
  if (f.ok && version >= 1 && version <= LineVersion) {
    f.get(&answer, 1);
    if (version <= 2) GetInt(f);  // dropped
    if (version >= 5) tries = GetInt(f);
    answers.clear();
    Int k = 0;
    if (GetCount(f, 1, k))
      for (Int i = 0; i < k && f.ok; ++i) f.getStr(answers.New());
    if (version >= 4) {
      for (String *s : {&reservedText1, &text, &reservedText2, &imageKey, &infoIconKey, &comment, &displayedName,
                        &tipScript, &condition, &scriptKey})
        f.getStr(*s);
    } else {
      // In this layout the picture key exists from version 2 on and no infoIconKey is stored. The
      // two strings after the comment are read only to reach the speaker name.
      f.getStr(reservedText1).getStr(text).getStr(reservedText2);
      if (version >= 2) f.getStr(imageKey);
      f.getStr(comment);
      String dropped;
      f.getStr(dropped).getStr(dropped);
      f.getStr(displayedName);
      // Held until the strings after it are read: with a cut stream, getOrCreate would add an
      // empty script under an incomplete key.
      String tipKey = f.getStr();
      f.getStr(condition).getStr(scriptKey);
      // The tip script was a catalogue script then: its source is taken over.
      if (f.ok) tipScript = String(scenario.scripts.getOrCreate(tipKey)->source);
    }
    if (version == LineVersion) {
      variants.clear();
      Int m = 0;
      if (GetCount(f, VariantLeastBytes, m))
        for (Int i = 0; i < m && f.ok; ++i) {
          String language = f.getStr();
          String variant = f.getStr();
          // A language stored twice ends up with the later text.
          if (f.ok) *variants.getOrCreate(language) = std::move(variant);
        }
    }
  }
  return EndTag(f, LineTag);
}

Bool Conversation::save(File &f) const {
  PutInt(f, ConversationVersion);
  f.putStr(name);
  PutInt(f, reserved);
  f.putStr(startLineKey);
  PutInt(f, lines.count());
  for (Int i = 0; i < lines.count(); ++i) {
    f.putStr(lines.key(i));
    lines[i].save(f);
  }
  f.putStr(ConversationTag);
  return true;
}

Bool Conversation::load(File &f) {
  const Int version = GetInt(f);
  if (f.ok && version >= 1 && version <= ConversationVersion) {
    f.getStr(name);
    if (version >= 2) reserved = GetInt(f);
    f.getStr(startLineKey);
    if (version == ConversationVersion) {
      lines.clear();
      Int n = 0;
      if (GetCount(f, LineLeastBytes, n))
        for (Int i = 0; i < n && f.ok; ++i) {
          String lineKey = f.getStr();
          if (!f.ok) break;
          DialogueLine &line = *lines.getOrCreate(lineKey);
          // The line's own record does not contain its key, so it has to be taken from the map key
          // here.
          line.key = lineKey;
          line.load(f);
        }
    } else {
      // The old keys must still be consumed, or the end tag would be looked for among them.
      SkipStrings(f);
    }
  }
  return EndTag(f, ConversationTag);
}

void Conversation::resetToStart() {
  currentLineKey = startLineKey;
  // Without a start key and without lines the current key stays empty. A start key that names no
  // line is kept, and currentLine then gives null.
  if (!currentLineKey.is() && lines.count()) currentLineKey = lines.key(0);
}

// Only the text and key are written; the row's other fields keep their values.
Bool conversationListEntry(ListElm &row, const Conversation *conversation) {
  if (!conversation) return false;
  row.text = conversation->name;
  row.key = conversation->key;
  return true;
}
