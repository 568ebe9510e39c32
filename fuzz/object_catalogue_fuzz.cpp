// Stored furniture catalogue entries, object traits and trait maps from arbitrary bytes. What a
// record that reads writes must read back, and write the same bytes. The first byte chooses the
// record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/objects/object_base.h"
#include "game/objects/object_traits.h"

namespace {
const char Target[] = "object_catalogue";

template <typename T> std::vector<Ko::Byte> Written(const T &record) {
  Ko::File f;
  f.writeMem();
  record.save(f);
  return Ko::Fuzz::Written(f);
}

// The traits as an entry's record stores them: a count, then each name and trait.
std::vector<Ko::Byte> WrittenMap(const Ko::Map<Ko::String, ObjectTrait> &traits) {
  Ko::File f;
  f.writeMem();
  const Ko::Int count = traits.count();
  f.put(&count, 4);
  for (Ko::Int i = 0; i < count; ++i) {
    f.putStr(traits.key(i));
    traits[i].save(f);
  }
  return Ko::Fuzz::Written(f);
}

void Use(const ObjectTrait &t) {
  t.levelText();
  ObjectTrait copy = t;
  copy.setLevel(t.level);
}

template <typename T> void Again(const T &record) {
  const std::vector<Ko::Byte> first = Written(record);
  Ko::File f(first.data(), Ko::Int(first.size()));
  T back;
  Ko::Fuzz::CheckThat(back.load(f), Target, "a written record reads back");
  Ko::Fuzz::CheckThat(f.end(), Target, "a written record is read to its end");
  Ko::Fuzz::CheckThat(Written(back) == first, Target, "the second record has the first one's bytes");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Every icon id names an image.
  Ko::Images.setLoadUser([](Ko::Image &, const Ko::String &, void *) { return true; }, nullptr);
  buildObjectTraitCatalogue();
  // An entry, a trait and a trait map as the catalogue writes them, behind their choice byte.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    ObjectTrait comfy, fancy;
    comfy.name = u"comfy";
    comfy.setLevel(2);
    fancy.name = u"fancy";
    fancy.setLevel(-1);
    ObjectBase entry;
    entry.key = u"table";
    entry.style = u"rustic";
    entry.groups = u"tables,furniture";
    entry.objectId = Ko::UID(1, 2, 3, 4);
    *entry.objectTraits.getOrCreate(Ko::String(u"comfy")) = comfy;
    Ko::Map<Ko::String, ObjectTrait> traits;
    *traits.getOrCreate(Ko::String(u"comfy")) = comfy;
    *traits.getOrCreate(Ko::String(u"fancy")) = fancy;
    return Ko::Fuzz::Seeds{Prefixed(0, Written(entry)), Prefixed(1, Written(comfy)), Prefixed(2, WrittenMap(traits))};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 3) {
    case 0: {
      ObjectBase entry;
      if (!entry.load(f)) break;
      entry.hasGroup(Ko::String(u"tables"));
      for (Ko::Int i = 0; i < entry.objectTraits.count(); ++i) Use(entry.objectTraits[i]);
      Again(entry);
      break;
    }
    case 1: {
      ObjectTrait trait;
      if (!trait.load(f)) break;
      Use(trait);
      Again(trait);
      break;
    }
    default: {
      Ko::Map<Ko::String, ObjectTrait> traits;
      if (!loadTraitMap(traits, f)) break;
      const std::vector<Ko::Byte> first = WrittenMap(traits);
      Ko::File again(first.data(), Ko::Int(first.size()));
      Ko::Map<Ko::String, ObjectTrait> back;
      Ko::Fuzz::CheckThat(loadTraitMap(back, again), Target, "a written trait map reads back");
      Ko::Fuzz::CheckThat(WrittenMap(back) == first, Target, "the second trait map has the first one's bytes");
      break;
    }
  }
  return 0;
}
