/*
 * Fills list rows from plain values, dialogue lines and event definitions, and compares rows by
 * number. The fillers that take a record return false for a null one and leave the row untouched.
 */
#include "game/content/list_elm.h"

#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/content/conversation.h"

using namespace Ko;

Bool ListElm::set(String text_, CacheRef<Image> image_, String key_) {
  text = std::move(text_);
  image.set(image_.get());
  key = std::move(key_);
  return true;
}

Bool ListElm::setNamed(const String &name, CacheRef<Image> image_, const String &key_) {
  // A record without a name shows its key as the text.
  return set(name.is() ? name : key_, image_, key_);
}

Bool ListElm::setNumbered(String text_, CacheRef<Image> image_, Int number_) {
  text = std::move(text_);
  image.set(image_.get());
  number = number_;
  return true;
}

Bool ListElm::setFromDialogueLine(const DialogueLine *line, Bool showText, Bool marked) {
  if (!line) return false;
  text = showText ? line->localizedText() : line->key;
  key = line->key;
  if (line->infoIconKey.is())
    if (const ImageGet *icon = scenario.icons.find(line->infoIconKey))
      if (CacheRef<Image> fetched = icon->image(); fetched.get()) image = fetched;
  // The order decides which picture stays: the start mark replaces the unlinked mark, and either
  // replaces the line's own icon.
  if (!line->reachable) image = AssetIds::Image::dialogue_unlinkedMark;
  if (marked) image = AssetIds::Image::dialogue_startMark;
  indent = line->answer ? 0.05f : 0.0f;
  if (line == editorCurrentLine) colour = Color(0, 128, 255, 255);
  return true;
}

Int compareListElmByNumber(const ListElm &a, const ListElm &b) {
  // Compared rather than subtracted, since the difference of 2000000000 and -2000000000 would
  // overflow.
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

// Kept with the rows, so that the record's own folder needs nothing of the GUI.
Bool EventDef::fillListRow(ListElm &row, const EventDef *def) {
  if (!def) return false;
  row.text = def->name;
  row.key = def->key;
  // The image is cleared in the other case so that a reused row does not keep an earlier padlock.
  if (def->lock) row.image.set(AssetIds::Image::editor_padlock);
  else row.image.clear();
  return true;
}
