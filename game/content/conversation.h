#pragma once
// A conversation tree and its lines: the stored records of every version and what a record does
// on its own (its start line, a line's condition and its text in the current language).
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
class File;
}
struct ListElm;

struct DialogueLine {
  Ko::String text;  // in the default language
  Ko::String key;   // its key in the conversation's lines
  Ko::Byte answer = 0;
  Ko::Int tries = -1;  // offers left as an answer; negative: without limit
  Ko::String condition;  // Lua expression; empty: always available
  Ko::Memc<Ko::String> answers;  // keys of the lines that may follow
  Ko::String scriptKey;    // run when the line is reached or chosen
  Ko::String imageKey;     // picture while the line is current
  Ko::String infoIconKey;  // icon beside the line offered as an answer
  Ko::String reservedText1, reservedText2;
  Ko::Map<Ko::String, Ko::String> variants;  // text per language name
  Ko::String comment;
  Ko::String displayedName;  // speaker name
  Ko::String tipScript;      // fills the answer tip window
  // Linked into the story graph: set until the story editor finds the line unreachable from the
  // start; never stored.
  Ko::Byte reachable = 1;

  // The variant of the current language when it has one, else the text.
  const Ko::String &localizedText() const;
  // True for an empty condition without running anything; else the condition runs as Lua with
  // "result" reset to 0 first, so one that does not compile or fails is false.
  Ko::Bool conditionHolds() const;
  // The newest record (version 6) with its end tag "dialogue"; always true.
  Ko::Bool save(Ko::File &f) const;
  // A record of any version; fields a version lacks keep their values. Versions 1 to 3 hold a
  // script key where the tip script stands: the script's source is taken, an empty script made
  // under the key when there is none. False, logged, for a wrong end tag, a count the bytes left
  // cannot hold or a stream cut short.
  Ko::Bool load(Ko::File &f);
};

struct Conversation {
  Ko::String key;
  Ko::String name;
  Ko::String currentLineKey;  // the line being shown; never stored
  Ko::Int reserved = 0;
  Ko::String startLineKey;
  Ko::Map<Ko::String, DialogueLine> lines;

  // The newest record (version 3): the lines in key order, then the end tag "Conversation";
  // always true.
  Ko::Bool save(Ko::File &f) const;
  // A record of any version: version 3 replaces the lines, versions 1 and 2 drop their stored
  // keys and keep the lines. A line that fails is logged and reading goes on while the stream
  // is sound. False, logged, for a wrong end tag, a line count the bytes left cannot hold or a
  // stream cut short.
  Ko::Bool load(Ko::File &f);
  // The start line becomes the current one; without a start key the first line in key order.
  void resetToStart();
  // The current line; null when its key names none.
  DialogueLine *currentLine() const { return lines.find(currentLineKey); }
};

// The editor's conversation list row: the name as its text, keyed by the conversation's key;
// false for no conversation.
Ko::Bool conversationListEntry(ListElm &row, const Conversation *conversation);

// The conversation editor's current conversation and its selected line; null while none is.
inline Conversation *editorCurrentConversation = nullptr;
inline DialogueLine *editorCurrentLine = nullptr;
