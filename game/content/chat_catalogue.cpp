/*
 * Builds the catalogue of chat keys from a fixed table, picks a random variant of a talk, and
 * stores and reads the talks. Each talk and each variation inside it is a record with its own
 * version and end tag, so data that does not line up is noticed at the nearest tag. The catalogue
 * as a whole goes through the shared keyed entry functions, which call the talk's own save and
 * load.
 */
#include "game/content/chat_catalogue.h"

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/content/keyed_entries.h"
#include "game/base/game_log.h"

using namespace Ko;

const Char8 ChatModuleName[] = "Chat";
const Char8 SingleTalkModuleName[] = "SingleTalk";

namespace {
// The smallest stored variation: a version and an empty tag.
constexpr ULong VariationMinBytes = 5;

void LoadFailed(const Char8 *tag) { LogWarning(String(u"Loading failed at data: ") + tag); }

void PutByte(File &f, Bool flag) {
  Byte b = flag ? 1 : 0;
  f.put(&b, 1);
}

Bool GetByte(File &f) {
  Byte b = 0;
  f.get(&b, 1);
  return b != 0;
}

// The number is handed to setVariants: 1 gives the bare key, a larger one gives numbered keys.
const struct {
  const Char8 *key;
  Int variants;
} BuiltInTalks[] = {
    {"waiting", 9},      {"quitGamble", 1},   {"endGambling", 1},   {"breakStop", 1},      {"breakStart", 1},
    {"hello", 1},        {"takeOrder", 5},    {"waitingGuest", 1},  {"smoke", 1},          {"noSleep", 1},
    {"noPodium", 1},     {"hey", 1},          {"guestCounter", 1},  {"bathReady", 1},      {"wantFood", 4},
    {"counter", 1},      {"wantRoom", 3},     {"wantBath", 1},      {"wantPipe", 1},       {"wantDrink", 5},
    {"startCooking", 3}, {"pathNotFound", 1}, {"noFood", 7},        {"noDrink", 7},        {"rats", 1},
    {"bawk", 1},         {"wA", 7},           {"attack", 6},        {"dodge", 6},          {"takeDamage", 5},
    {"fallDown", 5},     {"flee", 5},         {"stuck", 4},         {"thiefDiscovered", 4}, {"travelers", 10},
    {"townfolks", 10},   {"nobles", 25},      {"distressed", 25},   {"outlaws", 25},       {"vedetaStart", 5},
    {"vedetaEnd", 5},
};
}  // namespace

// The text keys are built from name, so name must be set before the call. For the name noFood, n
// of 7 appends noFood7, noFood6 and so on down to noFood1, while n of 1 appends plain noFood.
void SingleTalk::setVariants(Int n) {
  if (n <= 1) {
    variations.New().textKey = name;
    return;
  }
  for (Int i = n; i >= 1; --i) variations.New().textKey = name + i;
}

String SingleTalk::pickVariant() const {
  // This return also keeps a bound of 0 from reaching Random.
  if (variations.count() <= 0) return String();
  return variations[Int(Random(UInt(variations.count())))].textKey;
}

Bool SingleTalk::save(File &f) const {
  // The order of the fields is the stored format; the version 2 branch of load must read them in
  // the same order.
  Int version = 2;
  f.put(&version, 4);
  f.putStr(name);
  f.putUInt(UInt(variations.count()));
  for (const ChatVariation &v : variations) {
    Int record = 1;
    f.put(&record, 4);
    f.putStr(v.textKey);
    f.putStr(v.extraText1);
    f.putStr(v.extraText2);
    f.putStr(ChatModuleName);
  }
  f.putStr(topic);
  f.put(&extraInt, 4);
  PutByte(f, extraFlag1);
  PutByte(f, extraFlag2);
  f.put(&extraFloat, 4);
  f.putStr(SingleTalkModuleName);
  return true;
}

Bool SingleTalk::loadVariations(File &f) {
  UInt n = 0;
  f.getUInt(n);
  // Checked before setNum, so that a damaged count cannot ask for a huge list.
  if (!f.ok || !CountFits(f, n, VariationMinBytes)) {
    variations.clear();
    return false;
  }
  variations.setNum(Int(n));
  for (ChatVariation &v : variations) {
    Int version = -1;
    f.get(&version, 4);
    // Another version reads no fields, yet the tag is still expected right after the version
    // number.
    if (version == 1) {
      f.getStr(v.textKey);
      f.getStr(v.extraText1);
      f.getStr(v.extraText2);
    }
    if (!f.getStrEqual(ChatModuleName)) {
      // Data that ran out is no record of its own to name.
      if (f.ok) LoadFailed(ChatModuleName);
      variations.clear();
      return false;
    }
  }
  if (!f.ok) {
    variations.clear();
    return false;
  }
  return true;
}

Bool SingleTalk::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  // This layout has one string where version 2 has the variant list, and no extraFloat; variations
  // and extraFloat keep their values.
  if (version == 1) {
    f.getStr(name);
    f.getStr();  // dropped
    f.getStr(topic);
    f.get(&extraInt, 4);
    extraFlag1 = GetByte(f);
    extraFlag2 = GetByte(f);
  } else if (version == 2) {
    f.getStr(name);
    loadVariations(f);
    f.getStr(topic);
    f.get(&extraInt, 4);
    extraFlag1 = GetByte(f);
    extraFlag2 = GetByte(f);
    f.get(&extraFloat, 4);
  }
  if (!f.getStrEqual(SingleTalkModuleName)) {
    LoadFailed(SingleTalkModuleName);
    return false;
  }
  return true;
}

void buildChatCatalogue(TalkMap &talks) {
  // Needed because setVariants appends: building over an existing talk would list its variants
  // twice.
  talks.clear();
  for (const auto &row : BuiltInTalks) {
    String key(row.key);
    SingleTalk *talk = talks.getOrCreate(key);
    talk->name = key;
    talk->setVariants(row.variants);
  }
}

Bool saveTalkBlock(const TalkMap &talks, File &f) { return saveKeyedEntries(talks, f); }

// The stored key is put into name first; the name inside the talk's own record is then read over
// it.
Bool loadTalkBlock(TalkMap &talks, File &f) { return loadKeyedEntries<&SingleTalk::name>(talks, f); }
