// The character record that follows the body's in a saved guest or worker: version 14 written,
// versions 1 to 14 read, each field from the version that added it. Counts are checked against
// the bytes left before a list grows; a list that fails is emptied and the record goes on.
#include "game/base/game_log.h"
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::GetId;
using AIRecord::LeastText;
using AIRecord::Put;

namespace {
const Char Tag[] = u"Character";
const Char ItemTag[] = u"Item";
const Char ImpressionTag[] = u"Impression";
constexpr Int Version = 14;
// The least bytes of a version and an end tag, and of the other elements.
constexpr Int LeastTagged = 4 + LeastText;
constexpr Int LeastMood = LeastText + 4 + 4 + 1;
constexpr Int LeastItem = 4 + 16 + LeastText;
constexpr Int LeastImpression = 4 + LeastText + 4 + 4 + LeastText + LeastText;
constexpr Int LeastFactor = LeastText + LeastTagged;
constexpr Int LeastCommand = 4 + LeastText + 4 + 1 + LeastText + LeastTagged + LeastText;

// A count the bytes left can hold at the least size per element; otherwise the stream fails.
Bool GetCount(File &f, Int least, Int &n) {
  UInt c = 0;
  f.getUInt(c);
  n = 0;
  if (!AIRecord::CountFits(f, Long(c), least)) {
    LogWarning(String(u"Character record count past its end: ") + Long(c));
    return false;
  }
  n = Int(c);
  return true;
}

// The list read anew: emptied when its count, an element or the stream fails.
template <typename List, typename Read> void GetList(File &f, List &list, Int least, Read read) {
  list.clear();
  Int n = 0;
  if (!GetCount(f, least, n)) return;
  for (Int i = 0; i < n; ++i)
    if (!read(list.New(), f) || !f.ok) {
      list.clear();
      return;
    }
}

// Writing stops at the first element that fails; the count stays as written.
template <typename List, typename Write> void PutList(File &f, const List &list, Write write) {
  f.putUInt(UInt(list.count()));
  for (Int i = 0; i < list.count(); ++i)
    if (!write(list[i], f)) break;
}

// Items keep only their id until their own record lands, so that the carried one is found again.
Bool PutItem(const Item &item, File &f) {
  Put(f, Int(1));
  Put(f, item.id);
  f.putStr(ItemTag);
  return f.ok;
}
Bool GetItem(Item &item, File &f) {
  Int version = 0;
  Get(f, version);
  if (version == 1) item.id = GetId(f);
  return ReadEndTag(f, ItemTag);
}

// Impressions as their version-2 record; weight and detail are not kept by the character.
Bool PutImpression(const Impression &im, File &f) {
  Put(f, Int(2));
  f.putStr(im.key);
  Put(f, im.value);
  Put(f, Flt(0));
  f.putStr(u"");
  Put(f, im.negative);
  f.putStr(ImpressionTag);
  return f.ok;
}
Bool GetImpression(Impression &im, File &f) {
  Int version = 0;
  Get(f, version);
  if (version == 1 || version == 2) {
    Flt weight = 0;
    f.getStr(im.key);
    Get(f, im.value);
    Get(f, weight);
    f.getStr();
    if (version == 2) Get(f, im.negative);
  }
  return ReadEndTag(f, ImpressionTag);
}

// The custom command keeps its payload as a value; nothing of it is run on loading.
Bool PutCommand(const CentextMenuElem &c, File &f) { return c.save(f); }
Bool GetCommand(CentextMenuElem &c, File &f) { return c.load(f); }

void PutAsset(File &f, const CacheRef<Image> &image) { f.putUID(image.id()); }
void GetAsset(File &f, CacheRef<Image> &image) {
  const UID id = f.getUID();
  if (f.ok) SetStoredImage(image, id);
}
}  // namespace

Bool Character::save(File &f) {
  if (!ChrBase::save(f)) return false;
  Put(f, Version);
  f.putStr(defaultState);
  PutList(f, needs, [](const Need &n, File &o) { return n.save(o); });
  PutList(f, moods, [](const Mood &m, File &o) { return m.save(o); });
  PutList(f, inventory, PutItem);
  Put(f, carried.id);
  Put(f, bodyVariant);
  ai.save(f);
  f.putStr(name_);
  PutAsset(f, icon);
  Put(f, bodyDrawMask);
  f.putStr(spareText);
  PutList(f, tasks, [](const TaskRef &t, File &o) {
    Put(o, t.id);
    return o.ok;
  });
  PutList(f, traits, [](const Trait &t, File &o) { return t.save(o); });
  PutList(f, impressions, PutImpression);
  PutAsset(f, moodIcon);
  Put(f, leaving);
  Put(f, room);
  Put(f, drunkLevel);
  Put(f, hurtLevel);
  Put(f, running);
  Put(f, sneaking);
  Put(f, updateSuspended);
  Put(f, fade);
  Put(f, fadingOut);
  Put(f, Byte(controller.actor.group()));
  Put(f, hasEvent);
  PutList(f, events, [](const ScriptedEventRef &e, File &o) {
    Put(o, e.id);
    return o.ok;
  });
  Put(f, usedObject.storedId());
  Put(f, following);
  Put(f, followPoint);
  // The one plain int32 count of the record.
  Put(f, Int(speedFactors.count()));
  for (Int i = 0; i < speedFactors.count(); ++i) {
    f.putStr(speedFactors.key(i));
    if (!speedFactors[i].save(f)) break;
  }
  Put(f, baseSpeed);
  Put(f, male);
  Put(f, fighting);
  Put(f, hidden);
  PutList(f, commands, PutCommand);
  f.putStr(Tag);
  return f.ok;
}

Bool Character::load(File &f) {
  if (!ChrBase::load(f)) return false;
  Int version = 0;
  Get(f, version);
  chat.owner = this;
  if (f.ok && version >= 1 && version <= Version) {
    f.getStr(defaultState);
    GetList(f, needs, LeastTagged, [](Need &n, File &i) { return n.load(i); });
    GetList(f, moods, LeastMood, [](Mood &m, File &i) { return m.load(i); });
    GetList(f, inventory, LeastItem, GetItem);
    const UID carried_id = GetId(f);
    carried.clear();
    for (Int i = 0; i < inventory.count() && carried_id.valid(); ++i)
      if (inventory[i].id == carried_id) {
        carried.set(&inventory[i]);
        break;
      }
    if (version >= 3) Get(f, bodyVariant);
    ai.bindOwner(this);
    // A mind that does not read leaves the rest of the record unplaced.
    if (f.ok && !ai.load(f)) f.ok = false;
    f.getStr(name_);
    GetAsset(f, icon);
    if (version >= 4) Get(f, bodyDrawMask);
    if (version >= 2) {
      f.getStr(spareText);
      GetList(f, tasks, 16, [](TaskRef &t, File &i) {
        t.ptr = nullptr;
        t.id = GetId(i);
        return i.ok;
      });
      GetList(f, traits, LeastTagged, [](Trait &t, File &i) { return t.load(i); });
      GetList(f, impressions, LeastImpression, GetImpression);
      GetAsset(f, moodIcon);
      Get(f, leaving);
      Get(f, room);
    }
    if (version >= 5) {
      Get(f, drunkLevel);
      Get(f, hurtLevel);
      Get(f, running);
      Get(f, sneaking);
      Get(f, updateSuspended);
      Get(f, fade);
      Get(f, fadingOut);
      setupActivityStrip();
    }
    Byte group = 1;
    if (version >= 6) Get(f, group);
    // A stored group outside the physics' range keeps the characters' own.
    controller.actor.group(group < 32 ? group : 1);
    if (version >= 7) {
      Get(f, hasEvent);
      GetList(f, events, 16, [](ScriptedEventRef &e, File &i) {
        e.event = nullptr;
        e.id = GetId(i);
        return i.ok;
      });
    }
    if (version >= 8) usedObject.setId(GetId(f));
    if (version >= 9) {
      Get(f, following);
      Get(f, followPoint);
    }
    if (version >= 10) {
      speedFactors.clear();
      speedFactorsReplaced();
      Int count = 0;
      Get(f, count);
      if (AIRecord::CountFits(f, count, LeastFactor)) {
        for (Int i = 0; i < count; ++i) {
          const String key = f.getStr();
          Flt32 *factor = f.ok ? speedFactors.getOrCreate(key) : nullptr;
          if (!factor || !factor->load(f)) {
            speedFactors.clear();
            break;
          }
        }
      } else {
        LogWarning(String(u"Character record count past its end: ") + Long(count));
      }
      Get(f, baseSpeed);
    }
    if (version >= 11) Get(f, male);
    if (version >= 12) Get(f, fighting);
    if (version >= 13) Get(f, hidden);
    if (version >= 14) {
      GetList(f, commands, LeastCommand, GetCommand);
      controller.actor.trigger(true);
    }
  }
  return ReadEndTag(f, Tag);
}
