#include "game/gui/conversation.h"

#include "engine/io/file.h"
#include "game/frame/settings.h"
#include "game/script/game_links.h"

using namespace Ko;

namespace {
// Version 0 is the one whose readers take nothing before the tag, so what is written now reads
// as an empty record once the fields are stored.
constexpr Int EmptyRecordVersion = 0;

Bool SaveEmpty(File &f, const Char8 *tag) {
  f.put(&EmptyRecordVersion, 4);
  f.putStr(tag);
  return f.ok;
}

Bool LoadEmpty(File &f, const Char8 *tag) {
  Int version = 0;
  f.get(&version, 4);
  if (f.ok && Equal(f.getStr(), tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}
}  // namespace

const String &DialogueLine::localizedText() const {
  if (userSettings.languageName.is())
    if (const String *variant = variants.find(userSettings.languageName)) return *variant;
  return text;
}

Bool DialogueLine::save(File &f) const { return SaveEmpty(f, "dialogue"); }
Bool DialogueLine::load(File &f) { return LoadEmpty(f, "dialogue"); }
Bool Conversation::save(File &f) const { return SaveEmpty(f, "Conversation"); }
Bool Conversation::load(File &f) { return LoadEmpty(f, "Conversation"); }
