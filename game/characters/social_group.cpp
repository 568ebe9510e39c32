/*
 * Holds what a social group does with its data: its bodies and heads, its likes, its versioned
 * record, and the choice of groups and members for visits. A group is set up by setKey or filled
 * by load, which accepts versions 0 to 9, while save writes version 9. The weights and favor
 * shares are worked out over the running scenario's groups, where locked ones get no part. Members
 * are kept as keys and looked up among the scenario's residents only when one is picked.
 */
#include "game/characters/social_group.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"
#include "game/world/location.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char LikeTag[] = u"LikeBase";
const Char GroupTag[] = u"SocialGroup";
// Version, value, indifference, flag and the shortest tag.
constexpr Int LeastLike = 4 + 4 + 4 + 1 + LeastText;
constexpr Int LeastNeed = LeastText + 4;
constexpr Int MaleHeadCount = 10, FemaleHeadCount = 4;

// The built-in heads come with the content's ids; until then the zero id.
void AddBuiltInHeads(SocialGroup &g, Int male, Int female) {
  for (Int i = 0; i < male; ++i) g.maleHeads.add(UID());
  for (Int i = 0; i < female; ++i) g.femaleHeads.add(UID());
}

// A count the bytes left cannot hold fails the stream and logs before anything is allocated.
Bool CountOk(File &f, Long count, Int least) {
  if (CountFits(f, count, least)) return true;
  f.ok = false;
  LogWarning(String(u"Loading failed at data: ") + GroupTag);
  return false;
}

// Appends to the list it is given, so the caller passes an empty one.
Bool LoadMembers(File &f, Memc<String> &members) {
  Int count = 0;
  Get(f, count);
  if (!CountOk(f, count, LeastText)) return false;
  for (Int i = 0; i < count; ++i) f.getStr(members.New());
  return f.ok;
}

Bool LoadHeads(File &f, Memc<UID> &heads) {
  Int count = 0;
  Get(f, count);
  if (!CountOk(f, count, Int(sizeof(UID)))) return false;
  // Cleared only after the count has passed, so an impossible count leaves the heads as they were.
  heads.clear();
  for (Int i = 0; i < count; ++i) heads.add(GetId(f));
  return f.ok;
}

// A list that fails is emptied; the reading goes on.
Bool LoadNeeds(File &f, Memc<WeightedName> &needs) {
  UInt count = 0;
  f.getUInt(count);
  // Only a count that does not fit returns false and stops the group's loading.
  if (!CountOk(f, Long(count), LeastNeed)) return false;
  needs.clear();
  for (UInt i = 0; i < count; ++i) {
    WeightedName &n = needs.New();
    f.getStr(n.name);
    Get(f, n.weight);
  }
  if (!f.ok) needs.clear();
  return true;
}

Bool LoadLikes(File &f, Map<String, LikeBase> &likes) {
  Int count = 0;
  Get(f, count);
  if (!CountOk(f, count, LeastText + LeastLike)) return false;
  for (Int i = 0; i < count && f.ok; ++i) {
    String key = f.getStr();
    if (!f.ok) break;
    LikeBase *like = likes(key);
    // The key is taken from the map entry, as the like's own record does not hold it. Likes
    // already in the map under other keys stay.
    like->key = key;
    like->load(f);  // an entry that fails stays as read
  }
  return true;
}

// Pairs of 4-byte values the old records carried.
void DropPairs(File &f) {
  UInt count = 0;
  f.getUInt(count);
  // The failed stream tells the caller, who gets no result from here.
  if (!CountOk(f, Long(count), 8)) return;
  // The product is formed as a Long, so a large count does not overflow: 3 pairs skip 24 bytes.
  f.getRaw(nullptr, Long(count) * 8);
}

Bool IsSpecialKey(const String &key) {
  for (const Char *k : {u"Gildebones", u"Soldiers", u"SoldiersU", u"SoldiersY", u"SoldiersS", u"Knights", u"Couriers",
                        u"Seers", u"Aviary"})
    if (key == k) return true;
  return false;
}

// The order of the tests matters: Couriers, Seers and Aviary are special keys as well and would
// otherwise get 1.1.
Flt OldMaleShare(const String &key) {
  if (key == u"Couriers" || key == u"Seers") return -0.1f;
  if (key == u"Aviary") return 0.7f;
  return IsSpecialKey(key) ? 1.1f : 0.5f;
}
}  // namespace

// The percentage comes first here, while the record stores the value first. Returning the like
// itself lets calls be chained.
LikeBase &LikeBase::set(Flt indifference_percent, Flt change, Byte flag_value) {
  indifference = indifference_percent;
  value = change;
  flag = flag_value;
  return *this;
}

Bool LikeBase::save(File &f) const {
  const Int version = 1;
  Put(f, version);
  Put(f, value);
  Put(f, indifference);
  Put(f, flag);
  f.putStr(LikeTag);
  return f.ok;
}

Bool LikeBase::load(File &f) {
  Int version = -1;
  Get(f, version);
  // With any other version the fields keep their values and only the end tag is looked for.
  if (f.ok && version == 1) {
    Get(f, value);
    Get(f, indifference);
    Get(f, flag);
  }
  return ReadEndTag(f, LikeTag);
}

SocialGroup::SocialGroup() {
  // Every group has bodies, also one read from a file.
  maleBody = AssetIds::Object::guest_maleBody;
  femaleBody = AssetIds::Object::guest_femaleBody;
}

// Meant for a new group: the heads are added to those already there, not put in their place.
void SocialGroup::setKey(const String &new_key) {
  maleBody = AssetIds::Object::guest_maleBody;
  femaleBody = AssetIds::Object::guest_femaleBody;
  AddBuiltInHeads(*this, MaleHeadCount, FemaleHeadCount);
  key = new_key;
  // Comes after the key is set, because the title is looked up by it: Knights gives the text
  // gui.Knights.
  makeTitle();
}

String SocialGroup::makeTitle() {
  title = langTexts.get(String(u"gui.") + key, false);
  return title;
}

Flt SocialGroup::likeIndifference(const String &opinion) const {
  const LikeBase *like = likes.find(opinion);
  return like ? like->indifference : 0;
}

// The fraction is cut off towards zero, so 2.7 gives 2 and -2.7 gives -2; an opinion the group
// does not have gives 0.
Int SocialGroup::likeValue(const String &opinion) const {
  const LikeBase *like = likes.find(opinion);
  return like ? Int(like->value) : 0;
}

Bool SocialGroup::save(File &f) const {
  const Int version = 9;
  Put(f, version);
  Put(f, Int(members.count()));
  for (Int i = 0; i < members.count(); ++i) f.putStr(members[i]);
  f.putStr(key);
  f.putStr(title);
  // Load reads a string here and drops it, as it does the byte written after reservedFlag; both
  // must be written to keep the later fields in place.
  f.putStr(String());
  Put(f, locked);
  Put(f, reservedFlag);
  Put(f, Byte(0));
  f.putUID(icon.is() ? icon.id() : UID());
  Put(f, favor);
  Put(f, visits);
  Put(f, budgetMin);
  Put(f, budgetMax);
  Put(f, maleShare);
  Put(f, special);
  if (!SaveOutfits(f, maleOutfits) || !SaveOutfits(f, femaleOutfits)) return false;
  for (const Memc<UID> *heads : {&maleHeads, &femaleHeads}) {
    Put(f, Int(heads->count()));
    for (Int i = 0; i < heads->count(); ++i) Put(f, (*heads)[i]);
  }
  f.putUID(reservedImage1.is() ? reservedImage1.id() : UID());
  f.putUID(reservedImage2.is() ? reservedImage2.id() : UID());
  f.putUInt(UInt(needs.count()));
  for (Int i = 0; i < needs.count(); ++i) {
    f.putStr(needs[i].name);
    Put(f, needs[i].weight);
  }
  Put(f, Int(likes.count()));
  for (Int i = 0; i < likes.count(); ++i) {
    f.putStr(likes.key(i));
    if (!likes[i].save(f)) return false;
  }
  // The share of the guests the group brings, which the editor sets.
  Put(f, popularity);
  f.putStr(GroupTag);
  return f.ok;
}

Bool SocialGroup::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (!f.ok) return ReadEndTag(f, GroupTag);
  if (version < 0 || version > 9) return ReadEndTag(f, GroupTag);
  // Counts are checked before the group changes, so a damaged record leaves it as it was.
  Memc<String> read_members;
  if (!LoadMembers(f, read_members)) return false;
  members = read_members;
  f.getStr(key);
  f.getStr(title);
  if (version >= 1) {
    f.getStr();
    Get(f, locked);
    Get(f, reservedFlag);
    Byte dropped = 0;
    Get(f, dropped);
  } else {
    Get(f, locked);
  }
  SetStoredImage(icon, f.getUID());
  Get(f, favor);
  Get(f, visits);
  Get(f, budgetMin);
  Get(f, budgetMax);
  // Bytes that only versions 0 and 2 carried at this point are passed over, so that the next field
  // is read from its own place.
  if (version == 0) f.getRaw(nullptr, 32);
  if (version == 2) f.getRaw(nullptr, 4 + 16 + 4 + 16);
  if (version >= 7) Get(f, maleShare);
  if (version >= 8) Get(f, special);
  if (version >= 3) {
    LoadOutfits(f, maleOutfits);
    LoadOutfits(f, femaleOutfits);
  }
  // From version 5 on the heads are stored. Version 4 gets four built-in ones of each kind, and
  // older records leave the lists alone.
  if (version >= 5) {
    if (!LoadHeads(f, maleHeads) || !LoadHeads(f, femaleHeads)) return false;
  } else if (version == 4) {
    maleHeads.clear();
    femaleHeads.clear();
    AddBuiltInHeads(*this, 4, 4);
  }
  SetStoredImage(reservedImage1, f.getUID());
  SetStoredImage(reservedImage2, f.getUID());
  if (version >= 6) {
    if (!LoadNeeds(f, needs)) return false;
  } else {
    DropPairs(f);
  }
  if (version >= 4 && !LoadLikes(f, likes)) return false;
  if (version >= 9) Get(f, popularity);
  // Version 6 stored neither field and version 7 only the male share, so the rest is derived from
  // the key read above. Aviary in a version 6 record becomes special with a share of 0.7; in
  // version 7 it keeps the share it stored.
  if (version == 6 || version == 7) {
    special = IsSpecialKey(key) ? 1 : 0;
    if (version == 6) maleShare = OldMaleShare(key);
  }
  return ReadEndTag(f, GroupTag);
}

void socialGroupWeights(Memc<WeightedOption> &options, Bool leaveOutSpecial) {
  options.clear();
  ContentMap<SocialGroup> &groups = scenario.socialGroups;
  for (Int i = groups.count() - 1; i >= 0; --i) {
    const SocialGroup &g = groups[i];
    if (g.locked || (leaveOutSpecial && g.special)) continue;
    // The option carries the group's index, so it holds only while the scenario's list is
    // unchanged. A popularity of 2 and a favor of 30 weigh 60.
    options.New().set(i, g.popularity * g.favor);
  }
}

void updateFavorShares() {
  ContentMap<SocialGroup> &groups = scenario.socialGroups;
  Flt total = 0;
  for (Int i = 0; i < groups.count(); ++i)
    if (!groups[i].special && !groups[i].locked) total += groups[i].favor;
  for (Int i = 0; i < groups.count(); ++i) {
    SocialGroup &g = groups[i];
    const Flt share = total != 0 ? g.favor / total * 100 : 0;
    // A negative favor or total could make the share negative, which counts as zero.
    g.favorShare = (share < 0 || g.locked) ? 0 : share;
  }
}

Flt locationGroupAngle(const SocialGroup &, const Location &location, Flt total) {
  // A location holding 3 of a total of 12 gets a quarter of 45, which is 11.25; a total of zero
  // gives 0 instead of a division by it.
  return total != 0 ? Flt(location.spareCount) / total * 45 : 0;
}

// Keys without a resident in the scenario are passed over, and each remaining candidate is equally
// likely. Null means that nobody can come now, so the caller has to test for it.
Resident *SocialGroup::pickMember() const {
  Memc<Resident *> candidates;
  for (Int i = members.count() - 1; i >= 0; --i)
    if (Resident *r = scenario.residents.find(members[i]); r && r->canVisit()) candidates.add(r);
  return candidates.count() ? candidates[Int(Random(UInt(candidates.count())))] : nullptr;
}
