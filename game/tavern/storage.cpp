/*
 * Keeps the goods of one storage part as a list of stacks, decides what may come in, and writes
 * and reads the part's record. Callers ask canAccept before putItem or putResource, since those
 * two check neither the priority nor the accepted list nor the free stacks. Both sides use
 * findStack, so they agree on which stack would grow. The record carries no field names: save
 * fixes the order, the readers of older versions differ in the form of presets and items, and the
 * end tag shows whether reading kept in step.
 */
#include "game/tavern/storage.h"

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "game/characters/character.h"
#include "game/base/part_assets.h"
#include "game/tavern/base_resources.h"
#include "game/ai/record_io.h"
#include "game/objects/game_object.h"

using namespace Ko;

namespace {
const Char StorageTag[] = u"Storage";
// The spelling is part of the file format: a corrected one would fail the tag check of presets
// already saved.
const Char TemplateTag[] = u"StorageTamplate";
// The least bytes of a stored item and of a stored preset.
constexpr Int LeastItem = 4 + 1 + 1 + 16 + 4 + 1 + 4 + 1 + 1;
constexpr Int LeastOldItem = 1 + 1 + 16 + 4 + 1 + 4 + 1 + 1;
// 26 bytes: version 4, empty name 1, icon 1, empty list 4, and 16 for the tag with its length
// byte. A count of 100 presets is refused unless 2600 bytes are left.
constexpr Int LeastTemplate = 4 + 1 + 1 + 4 + 16;

using AIRecord::Get;
using AIRecord::GetTexts;
using AIRecord::Put;
using AIRecord::PutTexts;

// A stack of the resource: a resource item whose first pack has the key.
Bool IsStackOf(Item &item, const String &resource) { return item.isResource(resource); }

Bool PackInGroup(const Item &item, const String &group) {
  if (item.kind != ITEM_RESOURCE || !item.contents.count()) return false;
  for (const String &g : item.contents[0].groups)
    if (Equal(g, group)) return true;
  return false;
}

// The index read by the older forms becomes the choice, and its preset the accepted list.
void ApplyTemplateIndex(Storage &s, Int index) {
  // A negative index is kept as read and leaves the accepted list alone. With 3 presets an index
  // of 7 ends up as 2, because setTemplate clamps it.
  s.templateIndex = index;
  if (index >= 0 && s.templates.count()) s.setTemplate(index);
}

// The older presets: a count, then each name and resource list, no version or tag.
Bool GetOldTemplates(File &f, Storage &s, Bool reversed) {
  s.templates.clear();
  UInt n = 0;
  f.getUInt(n);
  if (!f.ok || !CountFits(f, n, 1 + 4)) return false;
  s.templates.setNum(Int(n));
  for (Int k = 0; k < Int(n) && f.ok; ++k) {
    // Reversed with n = 3, the first record read goes to slot 2 and the last to slot 0.
    StorageTemplate &t = s.templates[reversed ? Int(n) - 1 - k : k];
    f.getStr(t.name);
    GetTexts(f, t.resources);
  }
  if (!f.ok) s.templates.clear();
  return f.ok;
}

Bool GetTemplates(File &f, Storage &s) {
  s.templates.clear();
  UInt n = 0;
  f.getUInt(n);
  if (!f.ok || !CountFits(f, n, LeastTemplate)) return false;
  for (UInt i = 0; i < n; ++i)
    if (!s.templates.New().load(f) || !f.ok) {
      s.templates.clear();
      return false;
    }
  return true;
}

Bool GetItems(File &f, Storage &s, Bool old_form) {
  s.items.clear();
  UInt n = 0;
  f.getUInt(n);
  if (!f.ok || !CountFits(f, n, old_form ? LeastOldItem : LeastItem)) return false;
  for (UInt i = 0; i < n; ++i) {
    Item &item = s.items.New();
    if (!(old_form ? item.loadData(f) : item.load(f)) || !f.ok) {
      s.items.clear();
      return false;
    }
  }
  return true;
}

void GetHead(File &f, Storage &s) {
  Get(f, s.partKind);
  Get(f, s.priority);
  Get(f, s.maxStacks);
  Get(f, s.stackLimit);
  GetTexts(f, s.accepted);
  GetTexts(f, s.allowed);
}
}  // namespace

Bool StorageTemplate::save(File &f) const {
  Put(f, Int(1));
  f.putStr(name);
  PutImageId(f, icon);
  PutTexts(f, resources);
  f.putStr(TemplateTag);
  return f.ok;
}

Bool StorageTemplate::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version == 1) {
    f.getStr(name);
    GetImageId(f, icon);
    GetTexts(f, resources);
  }
  return ReadEndTag(f, TemplateTag);
}

Bool Storage::canAccept(const String &resource, Int amount) {
  if (priority == 0) return false;
  const Int free = freeStacks();
  if (free < 0) return false;
  if (free == 0) {
    Item *stack = findStack(resource);
    // A stack of 7 under a limit of 10 takes 3 more but not 4. The stack asked is the one putItem
    // would grow, and Long keeps the sum from overflowing.
    if (!stack || Long(stack->value) + amount > stackLimit) return false;
  }
  for (const String &key : accepted)
    if (Equal(key, resource)) return true;
  return false;
}

Item *Storage::findStack(const String &resource) {
  for (Int i = items.count() - 1; i >= 0; --i)
    if (IsStackOf(items[i], resource)) return &items[i];
  return nullptr;
}

Item *Storage::putItem(const Item &item) {
  if (item.kind != ITEM_RESOURCE) return nullptr;
  const String resource = item.contents.count() ? item.contents[0].key : String();
  if (Item *stack = findStack(resource))
    if (Long(stack->value) + item.value <= stackLimit) {
      stack->value += item.value;
      return stack;
    }
  return &(items.New() = item);
}

Item *Storage::putResource(const String &resource, Int amount, Int quality, GameObject *holder) {
  Item item;
  item.makeResource(resource, amount, quality);
  Item *stack = putItem(item);
  if (stack && holder) stack->holder.set(holder);
  return stack;
}

Item &Storage::addResource(const String &resource, Int amount, Int quality, GameObject *holder) {
  Item &item = items.New();
  item.makeResource(resource, amount, quality);
  if (holder) item.holder.set(holder);
  return item;
}

Int Storage::take(Item &item, Int amount) {
  // Read before the subtraction because the item may be gone by the return: 8 asked of 5 leaves
  // -3, removes the item and gives 5, while 3 asked of 5 leaves 2 and gives 3.
  const Int had = item.value;
  item.value -= amount;
  if (item.value <= 0 && items.validIndex(&item) >= 0) items.removeElement(&item, true);
  return had < amount ? had : amount;
}

Int Storage::totalCount() const {
  Int n = 0;
  for (Int i = 0; i < items.count(); ++i) n += items[i].value;
  return n;
}

Int Storage::amountOf(const String &resource) {
  Int n = 0;
  for (Int i = items.count() - 1; i >= 0; --i)
    if (IsStackOf(items[i], resource)) n += items[i].value;
  return n;
}

Int Storage::amountOfGroup(const String &group) const {
  Int n = 0;
  for (Int i = 0; i < items.count(); ++i)
    if (PackInGroup(items[i], group)) n += items[i].value;
  return n;
}

void Storage::removeGroup(const String &group) {
  // From the end, so that a removal does not shift the items still to be visited.
  for (Int i = items.count() - 1; i >= 0; --i)
    if (PackInGroup(items[i], group)) items.remove(i, true);
}

Item *Storage::findReservedDish(const String &dish, const Character &character) {
  for (Int i = items.count() - 1; i >= 0; --i) {
    Item &item = items[i];
    if (item.isDishOf(dish) && item.dish.reservedBy.get() == &character) return &item;
  }
  return nullptr;
}

Bool Storage::save(File &f) const {
  Put(f, Int(3));
  Put(f, partKind);
  Put(f, priority);
  Put(f, maxStacks);
  Put(f, stackLimit);
  PutTexts(f, accepted);
  PutTexts(f, allowed);
  f.putUInt(UInt(templates.count()));
  for (Int i = 0; i < templates.count(); ++i) templates[i].save(f);
  Put(f, templateIndex);
  f.putUInt(UInt(items.count()));
  Bool written = true;
  for (Int i = 0; i < items.count() && written; ++i) written = items[i].save(f);
  f.putStr(StorageTag);
  return written && f.ok;
}

Bool Storage::load(File &f) {
  Int version = -1;
  Get(f, version);
  Bool parts = true;
  if (version >= 1 && version <= 3) {
    GetHead(f, *this);
    Int index = -1;
    if (version == 1) {
      parts = GetOldTemplates(f, *this, false);
      Get(f, index);
      ApplyTemplateIndex(*this, index);
      // GetItems stands left of && so that it runs even after the presets failed; the other way
      // round, the items from before the load would stay in the list.
      parts = GetItems(f, *this, true) && parts;
    } else {
      parts = GetTemplates(f, *this);
      Get(f, index);
      // Version 2 has the newer presets but the older items, and its index still replaces the
      // accepted list.
      if (version == 2) {
        ApplyTemplateIndex(*this, index);
      } else if (f.ok) {
        // The accepted list is stored as chosen; the index only names the preset.
        templateIndex = index;
      }
      parts = GetItems(f, *this, version == 2) && parts;
    }
    if (!f.ok) items.clear();
  }
  return ReadEndTag(f, StorageTag) && parts;
}

Bool Storage::loadInline(File &f) {
  GetHead(f, *this);
  Int index = -1;
  Get(f, index);
  // The index comes before the presets in this form, so it is applied to those the storage already
  // has. With none, just templateIndex is set and the accepted list stays as read.
  if (f.ok) ApplyTemplateIndex(*this, index);
  GetOldTemplates(f, *this, true);
  GetItems(f, *this, true);
  return true;
}
