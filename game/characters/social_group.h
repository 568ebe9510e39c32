#pragma once
// A guest group: how its members look, what they carry and need, how they react to the tavern and
// the player's standing with them.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "game/characters/outfit.h"
#include "game/base/weighted_choice.h"
#include "game/base/varible.h"

class Guest;
class Location;
struct ListElm;
struct Resident;

// How much a group's members care about one matter of the tavern.
struct LikeBase {
  Ko::String key;  // opinion key
  Ko::Byte active = 1;
  Ko::Byte flag = 1;
  Ko::Flt value = 0;         // satisfaction change of an impression formed from it
  Ko::Flt indifference = 0;  // percent chance that a member ignores the matter
  Varible data;

  LikeBase &set(Ko::Flt indifference, Ko::Flt value, Ko::Byte flag);
  // Version 1 and the end tag "LikeBase"; the owner writes the key before it. Other versions
  // read only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

struct SocialGroup {
  Ko::String key;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String title;  // language text of "gui." + key
  Ko::CacheRef<Ko::Image> favorIcon;  // the picture of its favour, where a window shows one
  Ko::Flt popularity = 10;
  Ko::Flt favor = 10;
  Ko::Flt favorShare = 0;  // percent of the ordinary groups' total favor
  Ko::Int visits = 0;
  Ko::Int budgetMin = 0, budgetMax = 0;  // a new guest's gold
  Ko::Byte locked = 0;
  Ko::Byte special = 0;  // a scripted-only group
  Ko::Byte reservedFlag = 0;
  Ko::Flt tipFactor = 1;
  Ko::Flt maleShare = 0.65f;
  Ko::Memc<Ko::UID> maleHeads, femaleHeads;
  Ko::Memc<Outfit> maleOutfits, femaleOutfits;
  // The built-in bodies come with the content's asset ids; until then the zero id.
  Ko::UID maleBody, femaleBody;
  Ko::CacheRef<Ko::Image> reservedImage1, reservedImage2;
  Ko::Memc<Ko::String> members;  // resident keys
  Ko::Memc<WeightedName> needs;  // arrival needs with their weights
  Ko::Map<Ko::String, LikeBase> likes;

  SocialGroup();
  // The built-in bodies and heads, the key and the title that follows it.
  void setKey(const Ko::String &key);
  // The language text of "gui." + key, kept in title.
  Ko::String makeTitle();
  // 0 for a matter the group does not know.
  Ko::Flt likeIndifference(const Ko::String &opinion) const;
  Ko::Int likeValue(const Ko::String &opinion) const;
  // A random member of the scenario's residents that can visit; null when none can.
  Resident *pickMember() const;
  // A new guest's gold in the budget; then its first needs, or for a notice-board visitor the
  // notice board one time in four.
  void initGuest(Guest &guest, Ko::Bool noticeBoard);
  // count needs (1 to 6 when 0 or less) drawn by weight, with replacement, among the group's
  // needs that are active, each weight times the tavern's factor for it.
  void rollInitialNeeds(Guest &guest, Ko::Int count);
  // The icon, title and key into the row; false without a group.
  static Ko::Bool toListElement(ListElm &row, const SocialGroup *group);

  // Version 9 and the end tag "SocialGroup"; the load reads versions 0 to 9. Only the end tag
  // decides a load, except a count the bytes left cannot hold, which fails before allocating.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// Arrival options (group index in the map, popularity x favor) of every group that is not locked,
// nor special when asked, from the last group to the first.
void socialGroupWeights(Ko::Memc<WeightedOption> &options, Ko::Bool leaveOutSpecial);
// Each group's favor in percent of the favor of the groups neither special nor locked.
void updateFavorShares();
// The designers' groups, built into the scenario's map after emptying it.
void createSocialGroups();
void createSocialGroups(Ko::Map<Ko::String, SocialGroup> &groups);
// A scripted change of a group's favor, kept in 1..100: when it stays inside, the other open
// ordinary groups share the opposite change. Special and unknown groups change nothing.
void changeFavor(const Ko::String &group, Ko::Flt amount);
// The angle (degrees) of a group's entry around a place on the world map: the place's count over
// the total the map counted, times 45; the group itself does not enter it. 0 for a total of 0.
Ko::Flt locationGroupAngle(const SocialGroup &group, const Location &location, Ko::Flt total);
void installSocialGroupHooks();
