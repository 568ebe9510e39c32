#include "game/base/sound_bank.h"

#include "engine/core/memc.h"
#include "engine/core/timer.h"
#include "engine/sound/sound_device.h"
#include "game/base/manifest_ids.h"
#include "game/base/settings.h"

using namespace Ko;

SoundBank soundBank;

void SoundBankEntry::setDefault(const UID &id) { variants.getOrCreate(String())->id = id; }

void SoundBankEntry::setVariant(const String &language, const UID &id) {
  SoundVariant &v = *variants.getOrCreate(language);
  v.language = language;
  v.id = id;
}

namespace {
// The bank's sounds play at their natural speed: the sound layer scales their group by the
// game speed, so their own speed is its inverse. At 0.5 or below they keep what they had.
void CompensateSpeed(Sound &sound) {
  Dbl factor = Time.speed();
  if (factor > 0.5) sound.speed(Flt(1 / factor));
}
}  // namespace

void SoundBank::play(String name, Flt cooldown) {
  SoundBankEntry *e = find(name);
  if (!e) return;
  if (e->cooldown < 0) {
    const SoundVariant *v = e->variants.find(userSettings.languageName);
    if (!v) v = e->variants.find(String());
    // Without an output device a handle would still open its record and report it playing:
    // the entry stays without a sound, so nothing plays and its length reads 0.
    if (v && !e->sound.playing() && SoundDeviceReady) {
      e->sound.create(v->id, false, 1, SOUND_GROUP_FX);
      e->sound.play();
    }
  }
  e->cooldown = cooldown;
  CompensateSpeed(e->sound);
}

void SoundBank::playVoice(String name, Flt cooldown) {
  if (userSettings.voiceNotifications) play(name, cooldown);
}

void SoundBank::stop(String name) {
  if (SoundBankEntry *e = find(name)) e->sound.stop();
}

void SoundBank::stopAll() {
  for (Int i = count() - 1; i >= 0; --i) (*this)[i].sound.stop();
}

void SoundBank::tick() {
  Flt step = Flt(Time.step());
  for (Int i = 0; i < count(); ++i) {
    Flt &c = (*this)[i].cooldown;
    if (c < 0) continue;
    c -= step;
    // A request needs it below 0: a cooldown left at exactly 0 (one asked for as 0, or run
    // down to it) would hold the name for good.
    if (c <= 0) c = -1;
  }
}

void SoundBank::applyGameSpeed() {
  for (Int i = 0; i < count(); ++i) CompensateSpeed((*this)[i].sound);
}

namespace {
struct Clips {
  const Char8 *word;
  Int count;
};
// The characters' voices: the word and clips 1 to the count ("Calisterre1" ... "Calisterre9").
const Clips CharacterVoices[] = {
    {"Calisterre", 9}, {"Servant", 3},  {"Gala", 5},     {"Housekeeper", 3}, {"Kii", 5},         {"Letima", 5},
    {"Maide", 3},      {"Ellisa", 7},   {"Estelle", 5},  {"Iduna", 5},       {"Mavia", 5},       {"Meilan", 9},
    {"Lady", 7},       {"Lilith", 5},   {"Lulu", 5},     {"Vermelha", 5},    {"Baron", 7},       {"Drudge", 3},
    {"Foreman", 3},    {"Hubu", 5},     {"Ludo", 5},     {"Workman", 3},     {"Crook", 3},       {"Nilessio", 5},
    {"Renemy", 9},     {"Swindler", 3}, {"Tinhorn", 3},  {"Winton", 5},      {"Alstero", 9},     {"Bongo", 5},
    {"Bouncer", 3},    {"Nameless", 4}, {"Oberon", 5},   {"Thug", 3},        {"Veteran", 3},     {"Vedade", 7},
    {"Alteu", 5},      {"Chef", 3},     {"Cook", 3},     {"Ganis", 9},       {"Kitchenhand", 3}, {"Kobi", 5},
    {"Rockburry", 7},
};

// Word followed by the numbers first to last; two digits when asked ("Lektor_Puenta_01").
void Numbered(Memc<String> &names, const Char8 *word, Int first, Int last, Bool two_digits = false) {
  for (Int i = first; i <= last; ++i) names.New() = String(word) + (two_digits && i < 10 ? "0" : "") + i;
}

// Every name gets its default recording; then, in the same order, its Polish one.
void Define(SoundBank &bank, const Memc<String> &names, Bool polish) {
  for (const String &n : names) bank.mapGetOrAdd(n)->setDefault(manifestId("Sound", n));
  if (!polish) return;
  for (const String &n : names) bank.mapGetOrAdd(n)->setVariant(u"polish", manifestId("Sound", n + ".polish"));
}
}  // namespace

void SoundBank::defineVoiceLines() {
  Memc<String> names;
  names.New() = u"sfxQuest";  // the completed challenge's sound has no Polish recording
  Define(*this, names, false);

  names.clear();
  for (const Clips &c : CharacterVoices) Numbered(names, c.word, 1, c.count);
  Define(*this, names, true);

  names.clear();
  Numbered(names, "VedadeL", 1, 20);
  Define(*this, names, true);
  names.clear();
  names.New() = u"VedadeL20A";
  Numbered(names, "VedadeL", 21, 48);
  Define(*this, names, true);

  // The narrations: the scenes told in two parts have an A and a B recording.
  names.clear();
  for (Int i = 1; i <= 23; ++i) {
    String n = String(u"Cutscenes_") + i;
    Bool two_parts = i == 10 || (i >= 13 && i % 2);
    if (!two_parts) {
      names.New() = n;
      continue;
    }
    names.New() = n + "A";
    names.New() = n + "B";
  }
  Define(*this, names, true);

  names.clear();
  Numbered(names, "Lektor_Puenta_", 1, 10, true);
  Numbered(names, "Lektor_INFO_", 1, 20);
  Define(*this, names, true);

  names.clear();
  Numbered(names, "Cutscenes_Music_", 1, 23);
  Define(*this, names, true);
}
