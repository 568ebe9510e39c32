/*
 * Builds, saves and loads lists of duties. Each group's table goes through Fill, which appends
 * entries numbered from 1, and fillGroupDuties picks the table by the group's name. SaveDuties and
 * LoadDuties handle the count and leave each record to DutyEntry, whose save and load must keep
 * the same field order.
 */
#include "game/characters/duty.h"

#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
// Saved records end with this exact text and load checks for it, so another spelling would make
// existing saves fail.
const Char Tag[] = u"Diuty";
// The least a record can take: four bytes of version and the tag's text, as when load skips the
// fields of an unknown version.
constexpr Int LeastDuty = 4 + LeastText;

struct Row {
  const Char *name;
  Int code;
};
template <Int N> void Fill(Memx<DutyEntry> &list, const Row (&rows)[N]) {
  // The order restarts at 1 on each call and the list is not cleared, so filling it twice doubles
  // the duties. In the cook's table "crafting" has index 2 and gets order 3 and code 10.
  for (Int i = 0; i < N; ++i) list.New().set(rows[i].name, i + 1, rows[i].code);
}
}  // namespace

Bool DutyEntry::save(File &f) const {
  const Int version = 2;
  Put(f, version);
  f.putStr(name);
  Put(f, order);
  for (const Int &s : slots) Put(f, s);
  Put(f, dutyCode);
  f.putStr(Tag);
  return f.ok;
}

Bool DutyEntry::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && (version == 1 || version == 2)) {
    f.getStr(name);
    Get(f, order);
    for (Int &s : slots) Get(f, s);
    Get(f, dutyCode);
  }
  return ReadEndTag(f, Tag);
}

void fillCookDuties(Memx<DutyEntry> &list) {
  static const Row rows[] = {{u"break", 0}, {u"cooking", 11}, {u"crafting", 10}, {u"kitchen", 8}, {u"innkeep", 18}};
  Fill(list, rows);
}
void fillGuardDuties(Memx<DutyEntry> &list) {
  static const Row rows[] = {{u"break", 0}, {u"watch", 12}, {u"patrol", 14}, {u"carring", 2}, {u"gossip", 9}};
  Fill(list, rows);
}
void fillInnkeeperDuties(Memx<DutyEntry> &list) {
  static const Row rows[] = {{u"break", 0},   {u"carring", 2}, {u"waitres", 7}, {u"cleaning", 1},
                             {u"kitchen", 8}, {u"innkeep", 18}, {u"gossip", 9}};
  Fill(list, rows);
}
void fillLaborerDuties(Memx<DutyEntry> &list) {
  static const Row rows[] = {{u"break", 0},    {u"carring", 2}, {u"carpentry", 3}, {u"ferming", 4},
                             {u"cleaning", 1}, {u"kitchen", 8}, {u"labor", 5}};
  Fill(list, rows);
}
void fillServantDuties(Memx<DutyEntry> &list) {
  static const Row rows[] = {{u"break", 0},  {u"cleaning", 1}, {u"waitres", 7},
                             {u"roomService", 6}, {u"gossip", 9}, {u"innkeep", 18}};
  Fill(list, rows);
}
void fillCrupierDuties(Memx<DutyEntry> &list) {
  static const Row rows[] = {{u"break", 0},      {u"gamble", 15}, {u"gossip", 9},
                             {u"entertain", 17}, {u"thief", 16},  {u"watch", 12}};
  Fill(list, rows);
}

void fillGroupDuties(const String &group, Memx<DutyEntry> &list) {
  if (Equal(group, u"cook")) fillCookDuties(list);
  if (Equal(group, u"guard")) fillGuardDuties(list);
  if (Equal(group, u"innkeeper")) fillInnkeeperDuties(list);
  if (Equal(group, u"laborer")) fillLaborerDuties(list);
  if (Equal(group, u"servant")) fillServantDuties(list);
  if (Equal(group, u"crupier")) fillCrupierDuties(list);
}

Bool SaveDuties(File &f, const Memx<DutyEntry> &list) {
  f.putUInt(UInt(list.count()));
  for (Int i = 0; i < list.count(); ++i)
    if (!list[i].save(f)) return false;
  return f.ok;
}

Bool LoadDuties(File &f, Memx<DutyEntry> &list) {
  UInt count = 0;
  f.getUInt(count);
  if (!CountFits(f, Long(count), LeastDuty)) {
    // The failure stays on the file for whoever reads on; the list still has its old entries at
    // this point.
    f.ok = false;
    LogWarning(String(u"Loading failed at data: ") + Tag);
    return false;
  }
  list.clear();
  for (UInt i = 0; i < count; ++i)
    if (!list.New().load(f)) {
      list.clear();
      return false;
    }
  // With a count of zero the loop never runs, so this test is what catches a file that has already
  // failed.
  if (f.ok) return true;
  list.clear();
  return false;
}
