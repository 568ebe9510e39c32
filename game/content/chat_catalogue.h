#pragma once
// The chat catalogue: every chat key a speech bubble can show, with its text variants. A bubble
// picks one variant at random and shows the language text of "chats." and the variant's key.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
class File;
}

struct ChatVariation {
  Ko::String label;  // never stored
  Ko::String textKey;
  Ko::String extraText1, extraText2;  // stored and read back only
};

struct SingleTalk {
  // Appends n variants: the chat key itself for n of 1 or less, else the key followed by n,
  // n - 1, ... 1. Keeps the variants already there.
  void setVariants(Ko::Int n);
  // One variant's text key by one draw of the global random generator; no variants, no draw and
  // the empty text.
  Ko::String pickVariant() const;

  // Version 2; version 1 records carry no variants.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // The variant list of a version 2 record; emptied when a record fails or the data runs out.
  Ko::Bool loadVariations(Ko::File &f);

  Ko::String name;  // the chat key
  Ko::String topic;
  Ko::Flt extraFloat = 8;
  Ko::Int extraInt = 0;
  Ko::Memc<ChatVariation> variations;
  Ko::Bool extraFlag1 = true;
  Ko::Bool extraFlag2 = false;
};

using TalkMap = Ko::Map<Ko::String, SingleTalk>;

// Empties the catalogue and fills it with the built-in chat keys.
void buildChatCatalogue(TalkMap &talks);

// The talk block of the scenario data: an int32 count, then each entry's key and record in key
// order. Reading replaces the catalogue; a count that cannot be in the bytes left reads nothing
// and gives false.
Ko::Bool saveTalkBlock(const TalkMap &talks, Ko::File &f);
Ko::Bool loadTalkBlock(TalkMap &talks, Ko::File &f);

// The end tags of the stored records.
extern const Ko::Char8 ChatModuleName[];
extern const Ko::Char8 SingleTalkModuleName[];
