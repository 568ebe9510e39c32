// Stored challenge tables with records of every version, single records and check progress
// from arbitrary bytes: read, written and read again. What read once reads again from what it
// writes, and from the second writing on writes the same bytes. The first byte chooses the record:
// a raw table or progress record, or records of a version it gives whose fields are the input's
// bytes followed by the end tag, alone or as a table.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/base/lang_texts.h"
#include "game/base/challenge.h"
#include "game/base/challenge_progress.h"

namespace {
const char Target[] = "challenge_records";

using Table = Ko::Map<Ko::String, Challenge>;

std::vector<Ko::Byte> Saved(const Table &table) {
  Ko::File f;
  f.writeMem();
  Ko::Fuzz::CheckThat(Challenge::saveTable(f, table), Target, "a table writes");
  return Ko::Fuzz::Written(f);
}
std::vector<Ko::Byte> Saved(const Challenge &c) {
  Ko::File f;
  f.writeMem();
  Ko::Fuzz::CheckThat(c.save(f), Target, "a record writes");
  return Ko::Fuzz::Written(f);
}
std::vector<Ko::Byte> Saved(const ChallengeProgress &p) {
  Ko::File f;
  f.writeMem();
  p.save(f);
  return Ko::Fuzz::Written(f);
}

Ko::Bool Load(Table &table, const std::vector<Ko::Byte> &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return Challenge::loadTable(f, table);
}
Ko::Bool Load(Challenge &c, const std::vector<Ko::Byte> &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return c.load(f);
}
Ko::Bool Load(ChallengeProgress &p, const std::vector<Ko::Byte> &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return p.load(f);
}

// Records older than version 7 keep their stored texts, which the written newest version then
// takes from the language texts: the bytes settle after one round.
void Append(std::vector<Ko::Byte> &bytes, const void *data, size_t n) {
  const Ko::Byte *b = static_cast<const Ko::Byte *>(data);
  bytes.insert(bytes.end(), b, b + n);
}

// A record of the version: the version, the fields' bytes as given, then the end tag, so that
// well-formed fields read through to a record that loads.
std::vector<Ko::Byte> Record(Ko::Int version, const uint8_t *fields, size_t n) {
  std::vector<Ko::Byte> bytes;
  Append(bytes, &version, 4);
  Append(bytes, fields, n);
  const Ko::Byte tag[] = {9, 'C', 'h', 'a', 'l', 'l', 'e', 'n', 'g', 'e'};
  Append(bytes, tag, sizeof(tag));
  return bytes;
}

template <typename T> void Again(const T &record) {
  const std::vector<Ko::Byte> first = Saved(record);
  T back, again;
  if constexpr (std::is_same_v<T, Challenge>) back.key = again.key = record.key;
  Ko::Fuzz::CheckThat(Load(back, first), Target, "a written record reads again");
  const std::vector<Ko::Byte> second = Saved(back);
  Ko::Fuzz::CheckThat(Load(again, second), Target, "a record written twice reads again");
  Ko::Fuzz::CheckThat(Saved(again) == second, Target, "the third record has the second one's bytes");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Some texts to translate into, so translated records carry text.
  langTexts.set(u"challanges.a@Name", u"Alpha", false);
  langTexts.set(u"challanges.A@Desc", u"Zwei W\u00f6rter", false);
  langTexts.set(u"challanges.k@Reward", u"500 gold", false);
  // A table and a lone record as the game writes them (the lone one as the fields between its
  // version and its end tag, behind the choice of version 11), and check progress.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    Table table;
    Challenge &a = *table.getOrCreate(Ko::String(u"a"));
    a.key = u"a";
    a.condition = u"RoomsNumber(\"kitchenRoom\") > 0";
    a.rewardScript = u"AddGold(500)";
    a.subChallenges.add(Ko::String(u"k"));
    a.unlocks.add(Ko::String(u"k"));
    a.locked = 0;
    Challenge &k = *table.getOrCreate(Ko::String(u"k"));
    k.key = u"k";
    k.isSub = 1;
    k.optional = 1;
    k.rewardIcon = Ko::UID(1, 2, 3, 4);
    const std::vector<Ko::Byte> lone = Saved(k);
    ChallengeProgress progress;
    progress.checkList.add(Ko::String(u"a"));
    progress.checkList.add(Ko::String(u"k"));
    progress.timer = 0.5f;
    Ko::Fuzz::Seeds seeds{Prefixed(0, Saved(table)), Prefixed(2, Saved(progress))};
    if (lone.size() > 14) seeds.push_back(Prefixed(1 + 4 * 11, std::vector<Ko::Byte>(lone.begin() + 4, lone.end() - 10)));
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  switch (choice % 4) {
    case 0: {
      Table table;
      Ko::File f(data, Ko::Int(size));
      if (Challenge::loadTable(f, table)) Again(table);
      break;
    }
    case 1: {
      Challenge c;
      c.key = u"k";
      if (Load(c, Record(choice / 4 % 13, data, size))) Again(c);
      break;
    }
    case 2: {
      ChallengeProgress p;
      Ko::File f(data, Ko::Int(size));
      if (p.load(f)) Again(p);
      break;
    }
    default: {
      // Up to four records, each a version byte, a length byte and that many bytes of fields.
      const Ko::Int count = choice / 4 % 4 + 1;
      std::vector<Ko::Byte> bytes;
      Append(bytes, &count, 4);
      size_t at = 0;
      for (Ko::Int i = 0; i < count; ++i) {
        const Ko::Byte key[] = {2, 'k', Ko::Byte('a' + i)};
        Append(bytes, key, sizeof(key));
        const Ko::Int version = at < size ? data[at++] % 13 : 11;
        size_t n = at < size ? data[at++] % 48 : 0;
        if (n > size - at) n = size - at;
        const std::vector<Ko::Byte> record = Record(version, data + at, n);
        Append(bytes, record.data(), record.size());
        at += n;
      }
      Table table;
      if (Load(table, bytes)) Again(table);
      break;
    }
  }
  return 0;
}
