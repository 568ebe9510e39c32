// Stored transports, quest definitions, active quests with their threats, rewards and journal,
// the quest manager and the old quest records from arbitrary bytes: read, written and read
// again. What read once reads again from what it writes, and the second writing keeps the bytes.
// The first byte chooses the record and, for the versioned ones, the version put in front.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/world/map/transport.h"
#include "game/base/quest_adventurer.h"
#include "game/base/quest_manager.h"

namespace {
const char Target[] = "quest_records";
using Bytes = std::vector<Ko::Byte>;

template <typename T> Bytes Saved(const T &record) {
  Ko::File f;
  f.writeMem();
  record.save(f);
  return Ko::Fuzz::Written(f);
}
template <typename T> Ko::Bool Load(T &record, const Bytes &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return record.load(f);
}

// The first writing is only required to load, and its bytes are not compared with the second's, so
// a load may still change a record once. From then on the bytes must hold still. Each load goes
// into a fresh object, so nothing left from an earlier read can hide a field that was not stored.
template <typename T> void Again(const T &record) {
  const Bytes first = Saved(record);
  T back, again;
  Ko::Fuzz::CheckThat(Load(back, first), Target, "a written record reads again");
  const Bytes second = Saved(back);
  Ko::Fuzz::CheckThat(Load(again, second), Target, "a record written twice reads again");
  Ko::Fuzz::CheckThat(Saved(again) == second, Target, "the third record has the second one's bytes");
}

// The lists read alone, then written and read again.
template <typename T> void List(const uint8_t *data, size_t size) {
  // Input the reader refuses ends the check quietly. For a list that loads, only the element count
  // is compared after the second read, not the contents.
  Ko::Memc<T> list;
  Ko::File f(data, Ko::Int(size));
  if (!T::loadList(f, list)) return;
  Ko::File out;
  out.writeMem();
  T::saveList(out, list);
  const Bytes bytes = Ko::Fuzz::Written(out);
  Ko::Memc<T> back;
  Ko::File in(bytes.data(), Ko::Int(bytes.size()));
  Ko::Fuzz::CheckThat(T::loadList(in, back) && back.count() == list.count(), Target, "a written list reads again");
}

// Puts the version in front as four bytes, lowest first, so version 9 becomes 09 00 00 00 before
// the data.
Bytes Versioned(Ko::Int version, const uint8_t *data, size_t size) {
  Bytes bytes(4);
  for (int i = 0; i < 4; ++i) bytes[i] = Ko::Byte(Ko::UInt(version) >> (8 * i));
  bytes.insert(bytes.end(), data, data + size);
  return bytes;
}

// Gives QuestManager the save and load shape that the templates above call.
struct Manager {
  QuestManager m;
  void save(Ko::File &f) const { m.save(f); }
  Ko::Bool load(Ko::File &f) { return m.load(f); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds seeds;
    Transport t;
    t.kind = Transport::CARGO;
    t.cargo.New().key = u"wood";
    t.waypoints.add(Ko::Vec2(1, 2));
    t.questId.makeNew();
    Bytes b = Saved(t);
    // The saved record starts with its own four-byte version, which is cut off because the target
    // puts one back from the choice byte. Here 8 * 3 = 24 gives record 24 % 8 = 0 and version 24 /
    // 8 = 3.
    seeds.push_back(Ko::Fuzz::Prefixed(8 * 3, Bytes(b.begin() + 4, b.end())));
    QuestAdventurer q;
    q.id.makeNew();
    q.threats.New().key = u"str_thug";
    q.rewards.New().key = u"rew_thx";
    q.journal.New().text = u"prep";
    b = Saved(q);
    // 74 selects record 74 % 8 = 2 and version 74 / 8 = 9.
    seeds.push_back(Ko::Fuzz::Prefixed(2 + 8 * 9, Bytes(b.begin() + 4, b.end())));
    QuestBase base;
    base.threats.New().key = u"dex_dark";
    b = Saved(base);
    // 41 selects record 1 and version 5, which the % 7 in that case leaves as it is.
    seeds.push_back(Ko::Fuzz::Prefixed(1 + 8 * 5, Bytes(b.begin() + 4, b.end())));
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  // The quotient runs from 0 to 31, so each version from 0 to 11 can be reached. The cases below
  // narrow it further where they take a smaller range.
  const Ko::Int version = choice / 8 % 12;
  switch (choice % 8) {
    case 0: {
      Transport t;
      if (Load(t, Versioned(version % 5, data, size))) Again(t);
      break;
    }
    case 1: {
      QuestBase b;
      if (Load(b, Versioned(version % 7, data, size))) Again(b);
      break;
    }
    case 2: {
      QuestAdventurer q;
      if (Load(q, Versioned(version, data, size))) Again(q);
      break;
    }
    case 3: {
      Manager m;
      if (Load(m, Versioned(version % 3, data, size))) Again(m);
      break;
    }
    // From here on the records get the bytes as they are, and the version is unused.
    case 4:
      List<QuestThreat>(data, size);
      break;
    case 5:
      List<QuestReward>(data, size);
      break;
    // Both readers start from the first byte, each through its own File, and their results are
    // dropped: the reads only have to finish.
    case 6: {
      Ko::Memc<QuestJournalLog> lines;
      Ko::File f(data, Ko::Int(size));
      QuestJournalLog::loadList(lines, f);
      Ko::Memc<LegacyQuest> old;
      Ko::File g(data, Ko::Int(size));
      LegacyQuest::loadList(g, old);
      break;
    }
    default: {
      Ko::File f(data, Ko::Int(size));
      Ko::Memx<QuestAdventurer> quests;
      QuestAdventurer::loadList(f, quests);
      Ko::File g(data, Ko::Int(size));
      if (loadTransports(g)) {
        Ko::File out;
        out.writeMem();
        saveTransports(out);
        const Bytes bytes = Ko::Fuzz::Written(out);
        Ko::File in(bytes.data(), Ko::Int(bytes.size()));
        Ko::Fuzz::CheckThat(loadTransports(in), Target, "a written transport list reads again");
      }
      // The transports outlive this call, so they are cleared even after a failed load, to keep
      // one input from affecting the next.
      transports.clear();
      break;
    }
  }
  return 0;
}
