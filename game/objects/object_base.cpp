/*
 * Builds a catalogue entry from an object asset, and writes it to and reads it from a file. The
 * create, add and set methods return the entry itself, so calls can be chained. save() and load()
 * must keep the same field order, and load() reads a later field only from versions that have it.
 */
#include "game/objects/object_base.h"

#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/world/object.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"

using namespace Ko;

namespace {
const Char EntryTag[] = u"ObjectBase";

Bool Blank(Char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text, without the blanks around it, is the name (letter case ignored).
Bool TrimmedIs(const String &text, const String &name) {
  Int start = 0, end = text.length();
  while (start < end && Blank(text[start])) ++start;
  while (end > start && Blank(text[end - 1])) --end;
  // Unequal lengths rule out a match before a string is built.
  if (end - start != name.length()) return false;
  String part;
  for (Int i = start; i < end; ++i) part += text[i];
  return Equal(part, name);
}

}  // namespace

ObjectBase &ObjectBase::createFromAsset(Byte lock, String entry_key, const UID &object, Int value_a, Int value_b) {
  key = static_cast<String &&>(entry_key);
  Object *asset = Objects.acquireOrExit(object);
  name = asset->getParam(u"name").asText();
  UID icon_id = asset->getParam(u"icon").asID();
  if (icon_id.valid())
    icon.set(icon_id);
  else
    icon.clear();
  price = asset->getParam(u"price").asInt();
  groups = asset->getParam(u"groups").asText();
  // The values are copied out above, so the asset reference can be given back; the entry keeps
  // just the id.
  Objects.releaseRef(asset);
  objectId = object;
  valueA = value_a;
  valueB = value_b;
  locked = lock;
  return *this;
}

ObjectBase &ObjectBase::addTrait(String trait, Int level) {
  // Looked up before the move below takes the string; adding a trait twice just sets its new
  // level.
  ObjectTrait *t = objectTraits.getOrCreate(trait);
  t->name = static_cast<String &&>(trait);
  t->setLevel(level);
  return *this;
}

ObjectBase &ObjectBase::addExtraKey(String extra_key) {
  extraKeys.add(static_cast<String &&>(extra_key));
  return *this;
}

// Splits the stored comma text anew at each call: "oak, bar" has the group bar but not ba.
Bool ObjectBase::hasGroup(const String &group) const {
  Memc<String> parts = TextSplit(groups, ',');
  for (Int i = 0; i < parts.count(); ++i)
    if (TrimmedIs(parts[i], group)) return true;
  return false;
}

Bool ObjectBase::save(File &f) const {
  const Int version = 4;
  f.put(&version, 4);
  f.putStr(key);
  f.putStr(name);
  f.putUID(icon.is() ? icon.id() : UID());
  f.putStr(style);
  f.put(&price, 4);
  f.putStr(groups);
  f.put(&locked, 1);
  f.put(&objectId, 16);
  f.put(&valueA, 4);
  f.putStr(scriptRemove);
  f.putStr(scriptUpdate);
  f.putStr(scriptCreate);
  f.put(&sTime, 4);
  const Int count = objectTraits.count();
  f.put(&count, 4);
  for (Int i = 0; i < count; ++i) {
    f.putStr(objectTraits.key(i));
    objectTraits[i].save(f);
  }
  f.putStr(EntryTag);
  return f.ok;
}

Bool ObjectBase::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  if (f.ok && version >= 0 && version <= 4) {
    f.getStr(key);
    f.getStr(name);
    SetStoredImage(icon, f.getUID());
    if (version >= 2) f.getStr(style);
    f.get(&price, 4);
    f.getStr(groups);
    f.get(&locked, 1);
    f.get(&objectId, 16);
    if (version >= 1) f.get(&valueA, 4);
    // A version 2 record has the style and valueA, but no scripts, sTime or traits; those fields
    // keep the values they had.
    if (version == 4) {
      f.getStr(scriptRemove);
      f.getStr(scriptUpdate);
      f.getStr(scriptCreate);
      f.get(&sTime, 4);
    }
    if (version >= 3 && f.ok) loadTraitMap(objectTraits, f);
  }
  // Also reached after an unknown version, whose fields are left unread.
  return ReadEndTag(f, EntryTag);
}

ObjectBase &ObjectBase::setStyle(String new_style) {
  style = static_cast<String &&>(new_style);
  return *this;
}
