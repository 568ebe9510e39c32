/*
 * Stains are placed at random within a floor cell, faded in by the game clock, and made to trigger
 * a reaction when a character touches them. Both create and load first settle the decal and the
 * size and then call makeTrigger, which derives the physics box from them. Contact reports find
 * the stain again through the pointer stored in its actor. The list of recent contacts is shared
 * by all stains, so stepping from one stain onto another does not get round the pause.
 */
#include "game/objects/stain.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/graphics/material.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_hooks.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
const Char StainTag[] = u"Room";
constexpr Flt HalfTurn = 3.1415927f;

// The decal materials of each kind, one drawn at random.
struct Looks {
  // Only the first count ids are filled, so the random draw must stay below count.
  UID ids[3];
  Int count;
};
const Looks &LooksOf(Int kind) {
  using namespace AssetIds::Material;
  static const Looks looks[StainKinds] = {
      {{stain_mess1, stain_mess2, stain_mess3}, 3}, {{stain_blood1, stain_blood2}, 2},
      {{stain_vomit1, stain_vomit2, stain_vomit3}, 3}, {{stain_lager}, 1},
      {{stain_water}, 1}, {{stain_wine}, 1}};
  // Clamped to the table: -3 gives the looks of kind 0, 9 those of kind 5.
  return looks[kind < 0 ? 0 : kind >= StainKinds ? StainKinds - 1 : kind];
}

// The floor cell's index along one axis: truncated, moved one away from zero, halved.
Int CellIndex(Flt coordinate) {
  // The limit keeps the conversion inside a 32-bit integer with room for the step of one; NaN
  // passes the comparisons and becomes 0 below. Cells are 2 wide around even coordinates: 2.7 goes
  // 2, 3, 1 and -1.5 goes -1, -2, -1, while -0.5 gives 0.
  const Flt limited = coordinate > 2e9f ? 2e9f : coordinate < -2e9f ? -2e9f : coordinate;
  Int t = std::isfinite(limited) ? Int(limited) : 0;
  t = t >= 0 ? t + 1 : t - 1;
  return t / 2;
}

Flt Now() { return Flt(gameClock.timeUnits); }

// When each character last reacted to a stain; only the last few time units matter.
struct Contact {
  UID character;
  Flt time = 0;
};
Memc<Contact> Contacts;

// Within the world: a trigger box there still has its height in floats.
Bool InWorld(const Vec &v) {
  // Below 1e4 neighbouring floats are at most about 0.001 apart, so the box height of 0.07 is not
  // rounded away.
  constexpr Flt Limit = 1e4f;
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && Abs(v.x) < Limit && Abs(v.y) < Limit &&
         Abs(v.z) < Limit;
}
}  // namespace

Stain::Stain() { setId(UID().makeNew()); }

Stain::~Stain() { actor.del(); }

// Returns this very object on success. On null only created and opacity have changed, and no
// trigger box was made.
Stain *Stain::create(Int stainKind, const Matrix &at, Flt minSize) {
  created = Now();
  opacity = 0;
  const Int found = roomIdUnder(at.pos);
  if (found < 0) return nullptr;
  room = found;
  position = at.pos;
  kind = stainKind;
  const Looks &looks = LooksOf(kind);
  CacheRef<Material> look(looks.ids[Random(UInt(looks.count))]);
  decal.material(look.get());

  size = Random.randomFloat(minSize, 1);
  // Size and spread add up to 1, half a cell's width: a stain of size 0.7 moves at most 0.3 from
  // the middle, one of size 1 not at all.
  const Flt spread = 1 - size;
  // The 0.02 inside the index lets a height just under a border count as the upper cell: 0.99
  // becomes 1.01, index 1, and the decal lies at 2.02. The second 0.02 lifts it off the floor.
  Vec centre(2.0f * CellIndex(at.pos.x), 2.0f * CellIndex(at.pos.y + 0.02f) + 0.02f, 2.0f * CellIndex(at.pos.z));
  centre.x += Random.randomFloat(-spread, spread);
  centre.z += Random.randomFloat(-spread, spread);
  Matrix3 orn;
  orn.setDir(Vec(0, -1, 0));
  orn.rotateY(Random.randomFloat(-HalfTurn, HalfTurn));
  orn.scale(Vec(size, 0.1f, size));
  decal.matrix = Matrix(orn, centre);
  makeTrigger();
  return this;
}

void Stain::makeTrigger() {
  const Vec at = decal.matrix.pos;
  // A box the physics can take, however small the stain was drawn.
  const Flt h = Max(size * 0.5f, 0.01f);
  actor.create(Box(at - Vec(h, 0, h), at + Vec(h, 0.07f, h)), 1, nullptr, true);
  // The stored pointer is what onCharacterContact casts back to a Stain.
  actor.obj(this).group(StainGroup).ray(true).collision(true).gravity(false).trigger(true);
}

// The negative opacity stops both the drawing and the reaction, which ask for more than 0; the
// cleaned flag keeps update from fading the stain in again.
void Stain::clean() {
  opacity = -1;
  actor.group(CleanedStainGroup).trigger(false);
  cleaned = 1;
}

Bool Stain::update() {
  if (opacity < 1 && !shown && !cleaned) {
    const Flt t = Now() - created;
    // Created at 10, the stain has opacity 0.25 at 10.25 and is full from 11 on. A clock behind
    // the creation time gives 0.
    opacity = t < 0 ? 0 : t > 1 ? 1 : t;
    if (opacity >= 1) shown = 1;
  }
  return true;
}

void Stain::drawOverlay() {
  if (opacity > 0) decal.drawStatic(opacity);
}

Bool Stain::save(File &f) {
  Int version = 2;
  f.put(&version, 4);
  const UID own = id();
  f.put(&own, 16);
  f.put(&room, 4);
  f.put(&reserved, 4);
  f.put(&size, 4);
  f.put(&created, 4);
  f.put(&position, 12);
  decal.save(f);
  f.put(&opacity, 4);
  f.putStr(StainTag);
  return f.ok;
}

Bool Stain::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  Bool read = f.ok;
  if (read && version >= 0 && version <= 2) {
    // The fields go into locals and are taken over together once all are read and in range; the
    // decal alone is loaded in place. Records before version 2 keep the id made by the
    // constructor.
    UID own = id();
    Int r = -1;
    Flt kept = 0, s = 0, made = 0, o = 0;
    Vec at;
    if (version >= 2) read = f.get(&own, 16);
    read = read && f.get(&r, 4) && f.get(&kept, 4) && f.get(&s, 4);
    if (read && version >= 1) read = f.get(&made, 4);
    read = read && f.get(&at, 12) && decal.load(f) && f.get(&o, 4);
    read = read && std::isfinite(s) && Abs(s) < 1e3f && InWorld(at) && InWorld(decal.matrix.pos);
    if (read) {
      setId(own);
      room = r;
      reserved = kept;
      size = s;
      created = made;
      position = at;
      opacity = o;
      makeTrigger();
    }
  }
  // The tag is compared last, after the fields were taken over, so a false result does not mean an
  // unchanged stain.
  if (!read || !f.ok || !f.getStrEqual(StainTag)) {
    LogWarning(String(u"Loading failed at data: ") + StainTag);
    return false;
  }
  return true;
}

Memc<CentextMenuElem> Stain::menu() {
  Memc<CentextMenuElem> m;
  // The numbers 3 and 6 are the actions that onMenuChoice tests for; they must change together.
  m.New().set(3, CacheRef<Image>(AssetIds::Image::menu_about), langTexts.get(String(u"basic.about"_tk), false),
              Varible(Int(0)));
  m.New().set(6, CacheRef<Image>(AssetIds::Image::menu_clean), langTexts.get(String(u"basic.cleanPriority"_tk), false),
              Varible(Int(1)));
  return m;
}

void Stain::onMenuChoice(CentextMenuElem choice) {
  Room *r = Rooms.find(room);
  if (!r) return;
  if (choice.action == 3) {
    if (objectHooks.openStainCard) objectHooks.openStainCard(*this);
  } else if (choice.action == 6) {
    // Raises every cleaning task of the room, not just one for this stain.
    for (Int i = 0; i < r->tasks.count(); ++i)
      if (Task *task = r->tasks[i].get())
        if (task->prototype && Equal(task->prototype->key, u"cleanStains")) task->urgent = 1;
  }
}

void Stain::onCharacterContact(const ActorInfo &characterInfo, const ActorInfo &stainInfo) {
  Character *character = dynamic_cast<Character *>(characterInfo.obj);
  if (!character) return;
  const Flt now = Now();
  const UID who = character->id();
  // Runs backwards because a removal shifts the later entries. This character's own entry stays,
  // however old, to be reused below.
  for (Int i = Contacts.count() - 1; i >= 0; --i)
    if (Contacts[i].character != who && now - Contacts[i].time > StainReactionPause) Contacts.remove(i, true);
  Int entry = -1;
  for (Int i = 0; i < Contacts.count(); ++i)
    if (Contacts[i].character == who) entry = i;
  // Exactly 3 units still count as paused: after a reaction at 10, the next comes only past 13.
  if (entry >= 0 && !(now - Contacts[entry].time > StainReactionPause)) return;
  Stain *stain = dynamic_cast<Stain *>(stainInfo.obj);
  if (!stain || !(stain->opacity > 0)) return;
  if (StainReaction) StainReaction(*character, *stain);
  else character->onSteppedOnStain(*stain);
  // The index was found before the reaction ran, so a reaction must not add or remove contacts.
  if (entry < 0) {
    Contact &c = Contacts.New();
    c.character = who;
    c.time = now;
  } else {
    Contacts[entry].time = now;
  }
}

// Needed when the clock starts over: an entry with a later time gives a negative difference and
// would silence its character until the clock caught up.
void Stain::forgetContacts() { Contacts.freeAll(); }
