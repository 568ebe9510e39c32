// Stored conversations and dialogue lines of every version from arbitrary bytes: read, written
// and read again. The first byte chooses the record and the version put in front of the rest;
// whatever reads once reads again from what it writes, and writes the same bytes the second time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/content/scenario.h"
#include "game/content/conversation.h"

namespace {
const char Target[] = "conversation";

template <typename T> std::vector<Ko::Byte> Saved(const T &record) {
  Ko::File f;
  f.writeMem();
  Ko::Fuzz::CheckThat(record.save(f), Target, "a record writes");
  return Ko::Fuzz::Written(f);
}
template <typename T> Ko::Bool Load(T &record, const std::vector<Ko::Byte> &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  return record.load(f);
}
template <typename T> void Again(const T &record) {
  const std::vector<Ko::Byte> first = Saved(record);
  T back;
  Ko::Fuzz::CheckThat(Load(back, first), Target, "a written record reads again");
  const std::vector<Ko::Byte> second = Saved(back);
  T again;
  Ko::Fuzz::CheckThat(Load(again, second), Target, "a record written twice reads again");
  Ko::Fuzz::CheckThat(Saved(again) == second, Target, "the third record has the second one's bytes");
}
std::vector<Ko::Byte> Versioned(Ko::Int version, const uint8_t *data, size_t size) {
  std::vector<Ko::Byte> bytes(4);
  for (int i = 0; i < 4; ++i) bytes[size_t(i)] = Ko::Byte(version >> (8 * i));
  bytes.insert(bytes.end(), data, data + size);
  return bytes;
}

Ko::Fuzz::Seeds MakeSeeds() {
  DialogueLine line;
  line.text = u"Hello";
  line.tries = 2;
  line.answers.add(Ko::String(u"b"));
  *line.variants.getOrCreate(Ko::String(u"german")) = u"Hallo";
  Conversation c;
  c.name = u"Talk";
  c.startLineKey = u"a";
  *c.lines.getOrCreate(Ko::String(u"a")) = line;
  *c.lines.getOrCreate(Ko::String(u"b")) = DialogueLine();
  const std::vector<Ko::Byte> talk = Saved(c), said = Saved(line);
  auto behind = [](uint8_t first, const std::vector<Ko::Byte> &record, size_t from) {
    return Ko::Fuzz::Prefixed(first, Ko::Fuzz::Seed(record.begin() + long(from), record.end()));
  };
  // Raw records, and the same bodies behind their version choices.
  return {behind(0, talk, 0), behind(1, said, 0), behind(2 + 4 * 3, talk, 4), behind(3 + 4 * 6, said, 4)};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  // Tip script keys of old lines add scripts; each input starts without them.
  scenario.scripts.clear();
  switch (choice % 4) {
    case 0: {
      Conversation c;
      if (Load(c, std::vector<Ko::Byte>(data, data + size))) Again(c);
      break;
    }
    case 1: {
      DialogueLine l;
      if (Load(l, std::vector<Ko::Byte>(data, data + size))) Again(l);
      break;
    }
    case 2: {
      Conversation c;
      if (Load(c, Versioned(choice / 4 % 5, data, size))) Again(c);
      break;
    }
    default: {
      DialogueLine l;
      if (Load(l, Versioned(choice / 4 % 8, data, size))) Again(l);
      break;
    }
  }
  return 0;
}
