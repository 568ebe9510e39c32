#include "game/base/random_sounds.h"

#include "engine/math/random.h"
#include "engine/sound/sound_record.h"
#include "game/base/manifest_ids.h"

using namespace Ko;

namespace {
enum PICKER : Byte {
  FIGHT_HIT,
  FIGHT_HURT,
  FIGHT_KNOCKOUT,
  FIGHT_MISS,
  FIGHT_DOWN,
  WORKER_START,
  IDLE_CONTENT,
  IDLE_DISCONTENT,
  PICKERS,
};
constexpr Int MaxSounds = 20;

struct Picker {
  const Char8 *name;  // of its sounds in the manifest: "<name>.<draw>", or by sex
  UInt range;         // the draw is below it
  // Sounds of the men's and the women's list; none for women: one list for everybody.
  Byte sounds[2];
  // Distinct clips of each list: the draws past them repeat its last clip.
  Byte clips[2];
};
constexpr Picker Pickers[PICKERS] = {
    {"fightHit", 10, {5, 0}, {5, 0}},
    {"fightHurt", 10, {10, 10}, {10, 10}},
    {"fightKnockout", 10, {10, 6}, {10, 6}},
    {"fightMiss", 10, {3, 0}, {3, 0}},
    {"fightDown", 10, {4, 0}, {4, 0}},
    {"workerStart", 10, {10, 10}, {10, 10}},
    {"idleContent", 20, {20, 20}, {20, 19}},
    {"idleDiscontent", 9, {9, 9}, {9, 9}},
};

struct Lists {
  UID ids[PICKERS][2][MaxSounds];
};

Lists Resolve() {
  Lists lists;
  for (Int p = 0; p < PICKERS; ++p) {
    const Picker &k = Pickers[p];
    for (Int sex = 0; sex < 2; ++sex) {
      String prefix = String(k.name) + ".";
      if (k.sounds[1]) prefix += sex ? "female." : "male.";
      for (Int i = 0; i < k.sounds[sex]; ++i)
        lists.ids[p][sex][i] = manifestId("Sound", prefix + (i < k.clips[sex] ? i : k.clips[sex] - 1));
    }
  }
  return lists;
}

// Found once, at the first sound.
const Lists &SoundLists() {
  static const Lists lists = Resolve();
  return lists;
}

void Play(PICKER p, Bool male, const Vec &position) {
  const Picker &k = Pickers[p];
  UInt draw = Random(k.range);
  Int sex = k.sounds[1] && !male ? 1 : 0;
  if (draw >= k.sounds[sex]) return;
  SoundPlay(SoundLists().ids[p][sex][draw], position, 1, 1, SOUND_GROUP_FX, 1);
}
}  // namespace

namespace RandomSounds {
void fightHit(const Vec &position) { Play(FIGHT_HIT, true, position); }
void fightHurt(Bool male, const Vec &position) { Play(FIGHT_HURT, male, position); }
void fightKnockout(Bool male, const Vec &position) { Play(FIGHT_KNOCKOUT, male, position); }
void fightMiss(const Vec &position) { Play(FIGHT_MISS, true, position); }
void fightDown(const Vec &position) { Play(FIGHT_DOWN, true, position); }
void workerStart(Bool male, const Vec &position) { Play(WORKER_START, male, position); }
void idleContent(Bool male, const Vec &position) { Play(IDLE_CONTENT, male, position); }
void idleDiscontent(Bool male, const Vec &position) { Play(IDLE_DISCONTENT, male, position); }
}  // namespace RandomSounds
