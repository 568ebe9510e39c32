#pragma once
// A conversation tree and its lines.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
class File;
}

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
  // For now only the version and the end tag "dialogue": the line's fields are not stored yet.
  Ko::Bool save(Ko::File &f) const;
  // Any version reads nothing before the end tag; false, logged, for a wrong tag.
  Ko::Bool load(Ko::File &f);
};

struct Conversation {
  Ko::String key;
  Ko::String name;
  Ko::String currentLineKey;  // the line being shown; never stored
  Ko::Int reserved = 0;
  Ko::String startLineKey;
  Ko::Map<Ko::String, DialogueLine> lines;

  // For now only the version and the end tag "Conversation": the lines are not stored yet.
  Ko::Bool save(Ko::File &f) const;
  // Any version reads nothing before the end tag; false, logged, for a wrong tag.
  Ko::Bool load(Ko::File &f);
};

// The conversation editor's current conversation and its selected line; null while none is.
inline Conversation *editorCurrentConversation = nullptr;
inline DialogueLine *editorCurrentLine = nullptr;
