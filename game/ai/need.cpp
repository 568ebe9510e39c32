/*
 * Turns a fixed table of need kinds into a catalogue keyed by name, tracks which kinds the fame
 * has unlocked, and runs the needs that characters carry. A need copies its text and icon from the
 * catalogue entry and keeps a pointer to it, through which the lock and the action key are read.
 * The catalogue must therefore be built before needs are made or loaded, since both look their
 * entry up by key. Records are versioned and end in a tag that shows whether the reading stayed in
 * step.
 */
#include "game/ai/need.h"

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/record_io.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/content/list_elm.h"
#include "game/base/notifications.h"
#include "game/objects/object_traits.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

// Needs hold raw pointers to these entries, so removing one would leave every need of that kind
// with a dangling base.
Map<String, NeedBase> needCatalogue;

namespace {
const Char NeedTag[] = u"Need";

struct NeedRow {
  const Char *key;
  const Char *textKey;
  const Char *actionKey;
  // Ten times the fame threshold that define stores: 3.5 becomes 0.35, 112 becomes 11.2.
  Flt value;
  Bool locked;
  UID icon;
};

namespace Icon = AssetIds::Image;
// The array size is fixed by NeedKindCount: an extra row does not compile, while a missing one
// would leave a zeroed row with a null key for buildNeedCatalogue to read.
const NeedRow NeedRows[NeedKindCount] = {
    {u"Drink", u"gui.NeedsDrink"_tk, u"guestTakeOrder", 0, false, Icon::need_Drink},
    {u"Eat", u"gui.NeedsEat"_tk, u"guestTakeOrder", 3.5f, false, Icon::need_Eat},
    {u"Sleep", u"gui.NeedsSleep"_tk, u"guestFindCounter", 12, false, Icon::need_Sleep},
    {u"SleepTenant", u"gui.NeedsSleepTenant"_tk, u"guestSleep", 112, false, Icon::need_Sleep},
    {u"Toilet", u"gui.NeedsToilet"_tk, u"guestToilet", 10, false, Icon::need_Toilet},
    {u"Smoke", u"gui.NeedsSmoke"_tk, u"guestSmoke", 14, false, Icon::need_Smoke},
    {u"Arson", u"gui.NeedsArson"_tk, u"Arson", 35, true, Icon::need_Arson},
    {u"Fight", u"gui.NeedsFight"_tk, u"guestFussUp", 17, false, Icon::need_Fight},
    {u"Gamble", u"gui.NeedsGamble"_tk, u"guestFindGamble", 22, false, Icon::need_Gamble},
    {u"Bath", u"gui.NeedsBath"_tk, u"guestFindCounter", 36, false, Icon::need_Bath},
    {u"Drunk", u"gui.NeedsDrunk"_tk, u"guestTakeOrder", 46, false, Icon::need_Drunk},
    {u"Dance", u"gui.NeedsDance"_tk, u"guestDance", 65, false, Icon::need_Dance},
    {u"Fun", u"gui.NeedsFun"_tk, u"guestGame", 46, false, Icon::need_Gamble},
    {u"Love", u"gui.NeedsLove"_tk, u"guestGetMassage", 64, false, Icon::need_Love},
    {u"Steal", u"gui.NeedsSteal"_tk, u"Steal", 25, false, Icon::need_Steal},
    {u"Talk", u"gui.NeedsTalk"_tk, u"guestTalkWithSb", 46, false, Icon::need_Talk},
    {u"TalkTenant", u"gui.NeedsTalkTenant"_tk, u"tenantChatWithGuests", 146, false, Icon::need_Talk},
    {u"Mirror", u"gui.NeedsMirror"_tk, u"guestMirror", 65, true, Icon::need_Mirror},
    {u"Performance", u"gui.NeedsPerformance"_tk, u"performance", 45, true, Icon::need_Performance},
    {u"Train", u"gui.NeedsTrain"_tk, u"train", 34, true, Icon::need_Fight},
};

// The stream state is tested first, so after a failed read no tag is read and the result is false.
Bool EndTag(File &f, const Char *tag) {
  if (f.ok && f.getStrEqual(tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}
}  // namespace

// Overwrites the lock but leaves notUnlocked alone, so the catalogue can be built again without
// undoing what the fame has unlocked.
void NeedBase::define(Bool lock, const String &action_key, const UID &icon_id, Flt value, const String &name_text) {
  actionKey = action_key;
  SetStoredImage(icon, icon_id);
  threshold = value * 0.1f;
  text = name_text;
  locked = lock;
}

// Order and size must match loadFlags, and the two bytes are also counted in the least entry size
// that loadNeedFlags checks against.
void NeedBase::saveFlags(File &f) const {
  Put(f, notUnlocked);
  Put(f, locked);
}

void NeedBase::loadFlags(File &f) {
  Get(f, notUnlocked);
  Get(f, locked);
}

void buildNeedCatalogue() {
  for (const NeedRow &row : NeedRows) {
    NeedBase &entry = *needCatalogue.getOrCreate(String(row.key));
    entry.key = row.key;
    entry.define(row.locked, String(row.actionKey), row.icon, row.value, langTexts.get(String(row.textKey), false));
  }
}

void unlockNeeds(Flt fame) {
  for (Int i = needCatalogue.count() - 1; i >= 0; --i) {
    NeedBase &entry = needCatalogue[i];
    // The comparison is strict: a threshold of 1.2 unlocks at a fame of 1.3, not at 1.2. Entries
    // already unlocked are skipped, so each is announced once.
    if (!entry.notUnlocked || !(entry.threshold < fame)) continue;
    entry.notUnlocked = 0;
    // A kind with threshold 0, such as Drink, unlocks silently as soon as the fame is above 0.
    if (entry.threshold > 0)
      postPanelLine(langTexts.getWithName(entry.text, String(u"notes.newNeed"_tk)), entry.icon, 0,
                    NotificationKind::Plain, nullptr);
  }
}

void saveNeedFlags(File &f) {
  Put(f, Int(needCatalogue.count()));
  for (Int i = 0; i < needCatalogue.count(); ++i) {
    f.putStr(needCatalogue.key(i));
    needCatalogue[i].saveFlags(f);
  }
}

Bool loadNeedFlags(File &f) {
  Int n = -1;
  Get(f, n);
  // A key and two flags take three bytes at least.
  if (!CountFits(f, n, LeastText + 2)) return false;
  // Entries stay where they are, as characters' needs point at them; they start over as new.
  for (Int i = 0; i < needCatalogue.count(); ++i) {
    needCatalogue[i].notUnlocked = 1;
    needCatalogue[i].locked = 0;
  }
  for (Int i = 0; i < n && f.ok; ++i) {
    String key = f.getStr();
    if (!f.ok) break;
    // A key that the table lacks still gets an entry with its flags, but no action, text or icon.
    NeedBase &entry = *needCatalogue.getOrCreate(key);
    entry.key = key;
    entry.loadFlags(f);
  }
  // Runs even after a failed read, so the table's kinds are all defined whatever the result. It
  // also fills in entries that the loop has just created.
  buildNeedCatalogue();
  return f.ok;
}

// For an unknown key the base stays null and the weight keeps its default of 10; isReady then
// returns false.
Need::Need(const String &need_key, Character *) {
  id.makeNew();
  if (NeedBase *entry = needCatalogue.find(need_key)) {
    base = entry;
    weight = Random.randomFloat(5, 20);
    key = entry->key;
    text = entry->text;
    icon = entry->icon;
  } else {
    WriteLogLine(String(u"Incorrect need base"));
  }
}

// Cooling is ended here, when somebody asks, not by a timer. With a start at hour 100 and a length
// of 12, it ends at the first call after hour 112. isAvailable looks only at the lock, so a kind
// that is not yet unlocked can still be ready.
Bool Need::isReady() {
  if (cooling && gameClock.totalHours - Dbl(coolingStart) > Dbl(coolingLength)) cooling = 0;
  return !cooling && !disabled && base && base->isAvailable();
}

// Calling it again while cooling restarts the wait from the current hour.
void Need::startCooling() {
  cooling = 1;
  coolingStart = Flt(gameClock.totalHours);
}

const ActionBase *Need::actionPrototype(const NeedBase *need_base) {
  if (!need_base) return nullptr;
  if (const ActionBase *found = findAction(need_base->actionKey)) return found;
  // Some needs name their action by the kind's own key rather than a registry key.
  for (Int i = 0; i < ActionPrototypeCount; ++i) {
    // The leading :: is needed, as the member of the same name would hide the global function.
    const ActionBase &proto = ::actionPrototype(i);
    if (proto.key.is() && Equal(proto.key, need_base->actionKey)) return &proto;
  }
  return nullptr;
}

Bool Need::toListElement(ListElm &row, const Need *need) {
  if (!need) return false;
  row.image = need->icon;
  row.text = need->text;
  row.colour = need->disabled || need->cooling ? Color(128, 128, 128, 255) : Color(255, 255, 255, 255);
  return true;
}

// The field order must match the version 7 path in load. The base is not written, as the key finds
// it again, nor is coolingLength, so a freshly made need loads with the default length.
Bool Need::save(File &f) const {
  Put(f, Int(7));
  f.put(&id, sizeof(UID));
  f.putStr(text);
  f.putUID(icon.id());
  f.putStr(key);
  Put(f, cooling);
  Put(f, coolingStart);
  Put(f, disabled);
  Put(f, factor1);
  Put(f, factor2);
  Put(f, factor3);
  Put(f, weight);
  f.putStr(NeedTag);
  return f.ok;
}

Bool Need::load(File &f) {
  Int version = -1;
  Get(f, version);
  // An unknown version reads no fields and goes straight to the end tag check.
  if (version >= 1 && version <= 7) {
    if (version == 7)
      id = GetId(f);
    else
      id.makeNew();
    f.getStr(text);
    const UID iconId = f.getUID();
    if (f.ok) SetStoredImage(icon, iconId);
    // Version 1 holds no key, so no entry can be found and the need never becomes ready.
    if (version == 1) {
      Get(f, cooling);
      Get(f, disabled);
      base = nullptr;
      key.clear();
    } else {
      f.getStr(key);
      base = needCatalogue.find(key);
      if (version >= 3) {
        Get(f, cooling);
        Get(f, coolingStart);
      }
      if (version >= 4) {
        Get(f, disabled);
        Get(f, factor1);
      }
      // Version 5 has no factor2, so reading it there would shift factor3 and weight by one field.
      if (version == 5) {
        Get(f, factor3);
        Get(f, weight);
      } else if (version >= 6) {
        Get(f, factor2);
        Get(f, factor3);
        Get(f, weight);
      }
    }
  }
  return EndTag(f, NeedTag);
}

// Weights have fractions: a difference cast to Int would make 5.2 and 5.7 equal, where this gives
// -1.
Int compareNeedWeight(const Need &a, const Need &b) { return a.weight < b.weight ? -1 : a.weight > b.weight ? 1 : 0; }
