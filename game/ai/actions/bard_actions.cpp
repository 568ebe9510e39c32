// A bard claims a podium, plays its music and sings its song line by line while the room cheers,
// tips and catches the song's mood; "endPerformance" hands it back to its state afterwards.
#include "game/ai/actions/bard_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/status_catalogue.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/weighted_choice.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The physics group of a bard on its podium.
constexpr Byte PerformingGroup = 9;

Vec PosOf(const TulObject &object) { return object.pos(); }

// Null for an owner that is no guest, or a guest without a valid resident. Callers test it first,
// since music and repertoire live on the resident and not on the character.
Resident *ResidentOf(Character &owner) {
  Guest *guest = asGuest(&owner);
  return guest ? guest->validResident() : nullptr;
}

void SwitchState(Character &owner, const Char *state) {
  owner.ai.state.switchTo(String(state), false);
}

void StopMusic(Character &owner) {
  if (Resident *r = ResidentOf(owner)) r->music.stop();
}

// A bard that did not get to play leaves the podium to the one that owns it.
void Leave(GameObject *object, const Character &owner) {
  if (!object) return;
  // The walk runs backwards because a removal changes what stands at the later indexes. It also
  // takes out an owner that was entered more than once.
  for (Int i = object->users.count() - 1; i >= 0; --i)
    if (object->users[i].get() == &owner) object->users.remove(i, true);
}
void LeavePodium(Action &action) {
  Character &owner = *action.owner.get();
  // The used object and the action's target can be the same podium, and either link can be empty,
  // so both are tried; Leave does nothing on null and finds nothing the second time.
  Leave(owner.usedObject.get(), owner);
  owner.usedObject.clear();
  Leave(dynamic_cast<GameObject *>(action.target.get()), owner);
}

// The podium and whatever the bard used are free again.
void FreePodium(Action &action) {
  Character &owner = *action.owner.get();
  // Unlike Leave, this empties the whole user list, whoever is in it. Giving up goes through
  // LeavePodium instead, so that another bard's claim survives.
  if (GameObject *used = owner.usedObject.get()) used->users.clear();
  owner.usedObject.clear();
  if (GameObject *podium = dynamic_cast<GameObject *>(action.target.get())) podium->users.clear();
}

// A small effect of the object asset above the point, tinted at random.
void Sparkle(const UID &asset, const Vec &at) {
  CacheRef<Object> look(asset);
  if (!look) return;
  TulParticles &effect = effectList.New();
  effect.createAt(*look, at, 1, 1, Vec(), Vec(), true);
  // Each channel lands between 51 and 204 (0.2 * 255 and 0.8 * 255), and the alpha the effect was
  // created with is kept.
  const Vec tint = Random.randomVec(0.2f, 0.8f);
  effect.particles.color = VecB4(Byte(tint.x * 255), Byte(tint.y * 255), Byte(tint.z * 255), effect.particles.color.w);
}

// The effect shows at once, while the cheer follows after a random delay, so listeners picked in
// the same round do not start together. If the cheer class is not found, the effect is all that
// happens.
void Cheer(Character &listener, Character &bard) {
  Sparkle(AssetIds::Object::effect_cheer, PosOf(listener) + Vec(0, 1.2f, 0));
  if (const ActionBase *cheers = findActionClass("Action_Cheers"))
    delayedActionController.add(*cheers, listener, Random.randomFloat(0.3f, 1.5f), false, &bard, String());
}

// Lower means more cheers: the bard's warm-up and inspiration raise it, the listener's group
// scales it.
Flt Reserve(Character &bard, const Resident &resident, const Character &listener) {
  // React draws a number from 0 to 1 and passes the listener over when it is below this result, so
  // the plain 0.25 skips about one in four. A group factor of 2 makes that 0.5.
  Flt d = 0.25f;
  for (Int i = 0; i < bard.moods.count(); ++i)
    if (Equal(bard.moods[i].key, u"WarmedUp") || Equal(bard.moods[i].key, u"Inspired"))
      d *= 1 + 0.05f * Flt(bard.moods[i].value);
  const Guest *guest = asGuest(&listener);
  const SocialGroup *group = guest ? guest->socialGroup() : nullptr;
  if (group)
    if (const Flt32 *factor = resident.bardRepertoire.values.find(group->key)) d *= factor->value;
  return d;
}

Bool OnDuty(const Worker &worker) {
  return !worker.onBreak && !worker.fired &&
         (Equal(worker.ai.state.currentKey, u"working") || Equal(worker.ai.state.currentKey, u"workingSick"));
}

// Runs once from perform and again from onTimeout after each line, so tips, cheers and statuses
// come in rounds. Without a resident or a known room the round is skipped.
void React(Character &bard) {
  Resident *resident = ResidentOf(bard);
  Room *room = resident ? roomById(bard.room) : nullptr;
  if (!room) return;
  // The list stays whole: the loop below only passes guests over for tipping and cheering, while
  // the status at the end goes to every guest in it, cheering or not.
  Memc<Character *> audience = room->guestsInside();
  for (Int i = audience.count() - 1; i >= 0; --i) {
    Character &listener = *audience[i];
    const Guest *guest = asGuest(&listener);
    if (Random.unitFloat() < Reserve(bard, *resident, listener)) continue;
    if (Equal(listener.ai.state.currentKey, u"performance")) continue;
    if (const Action *top = listener.ai.topAction(); top && top->prototype && Equal(top->prototype->key, u"cheers"))
      continue;
    if (!guest || !guest->validResident() || &listener == &bard) continue;
    const SocialGroup *group = guest->socialGroup();
    // The fraction is cut off, so a draw of 3.7 tips 3 gold. The income is booked under the
    // guest's social group, or under an empty key if it has none.
    tavernState.addGold(Int(Random.randomFloat(1, 6)), IncomeKind::Other, group ? group->key : String());
    Cheer(listener, bard);
  }
  Memc<Worker *> staff;
  for (Int i = 0; i < Workers.count(); ++i)
    if (Worker &w = Workers[i]; w.room == room->id) {
      staff.New() = &w;
      if (Random.unitFloat() >= 0.5f && OnDuty(w)) Cheer(w, bard);
    }
  // The status is found by the song's own key, so a song without a catalogue entry leaves the
  // room's mood alone. Once Sing has moved on to another song, the new one counts here.
  const BardSong *song = resident->bardRepertoire.currentSong.get();
  const PositiveStatus *status = song ? positiveStatusCatalogue.find(song->key) : nullptr;
  if (!status) return;
  for (Character *listener : audience) listener->addStatus(*status);
  for (Worker *w : staff) w->addStatus(*status);
}

// The bard's next line: the song's line with "..." where more comes or came, then an empty
// bubble once every line is sung, then the next song.
void Sing(Character &bard, Resident &resident) {
  BardRepertoire &repertoire = resident.bardRepertoire;
  BardSong *song = repertoire.currentSong.get();
  if (!song || !song->hasLyrics()) {
    bard.chat.clear();
    bard.chat.say(String());
    return;
  }
  Memc<String> lines;
  song->lyricsLines(lines);
  // The counter lives in the song and outlasts this call. It is checked against both ends, so an
  // index past the last line reads as an empty string.
  const Int i = song->counter, n = lines.count();
  const String &line = i >= 0 && i < n ? lines[i] : String();
  String bubble;
  if (i > 0 && line.is()) bubble += u"...";
  bubble += line;
  // Take four entries with the last one empty: i = 0 gives "a...", i = 1 "...b...", i = 2 "...c"
  // because 4 == 2 + 2, and i = 3 an empty bubble, after which 4 <= 3 + 1 chooses the next song.
  if (n != i + 2 && line.is()) bubble += u"...";
  bard.chat.say(bubble);
  ++song->counter;
  if (n <= i + 1) repertoire.chooseSong();
}

// One shared object serves all bards, so the methods are const and whatever differs per run lives
// in the Action, the owner and its resident. begin claims a podium, perform starts the music and
// the clock, and onTimeout sings the lines one by one.
class Performance : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Performance"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.4f;
    const ObjectGroup &podiums = ObjectGroups::group(String(u"podiums"));
    Memc<GameObject *> usable;
    Memc<WeightedOption> weights;
    for (Int i = 0; i < podiums.objects.count(); ++i)
      if (GameObject *p = podiums.objects[i].get(); p && p->canBeUsedBy(&owner)) {
        // weights and usable grow together, so the index stored with each option points into
        // usable. Equal weights of 10 give each usable podium the same chance.
        weights.New().set(usable.count(), 10);
        usable.New() = p;
      }
    const Int chosen = usable.count() ? WeightedChoice::pickIndex(weights) : -1;
    if (chosen < 0) {
      owner.chat.add(String(u"noPodium"));
      return false;
    }
    GameObject &podium = *usable[chosen];
    action.setTarget(&podium);
    // The claim has two sides, podium to user and user to podium, and whatever ends it has to drop
    // both.
    podium.users.New().set(&owner);
    owner.usedObject.set(&podium);
    cancelAimedTasks(owner);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    Resident *resident = ResidentOf(owner);
    if (!resident) return false;
    const UID &own = resident->bardRepertoire.extraA;
    const UID &music = own.valid() ? own : AssetIds::Sound::bardSong;
    resident->music.create(music, false, 1, 0).play();
    action.timeLimit = 5.0f;
    // The limit counts from this start, so the first onTimeout is due 5 units from now.
    action.timeLimitStart = Flt(gameClock.timeUnits);
    GameObject *podium = dynamic_cast<GameObject *>(action.target.get());
    if (podium)
      if (Room *room = roomById(podium->room)) owner.turnTo(room->updateBounds(), 5);
    SwitchState(owner, u"performance");
    owner.setDefaultState(String(u"performance"));
    owner.controller.actor.group(PerformingGroup);
    if (podium) {
      // State, default state, physics group and music are already set at this point; the kind's
      // fail sets them back.
      if (podium->users.count() && podium->users[0].get() != &owner) {
        // The first to arrive owns the podium; failing here leaves no retry.
        action.fail(String(u"Another bard is already playing!"));
        return true;
      }
      // The claim from begin may be gone by now, for instance when FreePodium emptied the list for
      // another bard, so an empty podium is claimed anew.
      if (!podium->users.count()) {
        podium->users.New().set(&owner);
        owner.usedObject.set(podium);
      }
      podium->updateLook();
      const Vec at = podium->pos();
      owner.pos(Vec(at.x, PosOf(owner).y, at.z));
    }
    // A song has to be chosen before React, which reads its key for the status.
    resident->bardRepertoire.chooseSong();
    React(owner);
    const UID &pose = resident->bardAnimation.valid() ? resident->bardAnimation : AssetIds::Animation::guest_bardPerform;
    if (owner.skeleton.skeleton && owner.skeleton.findSkelAnim(pose)) owner.playAnimation(pose, 0.5f, false);
    action.waitTimer = Random.randomFloat(60, 120);
    return true;
  }
  void onTimeout(Action &action) const override {
    Character &owner = *action.owner.get();
    Resident *resident = ResidentOf(owner);
    if (!resident) return;
    Guest *guest = asGuest(&owner);
    // guest cannot be null here, because ResidentOf only finds a resident through a guest.
    if (guest->rentedRoom > 0)
      if (Need *want = guest->requirements.find(String(u"Performance"))) want->weight += Flt(Random(2, 4));
    Sing(owner, *resident);
    const Flt next = Random.randomFloat(4, 6);
    // The limit is measured from the unchanged start: with a start of 100, a clock of 105 and next
    // = 4.5 it becomes 9.5, so the next line is due at 109.5. It is not moved on when next is not
    // below the wait timer.
    if (next < action.waitTimer) action.timeLimit = Flt(gameClock.timeUnits) - action.timeLimitStart + next;
    const Vec forward = owner.skeleton.root.matrix.z;
    Sparkle(AssetIds::Object::effect_musicNotes,
            PosOf(owner) + Vec(0, resident->bardRepertoire.flag ? 0.7f : 1.2f, 0) + forward * 0.6f);
    React(owner);
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    Resident *resident = ResidentOf(owner);
    if (!resident) return false;
    resident->music.stop();
    resident->lastPerformance = Flt(gameClock.totalHours);
    action.timeLimit = 0;
    owner.customAnimTime = 0;
    if (Need *need = servedNeed(action)) need->satisfied = 1;
    owner.controller.actor.group(GROUP_CHARACTER);
    // The end action is queued with a short delay instead of being run here, so finish can free
    // the podium first.
    if (const ActionBase *end = findAction(String(u"endPerformance")))
      delayedActionController.add(*end, owner, 0.1f, true, nullptr, String());
    FreePodium(action);
    return true;
  }
  void fail(Action &action) const override {
    Character &owner = *action.owner.get();
    LeavePodium(action);
    owner.controller.actor.group(GROUP_CHARACTER);
    StopMusic(owner);
    const Guest *guest = asGuest(&owner);
    // A guest with a room, rentedRoom other than -1, returns to "rent", any other owner to
    // "wonderGuest". The default state is changed along with the state, since perform had set both
    // to "performance".
    const Char *state = guest && guest->rentedRoom != -1 ? u"rent" : u"wonderGuest";
    SwitchState(owner, state);
    owner.setDefaultState(String(state));
    ActionBase::fail(action);
  }
  void cancel(Action &action) const override { StopMusic(*action.owner.get()); }
  Bool interrupt(Action &action) const override {
    LeavePodium(action);
    return false;
  }
};

Performance performance;
}  // namespace

void registerBardActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_Performance", performance);
}
