/*
 * Turns two constant tables into catalogues of trait definitions and rolls weighted sets of held
 * traits from them. A catalogue has to be built before it is rolled from, since an empty one gives
 * no traits. A held trait is a copy with its own key, icon and texts, so it needs no catalogue
 * afterwards, and a loaded one is not checked against any. Texts are looked up by key when a
 * catalogue is built and again when a trait is loaded or shown, so the language texts must be in
 * place first.
 */
#include "game/characters/trait.h"

#include <initializer_list>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/base/weighted_choice.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"

using namespace Ko;
using namespace AIRecord;

Memc<TraitDefinition> GuestTraitCatalogue, WorkerTraitCatalogue;

namespace {
const Char Tag[] = u"Trait";
namespace I = AssetIds::Image;

String Text(const String &key) { return langTexts.get(key, false); }

struct Row {
  const Char *key;
  UID icon;
  // A row weighs base plus factor times the factor of the roll: speedy, with 2 and 3.5, goes from
  // 2 at a roll factor of 0 to 16 at 4, while dull stays at 15.
  Flt base, factor;
  std::initializer_list<const Char *> excludes;
};

const Row GuestRows[] = {
    {u"influencer", I::chrTrait_influencer, 10, 0, {}},
    {u"gourmet", I::chrTrait_gourmet, 10, 0, {}},
    {u"sociable", I::chrTrait_sociable, 10, 0, {}},
    {u"gossiper", I::chrTrait_gossiper, 10, 0, {}},
    {u"drunkard", I::chrTrait_drunkard, 15, 0, {}},
    {u"troublemaker", I::chrTrait_troublemaker, 10, 0, {}},
    {u"glutton", I::chrTrait_glutton, 15, 0, {}},
    {u"smoker", I::chrTrait_smoker, 15, 0, {}},
    {u"lavish", I::chrTrait_lavish, 10, 0, {}},
    {u"scrooge", I::chrTrait_scrooge, 10, 0, {}},
    {u"slattern", I::chrTrait_slattern, 15, 0, {}},
    {u"clean", I::chrTrait_clean, 15, 0, {}},
    {u"aggresive", I::chrTrait_aggresive, 10, 0, {}},
    {u"wary", I::chrTrait_wary, 10, 0, {}},
    {u"careless", I::chrTrait_careless, 10, 0, {}},
    {u"tough", I::chrTrait_tough, 5, 1.6f, {u"sickly"}},
    {u"lawful", I::chrTrait_lawful, 10, 0, {}},
    {u"", I::chrTrait_careless, 10, 0, {}},
};

// An exclusion may stand on one side only: perfectionist lists lazzy, but lazzy does not list
// perfectionist. rollTraits looks in both directions. Held traits are saved by key, so rows can be
// moved freely, while a renamed key no longer matches the one in older records.
const Row WorkerRows[] = {
    {u"smoker", I::chrTrait_smoker, 25, 0, {}},
    {u"gossiper", I::chrTrait_gossiper, 10, 0.4f, {}},
    {u"drunkard", I::chrTrait_drunkard, 15, 0, {}},
    {u"smart", I::chrTrait_smart, 5, 2.5f, {u"dull"}},
    {u"dull", I::chrTrait_dull, 15, 0, {u"smart"}},
    {u"greedy", I::chrTrait_scrooge, 15, 0, {}},
    {u"lazzy", I::chrTrait_lazzy, 12, 0.8f, {u"workaholic", u"speedy"}},
    {u"workaholic", I::chrTrait_workaholic, 5, 1.7f, {u"lazzy", u"slowpoke"}},
    {u"speedy", I::chrTrait_speedy, 2, 3.5f, {u"slowpoke", u"lazzy"}},
    {u"slowpoke", I::chrTrait_slowpoke, 15, 0, {u"speedy", u"workaholic"}},
    {u"cheerful", I::chrTrait_cheerful, 4, 2.4f, {u"gloomy", u"bipolar"}},
    {u"gloomy", I::chrTrait_gloomy, 15, 0, {u"cheerful", u"bipolar"}},
    {u"lawful", I::chrTrait_lawful, 10, 0.5f, {u"sly", u"chaotic"}},
    {u"loyal", I::chrTrait_loyal, 1, 2.4f, {u"sly"}},
    {u"sly", I::chrTrait_sly, 12, 0, {u"lawfull", u"loyal"}},
    {u"sickly", I::chrTrait_sickly, 15, 0, {u"tough"}},
    {u"tough", I::chrTrait_tough, 5, 1.6f, {u"sickly"}},
    {u"chaotic", I::chrTrait_chaotic, 10, 0.5f, {u"lawful"}},
    {u"brave", I::chrTrait_brave, 3, 1.3f, {u"coward"}},
    {u"coward", I::chrTrait_coward, 20, 0, {u"brave"}},
    {u"instigator", I::chrTrait_instigator, 4, 1.0f, {}},
    {u"perfectionist", I::chrTrait_perfectionist, 3, 1.3f, {u"slacker", u"lazzy"}},
    {u"slacker", I::chrTrait_slacker, 20, 0, {u"perfectionist", u"workaholic"}},
};

template <Int N> void Build(Memc<TraitDefinition> &catalogue, const Row (&rows)[N]) {
  catalogue.clear();
  for (const Row &row : rows) {
    Memc<String> excludes;
    for (const Char *key : row.excludes) excludes.New() = key;
    catalogue.New().set(row.key, row.icon, excludes, String(), row.base, row.factor);
  }
}
}  // namespace

// Held traits ------------------------------------------------------------------------------------

String Trait::displayName() {
  // Returns before the name is touched, so the trait keeps its own text while hidden.
  if (hidden) return Text(String(u"worker.hidden"_tk));
  name = Text(String(u"worker.") + key);
  return name;
}

String Trait::description() {
  if (hidden) return Text(String(u"worker.hiddenDesc"_tk));
  desc = Text(String(u"worker.") + key + u"Desc");
  return desc;
}

CacheRef<Image> Trait::iconImage() const {
  // The trait's own icon stays in place, so clearing the flag is enough to show it again.
  if (hidden) return CacheRef<Image>(I::chrTrait_hidden);
  return icon;
}

Bool Trait::save(File &f) const {
  // Name and description are left out, as they depend on the language; load looks them up from the
  // key.
  const Int version = 1;
  Put(f, version);
  f.putStr(key);
  f.putUID(icon.id());
  Put(f, hidden);
  f.putStr(Tag);
  return f.ok;
}

Bool Trait::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version == 1) {
    f.getStr(key);
    const UID id = f.getUID();
    Get(f, hidden);
    // Icon and texts are replaced only after a full read, but key and hidden are read in place, so
    // a false result can leave a trait of mixed content.
    if (f.ok) {
      SetStoredImage(icon, id);
      name = Text(String(u"worker.") + key);
      desc = Text(String(u"worker.") + key + u"Desc");
    }
  }
  return ReadEndTag(f, Tag);
}

// Definitions and catalogues ---------------------------------------------------------------------

TraitDefinition &TraitDefinition::set(const String &trait_key, const UID &icon_id, const Memc<String> &excluded,
                                      const String &only_profession, Flt base, Flt factor) {
  // Assigned before the texts, which are looked up under it.
  key = trait_key;
  icon = icon_id;
  excludes = excluded;
  profession = only_profession;
  baseWeight = base;
  weightFactor = factor;
  name = Text(String(u"worker.") + key);
  desc = Text(String(u"worker.") + key + u"Desc");
  return *this;
}

Trait TraitDefinition::held() const {
  Trait t;
  t.icon = icon;
  t.key = key;
  t.name = name;
  t.desc = desc;
  return t;
}

void buildGuestTraitCatalogue() { Build(GuestTraitCatalogue, GuestRows); }
void buildWorkerTraitCatalogue() { Build(WorkerTraitCatalogue, WorkerRows); }

void rollTraits(const Memc<TraitDefinition> &catalogue, Flt factor, Int hidingChance, const String *profession,
                Map<String, Trait> &traits) {
  traits.clear();
  auto held = [&traits](const String &key) { return traits.contains(key); };
  for (Int draw = 0; draw < 4; ++draw) {
    // Built anew for each draw, because the trait just given rules out itself and its opposites.
    Memc<WeightedOption> candidates;
    for (Int i = catalogue.count() - 1; i >= 0; --i) {
      const TraitDefinition &d = catalogue[i];
      // The nameless row of the guests' table is never given.
      if (!d.key.is() || d.excludedBy(held)) continue;
      // Without a given profession this filter is off altogether, so definitions tied to a
      // profession are candidates too.
      if (profession && d.profession.is() && !Equal(d.profession, *profession)) continue;
      if (held(d.key)) continue;
      // Exclusions are not always listed on both sides: a held trait that rules this one out
      // counts as well.
      Bool ruledOut = false;
      for (Int h = 0; h < catalogue.count() && !ruledOut; ++h)
        if (held(catalogue[h].key))
          for (const String &e : catalogue[h].excludes)
            if (Equal(e, d.key)) ruledOut = true;
      if (ruledOut) continue;
      // The option carries the catalogue index, by which the pick finds its definition again
      // below.
      candidates.New().set(i, d.weight(factor));
    }
    if (!candidates.count()) break;
    const Int picked = WeightedChoice::pickIndex(candidates);
    if (picked < 0) break;
    const TraitDefinition &d = catalogue[picked];
    *traits.getOrCreate(d.key) = d.held();
  }
  // Done after the draws, so hiding has no influence on what is rolled. The number drawn is 0 to
  // 99: a chance of 0 hides none and 100 hides all. The cast keeps the comparison signed, so a
  // negative chance hides none as well.
  for (Int i = traits.count() - 1; i >= 0; --i)
    if (Int(Random(100u)) < hidingChance) traits[i].hidden = 1;
}
