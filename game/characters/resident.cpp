#include "game/characters/resident.h"

#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/frame/game_clock.h"
#include "game/script/game_links.h"

using namespace Ko;

void Resident::setSocialGroup(const String &group) {
  socialGroup = group;
  if (SocialGroup *g = scenario.socialGroups.find(group))
    g->members.add(key);
  else
    LogWarning(String(u"unknow social group"));
}

Bool Resident::canVisit() const {
  return !visiting && !locked && gameClock.totalHours <= Dbl(returnUntil);
}
