/*
 * Makes the built-in special guests as residents of the scenario and brings special guests to the
 * tavern at random intervals. One constant table drives both ways of setting up: a loaded game
 * keeps its stored residents and has its bards' songs renewed, while any other start builds every
 * row. After that, a countdown in game hours chooses among the unlocked kinds and spawns a guest.
 * Drawing a resident by kind goes by the text in Resident::special and leaves out those who are
 * locked or already present.
 */
#include "game/content/special_guests.h"

#include "engine/core/map.h"
#include "engine/math/random.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/status_catalogue.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/game_session.h"
#include "game/base/manifest_ids.h"
#include "game/base/weighted_choice.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

SpecialGuestTimer specialGuestTimer;

namespace {
enum Kind { Bard, Lady, Adventurer, Ghost };

// Factors for the five social groups. The rows fill them by position, so the field order decides
// which group a number belongs to: Hubu Gross's 1.8 is for townfolks.
struct Appeal {
  Flt distressed, travelers, townfolks, outlaws, nobles;
};

struct Song {
  const Char *key;
  const Char *title;  // null: the positive status's name
  Byte locked;
};

// One guest, filled by position. The key names the resident and also forms the asset names of its
// portrait, model, sounds and icons, so changing it changes which assets are looked up.
struct GuestRow {
  const Char *key;
  Kind kind;
  const Char *group;
  const Char *name;
  Bool female;
  Flt stats[5];
  const Char *barkPrefix;  // null: no barks
  Appeal appeal;           // bards and ladies
  Song songs[4];           // bards
};

// The twenty in the order they are made.
const GuestRow Rows[] = {
    {u"HubuGross", Bard, u"Distressed", u"Hubu Gross", false, {7, 1, 3, 6, 8}, u"Hubu", {1.2f, 1.5f, 1.8f, 0.2f, 0.8f},
     {{u"HubuGross1", u"Folk song", 0}, {u"HubuGross2", u"Legend of the Firegriffon", 1}, {u"HubuGross3", nullptr, 1},
      {u"HubuGross4", nullptr, 1}}},
    {u"Bongo", Bard, u"Travelers", u"Golden Vico", false, {4, 5, 5, 7, 4}, u"Bongo", {1.5f, 0.5f, 0.5f, 1.5f, 0.2f},
     {{u"BongoTam1", u"A song about forgiveness", 0}, {u"BongoTam2", u"Travelling chanty", 0}, {u"BongoTam3", nullptr, 1},
      {u"BongoTam4", nullptr, 1}}},
    {u"KingLudo", Bard, u"Townfolks", u"King Ludo", false, {4, 1, 5, 9, 1}, u"Ludo", {1.8f, 0.8f, 1.5f, 1.2f, 0.2f},
     {{u"LudoKing1", u"Hymn of Yorevale", 0}, {u"LudoKing2", nullptr, 1}, {u"LudoKing3", u"Tale about a gingerbread house", 1},
      {u"LudoKing4", nullptr, 1}}},
    {u"Letima", Bard, u"Nobles", u"Letima", true, {4, 5, 5, 8, 2}, u"Letima", {0.2f, 0.8f, 1.2f, 1.5f, 1.8f},
     {{u"Letima1", u"Drinking song", 0}, {u"Letima2", u"Tragic lovers song", 1}, {u"Letima3", nullptr, 1},
      {u"Letima4", nullptr, 1}}},
    // His barks are keyed "Nilessio", his songs "Nillesio".
    {u"Nillesio", Bard, u"Nobles", u"Nillesio", false, {3, 3, 5, 9, 2}, u"Nilessio", {0.8f, 0.2f, 1.5f, 1.2f, 1.5f},
     {{u"Nillesio1", u"Song of Sambrian past", 0}, {u"Nillesio2", u"Song about riches", 1},
      {u"Nillesio3", u"Song about a great feast", 1}, {u"Nillesio4", nullptr, 1}}},
    {u"Winton", Bard, u"Outlaws", u"Winton", false, {2, 7, 7, 7, 2}, u"Winton", {0.8f, 1.8f, 0.2f, 1.5f, 1.2f},
     {{u"Winton1", u"Untermarchian patriotic song", 0}, {u"Winton2", u"Clever thieves song", 1}, {u"Winton3", nullptr, 1},
      {u"Winton4", nullptr, 1}}},
    {u"Kii", Lady, u"Distressed", u"Kii", true, {1, 7, 6, 8, 3}, u"Kii", {1.5f, 0.8f, 1.2f, 0.5f, 1.5f}, {}},
    {u"Iduna", Lady, u"Outlaws", u"Iduna", true, {2, 3, 8, 8, 2}, u"Iduna", {1.5f, 1.5f, 1.2f, 0.8f, 0.2f}, {}},
    {u"Mavia", Lady, u"Travelers", u"Mavia", true, {3, 6, 4, 8, 4}, u"Mavia", {0.2f, 1.5f, 0.8f, 1.5f, 1.2f}, {}},
    {u"Estelle", Lady, u"Travelers", u"Estelle", true, {2, 7, 5, 8, 3}, u"Estelle", {0.5f, 0.8f, 1.5f, 1.2f, 1.5f}, {}},
    {u"Lulu", Lady, u"Nobles", u"Lulu", true, {5, 1, 5, 7, 6}, u"Lulu", {1.8f, 0.2f, 1.2f, 1.5f, 0.8f}, {}},
    {u"Alteu", Lady, u"Townfolks", u"Alteu", false, {4, 5, 7, 6, 1}, u"Alteu", {0.8f, 1.5f, 1.2f, 0.2f, 1.8f}, {}},
    {u"Oberon", Adventurer, u"Nobles", u"Oberon", false, {6, 2, 5, 4, 7}, u"Oberon", {}, {}},
    {u"Kobi", Adventurer, u"Travelers", u"Kobi", false, {5, 7, 4, 4, 6}, u"Kobi", {}, {}},
    {u"Nameless", Adventurer, u"Outlaws", u"Nameless", false, {4, 6, 7, 3, 5}, u"Nameless", {}, {}},
    {u"Gala", Adventurer, u"Travelers", u"Gala", true, {7, 5, 5, 5, 7}, u"Gala", {}, {}},
    {u"Lilith", Adventurer, u"Townfolks", u"Lilith", true, {4, 8, 6, 4, 4}, u"Lilith", {}, {}},
    {u"Vermelha", Adventurer, u"Distressed", u"Vermelha", true, {3, 4, 9, 3, 5}, u"Vermelha", {}, {}},
    {u"ghost", Ghost, u"Distressed", u"Aghar", true, {6, 9, 7, 5, 9}, nullptr, {}, {}},
    {u"ghost2", Ghost, u"Distressed", u"Lady Shrik", true, {6, 9, 7, 5, 9}, nullptr, {}, {}},
};

// Indexed by Kind, so the order of both must agree. The null for Ghost is not read, as Build skips
// it.
const Char *const KindNames[] = {u"bard", u"lady", u"adventurer", nullptr};

// Appends without looking for duplicates, so the caller empties the list first. The icon is the
// last part of an asset name: "beds" gives "requirement.beds".
void AddRequirement(Resident &r, Int kind, const String &name, const Char *icon) {
  Requirement &q = r.requirements.New();
  q.kind = kind;
  q.name = name;
  q.icon = manifestId("Image", String(u"requirement.") + icon);
  q.value = 0;
  q.text.clear();
}

void SetAppeal(Map<String, Flt32> &map, const Appeal &a) {
  const struct {
    const Char *key;
    Flt value;
  } entries[] = {{u"distressed", a.distressed}, {u"travelers", a.travelers}, {u"townfolks", a.townfolks},
                 {u"outlaws", a.outlaws}, {u"nobles", a.nobles}};
  for (const auto &e : entries) {
    Flt32 &v = *map.getOrCreate(e.key);
    v.name = e.key;
    v.value = e.value;
  }
}

// Rebuilds the bard's songs from the row. The old list is copied first, because it is emptied
// before the new songs are matched against it by key.
void SetSongs(Resident &r, const GuestRow &row) {
  BardRepertoire &b = r.bardRepertoire;
  b.currentSong.clear();
  // A song the bard knew already (a loaded save's) keeps its id, so the save of a load holds the
  // same songs.
  Memc<BardSong> known;
  for (Int i = 0; i < b.songs.count(); ++i) known.add(b.songs[i]);
  b.songs.clear();
  for (const Song &s : row.songs) {
    BardSong &song = b.songs.New();
    if (s.title) song.set(s.key, s.title, 0.6f, String(), s.locked);
    else song.setFromStatus(s.key, 0.6f, String(), s.locked);
    for (Int i = 0; i < known.count(); ++i)
      if (Equal(known[i].key, song.key, true)) {
        song.id = known[i].id;
        break;
      }
  }
  b.extraA = manifestId("Sound", String(u"bard.") + row.key + u".music");
  b.extraB = manifestId("Sound", String(u"bard.") + row.key + u".music2");
}

// Makes or updates the resident of one row. Barks and requirements are emptied before they are
// refilled, so a second build does not double them. Some fields are written only for certain rows,
// such as locked for ghosts and isMale for female guests; elsewhere the record keeps what it held.
void Build(const GuestRow &row) {
  Resident &r = *scenario.residents.getOrCreate(row.key);
  r.key = row.key;
  if (row.kind != Ghost) r.special = KindNames[row.kind];
  r.socialGroup = row.group;
  r.name = row.name;
  r.tenant = 1;
  if (row.kind == Ghost) r.locked = 0;
  if (row.kind != Ghost) r.portrait = CacheRef<Image>(manifestId("Image", String(u"portrait.special.") + row.key));
  r.customModel = manifestId("Object", String(u"character.special.") + row.key);
  r.barks.clear();
  // The prefix and a number form five keys: "Hubu" gives "Hubu1" to "Hubu5".
  if (row.barkPrefix)
    for (Int i = 1; i <= 5; ++i) r.barks.New() = String(row.barkPrefix) + String(i);
  r.requirements.clear();
  switch (row.kind) {
    case Bard:
      AddRequirement(r, 0, u"beds", u"beds");
      AddRequirement(r, 0, u"potty", u"potty");
      AddRequirement(r, 0, u"desks", u"desks");
      if (Equal(row.key, u"Bongo", true)) AddRequirement(r, 5, String(16), u"cleanliness");
      if (Equal(row.key, u"KingLudo", true)) AddRequirement(r, 5, r.socialGroup, u"cleanliness");
      if (Equal(row.key, u"Winton", true)) AddRequirement(r, 1, u"deer head2", u"object");
      break;
    case Lady:
      AddRequirement(r, 0, u"vedetaBeds", u"vedetaBeds");
      AddRequirement(r, 0, u"dressers", u"dressers");
      AddRequirement(r, 0, u"changingScreens", u"changingScreens");
      break;
    // Adventurers and ghosts share this branch.
    default:
      AddRequirement(r, 0, u"beds", u"beds");
      AddRequirement(r, 0, u"Chests", u"Chests");
  }
  FavoriteFood &s = r.stats;
  s.stat1 = row.stats[0];
  s.stat2 = row.stats[1];
  s.stat3 = row.stats[2];
  s.stat4 = row.stats[3];
  s.stat5 = row.stats[4];
  // The row decides this and not the kind: Alteu is of kind Lady, yet the row's female is false.
  if (row.female) r.isMale = 0;
  // The appeal goes to a different map for each kind: a bard's to the repertoire, a lady's to the
  // hostess factors. Adventurers and ghosts have empty appeals, which are not read.
  if (row.kind == Bard) {
    BardRepertoire &b = r.bardRepertoire;
    b.repertoireId = manifestId("Object", String(u"bard.") + row.key);
    if (Equal(row.key, u"Bongo", true) || Equal(row.key, u"KingLudo", true) || Equal(row.key, u"Letima", true)) b.flag = true;
    SetSongs(r, row);
    SetAppeal(b.values, row.appeal);
  } else if (row.kind == Lady) {
    SetAppeal(r.hostess.groupFactors, row.appeal);
    r.hostess.menuIconA = manifestId("Image", String(u"lady.") + row.key + u".a");
    r.hostess.menuIconB = manifestId("Image", String(u"lady.") + row.key + u".b");
  }
}

// Compares addresses, not keys, which works because the residents table keeps its records in place
// while others are added.
Bool Present(const Resident &r) {
  for (Int i = 0; i < Guests.count(); ++i)
    if (Guests[i].validResident() == &r) return true;
  return false;
}

}  // namespace

// The starter is recognised by its address. A full build during a load would overwrite stored
// values of the residents, such as the lock of a ghost.
void SetUpSpecialResidents() {
  if (&currentStarter() == &initializerLoad) refreshBardSongs();
  else buildSpecialGuests();
}

void buildSpecialGuests() {
  for (const GuestRow &row : Rows) Build(row);
}

void refreshBardSongs() {
  for (const GuestRow &row : Rows) {
    if (row.kind != Bard) continue;
    // Uses find and not getOrCreate, so a bard that the loaded scenario lacks is not added.
    Resident *r = scenario.residents.find(row.key);
    if (!r) continue;
    SetSongs(*r, row);
    if (Equal(row.key, u"Letima", true)) r->isMale = 0;
  }
}

String &pickSpecialGuestKey(String &result, const String &kind) {
  // The result is emptied before kind is read, so the two must not be the same string. An empty
  // result tells the caller that nobody was available.
  result.clear();
  // An empty kind would match every ordinary resident and the ghosts, which come only by key.
  if (!kind.is()) return result;
  Memc<Varible> candidates;
  for (Int i = scenario.residents.count() - 1; i >= 0; --i) {
    const Resident &r = scenario.residents[i];
    if (!Equal(r.special, kind) || r.locked || Present(r)) continue;
    Varible &v = candidates.New();
    v.name = scenario.residents.key(i);
    // Every candidate weighs the same, so each of three has one chance in three.
    v.set(10.0f);
  }
  if (candidates.count()) result = WeightedChoice::pickVariableName(candidates);
  return result;
}

namespace {
// Two draws of 12 to 60 add up to 24 to 120 hours before the factor. Draws of 20 and 40 with a
// factor of 0.5 give 30 hours.
Flt ArrivalInterval() {
  return (Random.randomFloat(12, 60) + Random.randomFloat(12, 60)) * tavernState.specialGuestIntervalFactor;
}
}  // namespace

void SpecialGuestTimer::restart() { arrivalIn = ArrivalInterval(); }

void SpecialGuestTimer::update() {
  arrivalIn -= gameClock.frameHours;
  if (arrivalIn >= 0) return;
  // The restart comes before the check for unlocked kinds, so an arrival with nothing unlocked is
  // dropped and the next one waits for a new interval, instead of being tried again at every
  // update.
  restartCountdown(arrivalIn, ArrivalInterval());
  const Memc<String> &kinds = tavernState.unlockedSpecialGuests;
  if (!kinds.count()) return;
  Portal *entrance = randomSpawnPortal();
  // The check above keeps the count from being zero here. A kind listed twice would be drawn twice
  // as often.
  const String &kind = kinds[Int(Random(UInt(kinds.count())))];
  spawnSpecialGuest(entrance, kind);
}

void installSpecialGuestHooks() {
  // Draws the first interval, so that the countdown does not run from its initial value.
  specialGuestTimer.restart();
}
